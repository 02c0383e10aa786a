/*
 * Builds the lesson page, its sliding menu and the sound controls, then opens the lesson kept in
 * the settings. A menu id or the stored setting becomes a record number for LoadLesson, which
 * fills the title and document; links in that document lead to PlaySentence. Whether odfSents
 * opens decides which sound button shows, and CloseSounds has to run before its file is replaced
 * or deleted. A download passes from an internet probe to a downloader thread, then to a worker
 * that unpacks the archive, and ends back on the GUI thread in UpdateSoundButtons. The vocabulary
 * page starts through a timer, borrows both tables and returns through VocabularyClosed.
 */
#include "modules/courses/grammar/ABCGramFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "exercises/TrackerControl.h"
#include "exercises/TrackerModel.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/grammar/ABCVocabularyHost.h"
#include "modules/courses/grammar/GrammarData.h"
#include "modules/courses/grammar/GrammarParts.h"
#include "platform/FileStream.h"
#include "platform/Workers.h"
#include "platform/Zip.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/Timer.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/view/DocumentView.h"
#include "shell/Common.h"
#include "shell/ConfigFile.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/ScreenContext.h"
#include "shell/transfer/DownloaderThread.h"
#include "shell/ShellParts.h"
#include "shell/SoundPlayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace {

const QString kKey = QStringLiteral("ABCGrammar");
// The two tables are found through different aliases: this one through AppAlias, the sentence
// table through DataAlias, the folder that downloads are written to.
const QString kLessons = QStringLiteral("ABCGrams.oda");
const QString kSents = QStringLiteral("ABCSents.oda");
const QString kArchive = QStringLiteral("ABCSents.zip");
const QString kRemind = QStringLiteral("Bạn hãy DOWNLOAD SOUNDS để nghe đọc từ hoặc câu này.");
const QString kFailed = QStringLiteral("Có lỗi trong quá trình tải. Vui lòng download lại!");

constexpr int kListWidth = 322;
constexpr int kBarHeight = 68;
constexpr float kSoundsMB = 8;

// Pictures of the GUI resource file.
enum : int { kBkObj = 52, kDeco = 53, kShowListItem = 33, kVocItem = 122, kLessonMenu = 366 };

} // namespace

bool UnzipSentenceSounds(const QString& AArchive, const QString& AFolder)
{
    // Stays false if the archive does not open, has no entries, or holds a table that is too large
    // or fails to extract.
    bool ok = false;
    {
        // The inner block ends the life of zip before RemoveFile deletes the archive it was
        // reading.
        TZipFile zip;
        if (zip.Open(AArchive) && zip.FileCount() > 0) {
            const TZipEntry& first = zip.Entry(0);
            // Only the sentence table itself: another name (or a folder) would replace a shipped
            // file or land outside the data folder, so nothing is written for it.
            if (first.Name != kSents) {
                ok = true;
            } else if (first.Size <= SentenceArchiveCap * 4) {
                // The limit is on the unpacked size the entry states: four times the 10 MB archive
                // cap, so 40 MB still passes and one byte more counts as a failure.
                ok = static_cast<bool>(zip.ExtractTo(0, QDir(AFolder).filePath(kSents)));
            }
        }
    }
    RemoveFile(AArchive);
    return ok;
}

TKyABCGramFrm::TKyABCGramFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FContext(AContext)
{
    Title = QStringLiteral("Grammar for Beginners");
    // The parts come first: the later calls and resizeEvent use the widgets and FList without null
    // checks, and showing the screen can bring the first resize.
    CreateParts();
    RestoreLastLesson();
    setVisible(true);
    UpdateSoundButtons();
}

TKyABCGramFrm::~TKyABCGramFrm()
{
    // Tells a running download to stop before its file is handed over below.
    FKeepDownload = false;
    // The download's end would reach this freed screen: it is dropped, its partial file removed.
    if (FDownloader) {
        FDownloader->Abandon(std::move(FDownloadingFile));
        FDownloader = nullptr;
    }
    // The record number is stored next, not the lesson number; it is still 0 if no lesson was ever
    // loaded.
    Player->Close();
    if (TKyDataObj* data = FContext.Data; data && !data->ConfigFilename.isEmpty())
        WriteConfigInt(data->ConfigFilename, kKey, CurrentRecord);
}

void TKyABCGramFrm::CreateParts()
{
    // The pack is open only during this method. Without a data object res is null: the screen
    // still works, but the pictures and the menu are not loaded.
    std::unique_ptr<TOrvResourceFile> pack = FContext.Data ? FContext.Data->OpenResourceFile() : nullptr;
    TOrvResourceFile* res = pack.get();

    Player = new TBassSoundPlayer(this);
    odfSents = new TODFObj(this);
    if (TKyDataObj* data = FContext.Data)
        odfSents->SetAlias(data->DataAlias);
    // Only named here; UpdateSoundButtons makes the first attempt to open it, and that fails
    // quietly when no sounds are installed.
    odfSents->SetFilename(kSents);
    odfSents->SetOpenMode(omRead);
    odfLessons = OpenLessons(this);
    // LoadLesson reads through a table of its own, so this one stays closed until WaitingTimer
    // opens it for the vocabulary page.
    odfLessons->SetActive(false);

    panMain = NewFlatPanel(this, theme::grammar::BeginnersPage.Argb());
    panMain->setObjectName(QStringLiteral("panMain"));
    // FBkObj is loaded at the end of CreateParts and stays null without a resource pack, so
    // painting has to check it.
    panMain->OnPaint = [this](TControl*, QPainter& p, const QRectF& r) {
        if (FBkObj && !FBkObj->IsEmpty())
            FBkObj->Draw9Patches(p, r, 1, 1);
    };
    cmdShowList = NewGlyphButton(panMain, QStringLiteral("cmdShowList"), res, kShowListItem, QSize(44, 44));
    cmdShowList->OnClick = [this](TControl*) { ShowLessonList(); };
    lbLesTitle = NewFormatLabel(panMain, QString(), u"MyriadProCond", 18, theme::grammar::BeginnersTitleInk.Stored());
    lbLesTitle->setObjectName(QStringLiteral("lbLesTitle"));
    lbLesTitle->SetWordWrap(false);
    Doc = new TDocumentView(panMain);
    Doc->setObjectName(QStringLiteral("Doc"));
    Doc->SetOptions(EditorOption(eoNoModify));
    Doc->SetScrollbarSize(8);
    Doc->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    Doc->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*Doc); };
    // The link's ikData is the number under which the sentence's sound is loaded from odfSents;
    // zero or less plays nothing.
    Doc->OnHyperLink = [this](QObject*, THyperTextInfo* info) {
        if (info && info->ikData > 0)
            PlaySentence(info->ikData);
    };
    // A click searches the dictionary only if the selection's length and its bold format pass
    // ABCGrammarLooksUp.
    Doc->OnTextClick = [this](QObject*) {
        if (!ABCGrammarLooksUp(Doc->SelLength(), Doc->GetFontFormat(Doc->SelFormatID()).Bold()))
            return;
        FContext.SearchEDic(Doc->SelText(), 0, true, true, true);
    };
    Doc->OnResize = [this](TControl*) { LayoutDoc(); };

    panBar = new QWidget(panMain);
    panBar->setObjectName(QStringLiteral("panBar"));
    cmdVoc = NewTextButton(panBar, QStringLiteral(" VOCABULARY"), 15, 0x3E5426, true);
    cmdVoc->setObjectName(QStringLiteral("cmdVoc"));
    cmdVoc->SetGlyphScale(2);
    if (res)
        LoadButtonGlyph(*cmdVoc, *res, kVocItem);
    cmdVoc->resize(170, 44);
    cmdVoc->OnClick = [this](TControl*) { cmdVocClick(); };
    cmdDownload = NewTextButton(panBar, QStringLiteral("DOWNLOAD SOUNDS"), 15, 0x2060C0, true);
    cmdDownload->setObjectName(QStringLiteral("cmdDownload"));
    cmdDownload->resize(190, 44);
    // Both sound buttons start hidden; UpdateSoundButtons shows the one that fits.
    cmdDownload->hide();
    cmdDownload->OnClick = [this](TControl*) { cmdDownloadClick(); };
    cmdRemoveSounds = NewTextButton(panBar, QStringLiteral("REMOVE SOUNDS"), 15, 0x2020A0, true);
    cmdRemoveSounds->setObjectName(QStringLiteral("cmdRemoveSounds"));
    cmdRemoveSounds->resize(190, 44);
    cmdRemoveSounds->hide();
    cmdRemoveSounds->OnClick = [this](TControl*) { cmdRemoveSoundsClick(); };
    ltDownload = new QWidget(panBar);
    ltDownload->setObjectName(QStringLiteral("ltDownload"));
    ltDownload->resize(220, 52);
    ltDownload->hide();
    lbDownloading = NewShellLabel(ltDownload, QStringLiteral("Downloading . . ."), u"Segoe UI", 14,
        theme::grammar::BarInk.Q());
    lbDownloading->setGeometry(0, 0, 220, 26);
    pbDownload = new TProgressBar(ltDownload);
    pbDownload->setObjectName(QStringLiteral("pbDownload"));
    pbDownload->setGeometry(0, 30, 220, 10);

    panList = NewFlatPanel(this, theme::grammar::BeginnersPage.Argb());
    panList->setObjectName(QStringLiteral("panList"));
    panList->resize(kListWidth, 600);
    panList->hide();
    auto* header = NewShellLabel(panList, QStringLiteral("CHỌN BÀI HỌC"), u"MyriadProCond", 20,
        theme::grammar::BeginnersHeaderInk.Q(), true);
    header->setObjectName(QStringLiteral("lbHeader"));
    header->setAlignment(Qt::AlignCenter);
    header->setGeometry(0, 4, kListWidth, 40);
    Units = new TTrackerControl(panList);
    Units->setObjectName(QStringLiteral("Units"));
    Units->TrackerModel()->ShowHotRegion = true;
    Units->TrackerModel()->HotType = TTrackerRegionType::hrBar;
    Units->AutoScale = true;
    Units->OnHottrack = [this](QObject*, const QRect&, const QString& id) { LessonMenuHottrack(id); };
    picDeco = new TDexPicture(panList);
    picDeco->setObjectName(QStringLiteral("picDeco"));
    // Mouse events pass through the picture to what lies beneath it.
    picDeco->setAttribute(Qt::WA_TransparentForMouseEvents);

    panLoading = NewFlatPanel(this, theme::grammar::BeginnersLoading.Argb());
    panLoading->setObjectName(QStringLiteral("panLoading"));
    TPanelStroke border;
    border.Color = 0xFFFFFFFF;
    panLoading->SetStroke(border);
    panLoading->resize(220, 60);
    auto* loading = NewShellLabel(panLoading, QStringLiteral("Loading . . ."), u"Segoe UI", 16, Qt::white, true);
    loading->setAlignment(Qt::AlignCenter);
    loading->setGeometry(panLoading->rect());
    panLoading->hide();

    Waiting = std::make_unique<TTimer>(this);
    Waiting->SetInterval(100);
    Waiting->SetEnabled(false);
    Waiting->OnTimer = [this] { WaitingTimer(); };

    Shadow = new TDimLayer(this);
    Shadow->setObjectName(QStringLiteral("Shadow"));
    // Takes the panel and the dimming layer, so both must exist by now.
    FList = std::make_unique<TGrammarSlidingList>(this, panList, Shadow);

    if (res) {
        FBkObj = res->GetDibObject(kBkObj);
        dexDeco = new TDEXImage(this);
        LoadImageList(*dexDeco, *res, kDeco);
        picDeco->SetPicture(dexDeco);
        picDeco->resize(dexDeco->Width(), dexDeco->Height());
        // The menu is the program's own resource; one that does not read leaves the panel empty,
        // and the last lesson still opens from the settings.
        (void)Units->LoadFromResource(*res, kLessonMenu);
    }
}

TODFObj* TKyABCGramFrm::OpenLessons(QObject* AOwner)
{
    return OpenGrammarTable(AOwner, FContext.Data ? FContext.Data->AppAlias : nullptr, kLessons);
}

QString TKyABCGramFrm::DataFolder() const
{
    TKyDataObj* data = FContext.Data;
    return data ? data->DataAlias->Folder() : QString();
}

// OnMessage, when set, receives every message, even one without a callback. Otherwise the choice
// is between the two MessageDialog overloads, so an empty callback is never passed on.
void TKyABCGramFrm::Ask(const QString& AText, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc)
{
    if (OnMessage)
        OnMessage(AText, AType, AButtons, std::move(AProc));
    else if (AProc)
        FContext.MessageDialog(AText, AType, AButtons, std::move(AProc));
    else
        FContext.MessageDialog(AText, AType, AButtons);
}

// Closing is never refused; a running download is only told to stop, and the destructor drops it
// if it is still there.
bool TKyABCGramFrm::QueryClose()
{
    FKeepDownload = false;
    return true;
}

// Passed on only while the vocabulary page is open and its host has supplied a handler.
void TKyABCGramFrm::ActiveChanged(bool OnOff)
{
    if (FVocForm && FContext.Entry<TABCVocabularyHost>().ActiveChanged)
        FContext.Entry<TABCVocabularyHost>().ActiveChanged(FVocForm, OnOff);
}

void TKyABCGramFrm::RestoreLastLesson()
{
    int n = 0;
    if (TKyDataObj* data = FContext.Data; data && !data->ConfigFilename.isEmpty())
        n = ReadConfigInt(data->ConfigFilename, kKey, 0);
    // A missing setting reads as 0. ABCLessonOfSetting turns the number into a record, and
    // LoadLesson still checks it against the table.
    LoadLesson(ABCLessonOfSetting(n));
}

// Records count from 1. With 30 records, 30 loads, while 0 and 31 return early and leave the
// lesson on view, its title and both Current numbers as they were. Testing r < 1 first keeps a
// negative number from turning into a huge unsigned one.
void TKyABCGramFrm::LoadLesson(int r)
{
    // Owned here without a parent, so the table is freed on every way out.
    std::unique_ptr<TODFObj> table(OpenLessons(nullptr));
    if (!table->Active() || r < 1 || std::uint32_t(r) > table->ODF()->Reccount())
        return;
    TODFFile& odf = *table->ODF();
    odf.Go(std::uint32_t(r));
    UnitTitle = odf.GetStringValue(u"Title");
    const int n = odf.GetFb(u"Lesson");
    lbLesTitle->SetText(ABCLessonTitle(n, UnitTitle));
    LoadEditorFromMemo(table.get(), r, Doc, QStringLiteral("Content"));
    // Loading the memo works on the same table and may move its position, so the record is
    // selected again before VocList is read.
    odf.Go(std::uint32_t(r));
    // A lesson whose word list is empty offers no vocabulary button.
    cmdVoc->setVisible(odf.GetFm(u"VocList").mfSize != 0);
    // Two different numbers: the Lesson field goes to the vocabulary page, the record position to
    // the settings.
    CurrentUnit = n;
    CurrentRecord = r;
}

void TKyABCGramFrm::LessonMenuHottrack(const QString& AID)
{
    // An id that is not a number converts to 0 and is ignored, as are negative ones; "12" loads
    // record 12.
    const int r = AID.toInt();
    if (r <= 0)
        return;
    HideLessonList();
    LoadLesson(r);
}

bool TKyABCGramFrm::SoundsOpen() const
{
    return odfSents->Active();
}

// Each call tries again to open a closed table, so sounds that have arrived since are found. If it
// opens, a sentence whose sound does not load stays silent; if not, the reminder to download
// appears once in the life of this screen.
void TKyABCGramFrm::PlaySentence(int s)
{
    if (!odfSents->Active())
        odfSents->SetActive(true);
    if (odfSents->Active()) {
        Player->Stop();
        if (Player->LoadFromODAMemo(odfSents, s, QStringLiteral("Sound")))
            Player->Play();
        return;
    }
    if (!FHasRemindSound) {
        FHasRemindSound = true;
        Ask(kRemind, mtWarning, mbOK);
    }
}

void TKyABCGramFrm::CloseSounds()
{
    // The player reads its sound in place from the table's file.
    Player->Close();
    odfSents->SetActive(false);
}

// Opening the table is itself the test for installed sounds, and on success it stays open for
// PlaySentence. Exactly one of the two buttons is left visible.
void TKyABCGramFrm::UpdateSoundButtons()
{
    odfSents->SetActive(true);
    const bool present = odfSents->Active();
    cmdRemoveSounds->setVisible(present);
    cmdDownload->setVisible(!present);
}

// Hides only the progress area; callers follow with UpdateSoundButtons to bring a button back.
void TKyABCGramFrm::StopDownloadLayout()
{
    ltDownload->hide();
}

void TKyABCGramFrm::cmdDownloadClick()
{
    if (Downloading())
        return;
    TKyDataObj* data = FContext.Data;
    if (!data || !data->CheckAvailableSpaces(kSoundsMB))
        return;
    // Disabled until the probe answers, so a second click cannot start another probe.
    cmdDownload->setEnabled(false);
    ProbeInternetAsync(this, [this](bool online) {
        cmdDownload->setEnabled(true);
        if (!online) {
            Ask(QStringLiteral("Bạn đang không kết nối internet!"), mtInformation, mbOK);
            return;
        }
        // Asked again because the answer arrives later than the check at the top.
        if (Downloading())
            return;
        cmdDownload->hide();
        cmdRemoveSounds->hide();
        pbDownload->SetValue(0);
        ltDownload->show();
        // The table and the player let go of the old file before the new one replaces it.
        CloseSounds();
        const QString folder = DataFolder();
        // The download goes to the zip, not to the table itself, so a failed transfer never leaves
        // a partial sentence table.
        auto file = std::make_unique<TFileStream>(QDir(folder).filePath(kArchive), EFileOpen::Create, EFileShare::DenyNone);
        if (!file->isOpen()) {
            Ask(QStringLiteral("Không thể tạo file để download!"), mtError, mbOK);
            StopDownloadLayout();
            UpdateSoundButtons();
            return;
        }
        // This member owns the stream while the downloader holds a bare pointer to it. It must
        // therefore outlive the transfer: it is released in SentenceDownloadDone or handed to
        // Abandon.
        FDownloadingFile = std::move(file);
        FDownloadSuccess = false;
        FKeepDownload = true;
        TDownloadLimits limits;
        limits.MaxSize = SentenceArchiveCap;
        FDownloader = new TDownloaderThread(GetServerUrl(kArchive), FDownloadingFile.get(), pbDownload, FKeepDownload.Start(), limits);
        // The outcome is copied first, because SentenceDownloadDone clears FDownloader and works
        // from FDownloadSuccess alone.
        FDownloader->OnTerminate = [this](TDownloaderThread& sender) { FDownloadSuccess = sender.Outcome().ok(); SentenceDownloadDone(); };
    });
}

void TKyABCGramFrm::SentenceDownloadDone()
{
    FDownloader = nullptr;
    // Destroying the stream closes the archive before it is deleted or unpacked below.
    FDownloadingFile.reset();
    FKeepDownload = false;
    const QString folder = DataFolder();
    const QString archive = QDir(folder).filePath(kArchive);
    if (!FDownloadSuccess) {
        RemoveFile(archive);
        StopDownloadLayout();
        Ask(kFailed, mtError, mbOK);
        UpdateSoundButtons();
        return;
    }
    // The archive is unpacked off the GUI thread; the buttons stay hidden until it is done.
    FUnpacking = true;
    // The screen may be destroyed while the worker runs. The worker uses only its copies of the
    // two paths and passes guard along without looking into it.
    QPointer<TKyABCGramFrm> guard(this);
    RunOffGuiThread([guard, archive, folder] {
        const bool ok = UnzipSentenceSounds(archive, folder);
        // Posted to the application object, which outlives the screen, so guard is tested on the
        // GUI thread, where the screen is also destroyed. Until this runs, FUnpacking keeps
        // Downloading() true and blocks a new download.
        QMetaObject::invokeMethod(QCoreApplication::instance(), [guard, ok] {
            if (!guard)
                return;
            guard->FUnpacking = false;
            guard->StopDownloadLayout();
            if (!ok)
                guard->Ask(kFailed, mtError, mbOK);
            guard->UpdateSoundButtons();
        }, Qt::QueuedConnection);
    });
}

void TKyABCGramFrm::cmdRemoveSoundsClick()
{
    Ask(QStringLiteral("Bạn thật sự muốn xóa phần âm thanh đọc các câu ví dụ?"), mtConfirmation, mbYes | mbNo,
        [this](int AResult) {
            if (AResult != mrYes)
                return;
            // The table and player must release the file before it is deleted; UpdateSoundButtons
            // then fails to open it and offers the download again.
            CloseSounds();
            RemoveFile(QDir(DataFolder()).filePath(kSents));
            UpdateSoundButtons();
        });
}

void TKyABCGramFrm::cmdVocClick()
{
    if (!FContext.Entry<TABCVocabularyHost>().Open)
        return;
    panList->hide();
    panMain->hide();
    panLoading->move((width() - panLoading->width()) / 2, (height() - panLoading->height()) / 2);
    panLoading->show();
    panLoading->raise();
    // The page is created from the timer, not here, so that control returns to the event loop and
    // the loading panel can be painted first.
    Waiting->SetEnabled(true);
}

void TKyABCGramFrm::WaitingTimer()
{
    // Makes the repeating timer fire once per click.
    Waiting->SetEnabled(false);
    odfLessons->SetActive(true);
    // This may fail when no sounds are installed; the page is opened all the same and receives the
    // closed table.
    if (!odfSents->Active())
        odfSents->SetActive(true);
    if (FContext.Entry<TABCVocabularyHost>().Open) {
        FVocForm = FContext.Entry<TABCVocabularyHost>().Open(this, odfLessons, odfSents, CurrentUnit, [this] { VocabularyClosed(); });
        if (FVocForm) {
            FVocForm->setGeometry(rect());
            FVocForm->show();
            FVocForm->raise();
        }
    }
    panLoading->hide();
    // Without a page nobody would call back, so the lesson view hidden by cmdVocClick is restored
    // here.
    if (!FVocForm)
        VocabularyClosed();
}

void TKyABCGramFrm::VocabularyClosed()
{
    // The page itself may be the caller, so it is deleted later, from the event loop. Clearing the
    // pointer at once makes VocabularyShown false and stops resizeEvent from hiding the lesson
    // again.
    if (FVocForm)
        FVocForm->deleteLater();
    FVocForm = nullptr;
    // panMain is still hidden here, so isVisible would be false in any case; isVisibleTo tells
    // whether the button would show with its panel. It is hidden exactly when the last resize
    // found the list docked.
    if (!cmdShowList->isVisibleTo(panMain) && FList->Docked())
        panList->show();
    panMain->show();
    FContext.ShowReferences(true);
}

void TKyABCGramFrm::ShowLessonList()
{
    FList->SlideIn();
}

void TKyABCGramFrm::HideLessonList()
{
    // A docked list stays in place after a lesson is chosen; only the sliding one goes away.
    if (!FShowList)
        FList->SlideOut();
}

void TKyABCGramFrm::LayoutDoc()
{
    ArrangeGrammarColumns(*Doc, panMain->width(), Orientation() != soPortrait);
}

void TKyABCGramFrm::resizeEvent(QResizeEvent* event)
{
    TKyChildFrm::resizeEvent(event);
    // Arranging comes first: it settles whether the list is docked, and panMain's size is read
    // only afterwards.
    FShowList = FList->Arrange(panMain);
    // While the vocabulary page is open it covers the whole screen, and both panels are kept
    // hidden whatever the arrangement did.
    if (FVocForm) {
        FVocForm->setGeometry(rect());
        panList->hide();
        panMain->hide();
    }
    cmdShowList->setVisible(!FShowList);
    const int W = panMain->width();
    const int H = panMain->height();
    // Without docking, the title starts at 48 to clear the 44-pixel button placed at 2; at a width
    // of 600 that leaves 600 - 48 - 8 = 544 for the title.
    const int left = FShowList ? 4 : 48;
    cmdShowList->move(2, 0);
    lbLesTitle->setGeometry(left, 0, std::max(0, W - left - 8), 44);
    // The document takes what the title row and the bar leave: a height of 700 gives 700 - 44 - 68
    // = 588. The clamps keep very small windows from giving negative sizes.
    Doc->setGeometry(8, 44, std::max(0, W - 16), std::max(0, H - 44 - kBarHeight));
    panBar->setGeometry(0, H - kBarHeight, W, kBarHeight);
    cmdVoc->move(10, (kBarHeight - cmdVoc->height()) / 2);
    cmdDownload->move(W - cmdDownload->width() - 10, (kBarHeight - cmdDownload->height()) / 2);
    // The two buttons share one place, since UpdateSoundButtons never shows both.
    cmdRemoveSounds->move(cmdDownload->pos());
    ltDownload->move(W - ltDownload->width() - 10, 14);
    picDeco->move((panList->width() - picDeco->width()) / 2, panList->height() - picDeco->height());
    // Uses the picture's new position, so picDeco has to be moved first. With the picture at 500
    // the menu gets 500 - 48 = 452 pixels below the header.
    Units->setGeometry(0, 48, panList->width(), std::max(0, picDeco->y() - 48));
    panLoading->move((width() - panLoading->width()) / 2, (height() - panLoading->height()) / 2);
}

