/*
 * Builds, fills and lays out an exam run that shows its questions on a paper, with a battery panel
 * for the score at the side. The constructor loads pictures and sounds and builds the controls
 * under a cover. A library or an exam file then supplies questions through TakeContent, which sets
 * FTotal, and StartRun lifts the cover, resets the score and shows the first question. LayoutFrame
 * places the fixed parts on each resize and leaves the paper to ContainerResize.
 */
#include "modules/exams/QAFunnyFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/DexSwitch.h"
#include "controls/DialogLook.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "exercises/QAExercise.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/exams/QARunBuild.h"
#include "modules/exams/QARunParts.h"
#include "platform/ui/Clock.h"
#include "platform/ui/FloatAnimation.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/FEPublicResources.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/SoundPlayer.h"

#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollArea>

#include <algorithm>

namespace {

// Numbers of the pictures, as qarun::Picture and qarun::Strip take them.
constexpr int kBackground = 232;
constexpr int kDecoration = 233;
constexpr int kNumber = 234;
constexpr int kBattery = 235;
constexpr int kLid = 236;
constexpr int kGreen = 237;
constexpr int kRed = 238;
constexpr int kBlock = 239;
constexpr int kPaper = 240;
constexpr int kRight = 241;
constexpr int kWrong = 242;
constexpr int kRedoGlyph = 231;
// Numbers of the sounds in the resource pack, as LoadFromResource takes them.
constexpr int kSoundCorrect = 327;
constexpr int kSoundPop = 328;
constexpr int kSoundWrong = 329;
constexpr int kTopHeight = 56;
constexpr int kResultWidth = 150;

// Gives a null QImage when the picture holds no image; the pointer itself must not be null.
QImage ImageOf(const std::unique_ptr<TDibObject>& dib) { return dib->Image() ? *dib->Image() : QImage(); }

} // namespace

TKyQAFunnyFrm::TKyQAFunnyFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyQARunFrm(AOwner, AContext)
{
    for (auto& player : PopSounds)
        player = new TBassSoundPlayer(this);
    soundCorrect = new TBassSoundPlayer(this);
    soundWrong = new TBassSoundPlayer(this);
    // Without data or a resource pack the players are left with nothing loaded, and the frame is
    // still built.
    if (const TKyDataObj* data = FContext.Data) {
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile()) {
            for (TBassSoundPlayer* player : PopSounds)
                player->LoadFromResource(pack.get(), kSoundPop);
            soundCorrect->LoadFromResource(pack.get(), kSoundCorrect);
            soundWrong->LoadFromResource(pack.get(), kSoundWrong);
        }
    }
    // Loaded ahead of BuildControls, which dereferences FBackground for the cover and sets up
    // paint handlers that use the other pictures.
    FBackground = qarun::Picture(FContext, kBackground);
    FPaper = qarun::Picture(FContext, kPaper);
    FGreen = qarun::Picture(FContext, kGreen);
    FRed = qarun::Picture(FContext, kRed);
    FBattery = qarun::Picture(FContext, kBattery);
    Data = std::make_unique<TODFObj>();
    BuildControls();
    picBlock->hide();
    // The cover spans the whole frame and is raised over every control built before it; StartRun
    // hides it.
    ltCreating->setGeometry(rect());
    ltCreating->show();
    ltCreating->raise();
    // Tests find the parts by their member names.
    NameParts({
        { QAExercises, "QAExercises" },
        { lbLevel, "lbLevel" },
        { lbTotal, "lbTotal" },
        { lbQuestion, "lbQuestion" },
        { lbNumber, "lbNumber" },
        { lbMark, "lbMark" },
        { lbFinishInfo, "lbFinishInfo" },
        { lbFinishResult, "lbFinishResult" },
        { cmdRedo, "cmdRedo" },
        { swSound, "swSound" },
        { picBlock, "picBlock" },
        { picNumber, "picNumber" },
        { picLid, "picLid" },
        { panBattery, "panBattery" },
        { panGreen, "panGreen" },
        { panRed, "panRed" },
        { ltMain, "ltMain" },
        { ltPaper, "ltPaper" },
        { ltCreating, "ltCreating" },
        { ltFinish, "ltFinish" },
        { Container, "Container" },
        { progressBarMaking, "progressBarMaking" },
        { aniQuestion, "aniQuestion" },
        { aniLid, "aniLid" },
        { aniBlock, "aniBlock" },
        { aniFinish, "aniFinish" },
    });
}

TKyQAFunnyFrm::~TKyQAFunnyFrm()
{
    // The animations' finish handlers must not run into a frame being torn down.
    for (TFloatAnimation* ani : AnswerAnis)
        ani->OnFinish = nullptr;
    // Done in the destructor's body, while the members that the handlers would use still exist.
    for (TFloatAnimation* ani : { aniQuestion, aniLid, aniBlock, aniFinish })
        ani->OnFinish = nullptr;
}

// Builds the top bar, then the result panel, then the question area, and the cover last. The Redo
// button and both captions stay hidden until StartRun shows them.
void TKyQAFunnyFrm::BuildControls()
{
    // A light bar, so that the blue number of the total reads on it.
    panTop = dialoglook::MakePanel(this, theme::exams::FunnyTopBar.Argb(), QRectF(0, 0, 100, kTopHeight), TSide::Bottom,
        theme::exams::FunnyTopBarLine.Argb());
    lbLevel = qarun::Caption(panTop, QString(), 14, theme::exams::RunInk.Stored());
    lbTotal = qarun::Caption(panTop, QString(), 12, theme::exams::RunInk.Stored());
    cmdRedo = qarun::Button(
        panTop, QStringLiteral("Redo"), theme::exams::RedoFace, qarun::Strip(FContext, this, kRedoGlyph));
    cmdRedo->OnClick = [this](TControl*) { cmdRedoClick(); };
    cmdRedo->hide();
    lbLevel->hide();
    lbTotal->hide();
    BuildResult();
    BuildMain();
    // Never shown here: it holds the run's questions, takes their text in TakeContent and tells
    // how many it read.
    QAExercises = new TQAExerciseControl(this);
    QAExercises->hide();

    ltCreating = qarun::MakeCreatingCover(this, *FBackground, theme::exams::RunInk.Stored(), progressBarMaking);
}

// Builds the side panel: the sound switch, the battery with its lid, and the falling block. Qt
// stacks later siblings higher, so the green pane lies over the red one and the mark over both;
// keep that order of creation.
void TKyQAFunnyFrm::BuildResult()
{
    panResult = dialoglook::MakePanel(this, theme::exams::DarkPanel.Argb(0xC0), QRectF(0, 0, kResultWidth, 300));
    TFxLabel* soundLabel = qarun::Caption(panResult, QStringLiteral("Sound effects:"), 12, theme::TextOnDark.Stored());
    soundLabel->setObjectName(QStringLiteral("soundLabel"));
    soundLabel->SetBounds(12, 12, kResultWidth - 24, 22);
    swSound = new TDexSwitch(panResult);
    if (FEPublicResources())
        swSound->SetImage(FEPublicResources()->dexSwitch);
    swSound->SetBounds(12, 38, 60, 28);
    swSound->SetChecked(true);

    panBattery = new TQARunPane(panResult);
    // Like the two handlers below, it paints nothing when its picture holds no image.
    panBattery->OnPainting = [this](QPainter& p, const QRectF& r) {
        if (FBattery->Image())
            p.drawImage(r, *FBattery->Image());
    };
    panRed = new TQARunPane(panBattery);
    panRed->OnPainting = [this](QPainter& p, const QRectF& r) {
        if (FRed->Image())
            p.drawImage(r, *FRed->Image());
    };
    panGreen = new TQARunPane(panBattery);
    panGreen->OnPainting = [this](QPainter& p, const QRectF& r) {
        if (FGreen->Image())
            p.drawImage(r, *FGreen->Image());
    };
    lbMark = qarun::Caption(panBattery, QStringLiteral("~B0/0"), 16, theme::exams::RunInk.Stored());
    lbMark->SetTextAlign(TTextAlign::Center);
    picLid = new TQATurnedPicture(panResult);
    picLid->SetHitTest(false);
    picLid->SetPicture(ImageOf(qarun::Picture(FContext, kLid)));
    // The angle is negated, so a rising animation value turns the lid the other way: 30 becomes
    // -30.
    aniLid = new TFloatAnimation(this, [this](float a) { picLid->SetAngle(-a); });
    aniLid->Duration = 0.2f;
    aniLid->OnFinish = [this](TFloatAnimation*) { aniLidFinish(); };

    dexBlock = qarun::Strip(FContext, this, kBlock);
    picBlock = new TDexPicture(panResult);
    picBlock->SetPicture(dexBlock);
    picBlock->SetStretch(true);
    picBlock->SetHitTest(false);
    // The animation changes only the block's y and keeps its x, while LayoutFrame sets the x and
    // keeps the y, so a resize during the fall does not disturb it.
    aniBlock = new TFloatAnimation(this, [this](float y) { picBlock->move(picBlock->x(), int(std::lround(y))); });
    aniBlock->Duration = 0.5f;
    aniBlock->OnFinish = [this](TFloatAnimation*) { aniBlockFinish(); };
}

// Builds the question area as nested parts: ltMain holds the scroll box, the box holds FContent,
// and that holds the paper with question, answers and final result. The decoration is created
// before the box and so lies under it; the number plate is created after it and stays on top
// without scrolling.
void TKyQAFunnyFrm::BuildMain()
{
    ltMain = new TQARunPane(this);
    ltMain->OnPainting = [this](QPainter& p, const QRectF& r) { FBackground->Draw9Patches(p, r, 1, 1); };
    dexDecoration = qarun::Strip(FContext, this, kDecoration);
    picDecoration = new TDexPicture(ltMain);
    picDecoration->SetPicture(dexDecoration);
    picDecoration->SetStretch(true);
    picDecoration->SetHitTest(false);
    Container = new QScrollArea(ltMain);
    Container->setFrameShape(QFrame::NoFrame);
    Container->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Container->setAutoFillBackground(false);
    Container->viewport()->setAutoFillBackground(false);
    FContent = new QWidget;
    FContent->setAutoFillBackground(false);
    // The box takes ownership of FContent here, which was created without a parent.
    Container->setWidget(FContent);
    // The content keeps the size that ContainerResize gives it; a resizable widget would be
    // stretched to the viewport instead.
    Container->setWidgetResizable(false);
    // The background shows through the box, its viewport and the content under the paper.
    QPalette clear = Container->palette();
    clear.setColor(QPalette::Window, Qt::transparent);
    clear.setColor(QPalette::Base, Qt::transparent);
    for (QWidget* w : { static_cast<QWidget*>(Container), Container->viewport(), FContent })
        w->setPalette(clear);

    ltPaper = new TQARunPane(FContent);
    ltPaper->OnPainting = [this](QPainter& p, const QRectF& r) { FPaper->Draw9Patches(p, r, 2, 1); };
    lbQuestion = qarun::Caption(ltPaper, QString(), 15, theme::exams::RunInk.Stored());
    lbQuestion->SetWordWrap(true);
    // The label starts hidden and fully transparent, and aniQuestion fades it in by raising the
    // opacity from 0 to 1. Setting the effect hands its ownership to the label.
    FQuestionOpacity = new QGraphicsOpacityEffect(lbQuestion);
    FQuestionOpacity->setOpacity(0);
    lbQuestion->setGraphicsEffect(FQuestionOpacity);
    lbQuestion->hide();
    aniQuestion = new TFloatAnimation(this, [this](float o) { FQuestionOpacity->setOpacity(o); });
    aniQuestion->StartValue = 0;
    aniQuestion->StopValue = 1;
    aniQuestion->Duration = 0.5f;
    aniQuestion->OnFinish = [this](TFloatAnimation*) { aniQuestionFinish(); };

    dexRight = qarun::Strip(FContext, this, kRight);
    dexWrong = qarun::Strip(FContext, this, kWrong);
    QFont font(QStringLiteral("Segoe UI"));
    font.setPointSizeF(13);
    // One index ties a box, its animation and its tag together: AnswerLabels[i], AnswerAnis[i] and
    // FAnswerTags[i] must go on meaning the same row.
    for (int i = 0; i < QAFunnyAnswerBoxes; ++i) {
        auto* box = new TDFCheckbox(ltPaper);
        box->setObjectName(QStringLiteral("ckAnswer%1").arg(i + 1));
        box->SetFont(font);
        box->SetFontColor(theme::exams::RunInk.Stored());
        box->SetWordWrap(true);
        box->SetSpacing(8);
        box->SetVertTextAlign(TTextAlign::Leading);
        box->setCursor(Qt::PointingHandCursor);
        // Acts only when a box becomes checked and FAccepting is set, so clearing the boxes, or
        // checking one at another time, gives no answer. What goes on is the box's tag, not its
        // index i.
        box->OnChanged = [this, i](TDFCheckbox* sender) {
            if (sender->IsChecked() && FAccepting)
                ckAnswerClick(FAnswerTags[std::size_t(i)]);
        };
        box->hide();
        AnswerLabels[std::size_t(i)] = box;
        // Box is captured by value, since the loop variable is gone when the animation runs. Only
        // y is animated; x stays where the layout put it.
        auto* ani = new TFloatAnimation(this, [box](float y) { box->move(box->x(), int(std::lround(y))); });
        ani->Duration = 0.5f;
        ani->Interpolation = TInterpolationType::Bounce;
        ani->AnimationType = TAnimationType::Out;
        ani->OnFinish = [this](TFloatAnimation*) { aniAnswerFinish(); };
        AnswerAnis[std::size_t(i)] = ani;
    }

    ltFinish = new QWidget(ltPaper);
    lbFinishInfo = qarun::Caption(ltFinish, QString(), 15, theme::exams::RunInk.Stored());
    lbFinishInfo->SetWordWrap(true);
    lbFinishInfo->SetTextAlign(TTextAlign::Center);
    lbFinishResult = qarun::Caption(ltFinish, QString(), 24, theme::exams::AnswerGreen.Stored());
    lbFinishResult->SetTextAlign(TTextAlign::Center);
    // The effect sits on the parent widget, so both result lines fade in as one.
    FFinishOpacity = new QGraphicsOpacityEffect(ltFinish);
    FFinishOpacity->setOpacity(0);
    ltFinish->setGraphicsEffect(FFinishOpacity);
    ltFinish->hide();
    aniFinish = new TFloatAnimation(this, [this](float o) { FFinishOpacity->setOpacity(o); });
    aniFinish->StartValue = 0;
    aniFinish->StopValue = 1;
    aniFinish->Duration = 1;

    dexNumber = qarun::Strip(FContext, this, kNumber);
    picNumber = new TDexPicture(ltMain);
    picNumber->SetPicture(dexNumber);
    picNumber->SetStretch(true);
    lbNumber = qarun::Caption(picNumber, QString(), 18, theme::TextOnDark.Stored());
    lbNumber->SetTextAlign(TTextAlign::Center);
    lbNumber->SetVertTextAlign(TTextAlign::Center);
    picNumber->hide();
}

// Passes the frame itself along as the one to be built.
void TKyQAFunnyFrm::CreateFromOptions(const TQAOptions& AOptions) { qarun::BuildFromOptions(FContext, *this, AOptions); }

// Only notes the path and sets the caption; the library is opened in BuildFromLibrary, so this or
// SetUserLibrary has to come first.
void TKyQAFunnyFrm::SetStandardLibrary(int ALevel)
{
    FLibrary = qarun::StandardLibraryPath(FContext, ALevel);
    lbLevel->SetText(qarun::StandardLibraryLine(ALevel));
}

// The counterpart of SetStandardLibrary for a library named by its file; whichever is called last
// decides FLibrary.
void TKyQAFunnyFrm::SetUserLibrary(const QString& AFileName)
{
    FLibrary = AFileName;
    lbLevel->SetText(qarun::UserLibraryLine(AFileName));
}

// Opens the noted library, builds the exam from it, takes the content over and closes the library
// again. If opening fails, it returns with the questions and FTotal as they were.
void TKyQAFunnyFrm::BuildFromLibrary(int ATotal)
{
    if (!qarun::OpenRunLibrary(FContext, *Data, FLibrary))
        return;
    FQAFromFile = false;
    // The generator is made from Seed and passed on to the draw.
    std::mt19937 rng = QARunGenerator(Seed);
    // The Single style fits a frame that asks one question at a time: records with several
    // questions are left out. The callback feeds the progress bar on the cover while the exam is
    // put together.
    const TQABuiltExam exam = BuildLibraryExam(*Data, ATotal, EQADrawStyle::Single, rng, [this](int placed, int wanted) {
        progressBarMaking->SetMax(wanted);
        progressBarMaking->SetValue(placed);
    });
    TakeContent(exam.Content, exam.Total);
    Data->SetActive(false);
}

void TKyQAFunnyFrm::BuildFromFile(const QString& AFileName)
{
    // The item list is created on first use and emptied on later ones, so no items of an earlier
    // file remain.
    if (!QAFileItems)
        QAFileItems = std::make_unique<TQAItemList>();
    QAFileItems->clear();
    TQAFileHeader header;
    if (!LoadExamFile(*QAFileItems, header, AFileName)) {
        // The run stays empty; its Redo button leads back to the options.
        FContext.MessageDialog(qarun::NotAnExamMessage(AFileName), mtError, mbOK);
        return;
    }
    const TQABuiltExam exam = BuildFileExam(*QAFileItems, EQADrawStyle::Single);
    TakeContent(exam.Content, exam.Total);
    lbLevel->SetText(QStringLiteral("~B") + header.Title);
    // Set only after the file has loaded; BuildFromLibrary clears it in turn.
    FQAFromFile = true;
}

void TKyQAFunnyFrm::TakeContent(const QString& AContent, int ATotal)
{
    // Empty content is not passed on, so the control keeps what it held; the smaller of the two
    // counts below then sets the total. With ATotal 20 and 18 questions read, the run has 18.
    if (!AContent.isEmpty())
        QAExercises->SetDataText(AContent);
    // The run asks only what the list holds.
    FTotal = std::min(ATotal, QAExercises->Count());
    lbTotal->SetText(qarun::TotalLine(FTotal));
}

// Starts the run once the content is in place. The counters are reset before UpdateBattery, so
// that the battery is brought up to date with the new score, and the layout is done before the
// first question appears. A run without questions goes straight to Finish.
void TKyQAFunnyFrm::StartRun()
{
    ltCreating->hide();
    cmdRedo->show();
    lbLevel->show();
    lbTotal->show();
    CurrentIndex = 0;
    FMark = 0;
    FWrongCount = 0;
    FFinished = false;
    LayoutFrame();
    UpdateBattery();
    // Taken after the layout, right before the first question, so that preparing the frame does
    // not count as time spent.
    StartingTime = TClock::NowMs();
    if (FTotal > 0)
        ShowQuestion(0);
    else
        Finish();
}

void TKyQAFunnyFrm::resizeEvent(QResizeEvent* event)
{
    TKyQARunFrm::resizeEvent(event);
    LayoutFrame();
}

void TKyQAFunnyFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Starts below the top bar, at the same height as ltMain, which paints the same picture over
    // its own part.
    FBackground->Draw9Patches(p, QRectF(0, kTopHeight, width(), height() - kTopHeight), 1, 1);
}

// Places everything from the frame's size. At 800 by 600 the area below the bar is 544 high, the
// result panel starts at x 650 and ltMain is 650 wide. The lower limits of 0 keep sizes from going
// negative in a very small frame.
void TKyQAFunnyFrm::LayoutFrame()
{
    const int W = width();
    const int H = height();
    panTop->SetBounds(0, 0, W, kTopHeight);
    cmdRedo->SetBounds(W - 110, 10, 100, 36);
    lbLevel->SetBounds(12, 5, std::max(0, W - 140), 26);
    lbTotal->SetBounds(12, 30, std::max(0, W - 140), 22);
    const int mainH = std::max(0, H - kTopHeight);
    panResult->SetBounds(W - kResultWidth, kTopHeight, kResultWidth, mainH);
    // The battery under the switch, its lid on top.
    const float bx = (kResultWidth - 80) / 2.0f;
    const float by = 160;
    panBattery->SetBounds(bx, by, 80, 200);
    lbMark->SetBounds(0, 84, 80, 32);
    picLid->SetBounds(bx - 16, by - 96, 112, 100);
    // The lid picture covers y 74 to 98 of its control, which is 138 to 162 in the panel, so it
    // overlaps the battery's top at 160 by 2. The point given with it, y 86, is the middle of the
    // picture's left edge.
    picLid->SetPlacement(QRectF(16, 100 - 24 - 2, 80, 24), QPointF(16, 100 - 14));
    picBlock->resize(48, 48);
    // The block is 48 wide, so an offset of 16 centres it over the battery's 80.
    picBlock->move(int(bx) + 16, picBlock->y());
    ltMain->SetBounds(0, kTopHeight, std::max(0, W - kResultWidth), mainH);
    Container->setGeometry(0, 0, ltMain->width(), ltMain->height());
    picDecoration->SetBounds(std::max(0, ltMain->width() - 130), std::max(0, ltMain->height() - 100), 120, 90);
    picNumber->SetBounds(8, 8, 56, 56);
    lbNumber->SetBounds(0, 0, 56, 56);
    // Has to follow the lines that size the box and place the decoration, because it reads the
    // viewport's width and the decoration's x.
    ContainerResize();
    UpdateBattery();

    qarun::LayoutCreatingCover(ltCreating, progressBarMaking);
}

// Centres the paper with at least 10 left at its side, sizes the scrolled content around it, and
// decides whether the decoration shows. In a viewport 650 wide the decoration starts at 520: a
// paper of 360 sits at 145 and needs 515, so it shows; one of 400 sits at 125 and needs 535, so it
// is hidden.
void TKyQAFunnyFrm::ContainerResize()
{
    const int cw = Container->viewport()->width();
    const int x = std::max(10, (cw - ltPaper->width()) / 2);
    ltPaper->move(x, ltPaper->y());
    // The content is never narrower than the viewport, and its height follows the paper, which
    // gives the box its scroll range. Call this again whenever the paper's size changes.
    FContent->resize(std::max(cw, x + ltPaper->width() + 10), ltPaper->y() + ltPaper->height() + 20);
    // The decoration only where the paper leaves it room.
    picDecoration->setVisible(x + ltPaper->width() + 10 <= picDecoration->x());
}
