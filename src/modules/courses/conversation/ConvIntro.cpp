/*
 * Shows a chapter's items in a list, the chosen item's rich text beside it, and plays the example
 * sentences whose speaker objects are clicked in that text. LoadChapter turns the chapter's record
 * into list rows that carry record numbers, and ListItemsChanged follows the chosen row's number
 * back to its document. A click on a speaker goes through DocObjClick to PlaySentence, which reads
 * the sound from a second table that has to be downloaded first. The item table is closed after
 * each read, while the sound table stays open once found, so it has to be closed before its file
 * is replaced or removed.
 */
#include "modules/courses/conversation/ConvIntro.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/ImageView.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/courses/conversation/ConvCommon.h"
#include "platform/FontMapping.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/view/DocumentView.h"
#include "shell/DocumentFonts.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"
#include "shell/SoundPlayer.h"
#include "shell/SplashParts.h"

#include <QFile>
#include <QLabel>
#include <QPointer>

namespace {

constexpr int kListWidth = 300;
constexpr int kPictureHeight = 190;
constexpr int kTitleHeight = 52;
constexpr int kBottomHeight = 56;
// The object style DocObjClick answers; objects of any other style in the text are ignored there.
constexpr std::uint16_t kSoundObject = 3;
constexpr float kSoundMegabytes = 6;

const QString kOpenError = QStringLiteral("Không mở được file cơ sở dữ liệu!");

} // namespace

// Builds the parts and wires their events. UpdateSoundButtons comes after FDownload is made,
// because it asks whether a download is running when the sound table can't be opened.
TKyConvIntroFrm::TKyConvIntroFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("ConvIntro"));
    odfItems = NewConvTable(FContext, this, QStringLiteral("CNSItems.oda"));
    odfSents = NewConvTable(FContext, this, QStringLiteral("CNSSents.oda"));

    Picture = new TOrvImageViewControl(this);
    Picture->setObjectName(QStringLiteral("Picture"));
    Picture->SetScaleMode(imageViewFillScale);
    ListItems = new TOrvListControl(this);
    ListItems->setObjectName(QStringLiteral("ListItems"));
    ListItems->SetUseFormatText(true);
    ListItems->SetShowNumber(false);
    ListItems->SetOnChanged([this](QObject*) { ListItemsChanged(); });

    panIndex = NewFlatPanel(this, theme::conversation::IndexPanel.Argb());
    panIndex->setObjectName(QStringLiteral("panIndex"));
    panIndex->SetXRadius(8);
    panIndex->SetYRadius(8);
    lbIndex = new TFxLabel(panIndex);
    lbIndex->setObjectName(QStringLiteral("lbIndex"));
    lbIndex->SetFont([] {
        QFont f(MapFontFamily(u"Seravek"));
        f.setPixelSize(20);
        return f;
    }());
    lbIndex->SetFontColor(theme::TextOnDark.Stored());
    lbIndex->SetTextAlign(TTextAlign::Center);
    lbTitle = new TFxLabel(this);
    lbTitle->setObjectName(QStringLiteral("lbTitle"));
    lbTitle->SetFont([] {
        QFont f(MapFontFamily(u"Segoe UI"));
        f.setPixelSize(20);
        return f;
    }());
    lbTitle->SetFontColor(theme::conversation::TitleInk.Stored());

    Doc = new TDocumentView(this);
    Doc->setObjectName(QStringLiteral("Doc"));
    // The speakers beside the example sentences are objects that answer a click.
    Doc->SetOptions(EditorOption(eoNoModify) | EditorOption(eoObjectClick));
    Doc->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    Doc->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*Doc); };
    Doc->OnObjClick = [this](QObject*, void*, TObjectInfo* info) {
        if (info)
            DocObjClick(*info);
    };
    ConnectConvWords(FContext, Doc, EConvLookUp::BoldOnly);
    Doc->OnResize = [this](TControl*) { DocResize(); };

    panBottom = NewFlatPanel(this, theme::conversation::IntroBar.Argb());
    panBottom->setObjectName(QStringLiteral("panBottom"));
    cmdDownload = NewPillButton(panBottom, QStringLiteral("cmdDownload"), QStringLiteral("DOWNLOAD SOUNDS"),
        theme::courses::ConversationSoundPill);
    cmdDownload->OnClick = [this](TControl*) { cmdDownloadClick(); };
    cmdRemoveSounds = NewPillButton(panBottom, QStringLiteral("cmdRemoveSounds"), QStringLiteral("REMOVE SOUNDS"),
        theme::courses::ConversationRemovePill);
    cmdRemoveSounds->OnClick = [this](TControl*) { cmdRemoveSoundsClick(); };
    ltDownload = new QWidget(panBottom);
    ltDownload->setObjectName(QStringLiteral("ltDownload"));
    aniDownload = new TActivityIndicator(ltDownload);
    aniDownload->setGeometry(0, 8, 24, 24);
    QLabel* caption = NewFormLabel(ltDownload, QStringLiteral("Downloading . . ."), u"Segoe UI", 15, theme::conversation::WaitingInk.Q());
    caption->setGeometry(32, 0, 200, 22);
    pbDownload = new TProgressBar(ltDownload);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->SetColors(theme::conversation::DownloadTrack.Q(), theme::conversation::DownloadBar.Q());
    pbDownload->setGeometry(32, 26, 220, 8);
    ltDownload->resize(260, 40);
    ltDownload->hide();

    Player = new TBassSoundPlayer(this);
    // When a sound stops, the document lets go of the current object, so the clicked speaker
    // doesn't stay marked as the current one.
    Player->OnStop = [this](TBassSoundPlayer*) { Doc->ResetCurrentObject(); };

    FDownload = new TConvDownload(this, FContext, QStringLiteral("CNSSents.zip"), QStringLiteral("CNSSents.oda"), kSoundMegabytes);
    // PlaySentence and UpdateSoundButtons leave the sound table open, so the player and the table
    // both let go of the old data before the new file is unpacked over it.
    FDownload->OnBeforeUnpack = [this] {
        Player->Close();
        odfSents->SetActive(false);
    };
    // The result flag is ignored: DownloadDone finds out whether the sounds are there by trying to
    // open their table.
    FDownload->OnDone = [this](bool) { DownloadDone(); };

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::conversation::Page.Q());
    setPalette(pal);
    FItemIndex = -1;
    UpdateSoundButtons();
    // Tests find the parts by their member names.
    NameParts({
        { Picture, "Picture" },
        { ListItems, "ListItems" },
        { panIndex, "panIndex" },
        { lbIndex, "lbIndex" },
        { lbTitle, "lbTitle" },
        { Doc, "Doc" },
        { panBottom, "panBottom" },
        { cmdDownload, "cmdDownload" },
        { cmdRemoveSounds, "cmdRemoveSounds" },
        { ltDownload, "ltDownload" },
        { aniDownload, "aniDownload" },
        { pbDownload, "pbDownload" },
    });
}

TKyConvIntroFrm::~TKyConvIntroFrm()
{
    // The handler goes first, because it touches Doc and must not run while the form and its
    // children are being destroyed.
    Player->OnStop = nullptr;
    Player->Stop();
}

// AChapter is a record number counted from 1. The chapter's Items field is read before the item
// table is opened; each number in it becomes one row, and the first row is then selected.
void TKyConvIntroFrm::LoadChapter(TODFObj* AChapters, int AChapter)
{
    Picture->LoadFromMemo(AChapters, QStringLiteral("Picture"), AChapter);
    QString items;
    // With no table, a closed one or a number outside 1 to the record count, items stays empty.
    if (AChapters && AChapters->Active() && AChapter >= 1 && std::uint32_t(AChapter) <= AChapters->ODF()->Reccount()) {
        AChapters->ODF()->Go(std::uint32_t(AChapter));
        items = AChapters->ODF()->GetStringValue(u"Items");
    }
    if (!OpenConvTable(odfItems))
        return;
    TODFFile* table = odfItems->ODF();
    // The rows first, without the change event: the first row is chosen once they all stand.
    const TNotifyEvent changed = [this](QObject*) { ListItemsChanged(); };
    ListItems->SetOnChanged(nullptr);
    ListItems->Clear();
    for (const int n : ConvRecordList(items)) {
        QString title;
        if (n >= 1 && std::uint32_t(n) <= table->Reccount()) {
            table->Go(std::uint32_t(n));
            title = table->GetStringValue(u"Title");
        }
        // The record number travels with the row as its data, since row positions and record
        // numbers differ. A number outside the table still gets a row, with an empty title.
        ListItems->AddItemData(title, n);
    }
    ListItems->SetOnChanged(changed);
    odfItems->SetActive(false);
    // Minus one means no item is loaded yet, which lets the test below tell whether selecting row
    // 0 already ran ListItemsChanged. If it didn't, for instance because the index hadn't changed,
    // the call is made by hand.
    FItemIndex = -1;
    if (ListItems->Count() > 0) {
        ListItems->SetItemIndex(0);
        if (FItemIndex != 0)
            ListItemsChanged();
    }
}

// Loads the chosen row's document and records the row in FItemIndex only after the table has
// opened, so a failed open leaves the old index in place.
void TKyConvIntroFrm::ListItemsChanged()
{
    const int row = ListItems->ItemIndex();
    if (row < 0)
        return;
    if (!OpenConvTable(odfItems)) {
        FContext.MessageDialog(kOpenError, mtError, mbOK);
        return;
    }
    LoadEditorFromMemo(odfItems, ListItems->GetItemData(row), Doc, QStringLiteral("Content"));
    odfItems->SetActive(false);
    FItemIndex = row;
    lbTitle->SetText(ListItems->GetItem(row));
    // The badge letter counts from the row: row 0 gives A, row 2 gives C, set between the ~B and
    // ~b marks.
    lbIndex->SetText(QStringLiteral("~B") + QChar(u'A' + row) + QStringLiteral("~b"));
    // No real width matches -1, so DocResize applies the columns and refreshes even when the view
    // kept its size.
    FColumnWidth = -1;
    DocResize();
    Doc->setFocus();
}

void TKyConvIntroFrm::DocObjClick(const TObjectInfo& AInfo)
{
    if (AInfo.oiStyle != kSoundObject)
        return;
    if (AInfo.oiAction == 1) {
        bool ok = false;
        const int n = AInfo.IDText().trimmed().toInt(&ok);
        // Text that isn't a number becomes 0, which PlaySentence turns down because records start
        // at 1.
        PlaySentence(ok ? n : 0);
    } else {
        Player->Stop();
    }
}

// Every path that ends without a playing sound resets the document's current object here, since no
// later stop can be relied on to do it.
void TKyConvIntroFrm::PlaySentence(int N)
{
    if (!OpenConvTable(odfSents)) {
        FContext.MessageDialog(QStringLiteral("Bạn cần tải dữ liệu âm thanh về máy để nghe đọc."), mtWarning, mbOK);
        Doc->ResetCurrentObject();
        return;
    }
    bool playing = false;
    if (N >= 1 && std::uint32_t(N) <= odfSents->ODF()->Reccount()) {
        // The player is given the table without a record number, so the table has to stand on the
        // right record first.
        odfSents->ODF()->Go(std::uint32_t(N));
        if (Player->LoadFromODFMemo(odfSents, QStringLiteral("Sound"))) {
            Player->Play();
            playing = Player->Playing();
        }
    }
    if (!playing)
        Doc->ResetCurrentObject();
}

void TKyConvIntroFrm::DocResize()
{
    const int columns = ConvColumnWidth(Doc->width(), Doc->Spacing());
    // Switching the column mode drops the view's pictures: only a change does it.
    if (columns == FColumnWidth)
        return;
    FColumnWidth = columns;
    Doc->SetFixColumnWidth(columns);
    Doc->Refresh();
}

// Opening the table is the test for the sounds being present. At most one button shows, and
// neither does while a download runs without a table, leaving the place to the progress display.
void TKyConvIntroFrm::UpdateSoundButtons()
{
    const bool present = OpenConvTable(odfSents);
    cmdRemoveSounds->setVisible(present);
    cmdDownload->setVisible(!present && !FDownload->Running());
}

void TKyConvIntroFrm::cmdDownloadClick()
{
    if (!FDownload->CanStart())
        return;
    cmdDownload->hide();
    ltDownload->show();
    aniDownload->SetEnabled(true);
    pbDownload->SetValue(0);
    // A start that fails is ended here by hand, which hides the progress display and brings the
    // right button back.
    if (!FDownload->Start(pbDownload))
        DownloadDone();
}

void TKyConvIntroFrm::DownloadDone()
{
    aniDownload->SetEnabled(false);
    ltDownload->hide();
    UpdateSoundButtons();
}

void TKyConvIntroFrm::cmdRemoveSoundsClick()
{
    // The answer arrives through a callback, possibly after the form is gone; the guarded pointer
    // is then null and nothing is touched.
    QPointer<TKyConvIntroFrm> self(this);
    FContext.MessageDialog(QStringLiteral("Bạn thật sự muốn xóa phần âm thanh đọc các câu ví dụ?"), mtConfirmation,
        mbYes | mbNo, [self](int result) {
            if (!self || result != mrYes)
                return;
            // The player and the table release the sound data before the file is deleted, as
            // Windows may refuse to delete a file that is still open.
            self->Player->Close();
            self->odfSents->SetActive(false);
            QFile::remove(ConvDataPath(self->FContext, QStringLiteral("CNSSents.oda")));
            // With the file gone the table no longer opens, so the download button takes the place
            // of the remove button.
            self->UpdateSoundButtons();
        });
}

void TKyConvIntroFrm::resizeEvent(QResizeEvent*)
{
    const int w = width();
    const int h = height();
    // The list takes a third of the width up to 300: a form 600 wide gives it 200, one 1200 wide
    // gives it 300.
    const int list = std::min(kListWidth, w / 3);
    Picture->setGeometry(0, 0, list, kPictureHeight);
    ListItems->setGeometry(0, kPictureHeight, list, std::max(0, h - kPictureHeight));
    const int right = w - list;
    panIndex->setGeometry(list + 12, 8, 36, 36);
    lbIndex->setGeometry(0, 0, 36, 36);
    lbTitle->setGeometry(list + 56, 0, std::max(0, right - 68), kTitleHeight);
    // The document fills what the title and bottom bar leave: at a height of 700 that is 700 - 52
    // - 56 = 592. The floor at 0 keeps a tiny form from producing negative sizes.
    Doc->setGeometry(list + 8, kTitleHeight, std::max(0, right - 8), std::max(0, h - kTitleHeight - kBottomHeight));
    panBottom->setGeometry(list, h - kBottomHeight, right, kBottomHeight);
    // Both buttons and the progress display share this spot, which works because they are shown in
    // turn.
    cmdDownload->setGeometry(16, 8, 200, 40);
    cmdRemoveSounds->setGeometry(16, 8, 200, 40);
    ltDownload->move(16, 8);
}
