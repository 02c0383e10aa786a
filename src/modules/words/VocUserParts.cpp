// The notebook screen's parts: the title strip's buttons, the input page with the word list, the
// settings side panel with the working-file block, and their arrangement.
#include "modules/words/VocUserFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/VocWord.h"
#include "platform/ui/MultiView.h"
#include "shell/DataObj.h"
#include "shell/HubFrm.h"
#include "shell/Placeholders.h"

namespace {

constexpr int kTitleHeight = 44;
constexpr int kDrawerWidth = 300;
constexpr int kFilesExpanded = 260;
constexpr int kFilesCollapsed = 40;
constexpr int kCreateHeight = 150;

TAdvPanel* Panel(QWidget* parent, std::uint32_t fill, float radius = 0)
{
    auto* p = new TAdvPanel(parent);
    p->SetFillColor(fill);
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    p->SetStroke(none);
    p->SetXRadius(radius);
    p->SetYRadius(radius);
    return p;
}

TFxLabel* Label(QWidget* parent, const QString& text, float points, std::uint32_t colour, bool wrap = false)
{
    auto* label = new TFxLabel(parent);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(points);
    label->SetFont(f);
    label->SetFontColor(colour);
    label->SetWordWrap(wrap);
    label->SetText(text);
    return label;
}

QFont f11()
{
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(11);
    return f;
}

TDexButton* IconButton(QWidget* parent, int size = 32)
{
    auto* b = new TDexButton(parent);
    b->resize(size, size);
    b->SetOutline(false);
    return b;
}

// A place whose part comes with its own screen: a panel with one line saying so.
TAdvPanel* NotePanel(QWidget* parent, const QString& what)
{
    TAdvPanel* p = Panel(parent, 0xD0FFFFFF, 8);
    TFxLabel* l = Label(p, QStringLiteral("~B") + what + QStringLiteral(":~b ") + PlaceholderLine, 10.5f, 0x404040, true);
    l->setObjectName(QStringLiteral("note"));
    p->OnResize = [l](TControl* s) { l->setGeometry(12, 8, std::max(0, s->width() - 24), std::max(0, s->height() - 16)); };
    return p;
}

} // namespace

TKyVocUserFrm::TKyVocUserFrm(QWidget* AOwner)
    : TKyVocChildFrm(AOwner)
{
    lbTitle->SetText(QStringLiteral("YOUR ~BVOCABULARY"));
    odfVoc = new TODFObj(this);
    if (TKyDataObj* data = KyDataObj())
        odfVoc->SetAlias(data->UserAlias);
    odfVoc->SetOpenMode(omReadWrite);
    // One writer at a time: a second opener of the working notebook is refused, never interleaved.
    odfVoc->SetShareMode(osExclusive);
    dexIcons = new TDEXImage(this);

    cmdSettings = IconButton(panTitle, 36);
    cmdSettings->OnClick = [this](TControl*) { cmdSettingsClick(); };
    layoutTasks = new QWidget(panTitle);
    for (TDexButton** b : { &cmdInput, &cmdLearn, &cmdMatch, &cmdRetype }) {
        *b = new TDexButton(layoutTasks);
        (*b)->resize(67, 22);
        (*b)->SetGlyphCount(4);
    }
    // The input page is the one shown; the games come with their screen.
    cmdInput->setEnabled(false);
    for (TDexButton* b : { cmdLearn, cmdMatch, cmdRetype })
        b->setEnabled(false);

    BuildInputPage();
    BuildSettings();
}

void TKyVocUserFrm::BuildInputPage()
{
    panBackground = Panel(this, 0xFFE8E2CF);
    panBackground->OnClick = [](TControl*) {
        if (TKyhubFrm* hub = KyhubFrm())
            hub->KillFocus();
    };
    layoutInput = new QWidget(panBackground);
    panWords = Panel(layoutInput, 0xF0FFFFFF, 10);
    lbDateTitle = Label(panWords, QString(), 15, 0x5A3A1E);
    lbTotal = Label(panWords, QStringLiteral("~BTotal words:"), 11, 0x303030);
    lbCount = Label(panWords, QStringLiteral("~B0"), 11, 0x1010B0);
    cmdStickAll = IconButton(panWords);
    cmdStickAll->setEnabled(false);
    cmdMonth = IconButton(panWords);
    cmdMonth->setToolTip(QStringLiteral("Words of month"));
    cmdMonth->OnClick = [this](TControl*) { cmdMonthClick(); };
    ListVocs = new TOrvListControl(panWords);
    ListVocs->SetUseFormatText(true);
    ListVocs->SetFont(f11());
    ListVocs->SetTextColor(0x202020);
    // The row icons are drawn in the number strip.
    ListVocs->SetShowNumber(true);
    ListVocs->ListModel()->SetAutoNumbering(false);
    ListVocs->SetIndent(30);
    ListVocs->SetIcons(dexIcons);
    ListVocs->SetSpecialMColor(0x1020C0);
    ListVocs->SetScrollbarColor(0x9A9A9A);
    TPanelFill clear;
    clear.Kind = TBrushKind::None;
    ListVocs->SetFill(clear);
    cmdDelWord = IconButton(panWords, 28);
    cmdStick = IconButton(panWords, 28);
    cmdDelWord->hide();
    cmdStick->hide();
    Calendar = NotePanel(layoutInput, QStringLiteral("Review calendar"));
    StickerBoard = NotePanel(layoutInput, QStringLiteral("Sticker board"));
    WordBoard = NotePanel(layoutInput, QStringLiteral("Word board"));
}

void TKyVocUserFrm::BuildSettings()
{
    popupSettings = new TMultiView(this);
    popupSettings->SetDrawerWidth(kDrawerWidth);
    popupSettings->SetShadowOpacity(0.4f);
    auto* settings = Panel(nullptr, 0xFFE4E9EF);
    settings->OnResize = [this](TControl*) { ArrangeSettings(); };
    panSettings = settings;
    popupSettings->SetContent(panSettings);
    popupSettings->OnStartShowing = [this](TMultiView*) { ListVocabularyFiles(); };
    lbSettings = Label(panSettings, QStringLiteral("~BSETTINGS"), 15, 0x5A3A1E);

    layoutFiles = Panel(panSettings, 0xFFFFFFFF, 6);
    lbWorking = Label(layoutFiles, QStringLiteral("~BWorking file:"), 11, 0x303030);
    lbFilename = Label(layoutFiles, QStringLiteral("filename"), 11, 0x1010B0);
    cmdUp = IconButton(layoutFiles, 28);
    cmdUp->OnClick = [this](TControl*) { cmdUpClick(); };
    cmdDown = IconButton(layoutFiles, 28);
    cmdDown->OnClick = [this](TControl*) { cmdDownClick(); };
    lbExplain = Label(layoutFiles, QStringLiteral("~B Working file~b là file bạn đang dùng để chứa từ vựng của bạn."), 10,
        0x404040, true);
    cmdNewFile = dialoglook::MakeButton(layoutFiles, QStringLiteral("Create New File"), QRectF(0, 0, 150, 30));
    cmdNewFile->OnClick = [this](TControl*) { cmdNewFileClick(); };
    lbStored = Label(layoutFiles, QStringLiteral("~BFiles you have stored words:"), 10.5f, 0x303030);
    ListFiles = new TOrvListControl(layoutFiles);
    ListFiles->SetFont(f11());
    ListFiles->SetTextColor(0x202020);
    ListFiles->SetFill({ TBrushKind::Solid, 0xFFF3F5F8, QImage() });
    ListFiles->SetScrollbarColor(0x9A9A9A);
    ListFiles->SetShowLines(false);
    ListFiles->SetUseFormatText(true);
    ListFiles->SetShowNumber(true);
    ListFiles->ListModel()->SetAutoNumbering(false);
    ListFiles->SetIndent(30);
    ListFiles->SetIcons(dexIcons);
    ListFiles->SetOnChanged([this](QObject*) { ListFilesChanged(); });
    ListFiles->OnOriginChanged = [this](QObject*) { ListFilesChanged(); };
    cmdSelFile = IconButton(layoutFiles, 26);
    cmdSelFile->setToolTip(QStringLiteral("Select"));
    cmdSelFile->OnClick = [this](TControl*) { cmdSelFileClick(); };
    cmdDelFile = IconButton(layoutFiles, 26);
    cmdDelFile->setToolTip(QStringLiteral("Delete"));
    cmdDelFile->OnClick = [this](TControl*) { cmdDelFileClick(); };

    layoutCreateFile = Panel(panSettings, 0xFF33414F, 6);
    lbCreate = Label(layoutCreateFile, QStringLiteral("~BCreate a new file:"), 11, 0xF0F0F0);
    lbFileLabel = Label(layoutCreateFile, QStringLiteral("Filename:"), 10.5f, 0xF0F0F0);
    edFile = new TDibEdit(layoutCreateFile);
    dialoglook::StyleField(*edFile);
    edFile->OnChange = [this](TControl*) { edFileChange(); };
    cmdNewOK = dialoglook::MakeButton(layoutCreateFile, QStringLiteral("Create"), QRectF(0, 0, 100, 30));
    cmdNewOK->OnClick = [this](TControl*) { cmdNewOKClick(); };
    cmdNewCancel = dialoglook::MakeButton(layoutCreateFile, QStringLiteral("Cancel"), QRectF(0, 0, 100, 30));
    cmdNewCancel->OnClick = [this](TControl*) { cmdNewCancelClick(); };
    layoutCreateFile->hide();

    layoutDates = NotePanel(panSettings, QStringLiteral("Dates in the file"));
    layoutAutoRead = NotePanel(panSettings, QStringLiteral("Auto read"));
}

void TKyVocUserFrm::LoadPictures()
{
    TKyDataObj* data = KyDataObj();
    if (!data)
        return;
    const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile();
    if (!pack)
        return;
    setUpdatesEnabled(false);
    const QImage tile = pack->GetBitmap(91);
    if (!tile.isNull())
        panBackground->SetFill({ TBrushKind::Bitmap, 0xFFE8E2CF, tile });
    LoadImageList(*dexIcons, *pack, 92);
    const std::pair<TDexButton*, int> glyphs[] = { { cmdUp, 93 }, { cmdDown, 94 }, { cmdSelFile, 95 },
        { cmdDelFile, 96 }, { cmdDelWord, 96 }, { cmdSettings, 97 }, { cmdStick, 103 }, { cmdStickAll, 110 },
        { cmdMonth, 111 }, { cmdInput, 113 }, { cmdLearn, 114 }, { cmdMatch, 115 }, { cmdRetype, 116 } };
    for (const auto& [button, number] : glyphs)
        LoadButtonGlyph(*button, *pack, number);
    setUpdatesEnabled(true);
}

void TKyVocUserFrm::resizeEvent(QResizeEvent* event)
{
    TKyVocChildFrm::resizeEvent(event);
    cmdSettings->move(width() - cmdSettings->width() - 6, (kTitleHeight - cmdSettings->height()) / 2);
    layoutTasks->setGeometry(cmdSettings->x() - 4 * 71 - 6, (kTitleHeight - 22) / 2, 4 * 71, 22);
    int x = 0;
    for (TDexButton* b : { cmdInput, cmdLearn, cmdMatch, cmdRetype }) {
        b->move(x, 0);
        x += 71;
    }
    // The title gives way to the buttons on a narrow screen.
    lbTitle->setGeometry(8, 3, std::max(0, std::min(457, layoutTasks->x() - 12)), 36);
    panBackground->setGeometry(0, kTitleHeight, width(), std::max(0, height() - kTitleHeight));
    layoutInput->setGeometry(panBackground->rect());
    ArrangeInput();
    ArrangeSettings();
}

void TKyVocUserFrm::ArrangeInput()
{
    const int W = layoutInput->width();
    const int H = layoutInput->height();
    const int m = 8;
    if (W >= 640) {
        const int left = (W - 3 * m) * 55 / 100;
        panWords->setGeometry(m, m, left, H - 2 * m);
        const int rx = 2 * m + left;
        const int rw = W - rx - m;
        const int ch = std::min(180, (H - 4 * m) / 3);
        Calendar->setGeometry(rx, m, rw, ch);
        const int rest = H - 4 * m - ch;
        StickerBoard->setGeometry(rx, 2 * m + ch, rw, rest / 2);
        WordBoard->setGeometry(rx, 3 * m + ch + rest / 2, rw, rest - rest / 2);
    } else {
        const int top = (H - 3 * m) * 65 / 100;
        panWords->setGeometry(m, m, W - 2 * m, top);
        const int bw = (W - 4 * m) / 3;
        const int by = 2 * m + top;
        const int bh = H - by - m;
        Calendar->setGeometry(m, by, bw, bh);
        StickerBoard->setGeometry(2 * m + bw, by, bw, bh);
        WordBoard->setGeometry(3 * m + 2 * bw, by, W - 4 * m - 2 * bw, bh);
    }
    const int pw = panWords->width();
    lbDateTitle->setGeometry(12, 8, std::max(0, pw - 24), 30);
    lbTotal->setGeometry(12, 42, 100, 24);
    lbCount->setGeometry(112, 42, 80, 24);
    cmdMonth->move(pw - 12 - cmdMonth->width(), 38);
    cmdStickAll->move(cmdMonth->x() - 6 - cmdStickAll->width(), 38);
    ListVocs->setGeometry(8, 76, std::max(0, pw - 16), std::max(0, panWords->height() - 84));
}

void TKyVocUserFrm::ArrangeSettings()
{
    const int W = kDrawerWidth;
    const int H = panSettings->height() > 0 ? panSettings->height() : height();
    lbSettings->setGeometry(14, 10, W - 28, 30);
    const int filesH = FFilesExpanded ? kFilesExpanded : kFilesCollapsed;
    layoutFiles->setGeometry(8, 46, W - 16, filesH);
    lbWorking->setGeometry(10, 8, 110, 24);
    lbFilename->setGeometry(118, 8, W - 16 - 118 - 40, 24);
    cmdUp->move(W - 16 - 34, 6);
    cmdDown->move(W - 16 - 34, 6);
    lbExplain->setGeometry(10, 40, W - 36, 40);
    cmdNewFile->move(10, 84);
    lbStored->setGeometry(10, 120, W - 36, 22);
    ListFiles->setGeometry(8, 144, W - 32, kFilesExpanded - 152);
    layoutCreateFile->setGeometry(layoutFiles->x(), layoutFiles->y(), layoutFiles->width(),
        std::max(kCreateHeight, layoutFiles->height()));
    lbCreate->setGeometry(10, 8, W - 36, 24);
    lbFileLabel->setGeometry(10, 40, 80, 24);
    edFile->setGeometry(10, 66, W - 36, 30);
    cmdNewOK->move(10, 106);
    cmdNewCancel->move(120, 106);
    // The dates block fills what is left between the file block and the auto-read block.
    const int autoH = 60;
    layoutAutoRead->setGeometry(8, H - 8 - autoH, W - 16, autoH);
    const int datesY = layoutFiles->y() + layoutFiles->height() + 4;
    layoutDates->setGeometry(8, datesY, W - 16, std::max(0, layoutAutoRead->y() - 4 - datesY));
    ListFilesChanged();
}
