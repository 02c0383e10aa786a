/*
 * Shows the dialogues of a chapter on a painted paper with notes beside them and plays their
 * recordings, lighting the speaker and the title of the line being spoken. LoadDialogs makes a
 * button for each dialogue, SelectDialog fills the documents and the sound set, and the events of
 * SampleDialog drive highlight, pictures and buttons. While the table has no records, a download
 * panel takes the place of the content and the chapter waits in FMainData until CheckDialogData
 * loads it. The practice page works on the same document and sound set, so the sound events are
 * bound again when it closes.
 */
#include "modules/courses/conversation/ConvDialogs.h"

#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/conversation/ConvCommon.h"
#include "modules/courses/conversation/ConvPractice.h"
#include "modules/courses/speaking/DialogSounds.h"
#include "platform/FontMapping.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"
#include "shell/SplashParts.h"

#include <QLabel>
#include <QPainter>

namespace {

constexpr int kPaperTopItem = 155;
constexpr int kPaperMiddleItem = 156;
constexpr int kPaperBottomItem = 157;
constexpr int kCharsItem = 158;
constexpr int kWDYTItem = 159;
constexpr int kNotesItem = 160;
constexpr int kButtonsItem = 161;
constexpr int kPlayGlyph = 162;
constexpr int kStopGlyph = 163;
constexpr int kPracticeGlyph = 136;
constexpr int kTemplateItem = 325;

constexpr int kSelectorHeight = 76;
constexpr int kToolsHeight = 52;
constexpr int kPaperWidth = 480;
constexpr float kDimmed = 0.3f;
constexpr float kDialogMegabytes = 7;
// Stored colours (0x00BBGGRR).

const QString kOpenError = QStringLiteral("Không mở được file cơ sở dữ liệu!");

// Makes a document that cannot be edited, with the fonts and paragraph scaling the dialogue and
// note texts share. The recolour handler keeps the plain pointer, which is sound because the
// document itself holds the handler.
TDocumentView* NewDocument(QWidget* parent, const char* name)
{
    auto* doc = new TDocumentView(parent);
    doc->setObjectName(QString::fromLatin1(name));
    doc->SetOptions(EditorOption(eoNoModify));
    doc->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    doc->OnRecolor = [doc](QObject*) { ScaleDocumentParagraphs(*doc); };
    return doc;
}

TDexPicture* NewPicture(QWidget* parent, const char* name, TDEXImage* images)
{
    auto* pic = new TDexPicture(parent);
    pic->setObjectName(QString::fromLatin1(name));
    pic->SetPicture(images);
    pic->SetCenter(true);
    pic->SetStretch(true);
    return pic;
}

// The start-up check asks for the table, so an empty one stands in until the download: only a
// table with dialogues counts.
bool DialogsPresent(TODFObj* table)
{
    // The table is closed whatever the outcome, so a caller that wants to read it must open it
    // again.
    const bool present = OpenConvTable(table) && table->ODF()->Reccount() > 0;
    table->SetActive(false);
    return present;
}

} // namespace

TKyConvDialogFrm::TKyConvDialogFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("ConvDialogs"));
    odfDialogs = NewConvTable(FContext, this, QStringLiteral("CNSDlgs.oda"));
    dexChars = new TDEXImage(this);
    dexWDYT = new TDEXImage(this);
    dexNotes = new TDEXImage(this);
    dexButtons = new TDEXImage(this);

    docRequest = NewDocument(this, "docRequest");
    // Replaces the shared font handler of NewDocument with a fixed face, size and colour; the
    // paragraph scaling is taken off below for the same document.
    docRequest->SetOnCreateFont([](QObject*, TCharFormatHelper& f) {
        f.ftFaceName = MapFontFamily(u"Arial");
        f.ftHeight = 14;
        f.ftColor = theme::conversation::RequestInk.Stored();
    });
    docRequest->OnRecolor = nullptr;
    layoutContent = new QWidget(this);
    layoutContent->setObjectName(QStringLiteral("layoutContent"));
    layoutPaper = NewPaintedWidget(layoutContent, QStringLiteral("layoutPaper"), [this](QPainter& p) { PaintPaper(p); });
    layoutSelector = new QWidget(layoutPaper);
    layoutSelector->setObjectName(QStringLiteral("layoutSelector"));
    CharPic1 = NewPicture(layoutSelector, "CharPic1", dexChars);
    CharPic2 = NewPicture(layoutSelector, "CharPic2", dexChars);
    CharPic3 = NewPicture(layoutSelector, "CharPic3", dexChars);
    CharPic3->SetFlipX(true);
    docDialog = NewDocument(layoutPaper, "docDialog");
    docDialog->SetHighlightColor(theme::conversation::SpokenHighlight.Stored());
    docDialog->OnHyperLink = [this](QObject*, THyperTextInfo* info) {
        if (info)
            docDialogHyperLink(info->ikData);
    };
    ConnectConvWords(FContext, docDialog, EConvLookUp::AnyWord);
    panTools = new QWidget(layoutPaper);
    panTools->setObjectName(QStringLiteral("panTools"));
    cmdPlay = NewPillButton(panTools, QStringLiteral("cmdPlay"), QStringLiteral(" PLAY"),
        theme::courses::ConversationSoundPill);
    cmdPlay->OnClick = [this](TControl*) { cmdPlayClick(); };
    cmdStop = NewPillButton(panTools, QStringLiteral("cmdStop"), QStringLiteral(" STOP"),
        theme::courses::ConversationStopPill);
    cmdStop->OnClick = [this](TControl*) { cmdStopClick(); };
    cmdStop->setEnabled(false);
    cmdPractice = NewPillButton(panTools, QStringLiteral("cmdPractice"), QStringLiteral(" Practice this dialogue"),
        theme::courses::ConversationActionPill);
    cmdPractice->OnClick = [this](TControl*) { cmdPracticeClick(); };

    layoutDocs = new QWidget(layoutContent);
    layoutDocs->setObjectName(QStringLiteral("layoutDocs"));
    layoutWDYT = new QWidget(layoutDocs);
    layoutWDYT->setObjectName(QStringLiteral("layoutWDYT"));
    picWDYT = NewPicture(layoutWDYT, "picWDYT", dexWDYT);
    docWDYT = NewDocument(layoutWDYT, "docWDYT");
    layoutExplain = new QWidget(layoutDocs);
    layoutExplain->setObjectName(QStringLiteral("layoutExplain"));
    picNotes = NewPicture(layoutExplain, "picNotes", dexNotes);
    docExplain = NewDocument(layoutExplain, "docExplain");

    ltDownload = new QWidget(this);
    ltDownload->setObjectName(QStringLiteral("ltDownload"));
    lbDownload = NewFormLabel(ltDownload,
        QStringLiteral("Bạn cần tải dữ liệu về máy trước khi sử dụng. (Dung lượng khoảng hơn 7MB)"), u"Segoe UI", 16,
        theme::conversation::DownloadInk.Q());
    lbDownload->setAlignment(Qt::AlignCenter);
    lbDownload->setWordWrap(true);
    cmdDownload = NewPillButton(ltDownload, QStringLiteral("cmdDownload"), QStringLiteral("DOWNLOAD"),
        theme::courses::ConversationSoundPill);
    cmdDownload->OnClick = [this](TControl*) { cmdDownloadClick(); };
    ltDownloading = new QWidget(ltDownload);
    ltDownloading->setObjectName(QStringLiteral("ltDownloading"));
    aniDownload = new TActivityIndicator(ltDownloading);
    aniDownload->setGeometry(0, 0, 24, 24);
    QLabel* waiting = NewFormLabel(ltDownloading,
        QStringLiteral("Đang download. Vui lòng chờ cho đến khi download xong . . ."), u"Segoe UI", 15,
        theme::conversation::WaitingInk.Q());
    waiting->setGeometry(32, 0, 440, 24);
    pbDownload = new TProgressBar(ltDownloading);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->SetColors(theme::conversation::DownloadTrack.Q(), theme::conversation::DownloadBar.Q());
    pbDownload->setGeometry(32, 30, 400, 8);
    ltDownloading->hide();

    if (const std::unique_ptr<TOrvResourceFile> pack = ConvResources(FContext)) {
        FPaperTop = pack->GetDibObject(kPaperTopItem);
        FPaperMiddle = pack->GetDibObject(kPaperMiddleItem);
        FPaperBottom = pack->GetDibObject(kPaperBottomItem);
        LoadImageList(*dexChars, *pack, kCharsItem);
        LoadImageList(*dexWDYT, *pack, kWDYTItem);
        LoadImageList(*dexNotes, *pack, kNotesItem);
        LoadImageList(*dexButtons, *pack, kButtonsItem);
        LoadButtonGlyph(*cmdPractice, *pack, kPracticeGlyph);
        LoadButtonGlyph(*cmdPlay, *pack, kPlayGlyph);
        LoadButtonGlyph(*cmdStop, *pack, kStopGlyph);
        for (TDexButton* b : { cmdPractice, cmdPlay, cmdStop })
            b->SetGlyphScale(2);
        // Without their template the documents keep their own formats.
        docDialog->LoadTemplateFromResource(pack.get(), kTemplateItem);
        docWDYT->LoadTemplateFromResource(pack.get(), kTemplateItem);
    }

    SampleDialog = new TDialogSounds(this);
    if (TKyDataObj* data = FContext.Data)
        SampleDialog->SetPathAlias(data->UserAlias);
    // Bound once here, whereas OnPlay and OnStop sit in BindSounds, which runs again whenever the
    // page takes the sounds back.
    SampleDialog->OnNotify = [this](QObject*, const TDialogSoundInfo& info) { DialogNotify(info); };
    BindSounds();
    // Practising needs recording, so without it the button is not offered.
    cmdPractice->setVisible(SampleDialog->RecordingAvailable());

    FDownload = new TConvDownload(this, FContext, QStringLiteral("CNSDlgs.zip"), QStringLiteral("CNSDlgs.oda"), kDialogMegabytes);
    // The page's own table must be closed before the unpacked one is renamed over it.
    FDownload->OnBeforeUnpack = [this] { odfDialogs->SetActive(false); };
    // The outcome is ignored on purpose: DownloadDone looks at the table itself, so an older
    // usable table still counts after a failed download.
    FDownload->OnDone = [this](bool) { DownloadDone(); };

    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::conversation::DialoguesPage.Q());
    setPalette(pal);
    SetCharacterOpacity(kDimmed);
    // Either the download panel or the content is shown, never both; CheckDialogData keeps to the
    // same rule later.
    FDataAvailable = DialogsPresent(odfDialogs);
    ltDownload->setVisible(!FDataAvailable);
    layoutContent->setVisible(FDataAvailable);
    // Tests find the parts by their member names.
    NameParts({
        { dexNotes, "dexNotes" },
        { docRequest, "docRequest" },
        { layoutContent, "layoutContent" },
        { layoutPaper, "layoutPaper" },
        { layoutSelector, "layoutSelector" },
        { CharPic1, "CharPic1" },
        { CharPic2, "CharPic2" },
        { CharPic3, "CharPic3" },
        { docDialog, "docDialog" },
        { panTools, "panTools" },
        { cmdPlay, "cmdPlay" },
        { cmdStop, "cmdStop" },
        { cmdPractice, "cmdPractice" },
        { layoutDocs, "layoutDocs" },
        { layoutExplain, "layoutExplain" },
        { picNotes, "picNotes" },
        { docExplain, "docExplain" },
        { layoutWDYT, "layoutWDYT" },
        { picWDYT, "picWDYT" },
        { docWDYT, "docWDYT" },
        { ltDownload, "ltDownload" },
        { lbDownload, "lbDownload" },
        { cmdDownload, "cmdDownload" },
        { ltDownloading, "ltDownloading" },
        { aniDownload, "aniDownload" },
        { pbDownload, "pbDownload" },
    });
}

TKyConvDialogFrm::~TKyConvDialogFrm()
{
    // The sounds are stopped while the widgets their handlers touch still exist. After the
    // practice page has gone, the handlers are cleared so that deleting SampleDialog cannot call
    // into a half-destroyed page. Left to the base class, the deletion would come after this
    // class's members are gone.
    FMainData = nullptr;
    SampleDialog->StopPractice();
    SampleDialog->Stop();
    // The practice goes before the sounds: it takes back the events it holds.
    delete FPractice;
    FPractice = nullptr;
    SampleDialog->OnNotify = nullptr;
    SampleDialog->OnPlay = nullptr;
    SampleDialog->OnStop = nullptr;
    delete SampleDialog;
    SampleDialog = nullptr;
}

// May be called any number of times, each call replacing the handlers in place. Play and Stop
// follow the events of the sound set, not the clicks, so they are also right when a recording ends
// by itself.
void TKyConvDialogFrm::BindSounds()
{
    SampleDialog->OnPlay = [this](QObject*) {
        cmdPlay->setEnabled(false);
        cmdStop->setEnabled(true);
    };
    SampleDialog->OnStop = [this](QObject*) { DialogStop(); };
}

void TKyConvDialogFrm::FreeButtons()
{
    // Deletes at once, so a chapter must not be loaded from within a click of one of these
    // buttons.
    for (TDexButton* b : FDialogButtons)
        delete b;
    FDialogButtons.clear();
}

void TKyConvDialogFrm::LoadDialogs(TODFObj* AChapters, int ChapterIdx)
{
    // Kept before the test for data, because CheckDialogData needs the chapter number once a
    // download has brought the table.
    FCurrentChapter = ChapterIdx;
    if (!DialogsPresent(odfDialogs) || !OpenConvTable(odfDialogs)) {
        // Loaded once the download has brought the table.
        FMainData = AChapters;
        return;
    }
    LoadEditorFromMemo(AChapters, ChapterIdx, docRequest, QStringLiteral("DlgQuest"));
    FreeButtons();
    QString list;
    // AChapters must already be open. A chapter outside 1 to the record count leaves the list
    // empty, and no buttons are made.
    if (AChapters && AChapters->Active() && ChapterIdx >= 1 && std::uint32_t(ChapterIdx) <= AChapters->ODF()->Reccount()) {
        AChapters->ODF()->Go(std::uint32_t(ChapterIdx));
        list = AChapters->ODF()->GetStringValue(u"Dialogs");
    }
    TODFFile* table = odfDialogs->ODF();
    std::vector<int> records;
    // A number past the table names no dialogue: it gets no button.
    for (const int n : ConvRecordList(list)) {
        if (n >= 1 && std::uint32_t(n) <= table->Reccount())
            records.push_back(n);
    }
    for (const int n : records) {
        table->Go(std::uint32_t(n));
        // The third character serves as the caption, "12B" giving B, and SelectDialog later takes
        // the caption as the dialogue's name.
        const QString code = table->GetStringValue(u"Code");
        auto* b = new TDexButton(layoutSelector);
        b->setObjectName(QStringLiteral("cmdDialog%1").arg(n));
        b->SetImage(dexButtons);
        // A code too short for its third character gives no caption.
        b->SetText(code.size() >= 3 ? QString(code[2]) : QString());
        b->SetTextSettings({ MapFontFamily(u"Seravek"), 14.0f, true, false });
        b->Colors()->SetTextNormal(theme::conversation::CaptionInk.Stored());
        b->Colors()->SetTextHot(theme::TextOnDark.Stored());
        b->Colors()->SetTextPressed(theme::TextOnDark.Stored());
        b->Colors()->SetTextDisabled(theme::TextOnDark.Stored());
        b->setCursor(Qt::PointingHandCursor);
        // The tag is the dialogue's record in the table, not its place in the row; SelectDialog
        // reads it back.
        b->setProperty("Tag", n);
        b->OnClick = [this, b](TControl*) { SelectDialog(b); };
        b->show();
        FDialogButtons.push_back(b);
    }
    // Closed here because SelectDialog opens and closes the table on its own.
    odfDialogs->SetActive(false);
    // The new buttons have no place yet, and the new request text may have another height, so the
    // page is laid out before a dialogue is chosen.
    ArrangeContent();
    if (!FDialogButtons.empty())
        SelectDialog(FDialogButtons.front());
}

void TKyConvDialogFrm::PlaceButtons()
{
    // Five buttons in a selector 480 wide start at 115 and step by 50 to 315; each is 44 wide,
    // which leaves 6 between them.
    int left = ConvFirstButtonLeft(int(FDialogButtons.size()), layoutSelector->width());
    for (TDexButton* b : FDialogButtons) {
        b->setGeometry(left, 12, 44, 44);
        left += 50;
    }
}

void TKyConvDialogFrm::SelectDialog(TDexButton* AButton)
{
    // The chosen button is disabled, which shows the choice and blocks a second click on it.
    for (TDexButton* b : FDialogButtons)
        b->setEnabled(b != AButton);
    FDialogName = AButton->Text();
    const int n = AButton->property("Tag").toInt();
    if (!OpenConvTable(odfDialogs)) {
        FContext.MessageDialog(kOpenError, mtError, mbOK);
        return;
    }
    LoadEditorFromMemo(odfDialogs, n, docDialog, QStringLiteral("Dialog"));
    LoadEditorFromMemo(odfDialogs, n, docWDYT, QStringLiteral("WDYT"));
    TODFFile* table = odfDialogs->ODF();
    // The record is set again after the editors have loaded, so the reads below do not depend on
    // where those left the table.
    table->Go(std::uint32_t(n));
    // A dialogue without notes must clear the document, or the previous one's notes would remain.
    // ArrangeNotes then hides the empty part.
    if (table->GetFm(u"Explain").HasData())
        LoadEditorFromMemo(odfDialogs, n, docExplain, QStringLiteral("Explain"));
    else
        docExplain->Clear();
    // The old recording is stopped before its data is replaced and before the ranges of the new
    // text come into use.
    SampleDialog->Stop();
    table->Go(std::uint32_t(n));
    std::uint32_t size = 0;
    const QByteArray block = table->ReadFromMemo(u"Sounds", size);
    // The block is read as raw bytes straight from the memo. An empty one counts as not loaded and
    // leads to Unload below.
    bool loaded = size > 0 && SampleDialog->LoadFromMemory(std::as_bytes(std::span(block.constData(), block.size())));
    // Lines whose ranges leave the text cannot be lit: the dialogue then plays nothing.
    const int length = docDialog->GetTextLength();
    for (int i = 0; loaded && i < SampleDialog->Count(); ++i) {
        // A range may end exactly at the text's end: in a text of 100, start 90 with length 10
        // passes and start 91 with length 10 fails. The loop ends at the first line that fails,
        // and the whole set is dropped.
        const TDialogSoundInfo& info = SampleDialog->Items(i)->FInfo;
        loaded = info.dsiTitleStart + info.dsiTitleLen <= length && info.dsiTextStart + info.dsiTextLen <= length;
    }
    // With the set unloaded, the dialogue can still be read, but it gets no links and Play stays
    // disabled.
    if (!loaded)
        SampleDialog->Unload();
    // Each title becomes a link that plays its line. The end is inclusive, so start 10 with length
    // 4 covers 10 to 13, and the link carries i + 1 because docDialogHyperLink takes 0 as no line.
    for (int i = 0; i < SampleDialog->Count(); ++i) {
        const TDialogSoundInfo& info = SampleDialog->Items(i)->FInfo;
        if (info.dsiTitleLen > 0)
            docDialog->AddHyperLink(info.dsiTitleStart, info.dsiTitleStart + info.dsiTitleLen - 1, QString(), i + 1);
    }
    // Two speakers take the outer pictures and the middle one is hidden; three fill them in order.
    // Role numbers count from 1 and frames from 0, so role 3 shows frame 2.
    if (SampleDialog->RoleCount() < 3) {
        CharPic1->SetFrameIndex(SampleDialog->RoleData(0) - 1);
        CharPic2->hide();
        CharPic3->SetFrameIndex(SampleDialog->RoleData(1) - 1);
    } else {
        CharPic1->SetFrameIndex(SampleDialog->RoleData(0) - 1);
        CharPic2->SetFrameIndex(SampleDialog->RoleData(1) - 1);
        CharPic3->SetFrameIndex(SampleDialog->RoleData(2) - 1);
        CharPic2->show();
    }
    CharPic3->SetFlipX(true);
    SetCharacterOpacity(kDimmed);
    odfDialogs->SetActive(false);
    // Set after the Stop above, whose handler enables Play without asking whether there is
    // anything to play.
    cmdPlay->setEnabled(SampleDialog->Count() > 0);
    cmdStop->setEnabled(false);
    // The share of the notes depends on the lengths of the texts just loaded.
    ArrangeNotes();
}

void TKyConvDialogFrm::SetCharacterOpacity(float AOpacity)
{
    for (TDexPicture* pic : { CharPic1, CharPic2, CharPic3 })
        pic->SetOpacity(AOpacity);
}

void TKyConvDialogFrm::DialogNotify(const TDialogSoundInfo& AInfo)
{
    // A line without a title leaves the highlight where it was. The end of the range is inclusive,
    // as for the links.
    if (AInfo.dsiTitleLen != 0)
        docDialog->SetHighlight(AInfo.dsiTitleStart, AInfo.dsiTitleStart + AInfo.dsiTitleLen - 1, true);
    // Compares the speaker's number with the frame each picture shows: speaker 3 lights the
    // picture on frame 2 and dims the others. The match is by frame, not by place, so it needs no
    // knowledge of how many roles there are.
    for (TDexPicture* pic : { CharPic1, CharPic2, CharPic3 })
        pic->SetOpacity(AInfo.dsiID == pic->FrameIndex() + 1 ? 1.0f : kDimmed);
}

void TKyConvDialogFrm::DialogStop()
{
    cmdPlay->setEnabled(true);
    cmdStop->setEnabled(false);
    // Takes the highlight off; the range does not matter when the last argument is false.
    docDialog->SetHighlight(0, 0, false);
    SetCharacterOpacity(kDimmed);
}

void TKyConvDialogFrm::docDialogHyperLink(int AData)
{
    // Link data is the line's index plus 1, so 1 plays item 0 and anything below 1 is no line.
    if (AData <= 0)
        return;
    SampleDialog->Stop();
    SampleDialog->PlayItemOfIndex(AData - 1);
    // Taken from the real state, since a line may fail to start; Play then stays available.
    cmdPlay->setEnabled(!SampleDialog->Playing());
    cmdStop->setEnabled(SampleDialog->Playing());
}

void TKyConvDialogFrm::cmdPlayClick() { SampleDialog->Play(); }

void TKyConvDialogFrm::cmdStopClick() { SampleDialog->Stop(); }

void TKyConvDialogFrm::cmdPracticeClick()
{
    // Silenced before the practice starts, because both pages use the same sound set.
    SampleDialog->Stop();
    if (OnPractice)
        OnPractice(this);
}

void TKyConvDialogFrm::HideDialog()
{
    // Bound before Stop, so that the stop event reaches this page and resets its buttons,
    // highlight and pictures even if other handlers were in place.
    BindSounds();
    SampleDialog->Stop();
    hide();
}

TKyConvPracticeFrm* TKyConvDialogFrm::CreatePracticer()
{
    // One practice page is made on first use and kept. It borrows the pictures, the document and
    // the sounds through pointers, so what it sees is always the dialogue chosen here, and it must
    // go before them.
    if (FPractice)
        return FPractice;
    FPractice = new TKyConvPracticeFrm(this, FContext);
    FPractice->SetChars(dexChars);
    FPractice->Document = docDialog;
    FPractice->Dialog = SampleDialog;
    FPractice->OnClosed = [this](QObject*) {
        show();
        // The practice page may have put its own handlers on the shared sounds, so this page takes
        // them back on its return.
        BindSounds();
    };
    return FPractice;
}

void TKyConvDialogFrm::cmdDownloadClick()
{
    if (!FDownload->CanStart())
        return;
    // The panel changes to its waiting state before the fetch starts. If Start fails, no OnDone
    // will follow, so DownloadDone is called directly to restore the panel.
    cmdDownload->hide();
    ltDownloading->show();
    aniDownload->SetEnabled(true);
    pbDownload->SetValue(0);
    if (!FDownload->Start(pbDownload))
        DownloadDone();
}

void TKyConvDialogFrm::DownloadDone()
{
    // Serves both success and failure: the waiting state is undone first, and the table's contents
    // then decide which panel is shown.
    aniDownload->SetEnabled(false);
    ltDownloading->hide();
    cmdDownload->show();
    CheckDialogData();
}

void TKyConvDialogFrm::CheckDialogData()
{
    if (DialogsPresent(odfDialogs)) {
        FDataAvailable = true;
        ltDownload->hide();
        layoutContent->show();
        // FMainData is set only when a chapter had to wait for the data. LoadDialogs reads the
        // chapter table only while it is open, so it is opened around the call and closed after
        // it.
        if (FMainData && FCurrentChapter > 0 && OpenConvTable(FMainData)) {
            LoadDialogs(FMainData, FCurrentChapter);
            FMainData->SetActive(false);
        }
    } else {
        FDataAvailable = false;
        layoutContent->hide();
        ltDownload->show();
    }
    // Told after either outcome, once FDataAvailable and the panels are up to date.
    if (OnDataChanged)
        OnDataChanged(this);
}

void TKyConvDialogFrm::ArrangeNotes()
{
    // The height the two texts share. The notes take h at the bottom and the other document gets
    // what remains above.
    const int H = layoutDocs->height() - layoutWDYT->y();
    const int notes = std::max(1, dexNotes->Height());
    int h = notes + 16;
    // A length of 1 or less counts as no notes; the part is then hidden and only a strip of the
    // icon's height plus 16 stays reserved.
    if (docExplain->GetTextLength() <= 1) {
        picNotes->hide();
        docExplain->hide();
    } else {
        h = docExplain->DocumentHeight() + notes;
        // The notes are held to half only if they exceed it and both texts do not fit. With H =
        // 600 and notes of 400, another text of 300 needs 736, so h becomes 300; one of 100 needs
        // 536, and h stays 400.
        if (h > H / 2 && h + docWDYT->DocumentHeight() + 36 > H)
            h = H / 2;
        picNotes->show();
        docExplain->show();
    }
    const int w = layoutDocs->width();
    layoutExplain->setGeometry(0, layoutDocs->height() - h, w, h);
    picNotes->setGeometry(8, 0, notes, notes);
    docExplain->setGeometry(0, notes, w, std::max(0, h - notes));
    layoutWDYT->setGeometry(0, 0, w, std::max(0, layoutDocs->height() - h));
    const int wdyt = std::max(1, dexWDYT->Height());
    picWDYT->setGeometry(8, 4, std::max(1, dexWDYT->Width()), wdyt);
    docWDYT->setGeometry(0, wdyt + 8, w, std::max(0, layoutWDYT->height() - wdyt - 8));
}

void TKyConvDialogFrm::PaintPaper(QPainter& APainter)
{
    const QImage* top = FPaperTop ? FPaperTop->Image() : nullptr;
    const QImage* middle = FPaperMiddle ? FPaperMiddle->Image() : nullptr;
    const QImage* bottom = FPaperBottom ? FPaperBottom->Image() : nullptr;
    // The paper is drawn whole or not at all: if one of its three pictures is absent or empty,
    // nothing is painted.
    if (!top || !middle || !bottom || top->isNull() || middle->isNull() || bottom->isNull())
        return;
    // The pack keeps its pictures at twice their size; the paper spans the layout's width.
    constexpr double kScale = 2;
    const double w = layoutPaper->width();
    const double topHeight = top->height() / kScale;
    const double middleHeight = middle->height() / kScale;
    const double bottomHeight = bottom->height() / kScale;
    APainter.setRenderHint(QPainter::SmoothPixmapTransform);
    APainter.drawImage(QRectF(0, 0, w, topHeight), *top);
    double y = topHeight;
    const double end = layoutPaper->height() - bottomHeight;
    while (middleHeight > 0 && y < end) {
        // The middle picture repeats down to the bottom piece and the last tile is cut, not
        // squeezed: with 30 left for a tile of 50, the upper 60 rows of the double-sized picture
        // are drawn.
        const double piece = std::min(middleHeight, end - y);
        APainter.drawImage(QRectF(0, y, w, piece), *middle, QRectF(0, 0, middle->width(), piece * kScale));
        y += piece;
    }
    // On a tall enough paper y now equals end. On a very low one the loop never ran, and the
    // bottom piece follows the top directly and reaches past the edge.
    APainter.drawImage(QRectF(0, y, w, bottomHeight), *bottom);
}

void TKyConvDialogFrm::ArrangeContent()
{
    const int w = width();
    const int h = height();
    const int request = docRequest->DocumentHeight() + 8;
    docRequest->setGeometry(0, 0, w, request);
    layoutContent->setGeometry(0, request, w, std::max(0, h - request));
    // Two thirds of the width up to 480: a page 600 wide gives 400, and from 720 on the paper
    // stays at 480 while the notes gain the rest.
    const int paper = std::min(kPaperWidth, w * 2 / 3);
    layoutPaper->setGeometry(0, 0, paper, layoutContent->height());
    layoutSelector->setGeometry(0, 0, paper, kSelectorHeight);
    CharPic1->setGeometry(8, 6, 64, 64);
    CharPic2->setGeometry(76, 6, 64, 64);
    CharPic3->setGeometry(paper - 72, 6, 64, 64);
    // Centres the row in the selector, so it must follow the selector's new width.
    PlaceButtons();
    docDialog->setGeometry(16, kSelectorHeight, std::max(0, paper - 32),
        std::max(0, layoutPaper->height() - kSelectorHeight - kToolsHeight - 16));
    panTools->setGeometry(0, layoutPaper->height() - kToolsHeight - 16, paper, kToolsHeight);
    cmdPlay->setGeometry(16, 6, 96, 40);
    cmdStop->setGeometry(118, 6, 96, 40);
    // Ends 16 before the paper's right edge, but never starts left of 220, clear of Stop, which
    // ends at 214. A paper of 480 puts it at 244.
    cmdPractice->setGeometry(std::max(220, paper - 236), 6, 220, 40);
    layoutDocs->setGeometry(paper + 12, 0, std::max(0, w - paper - 12), layoutContent->height());
    // Reads the height and width of layoutDocs, so it must come after the line that sets them.
    ArrangeNotes();
    // Covers the whole page, the request included, since it stands in for the content until the
    // data has arrived.
    ltDownload->setGeometry(rect());
    lbDownload->setGeometry(20, h / 2 - 80, std::max(0, w - 40), 60);
    cmdDownload->setGeometry((w - 180) / 2, h / 2 - 10, 180, 44);
    ltDownloading->setGeometry((w - 440) / 2, h / 2 + 44, 440, 44);
}

void TKyConvDialogFrm::resizeEvent(QResizeEvent*) { ArrangeContent(); }
