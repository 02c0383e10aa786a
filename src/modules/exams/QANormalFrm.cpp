/*
 * Runs one exam in a frame: it builds the controls, fills the question list from a library or an
 * exam file, times the run and marks it. The constructor leaves a cover over the controls; a build
 * method then fills the list through TakeExam, and StartRun lifts the cover and starts the clock.
 * FQAItems runs parallel to the list, so one index serves for a question and its origin. The DONE
 * button and the minute timer both end in Finish, which acts once per run.
 */
#include "modules/exams/QANormalFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DialogLook.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "exercises/QAExercise.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "modules/exams/QALibrary.h"
#include "modules/exams/QARunBuild.h"
#include "modules/exams/QARunParts.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"

#include <QCoreApplication>
#include <QPointer>

#include <algorithm>
#include <cmath>
#include <map>

namespace {

// Picture numbers. The background, gutter, pen and clock hand are loaded as single pictures
// through qarun::Picture, the others as strips through qarun::Strip.
constexpr int kBackground = 224;
constexpr int kGutter = 225;
constexpr int kPen = 226;
constexpr int kPassageGlyph = 227;
constexpr int kClock = 228;
constexpr int kClockHand = 229;
constexpr int kDoneGlyph = 230;
constexpr int kRedoGlyph = 231;
constexpr int kAnswerGlyph = 43;
constexpr int kTicks = 46;
constexpr int kCloseGlyph = 219;
// Stored colours (0x00BBGGRR).

} // namespace

TKyQANormalFrm::TKyQANormalFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyQARunFrm(AOwner, AContext)
{
    // Loaded before BuildControls, because BuildCovers dereferences FBackground when it makes the
    // creating cover.
    FBackground = qarun::Picture(FContext, kBackground);
    FGutter = qarun::Picture(FContext, kGutter);
    FPen = qarun::Picture(FContext, kPen);
    Data = std::make_unique<TODFObj>();
    BuildControls();
    FTimer1.SetEnabled(false);
    // Half a minute between ticks. The minutes are computed from the clock and not by counting
    // ticks, so the interval only decides how late a new minute is noticed.
    FTimer1.SetInterval(30000);
    FTimer1.OnTimer = [this] { Timer1Timer(); };
    FTimer2.SetEnabled(false);
    FTimer2.SetInterval(200);
    FTimer2.OnTimer = [this] { Timer2Timer(); };
    lbResult->hide();
    // The cover takes the whole frame and is raised over the controls built before it, so the
    // half-filled run stays out of sight until a build or StartRun hides it.
    ltCreating->setGeometry(rect());
    ltCreating->show();
    ltCreating->raise();
    // Tests find the parts by their member names.
    NameParts({
        { QAExercises, "QAExercises" },
        { lbLevel, "lbLevel" },
        { lbTotal, "lbTotal" },
        { lbTime, "lbTime" },
        { lbResult, "lbResult" },
        { lbPassageTitle, "lbPassageTitle" },
        { lbFullTitle, "lbFullTitle" },
        { cmdRedo, "cmdRedo" },
        { cmdDone, "cmdDone" },
        { cmdAnswer, "cmdAnswer" },
        { cmdPassage, "cmdPassage" },
        { cmdClosePassage, "cmdClosePassage" },
        { docRequest, "docRequest" },
        { docPassage, "docPassage" },
        { docFullPassage, "docFullPassage" },
        { ltQA, "ltQA" },
        { ltRequest, "ltRequest" },
        { ltButtons, "ltButtons" },
        { ltPassage, "ltPassage" },
        { ltPassageContent, "ltPassageContent" },
        { ltRight, "ltRight" },
        { ltCreating, "ltCreating" },
        { ltFullPassage, "ltFullPassage" },
        { progressBarMaking, "progressBarMaking" },
        { Clock, "Clock" },
        { ClockHand, "ClockHand" },
    });
}

// Defined here because the header only forward-declares TDibObject and TODFObj, and their
// unique_ptr members need the complete types to delete them.
TKyQANormalFrm::~TKyQANormalFrm() = default;

void TKyQANormalFrm::BuildControls()
{
    BuildTop();
    ltRight = new TQARunPane(this);
    static_cast<TQARunPane*>(ltRight)->OnPainting = [this](QPainter& p, const QRectF&) { ltRightPainting(p); };

    ltQA = new QWidget(this);
    ltRequest = new QWidget(ltQA);
    docRequest = new TDocumentView(ltRequest);
    docRequest->setObjectName(QStringLiteral("docRequest"));
    docRequest->SetEnableSelecting(false);
    docRequest->SetOnCreateFont([](QObject*, TCharFormatHelper& f) {
        f.ftFaceName = QStringLiteral("Arial");
        f.ftHeight = 14;
    });

    ltButtons = new QWidget(ltQA);
    lbResult = qarun::Caption(ltButtons, QStringLiteral("~BResult: 100/100"), 16, theme::exams::AnswerGreen.Stored());
    // The animation value is an offset from the resting place at x = 10: it runs from -170 to 0,
    // so the label slides in from -160 to 10 while its y stays as the layout set it.
    aniResult = new TFloatAnimation(this, [this](float x) { lbResult->move(int(std::lround(x)) + 10, lbResult->y()); });
    aniResult->StartValue = -170;
    aniResult->StopValue = 0;
    aniResult->Duration = 0.2f;
    aniResult->Interpolation = TInterpolationType::Bounce;
    aniResult->AnimationType = TAnimationType::Out;
    // Made ahead of the buttons, since BuildPassage and BuildCovers take entries 2 and 4 from this
    // array.
    dexGlyphs[0] = qarun::Strip(FContext, this, kDoneGlyph);
    dexGlyphs[1] = qarun::Strip(FContext, this, kAnswerGlyph);
    dexGlyphs[2] = qarun::Strip(FContext, this, kPassageGlyph);
    dexGlyphs[3] = qarun::Strip(FContext, this, kRedoGlyph);
    dexGlyphs[4] = qarun::Strip(FContext, this, kCloseGlyph);
    cmdDone = qarun::Button(ltButtons, QStringLiteral("    DONE"), theme::exams::DoneFace, dexGlyphs[0]);
    cmdDone->OnClick = [this](TControl*) { cmdDoneClick(); };
    cmdAnswer = qarun::Button(ltButtons, QStringLiteral("  ANSWER"), theme::exams::AnswerGreen, dexGlyphs[1]);
    cmdAnswer->OnClick = [this](TControl*) { cmdAnswerClick(); };
    // Finish swaps this button in for DONE, and StartRun swaps them back.
    cmdAnswer->hide();

    QAExercises = new TQAExerciseControl(ltQA);
    QAExercises->setObjectName(QStringLiteral("QAExercises"));
    dexTicks = qarun::Strip(FContext, this, kTicks);
    QAExercises->SetAutoColumns(true);
    QAExercises->SetCheckBitmap(dexTicks);
    QAExercises->SetIndent(89);
    QAExercises->SetNumberWidth(64);
    QAExercises->SetNumberColor(theme::exams::NumberInk.Stored());
    QAExercises->SetLineColor(theme::exams::RuleLine.Stored());
    QAExercises->SetAlwaysShowNumber(false);

    // Must precede BuildCovers, which sets the handlers of docPassage as well as those of its own
    // view. The covers come last, so they also stack above the siblings made earlier.
    BuildPassage();
    BuildCovers();
}

void TKyQANormalFrm::BuildTop()
{
    // A light bar, so that the blue numbers of the lines read on it.
    panTop = dialoglook::MakePanel(this, theme::exams::NormalTopBar.Argb(), QRectF(0, 0, 100, 56), TSide::Bottom,
        theme::exams::NormalTopBarLine.Argb());
    lbLevel = qarun::Caption(panTop, QString(), 14, theme::exams::RunInk.Stored());
    lbTotal = qarun::Caption(panTop, QString(), 12, theme::exams::RunInk.Stored());
    lbTime = qarun::Caption(panTop, QString(), 12, theme::exams::RunInk.Stored());
    lbTime->SetTextAlign(TTextAlign::Trailing);
    // The three captions have no text yet; they are shown once a build, SetTimeToDo or StartRun
    // has something to say in them.
    lbLevel->hide();
    lbTotal->hide();
    lbTime->hide();
    dexClock = qarun::Strip(FContext, this, kClock);
    Clock = new TDexPicture(panTop);
    Clock->SetPicture(dexClock);
    Clock->SetStretch(true);
    Clock->SetFrameIndex(0);
    ClockHand = new TQATurnedPicture(panTop);
    ClockHand->SetHitTest(false);
    const std::unique_ptr<TDibObject> hand = qarun::Picture(FContext, kClockHand);
    // A picture that did not load has no image, and the hand is then left without a picture
    // instead of dereferencing null.
    if (hand->Image())
        ClockHand->SetPicture(*hand->Image());
    cmdRedo = qarun::Button(
        panTop, QStringLiteral("Redo"), theme::exams::RedoFace, qarun::Strip(FContext, this, kRedoGlyph));
    cmdRedo->OnClick = [this](TControl*) { cmdRedoClick(); };
}

void TKyQANormalFrm::BuildPassage()
{
    ltPassage = new QWidget(this);
    ltPassageContent = dialoglook::MakePanel(ltPassage, theme::exams::PassagePaper.Argb(), QRectF(8, 8, 100, 100), AllSides,
        theme::exams::PassageFrame.Argb());
    lbPassageTitle = qarun::Caption(ltPassageContent, QStringLiteral("Read this passage to answer sentences"), 13,
        theme::exams::PassageTitleInk.Stored());
    docPassage = new TQAPassageView(ltPassageContent);
    docPassage->setObjectName(QStringLiteral("docPassage"));
    ltPassageContent->hide();
    cmdPassage = qarun::Button(ltButtons, QString(), theme::exams::DoneFace, dexGlyphs[2]);
    cmdPassage->OnClick = [this](TControl*) { cmdPassageClick(); };
    cmdPassage->hide();
}

void TKyQANormalFrm::BuildCovers()
{
    const auto paintBackground = [this](QPainter& p, const QRectF& r) { FBackground->Draw9Patches(p, r, 1, 1); };
    ltFullPassage = new TQARunPane(this);
    ltFullPassage->OnPainting = paintBackground;
    auto* bar = dialoglook::MakePanel(ltFullPassage, theme::exams::PassageBar.Argb(), QRectF(0, 0, 100, 40));
    bar->setObjectName(QStringLiteral("titleBar"));
    lbFullTitle = qarun::Caption(bar, QStringLiteral("Passage for sentences"), 13, theme::TextOnDark.Stored());
    cmdClosePassage = qarun::Button(bar, QString(), theme::exams::RedoFace, dexGlyphs[4]);
    cmdClosePassage->OnClick = [this](TControl*) { cmdClosePassageClick(); };
    docFullPassage = new TQAPassageView(ltFullPassage);
    docFullPassage->setObjectName(QStringLiteral("docFullPassage"));
    ltFullPassage->hide();
    // Both passage views get the same handlers. The lambdas capture the doc pointer by value, so
    // each one keeps acting on its own view after the loop ends.
    for (TQAPassageView* doc : { docPassage, docFullPassage }) {
        doc->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { qarun::PassageFont(f); });
        doc->OnTextClick = [this, doc](QObject*) { PassageTextClick(*doc); };
        // A long press passes no point to its handler, so the word is found at the position the
        // view remembers from the press.
        doc->OnLongPressed = [this, doc](QObject*) { PassageSpeak(*doc, doc->LastPressedPos()); };
        doc->OnPress = [this, doc](Qt::MouseButton button, TShiftState shift, const QPointF& at) {
            if (button == Qt::RightButton || shift.testFlag(TShiftFlag::Ctrl))
                PassageSpeak(*doc, at);
        };
    }

    ltCreating = qarun::MakeCreatingCover(this, *FBackground, theme::exams::RunInk.Stored(), progressBarMaking);
}

void TKyQANormalFrm::CreateFromOptions(const TQAOptions& AOptions) { qarun::BuildFromOptions(FContext, *this, AOptions); }

// Only notes the path and the caption, as SetUserLibrary does too; the table is opened later by
// BuildFromLibrary, so one of them has to run before it.
void TKyQANormalFrm::SetStandardLibrary(int ALevel)
{
    FLibrary = qarun::StandardLibraryPath(FContext, ALevel);
    lbLevel->SetText(qarun::StandardLibraryLine(ALevel));
}

void TKyQANormalFrm::SetUserLibrary(const QString& AFileName)
{
    FLibrary = AFileName;
    lbLevel->SetText(qarun::UserLibraryLine(AFileName));
}

void TKyQANormalFrm::SetTimeToDo(int AMinutes)
{
    // The field is 16 bits and unsigned, so the value is clamped before the cast: -5 becomes 0,
    // which means no limit, and 70000 becomes 65535.
    FDoingTime = std::uint16_t(std::clamp(AMinutes, 0, 0xFFFF));
    if (FDoingTime > 0) {
        lbTime->SetText(QStringLiteral("Time to do: ~C1A66A4~B%1 minutes").arg(FDoingTime));
        lbTime->show();
        Clock->SetFrameIndex(0);
        ClockHand->show();
    } else {
        lbTime->hide();
        ClockHand->hide();
        Clock->SetFrameIndex(2);
    }
}

// Draws up to ATotal questions from the library noted in FLibrary. If that table can't be opened,
// the method returns with the items, the total and the cover as they were.
void TKyQANormalFrm::BuildFromLibrary(int ATotal)
{
    if (!qarun::OpenRunLibrary(FContext, *Data, FLibrary))
        return;
    FQAFromFile = false;
    std::mt19937 rng = QARunGenerator(Seed);
    qint64 painted = TClock::NowMs();
    const TQABuiltExam exam = BuildLibraryExam(*Data, ATotal, EQADrawStyle::Normal, rng, [&](int placed, int wanted) {
        progressBarMaking->SetMax(wanted);
        progressBarMaking->SetValue(placed);
        // A long build shows its progress now and then; painting at every record would cost more
        // than reading it.
        if (TClock::NowMs() - painted >= 100) {
            painted = TClock::NowMs();
            // repaint() paints at once. update() would only queue a paint event, which waits for
            // the event loop while this build is still running.
            progressBarMaking->repaint();
        }
    });
    // Has to come before the requests are loaded, since both steps below look up their records in
    // FQAItems.
    TakeExam(exam);
    if (!FQAItems.empty())
        LoadEditorFromMemo(Data.get(), int(FQAItems.front()->reqIndex), docRequest, QAFieldRequest);
    else
        docRequest->Clear();
    ShowGroupRequests();
    // The top request and the group requests are read through Data, so it can be closed only after
    // both.
    Data->SetActive(false);
    FPassageIndex = 0;
    // Lets scrolling of the list reach QAExercisesTopChange only when the exam has a passage to
    // follow.
    FTopChangeConnected = FPassageExists;
    ltCreating->hide();
    ltPassageContent->hide();
    LayoutFrame();
    ShowTotal();
}

void TKyQANormalFrm::BuildFromFile(const QString& AFileName)
{
    // The items are kept in a member because a file question's recIndex is a 1-based position in
    // this list.
    if (!FQAFileItems)
        FQAFileItems = std::make_unique<TQAItemList>();
    FQAFileItems->clear();
    TQAFileHeader header;
    if (!LoadExamFile(*FQAFileItems, header, AFileName)) {
        // The run stays empty; its Redo button leads back to the options.
        FContext.MessageDialog(qarun::NotAnExamMessage(AFileName), mtError, mbOK);
        return;
    }
    if (!header.Request.isEmpty())
        LoadEditorFromPackedBuffer(header.Request.constData(), std::uint32_t(header.Request.size()), docRequest);
    else
        docRequest->Clear();
    FQAFromFile = true;
    TakeExam(BuildFileExam(*FQAFileItems, EQADrawStyle::Normal));
    lbLevel->SetText(QStringLiteral("~B") + header.Title);
    // An exam file brings its own time. With 0 minutes the text below is still set, but StartRun
    // shows the label only for a positive time.
    FDoingTime = header.Minutes;
    FRemainTime = header.Minutes;
    lbTime->SetText(QStringLiteral("Time to do: ~C1A66A4~B%1 minutes").arg(FDoingTime));
    FPassageIndex = 0;
    FTopChangeConnected = true;
    LayoutFrame();
    ShowTotal();
}

// Flattens the drawn records into one item per question. A single question followed by a group of
// three gives four items; the last three carry passageFrom 1 and passageTo 3, so any question of a
// group leads to its full range.
void TKyQANormalFrm::TakeExam(const TQABuiltExam& AExam)
{
    FQAItems.clear();
    int placed = 0;
    for (const TQAPlacedRecord& rec : AExam.Records) {
        for (int k = 0; k < rec.Count; ++k) {
            auto item = std::make_unique<TKyQAItem>(std::uint32_t(rec.Record), std::uint32_t(rec.RequestRecord), rec.Group);
            if (rec.Group) {
                item->passageFrom = placed;
                item->passageTo = placed + rec.Count - 1;
            }
            FQAItems.push_back(std::move(item));
        }
        // Advances for records outside a group too, because the ranges are positions in the whole
        // exam.
        placed += rec.Count;
    }
    FPassageExists = AExam.PassageExists;
    if (!AExam.Content.isEmpty())
        QAExercises->SetDataText(AExam.Content);
    // The list shows what its reading gives; the run never counts or looks past it.
    if (std::size_t(QAExercises->Count()) < FQAItems.size())
        FQAItems.resize(std::size_t(QAExercises->Count()));
    // Taken after the trim above, so the total line, the count of open questions and the score all
    // use the same number.
    FTotal = int(FQAItems.size());
    // The flag is read at each change and not when the handler is set, so the build methods can
    // switch it on after this method returns.
    QAExercises->OnTopChange = [this](QObject*) {
        if (FTopChangeConnected)
            QAExercisesTopChange();
    };
}

void TKyQANormalFrm::ShowGroupRequests()
{
    // The view at the top holds the first question's request; the records drawn after it may ask
    // for something else (opposites after gap filling), which their first question then says.
    std::map<std::uint32_t, QString> texts;
    // Reads each request record at most once. The memo is loaded into a temporary view to get its
    // plain text, and simplified() folds line breaks and runs of spaces into single spaces, so the
    // heading is one paragraph.
    const auto requestText = [&](std::uint32_t record) {
        const auto found = texts.find(record);
        if (found != texts.end())
            return found->second;
        TDocumentView doc;
        QString text;
        if (LoadEditorFromMemo(Data.get(), int(record), &doc, QAFieldRequest) && doc.GetTextBuffer())
            text = QString::fromUtf16(doc.GetTextBuffer(), doc.GetTextLength()).simplified();
        // An empty result is cached as well, so a missing or unreadable request is not tried
        // again.
        texts.emplace(record, text);
        return text;
    };
    bool changed = false;
    // Starts at 1, because the request of question 0 already stands in docRequest.
    for (std::size_t i = 1; i < FQAItems.size(); ++i) {
        const std::uint32_t record = FQAItems[i]->reqIndex;
        // Compares with the question just before, not with the top request. Request records 4, 4,
        // 7, 7, 4 therefore give headings at positions 2 and 4, the second one repeating the first
        // request.
        if (record == FQAItems[i - 1]->reqIndex)
            continue;
        const QString request = requestText(record);
        TQAQuestionItem* question = QAExercises->GetItem(int(i));
        if (request.isEmpty() || !question)
            continue;
        // The request reads as plain text: a "~" of its own would start a format code.
        QString shown = request;
        shown.remove(u'~');
        // The format codes opened before the request are closed after it in reverse order, so the
        // question on the next line keeps its own look.
        question->SetQuestion(QStringLiteral("~B~I") + shown + QStringLiteral("~i~b\r\n") + question->Question);
        changed = true;
    }
    // One refresh after the loop serves all the changed questions, and none is made when nothing
    // changed.
    if (changed)
        QAExercises->UpdateControl();
}

void TKyQANormalFrm::ShowTotal()
{
    lbTotal->SetText(qarun::TotalLine(FTotal));
    lbTotal->show();
}

void TKyQANormalFrm::StartRun()
{
    ltCreating->hide();
    cmdDone->show();
    cmdAnswer->hide();
    FTimer2.SetEnabled(false);
    // Finish returns at once while this flag is set, so it must be cleared for the new run to end.
    FFinished = false;
    StartTime = TClock::NowMs();
    // A time of 0 means no limit. The minute timer must then stay off, since its handler takes 0
    // remaining minutes as time being up and would finish the run on its first tick.
    if (FDoingTime > 0) {
        FRemainTime = FDoingTime;
        FTimer1.SetEnabled(true);
        lbTime->show();
    } else {
        FTimer1.SetEnabled(false);
    }
    lbLevel->show();
    lbTotal->show();
    LayoutFrame();
}

void TKyQANormalFrm::Timer1Timer()
{
    // Whole minutes only: 59999 ms still count as 0, so the remaining time and the hand stay put
    // during the first minute.
    const qint64 elapsed = std::max<qint64>(0, (TClock::NowMs() - StartTime) / 60000);
    if (elapsed > 0) {
        // Subtracted in 64 bits and held at 0 before narrowing, so a tick that comes late, say 12
        // minutes into a 10-minute run, gives 0 and not a huge unsigned value.
        FRemainTime = std::uint16_t(std::max<qint64>(0, qint64(FDoingTime) - elapsed));
        // The hand turns by the share of time used: with 20 of 30 minutes left, the angle is 360 -
        // 240 = 120 degrees.
        if (QAExercises->Doing() && FDoingTime > 0)
            ClockHand->SetAngle(360.0f - float(FRemainTime) / float(FDoingTime) * 360.0f);
    }
    // A run allowed 5 minutes or less meets this on its first tick, as StartRun sets the remaining
    // time to the full time. The Enabled test avoids setting the blink timer again on later ticks.
    if (FRemainTime <= 5 && FRemainTime > 0 && !FTimer2.Enabled())
        FTimer2.SetEnabled(true);
    if (FRemainTime == 0) {
        FTimer1.SetEnabled(false);
        Finish();
    }
}

// Swaps frames 0 and 1. From any other frame it goes to 0, which is why Finish stops this timer
// before it sets frame 2.
void TKyQANormalFrm::Timer2Timer() { Clock->SetFrameIndex(Clock->FrameIndex() == 0 ? 1 : 0); }

// Finishes at once when every question is answered, otherwise asks first. The answer comes through
// a callback, and Redo may have released the form by then, so the callback holds a QPointer that
// turns null. If the time runs out while the question is open, a later Yes finds the run finished
// and changes nothing.
void TKyQANormalFrm::cmdDoneClick()
{
    int open = 0;
    // A negative CurrentSelect means that no answer is chosen; a position without a question is
    // not counted as open.
    for (int i = 0; i < FTotal; ++i)
        if (const TQAQuestionItem* q = QAExercises->GetItem(i); q && q->CurrentSelect < 0)
            ++open;
    if (open == 0) {
        Finish();
        return;
    }
    // Marking ends the exam for good, so questions left open are a slip the learner confirms.
    QPointer<TKyQANormalFrm> self(this);
    const QString ask = QStringLiteral("Bạn còn %1 trong số %2 câu chưa trả lời. Bạn vẫn muốn kết thúc bài thi?").arg(open).arg(FTotal);
    FContext.MessageDialog(ask, mtConfirmation, mbYes | mbNo, [self](int result) {
        if (self && result == mrYes)
            self->Finish();
    });
}

void TKyQANormalFrm::Finish()
{
    if (FFinished)
        return;
    FFinished = true;
    FTimer1.SetEnabled(false);
    FTimer2.SetEnabled(false);
    Clock->SetFrameIndex(2);
    ClockHand->hide();
    const float share = QAExercises->Done();
    // Done() gives the right answers as a share, which is turned back into a count. Rounding
    // matters: 0.7 as a float times 10 is slightly below 7, and truncating would show 6.
    lbResult->SetText(QStringLiteral("~BResult: %1/%2").arg(std::lround(double(share) * FTotal)).arg(FTotal));
    lbResult->show();
    aniResult->Start();
    cmdDone->hide();
    cmdAnswer->show();
}

void TKyQANormalFrm::cmdAnswerClick()
{
    QAExercises->Answer();
    // Hidden after use, as the answers need to be shown only once.
    cmdAnswer->hide();
}

void TKyQANormalFrm::cmdRedoClick()
{
    // Without a handler to take over, the click does nothing, so the learner is not left with a
    // closed run and no options page.
    if (!OnNewQA)
        return;
    // The form lives on until the event loop deletes it, so the timers are stopped to keep a late
    // tick from finishing a hidden run.
    FTimer1.SetEnabled(false);
    FTimer2.SetEnabled(false);
    hide();
    // deleteLater() waits for the event loop. The button whose click is being handled belongs to
    // this form, and the form is still passed to OnNewQA, so deleting it directly here would pull
    // both away while in use.
    deleteLater();
    OnNewQA(this);
}

// Degrees as last set by Timer1Timer, which moves the hand only after a full minute of a timed
// run.
float TKyQANormalFrm::HandAngle() const { return ClockHand->Angle(); }

// Frames 0 and 1 alternate while the clock blinks; 2 is set by Finish and by SetTimeToDo when
// there is no limit.
int TKyQANormalFrm::ClockFrame() const { return Clock->FrameIndex(); }
