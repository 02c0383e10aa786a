/*
 * Runs the free-writing page and carries answers between the filling control and the learner's
 * table. LoadChapter makes the letter buttons, each tagged with its exercise's record, and
 * ChooseExercise does the switch: it stores what the control holds, loads the new exercise and
 * puts the stored answer into it. FCompleteRecno names the record the control's text belongs to,
 * and 0 bars saving. The tables are opened for a step and closed after it.
 */
#include "modules/courses/conversation/ConvCompletion.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "exercises/FillingExercise.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/conversation/ConvAnswers.h"
#include "modules/courses/conversation/ConvCommon.h"
#include "platform/FontMapping.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"

#include <QLabel>

namespace {

constexpr int kLetterItem = 164;
constexpr int kBottomHeight = 64;
constexpr int kLetters = 10;
// Stored colours (0x00BBGGRR).

const QString kOpenError = QStringLiteral("Không mở được file cơ sở dữ liệu!");
const QString kSaveError = QStringLiteral("Không lưu được bài làm của bạn!");

} // namespace

TKyConvCompleteFrm::TKyConvCompleteFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("ConvComplete"));
    odfComplete = NewConvTable(FContext, this, QStringLiteral("CNSComs.oda"));
    dexButton = new TDEXImage(this);
    if (const std::unique_ptr<TOrvResourceFile> pack = ConvResources(FContext))
        LoadImageList(*dexButton, *pack, kLetterItem);

    docRequest = new TDocumentView(this);
    docRequest->setObjectName(QStringLiteral("docRequest"));
    docRequest->SetOptions(EditorOption(eoNoModify));
    docRequest->SetOnCreateFont([](QObject*, TCharFormatHelper& f) {
        f.ftFaceName = MapFontFamily(u"Segoe UI");
        f.ftHeight = 12;
        f.ftColor = theme::conversation::RequestInk.Stored();
    });
    panBottom = NewFlatPanel(this, theme::conversation::CompletionBar.Argb());
    panBottom->setObjectName(QStringLiteral("panBottom"));
    lbNote = NewFormLabel(panBottom,
        QStringLiteral("Những đoạn hội thoại này có thể viết tùy ý theo ý bạn nên không chấm điểm. Những nội dung bạn "
                       "viết sẽ được tự động lưu trữ lại để có thể tham khảo về sau."),
        u"Segoe UI", 14, theme::conversation::NoteInk.Q());
    lbNote->setWordWrap(true);
    lbNote->setAlignment(Qt::AlignCenter);
    layoutMain = new QWidget(this);
    layoutMain->setObjectName(QStringLiteral("layoutMain"));
    layoutButtons = new QWidget(layoutMain);
    layoutButtons->setObjectName(QStringLiteral("layoutButtons"));
    Filler = new TExerciseFilling(layoutMain);
    Filler->setObjectName(QStringLiteral("Filler"));
    QFont font(MapFontFamily(u"Merriweather"));
    // The exercise scales its fonts by their point sizes.
    font.setPointSizeF(12);
    Filler->SetFont(font);
    Filler->FillingModel()->IndentFontname = MapFontFamily(u"MyriadProCond");
    Filler->FillingModel()->TitleFontname = MapFontFamily(u"Arial");
    Filler->SetTextColors(9437370, 9437370, 255);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, theme::conversation::Page.Q());
    setPalette(pal);
    // Tests find the parts by their member names.
    NameParts({
        { docRequest, "docRequest" },
        { panBottom, "panBottom" },
        { lbNote, "lbNote" },
        { layoutMain, "layoutMain" },
        { layoutButtons, "layoutButtons" },
        { Filler, "Filler" },
    });
}

// The body runs before the base class deletes the children, so the filling control and the user
// table still exist here. An error message can therefore still be raised while the page is going.
TKyConvCompleteFrm::~TKyConvCompleteFrm()
{
    // What is on view is kept, as when another exercise is chosen.
    if (FCompleteRecno > 0)
        SaveAnswer(FCompleteRecno);
}

void TKyConvCompleteFrm::EnsureUserTable()
{
    // Checked and built with the first chapter only. The check comes before the component, since
    // it may move the files aside and make new ones.
    if (odfUser)
        return;
    TKyDataObj* data = FContext.Data;
    // A table that cannot be made does not open when an answer is stored, which says so.
    if (data)
        static_cast<void>(EnsureCompletionsTable(data->UserAlias->GetFullPath(QString())));
    odfUser = new TODFObj(this);
    if (data)
        odfUser->SetAlias(data->UserAlias);
    odfUser->SetFilename(QStringLiteral("Completions.odf"));
    odfUser->SetOpenMode(omReadWrite);
}

void TKyConvCompleteFrm::FreeButtons()
{
    // The buttons are deleted at once, so this must not be reached from a click of one of them.
    for (TDexButton* b : FCompleteButtons)
        delete b;
    FCompleteButtons.clear();
}

void TKyConvCompleteFrm::LoadChapter(TODFObj* AChapters, int AtRecord)
{
    EnsureUserTable();
    // On failure the buttons, the exercise and its record stay as they were, so the answer on view
    // can still be stored.
    if (!OpenConvTable(AChapters)) {
        Message(kOpenError);
        return;
    }
    FreeButtons();
    LoadEditorFromMemo(AChapters, AtRecord, docRequest, QStringLiteral("CompQuest"));
    int first = 0;
    if (AtRecord >= 1 && std::uint32_t(AtRecord) <= AChapters->ODF()->Reccount()) {
        AChapters->ODF()->Go(std::uint32_t(AtRecord));
        // The field holds the record of exercise A and the other letters follow it: 41 gives A
        // record 41 and J record 50.
        first = AChapters->ODF()->GetFw(u"Complete");
    }
    // Without the image pack the width and height may be 0; at least 1 keeps the positions
    // computed from them distinct.
    const int w = std::max(1, dexButton->Width());
    const int h = std::max(1, dexButton->Height());
    for (int i = 0; i < kLetters; ++i) {
        auto* b = new TDexButton(layoutButtons);
        b->setObjectName(QStringLiteral("cmdLetter%1").arg(QChar(u'A' + i)));
        b->SetImage(dexButton);
        b->SetText(QString(QChar(u'A' + i)));
        b->SetTextSettings({ MapFontFamily(u"Seravek"), 14.0f, true, false });
        b->Colors()->SetTextNormal(theme::conversation::CompletionLetterInk.Stored());
        b->Colors()->SetTextHot(theme::conversation::CompletionLetterInk.Stored());
        b->Colors()->SetTextPressed(theme::conversation::CompletionLetterInk.Stored());
        b->Colors()->SetTextDisabled(theme::TextOnDark.Stored());
        b->setCursor(Qt::PointingHandCursor);
        b->setGeometry(QRect(ConvLetterButtonPos(i, w, h), QSize(w, h)));
        // The record travels with the button, so a later click needs no chapter table, which is
        // closed below.
        b->setProperty("Tag", first + i);
        b->OnClick = [this, i](TControl*) { ChooseExercise(i); };
        b->show();
        FCompleteButtons.push_back(b);
    }
    AChapters->SetActive(false);
    // The request text has just changed and its height decides where everything below it goes.
    FrameResize();
    FCompleteIndex = 0;
    // FCompleteRecno and the control still belong to the previous chapter's exercise, so this call
    // stores that answer before it shows A.
    ChooseExercise(0);
}

void TKyConvCompleteFrm::ChooseExercise(int AIndex)
{
    if (AIndex < 0 || AIndex >= int(FCompleteButtons.size()))
        return;
    // The control still holds the exercise shown: its answers go under that exercise.
    if (FCompleteRecno > 0)
        SaveAnswer(FCompleteRecno);
    // The chosen letter is disabled, which marks it and keeps a second click from loading it
    // again.
    for (int i = 0; i < int(FCompleteButtons.size()); ++i)
        FCompleteButtons[std::size_t(i)]->setEnabled(i != AIndex);
    FCompleteIndex = AIndex;
    const int n = FCompleteButtons[std::size_t(AIndex)]->property("Tag").toInt();
    // If this fails, the control still holds the previous text and FCompleteRecno still names its
    // record, so the two agree.
    if (!OpenConvTable(odfComplete)) {
        Message(kOpenError);
        return;
    }
    Filler->SetDataText(ReadPackedMemoText(odfComplete, n, QStringLiteral("Content")));
    Filler->Refresh();
    odfComplete->SetActive(false);
    if (!OpenConvTable(odfUser)) {
        // Nothing to save into until the table opens again: the next switch must not write this
        // exercise's text over the previous one's answer.
        FCompleteRecno = 0;
        return;
    }
    // Read after SetDataText, because the answer goes into the blanks of the exercise just loaded.
    // An empty answer leaves them as they are.
    const QString answer = LoadCompletionAnswer(odfUser, n);
    if (!answer.isEmpty())
        Filler->SetEditContents(answer);
    // Set only now, when the control shows exercise n with its answer; set earlier, a save could
    // put another exercise's text under n.
    FCompleteRecno = n;
    odfUser->SetActive(false);
}

void TKyConvCompleteFrm::SaveAnswer(int N)
{
    // FCompleteRecno rises above 0 only after odfUser has been opened once, so the callers' test
    // for it also ensures that the component exists.
    if (!OpenConvTable(odfUser)) {
        Message(kOpenError);
        return;
    }
    // An unchanged text costs no write, so leafing through the letters leaves the table alone.
    const bool stored = SaveCompletionAnswer(odfUser, N, Filler->GetEditContents());
    odfUser->SetActive(false);
    // A full disk or a damaged table must not lose the learner's writing unseen.
    if (!stored)
        Message(kSaveError);
}

void TKyConvCompleteFrm::Message(const QString& AText)
{
    if (OnMessage)
        OnMessage(AText);
    else
        FContext.MessageDialog(AText, mtError, mbOK);
}

void TKyConvCompleteFrm::FrameResize()
{
    const int w = width();
    // The request takes the height of its text, the bar a fixed 64 at the bottom and the exercise
    // the rest: in a page 700 high, a text of 76 gives 100, 536 and 64.
    const int request = docRequest->DocumentHeight() + 24;
    docRequest->setGeometry(0, 0, w, request);
    panBottom->setGeometry(0, height() - kBottomHeight, w, kBottomHeight);
    lbNote->setGeometry(16, 4, std::max(0, w - 32), kBottomHeight - 8);
    layoutMain->setGeometry(0, request, w, std::max(0, height() - request - kBottomHeight));
    // Matches ConvLetterButtonPos: the second column starts at w + 26 and ends at 2w + 26, and 20
    // more mirror the left margin. Images 40 wide give 126.
    const int buttons = 2 * std::max(1, dexButton->Width()) + 46;
    layoutButtons->setGeometry(0, 0, buttons, layoutMain->height());
    Filler->setGeometry(buttons, 0, std::max(0, w - buttons), layoutMain->height());
}

void TKyConvCompleteFrm::resizeEvent(QResizeEvent*) { FrameResize(); }

void TKyConvCompleteFrm::mousePressEvent(QMouseEvent*)
{
    FContext.KillFocus();
}
