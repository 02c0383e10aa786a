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
#include "controls/Theme.h"
#include "foundation/ODFObj.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/VocUserFrm_p.h"
#include "modules/words/VocWord.h"
#include "platform/ui/MultiView.h"
#include "shell/ScreenContext.h"
#include "shell/DataObj.h"
#include "shell/SoundPlayer.h"
#include "controls/DexSwitch.h"
#include "richtext/editor/FEPublicResources.h"
#include "imaging/DibObject.h"

using namespace vocuser;

namespace {

constexpr int kTitleHeight = 44;
// The task buttons: their pictures (symbol and caption) are drawn at two pixels a unit.
constexpr int kTaskButtonWidth = 104;
constexpr int kTaskButtonHeight = 32;
constexpr int kDrawerWidth = 300;
// The file list takes what the rows above it leave: it starts at 144 and is 260 - 152 = 108 high,
// ending 8 short of the block's edge.
constexpr int kFilesExpanded = 260;
// Just enough for the row with the working file's name; the rest of the block is clipped.
constexpr int kFilesCollapsed = 40;
constexpr int kCreateHeight = 150;

// A list of the settings panel: row icons in the number strip, no lines; changed is called on a
// new selection and on a scroll, which move the row buttons.
TOrvListControl* SettingsList(QWidget* parent, TDEXImage* icons, std::function<void()> changed)
{
    auto* list = new TOrvListControl(parent);
    list->SetFont(f11());
    list->SetTextColor(theme::words::TextInk.Stored());
    list->SetFill({ TBrushKind::Solid, theme::words::SettingsList.Argb(), QImage() });
    list->SetScrollbarColor(theme::words::UserScrollHandle.Stored());
    list->SetShowLines(false);
    list->SetShowNumber(true);
    // The Number of a row picks its icon here, so the model must not number the rows by itself.
    list->ListModel()->SetAutoNumbering(false);
    list->SetIndent(30);
    list->SetIcons(icons);
    list->SetOnChanged([changed](QObject*) { changed(); });
    list->OnOriginChanged = [changed](QObject*) { changed(); };
    return list;
}

} // namespace

// Builds the whole screen without pictures, which LoadPictures adds later to the same objects. The
// order of the Build calls matters: BuildLearningPage hangs its panels on panBackground, which
// BuildInputPage makes, and both BuildInputPage and BuildSettings hand out dexIcons.
TKyVocUserFrm::TKyVocUserFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyVocChildFrm(AOwner, AContext)
{
    lbTitle->SetText(QStringLiteral("YOUR ~BVOCABULARY"));
    odfVoc = new TODFObj(this);
    if (TKyDataObj* data = FContext.Data)
        odfVoc->SetAlias(data->UserAlias);
    odfVoc->SetOpenMode(omReadWrite);
    // One writer at a time: a second opener of the working notebook is refused, never interleaved.
    odfVoc->SetShareMode(osExclusive);
    dexIcons = new TDEXImage(this);
    dexStickyboard = new TDEXImage(this);
    dexPapers = new TDEXImage(this);
    Speaker = new TBassSoundPlayer(this);
    Speaker->OnStop = [this](TBassSoundPlayer*) { SpeakerStop(); };

    cmdSettings = IconButton(panTitle, 36);
    cmdSettings->OnClick = [this](TControl*) { cmdSettingsClick(); };
    layoutTasks = new QWidget(panTitle);
    for (TDexButton** b : { &cmdInput, &cmdLearn, &cmdMatch, &cmdRetype }) {
        *b = new TDexButton(layoutTasks);
        (*b)->resize(kTaskButtonWidth, kTaskButtonHeight);
        (*b)->SetGlyphCount(4);
    }
    cmdInput->setToolTip(QStringLiteral("Your words: type new words and stick them on the board"));
    cmdLearn->setToolTip(QStringLiteral("Learning game"));
    cmdMatch->setToolTip(QStringLiteral("Matching game"));
    cmdRetype->setToolTip(QStringLiteral("Retyping game"));
    // The input page is the one shown first.
    cmdInput->setEnabled(false);
    cmdInput->OnClick = [this](TControl*) { cmdInputClick(); };
    cmdLearn->OnClick = [this](TControl*) { cmdLearnClick(); };
    cmdMatch->OnClick = [this](TControl*) { cmdMatchClick(); };
    cmdRetype->OnClick = [this](TControl*) { cmdRetypeClick(); };

    BuildInputPage();
    BuildLearningPage();
    BuildSettings();
    BuildPopups();
}

// Makes the input page and the ground both pages stand on, so it has to run before
// BuildLearningPage. The parts made here get their places from ArrangeInput, which resizeEvent
// calls.
void TKyVocUserFrm::BuildInputPage()
{
    panBackground = Panel(this, theme::words::UserGround.Argb());
    panBackground->OnClick = [this](TControl*) {
        FContext.KillFocus();
    };
    layoutInput = new QWidget(panBackground);
    panWords = Panel(layoutInput, theme::words::PanelPaper.Argb(0xF0), 10);
    lbDateTitle = Label(panWords, QString(), 13, theme::words::PageTitleInk.Stored());
    lbTotal = Label(panWords, QStringLiteral("~BTotal words:"), 11, theme::words::LabelInk.Stored());
    lbCount = Label(panWords, QStringLiteral("~B0"), 11, theme::words::CountInk.Stored());
    cmdStickAll = IconButton(panWords);
    cmdStickAll->setEnabled(false);
    cmdMonth = IconButton(panWords);
    cmdMonth->setToolTip(QStringLiteral("Words of month"));
    cmdMonth->OnClick = [this](TControl*) { cmdMonthClick(); };
    cmdStickAll->setToolTip(QStringLiteral("Stick all words"));
    cmdStickAll->OnClick = [this](TControl*) { StickAllWords(); };
    ListVocs = new TOrvListControl(panWords);
    ListVocs->SetUseFormatText(true);
    ListVocs->SetFont(Font(QStringLiteral("Merriweather"), 14));
    ListVocs->SetTextColor(theme::words::TextInk.Stored());
    // The row icons are drawn in the number strip.
    ListVocs->SetShowNumber(true);
    ListVocs->ListModel()->SetAutoNumbering(false);
    ListVocs->SetIndent(40);
    ListVocs->SetIcons(dexIcons);
    ListVocs->SetSpecialMColor(theme::words::SpecialWordInk.Stored());
    ListVocs->SetScrollbarColor(theme::words::UserScrollHandle.Stored());
    // No fill, so that the paper colour of panWords shows behind the rows.
    TPanelFill clear;
    clear.Kind = TBrushKind::None;
    ListVocs->SetFill(clear);
    cmdDelWord = IconButton(panWords, 40);
    cmdDelWord->setToolTip(QStringLiteral("Delete"));
    cmdDelWord->OnClick = [this](TControl*) { DeleteCurrentWord(); };
    cmdStick = IconButton(panWords, 40);
    cmdStick->setToolTip(QStringLiteral("Stick"));
    cmdStick->OnClick = [this](TControl*) { cmdStickClick(); };
    // Both buttons belong to the selected row. They stay hidden until ListVocsChanged finds that
    // row fully in view and moves them onto it.
    cmdDelWord->hide();
    cmdStick->hide();
    BuildCalendar();
    BuildStickerBoard();
    BuildWordBoard();
}

void TKyVocUserFrm::BuildSettings()
{
    popupSettings = new TMultiView(this);
    popupSettings->SetDrawerWidth(kDrawerWidth);
    popupSettings->SetShadowOpacity(0.4f);
    // Made without a parent, as SetContent hands it to the drawer just below.
    auto* settings = Panel(nullptr, theme::words::SettingsPanel.Argb());
    settings->OnResize = [this](TControl*) { ArrangeSettings(); };
    panSettings = settings;
    popupSettings->SetContent(panSettings);
    // The files are listed anew at each opening, so files added or removed since the last one are
    // seen.
    popupSettings->OnStartShowing = [this](TMultiView*) { ListVocabularyFiles(); };
    lbSettings = Label(panSettings, QStringLiteral("~BSETTINGS"), 15, theme::words::PageTitleInk.Stored());

    layoutFiles = Panel(panSettings, theme::words::PanelPaper.Argb(), 6);
    lbWorking = Label(layoutFiles, QStringLiteral("~BWorking file:"), 11, theme::words::LabelInk.Stored());
    lbFilename = Label(layoutFiles, QStringLiteral("filename"), 11, theme::words::CountInk.Stored());
    cmdUp = IconButton(layoutFiles, 28);
    cmdUp->OnClick = [this](TControl*) { cmdUpClick(); };
    cmdDown = IconButton(layoutFiles, 28);
    cmdDown->OnClick = [this](TControl*) { cmdDownClick(); };
    lbExplain = Label(layoutFiles, QStringLiteral("~B Working file~b là file bạn đang dùng để chứa từ vựng của bạn."), 10,
        theme::words::NoteInk.Stored(), true);
    cmdNewFile = dialoglook::MakeButton(layoutFiles, QStringLiteral("Create New File"), QRectF(0, 0, 150, 30));
    cmdNewFile->OnClick = [this](TControl*) { cmdNewFileClick(); };
    lbStored = Label(layoutFiles, QStringLiteral("~BFiles you have stored words:"), 10.5f, theme::words::LabelInk.Stored());
    ListFiles = SettingsList(layoutFiles, dexIcons, [this] { ListFilesChanged(); });
    ListFiles->SetUseFormatText(true);
    cmdSelFile = IconButton(layoutFiles, 26);
    cmdSelFile->setToolTip(QStringLiteral("Select"));
    cmdSelFile->OnClick = [this](TControl*) { cmdSelFileClick(); };
    cmdDelFile = IconButton(layoutFiles, 26);
    cmdDelFile->setToolTip(QStringLiteral("Delete"));
    cmdDelFile->OnClick = [this](TControl*) { cmdDelFileClick(); };

    // Takes the place of the file block while a name is typed: ArrangeSettings gives it the same
    // corner and width, so it lies over layoutFiles and starts hidden.
    layoutCreateFile = Panel(panSettings, theme::words::CreateFilePanel.Argb(), 6);
    lbCreate = Label(layoutCreateFile, QStringLiteral("~BCreate a new file:"), 11, theme::words::CreateFileInk.Stored());
    lbFileLabel = Label(layoutCreateFile, QStringLiteral("Filename:"), 10.5f, theme::words::CreateFileInk.Stored());
    edFile = new TDibEdit(layoutCreateFile);
    dialoglook::StyleField(*edFile);
    edFile->OnChange = [this](TControl*) { edFileChange(); };
    cmdNewOK = dialoglook::MakeButton(layoutCreateFile, QStringLiteral("Create"), QRectF(0, 0, 100, 30));
    cmdNewOK->OnClick = [this](TControl*) { cmdNewOKClick(); };
    cmdNewCancel = dialoglook::MakeButton(layoutCreateFile, QStringLiteral("Cancel"), QRectF(0, 0, 100, 30));
    cmdNewCancel->OnClick = [this](TControl*) { cmdNewCancelClick(); };
    layoutCreateFile->hide();

    layoutDates = Panel(panSettings, theme::words::PanelPaper.Argb(), 6);
    lbDates = Label(layoutDates, QStringLiteral("~BDates in file:"), 11, theme::words::LabelInk.Stored());
    lbDatesText = Label(layoutDates, QStringLiteral("Danh sách các ngày bạn đã lưu từ vựng trong file đang chọn."), 10,
        theme::words::NoteInk.Stored(), true);
    ListReview = SettingsList(layoutDates, dexIcons, [this] { ListReviewChanged(); });
    cmdSelDate = IconButton(layoutDates, 26);
    cmdSelDate->setToolTip(QStringLiteral("Select"));
    cmdSelDate->OnClick = [this](TControl*) { cmdSelDateClick(); };
    cmdSelDate->hide();

    layoutAutoRead = Panel(panSettings, theme::words::PanelPaper.Argb(), 6);
    lbAutoRead = Label(layoutAutoRead, QStringLiteral("~BAuto read stickers:"), 11, theme::words::LabelInk.Stored());
    lbAutoReadLabel = Label(layoutAutoRead, QStringLiteral("Enable auto read stickers "), 10.5f, theme::words::LabelInk.Stored());
    swAuto = new TDexSwitch(layoutAutoRead);
    swAuto->SetImage(FEPublicResources()->dexSwitch);
    swAuto->resize(50, 26);
    // Checked before OnChange is set, so that the starting state does not call UpdateIdleTimer
    // while the screen is still being built.
    swAuto->SetChecked(true);
    swAuto->OnChange = [this](TDexSwitch*) { UpdateIdleTimer(); };
    lbAutoReadText = Label(layoutAutoRead, QStringLiteral("Nếu bạn bật mục này, các từ trong Sticky Board sẽ tự động đọc. "),
        10, theme::words::NoteInk.Stored(), true);
}

// Fills the image lists, glyphs and pictures from the resource file. It dereferences buttons from
// several blocks, so it must run after the constructor has built them. With no data object or no
// resource file it returns early and the controls keep their plain look.
void TKyVocUserFrm::LoadPictures()
{
    TKyDataObj* data = FContext.Data;
    if (!data)
        return;
    const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile();
    if (!pack)
        return;
    // Turned off after the early returns, so that none of them leaves the screen with painting
    // disabled.
    setUpdatesEnabled(false);
    const QImage tile = pack->GetBitmap(91);
    if (!tile.isNull())
        panBackground->SetFill({ TBrushKind::Bitmap, theme::words::UserGround.Argb(), tile });
    LoadImageList(*dexIcons, *pack, 92);
    // Pairs a button with its picture number. Buttons with the same meaning share one: 95 serves
    // both select buttons, 96 both delete buttons.
    const std::pair<TDexButton*, int> glyphs[] = { { cmdUp, 93 }, { cmdDown, 94 }, { cmdSelFile, 95 },
        { cmdSelDate, 95 }, { cmdDelFile, 96 }, { cmdDelWord, 96 }, { cmdSettings, 97 }, { cmdStick, 103 },
        { cmdAdd, 104 }, { cmdModify, 105 }, { cmdNew, 106 }, { cmdFilter, 107 }, { cmdAuto, 108 }, { cmdSearch, 109 },
        { cmdStickAll, 110 }, { cmdMonth, 111 }, { cmdInput, 113 }, { cmdLearn, 114 }, { cmdMatch, 115 },
        { cmdRetype, 116 } };
    for (const auto& [button, number] : glyphs)
        LoadButtonGlyph(*button, *pack, number);
    // Every picture is drawn at two pixels a unit.
    FWordBoardDib = pack->GetBitmap(98);
    FCalendarDib = pack->GetBitmap(99);
    // Picture 100 is read twice: as a bitmap for its pixels and as a TDibObject for the cap
    // insets, which a QImage does not carry. Without the object neither member is set, so the two
    // stay in step.
    if (const std::unique_ptr<TDibObject> board = pack->GetDibObject(100)) {
        FDarkBoard = pack->GetBitmap(100);
        FDarkBoardInsets = board->CapInsets();
    }
    LoadImageList(*dexStickyboard, *pack, 101);
    LoadImageList(*dexPapers, *pack, 102);
    FTornPaper = pack->GetBitmap(112);
    // The ratio is set after loading and skipped for a picture that is null; a 400 by 200 pixel
    // image then draws as 200 by 100 units.
    for (QImage* image : { &FWordBoardDib, &FCalendarDib, &FDarkBoard, &FTornPaper })
        if (!image->isNull())
            image->setDevicePixelRatio(2);
    setUpdatesEnabled(true);
}

// Places the title strip from the right edge inwards, then the pages. With a width of 800 the
// settings button lands at 800 - 36 - 6 = 758, the task buttons at 758 - 4 * 108 - 6 = 320, and
// the title gets min(457, 320 - 12) = 308. From a width of 492 downwards the title has no room
// left.
void TKyVocUserFrm::resizeEvent(QResizeEvent* event)
{
    TKyVocChildFrm::resizeEvent(event);
    cmdSettings->move(width() - cmdSettings->width() - 6, (kTitleHeight - cmdSettings->height()) / 2);
    constexpr int step = kTaskButtonWidth + 4;
    layoutTasks->setGeometry(cmdSettings->x() - 4 * step - 6, (kTitleHeight - kTaskButtonHeight) / 2, 4 * step,
        kTaskButtonHeight);
    int x = 0;
    for (TDexButton* b : { cmdInput, cmdLearn, cmdMatch, cmdRetype }) {
        b->move(x, 0);
        x += step;
    }
    // The title gives way to the buttons on a narrow screen.
    lbTitle->setGeometry(8, 3, std::max(0, std::min(457, layoutTasks->x() - 12)), 36);
    // A popup placed for the old size would stand in the wrong place.
    HidePopups();
    panBackground->setGeometry(0, kTitleHeight, width(), std::max(0, height() - kTitleHeight));
    layoutInput->setGeometry(panBackground->rect());
    layoutLearning->setGeometry(panBackground->rect());
    panLoading->setGeometry(panBackground->rect());
    // layoutInput is a plain QWidget without an OnResize callback, so its children have to be
    // placed from here. The settings are arranged too, since their height can come from the form's
    // own.
    ArrangeInput();
    ArrangeSettings();
}

// Chooses between two arrangements by the width of the page. The side-by-side one needs 280 + 112
// + 420 + 4 * 8 = 844 units, exactly enough for the narrowest list, the calendar and a full word
// board.
void TKyVocUserFrm::ArrangeInput()
{
    const int W = layoutInput->width();
    const int H = layoutInput->height();
    const int m = 8;
    const int boardW = 420;
    const int boardH = 200;
    if (W >= 280 + 112 + boardW + 4 * m) {
        // The word list on the left; the calendar and the word board above the sticker board.
        const int left = std::clamp(W - 112 - boardW - 4 * m - 200, 280, 440);
        // The list takes the width beyond the calendar and the word board, less a further 200,
        // held within 280 to 440. A page 1000 wide gives 236, raised to 280, so the right side
        // starts at 296 and is 696 wide; a page 1144 wide gives 380.
        panWords->setGeometry(m, m, left, H - 2 * m);
        const int rx = 2 * m + left;
        const int rw = W - rx - m;
        Calendar->setGeometry(rx, m, 112, 180);
        WordBoard->setGeometry(rx + 112 + m, m, std::min(boardW, std::max(0, rw - 112 - m)), boardH);
        StickerBoard->setGeometry(rx, 2 * m + boardH, rw, std::max(0, H - 3 * m - boardH));
    } else {
        // Stacked: the list, then the calendar beside the word board, then the sticker board.
        const int top = std::max(160, (H - 4 * m - boardH) / 2);
        // The list and the sticker board share equally what the word board leaves: H = 600 gives
        // 184 each. Below 552 the list holds at 160 and the sticker board alone shrinks, down to
        // 0.
        panWords->setGeometry(m, m, W - 2 * m, top);
        const int by = 2 * m + top;
        Calendar->setGeometry(m, by, 112, 180);
        WordBoard->setGeometry(2 * m + 112, by, std::min(boardW, std::max(0, W - 3 * m - 112)), boardH);
        const int sy = by + boardH + m;
        StickerBoard->setGeometry(m, sy, W - 2 * m, std::max(0, H - sy - m));
    }
    const int pw = panWords->width();
    lbDateTitle->setGeometry(12, 8, std::max(0, pw - 24), 30);
    lbTotal->setGeometry(12, 42, 100, 24);
    lbCount->setGeometry(112, 42, 80, 24);
    cmdMonth->move(pw - 12 - cmdMonth->width(), 38);
    cmdStickAll->move(cmdMonth->x() - 6 - cmdStickAll->width(), 38);
    ListVocs->setGeometry(8, 76, std::max(0, pw - 16), std::max(0, panWords->height() - 84));
    ArrangeBoard();
    ArrangeWordBoard();
    // Has to come after the list got its geometry, because the row buttons are placed from the
    // list's position and size.
    ListVocsChanged();
}

// Runs on a resize of the form and of the panel itself. Widths come from kDrawerWidth, heights
// from the panel and from FFilesExpanded, so a change of that flag shows up after the next call.
void TKyVocUserFrm::ArrangeSettings()
{
    const int W = kDrawerWidth;
    // The panel may have no height before the drawer has laid it out; the form's height stands in
    // until then.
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
    // Measured from the expanded height even when the block is collapsed. The rows then keep their
    // places and are clipped by the 40-high parent, so expanding needs no other figures.
    ListFiles->setGeometry(8, 144, W - 32, kFilesExpanded - 152);
    layoutCreateFile->setGeometry(layoutFiles->x(), layoutFiles->y(), layoutFiles->width(),
        std::max(kCreateHeight, layoutFiles->height()));
    lbCreate->setGeometry(10, 8, W - 36, 24);
    lbFileLabel->setGeometry(10, 40, 80, 24);
    edFile->setGeometry(10, 66, W - 36, 30);
    cmdNewOK->move(10, 106);
    cmdNewCancel->move(120, 106);
    // The dates block fills what is left between the file block and the auto-read block.
    const int autoH = 100;
    layoutAutoRead->setGeometry(8, H - 8 - autoH, W - 16, autoH);
    const int datesY = layoutFiles->y() + layoutFiles->height() + 4;
    // With H = 600 and the files expanded, the dates start at 310 and end 4 above the auto-read
    // block at 492, which leaves 178; collapsed, they start at 90 and get 398.
    layoutDates->setGeometry(8, datesY, W - 16, std::max(0, layoutAutoRead->y() - 4 - datesY));
    lbDates->setGeometry(10, 8, W - 36, 24);
    lbDatesText->setGeometry(10, 32, W - 36, 36);
    ListReview->setGeometry(8, 72, W - 32, std::max(0, layoutDates->height() - 80));
    lbAutoRead->setGeometry(10, 6, W - 36, 22);
    lbAutoReadLabel->setGeometry(10, 30, 200, 24);
    swAuto->move(W - 16 - 10 - swAuto->width(), 30);
    lbAutoReadText->setGeometry(10, 58, W - 36, 34);
    // Last, because both lists have just been moved and the buttons on their selected rows must
    // follow.
    ListFilesChanged();
    ListReviewChanged();
}
