// The unit player: its parts, the unit's part and task buttons, and showing a task.
#include "modules/courses/listening/LisUnit.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "exercises/ExerciseHolder.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "imaging/OrvResourceFile.h"
#include "modules/courses/listening/LisData.h"
#include "platform/FontMapping.h"
#include "platform/ui/FloatAnimation.h"
#include "richtext/editor/DocumentMemo.h"
#include "foundation/SentenceList.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"
#include "shell/SoundPlayer.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QWheelEvent>

#include <cmath>

namespace {

constexpr float kGlyphScale = 2.0f;
// Shared by the title panel, its label and the top of SubHolder in eventFilter, so that the three
// stay flush.
constexpr int kScriptTitleHeight = 28;
constexpr int kExtraTopHeight = 30;

// Creates an animation in slot, which owns it; the returned pointer is only borrowed and dies when
// the slot is refilled. The defaults suit a panel that slides from wherever it stands now. Callers
// change single fields afterwards, as aniResult and FTaskScroll do.
TFloatAnimation* Slide(std::unique_ptr<TFloatAnimation>& slot, QObject* owner, std::function<void(float)> setter,
    std::function<float()> getter, TInterpolationType kind)
{
    slot = std::make_unique<TFloatAnimation>(owner, std::move(setter), std::move(getter));
    slot->Duration = 0.2f;
    slot->Interpolation = kind;
    slot->AnimationType = TAnimationType::Out;
    slot->StartFromCurrent = true;
    return slot.get();
}

// The parent widget owns the holder. The fonts go through MapFontFamily so that a platform without
// Arial can use its substitute.
TExerciseHolder* NewHolder(QWidget* parent, const char* name)
{
    auto* h = new TExerciseHolder(parent);
    h->setObjectName(QString::fromLatin1(name));
    h->FillingIndentFont = MapFontFamily(u"Arial");
    h->FillingTitleFont = MapFontFamily(u"Arial");
    return h;
}

} // namespace

TKyLisUnitFrm::TKyLisUnitFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyLisInterface(AOwner)
    , FContext(AContext)
    , Player(std::make_unique<TBassSoundPlayer>())
    , Speaker(std::make_unique<TBassSoundPlayer>())
{
    setFocusPolicy(Qt::StrongFocus);
    BuildControls();
}

// Needed although Qt deletes the child widgets itself: CloseUnit has to run while the buttons and
// layoutMain still exist, and the QWidget base destroys them only after this body.
TKyLisUnitFrm::~TKyLisUnitFrm()
{
    // The sound players end before the buttons and holders their events reach.
    Player->OnStop = nullptr;
    Player->OnPlay = nullptr;
    Player->OnPosition = nullptr;
    CloseUnit();
}

// Runs once, from the constructor, before any skin or unit is known. It creates the parts hidden
// or without a final place and wires their events; DoArrange, LayoutTaskButtons and ShowTask
// place, fill and show them later.
void TKyLisUnitFrm::BuildControls()
{
    Content = NewHolder(layoutMain, "Content");
    Content->SetScrollbarSize(10);
    // Text under the pointer event and text on a picture button take the same way into
    // LinkClicked, which decides what the link does.
    Content->OnHottrack = [this](QObject*, const QRect&, const QString& id) { LinkClicked(id); };
    Content->OnPicMatchButton = [this](QObject*, const QString& text) { LinkClicked(text); };
    Content->OnChanged = [this](QObject*) {
        cmdDone->setEnabled(Content->CanDone());
        cmdKey->setEnabled(Content->CanAnswer());
    };
    // The result panel lies inside Content, so it has to be placed again when Content changes
    // size; while hidden it can wait.
    Content->OnResize = [this](TControl*) {
        if (panResult->isVisible())
            PlaceResult();
    };
    panResult = NewShellPanel(Content, theme::listening::ResultPanel.Argb(0xF0));
    lbResult = NewFormatLabel(panResult, QString(), u"Segoe UI", 16, theme::TextOnDark.Stored());
    lbResult->SetTextAlign(TTextAlign::Center);
    panResult->hide();
    Slide(aniResult, this, [this](float y) { panResult->move(panResult->x(), int(std::lround(y))); },
        [this] { return float(panResult->y()); }, TInterpolationType::Bounce);
    // Replaces the Out type that Slide sets for each animation.
    aniResult->AnimationType = TAnimationType::InOut;

    SubContent = new QWidget(layoutMain);
    SubContent->setObjectName(QStringLiteral("SubContent"));
    panScriptTitle = NewShellPanel(SubContent, theme::listening::ScriptTitle.Argb());
    lbScriptTitle = NewFormatLabel(panScriptTitle, QStringLiteral("~BAUDIO SCRIPT~b"), u"Segoe UI", 14,
        theme::TextOnDark.Stored());
    SubHolder = NewHolder(SubContent, "SubHolder");
    SubHolder->SetScrollbarSize(10);
    SubHolder->OnHottrack = [this](QObject*, const QRect&, const QString& id) { LinkClicked(id); };
    // SubContent is a plain QWidget with no layout of its own; eventFilter places its title and
    // holder whenever it is resized.
    SubContent->installEventFilter(this);
    SubContent->hide();

    boxTasks = new QScrollArea(layoutMain);
    boxTasks->setObjectName(QStringLiteral("boxTasks"));
    boxTasks->setFrameShape(QFrame::NoFrame);
    // LayoutTaskButtons gives FTaskRow its size. A resizable widget would be stretched to the
    // viewport by the scroll area instead.
    boxTasks->setWidgetResizable(false);
    boxTasks->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    boxTasks->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    boxTasks->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    boxTasks->viewport()->setAutoFillBackground(false);
    FTaskRow = new QWidget;
    boxTasks->setWidget(FTaskRow);
    FTaskRow->setAutoFillBackground(false);
    boxTasks->viewport()->installEventFilter(this);
    cmdPrevTask->installEventFilter(this);
    cmdNextTask->installEventFilter(this);
    // The bar is chosen anew at each step, so the orientation the skin has at that moment counts,
    // not the one at construction.
    Slide(FTaskScroll, this, [this](float v) {
        QScrollBar* bar = GUIInfo.liSubButtonOrient == 1 ? boxTasks->verticalScrollBar() : boxTasks->horizontalScrollBar();
        bar->setValue(int(std::lround(v)));
    }, {}, TInterpolationType::Quadratic);
    // No getter was passed, so the animation cannot read a current value. Whoever starts it must
    // set StartValue and StopValue first.
    FTaskScroll->StartFromCurrent = false;

    panVocs = NewShellPanel(this, theme::listening::VocabularyPanel.Argb());
    panVocs->setObjectName(QStringLiteral("panVocs"));
    panVocs->SetStroke({ TBrushKind::Solid, 0xFF9AA8A0, 1.0f, Qt::SolidLine });
    DexPicture1 = new TDexPicture(panVocs);
    cmdCloseVoc = NewTextButton(panVocs, QStringLiteral("✕"), 18, 0x404040, true);
    VocList = new TOrvListControl(panVocs);
    VocList->SetUseFormatText(true);
    VocList->SetShowNumber(false);
    VocList->SetAutoNumbering(false);
    VocList->SetShowLines(true);
    VocList->SetIndent(8);
    cmdAddToVoc = new TDexButton(panVocs);
    cmdAddToVoc->setObjectName(QStringLiteral("cmdAddToVoc"));
    cmdAddToVoc->setCursor(Qt::PointingHandCursor);
    cmdCloseVoc->OnClick = [this](TControl*) { cmdCloseVocClick(); };
    cmdAddToVoc->OnClick = [this](TControl*) { cmdAddToVocClick(); };
    panVocs->resize(300, 400);
    panVocs->hide();
    Slide(FloatAnimation1, this, [this](float x) { panVocs->move(int(std::lround(x)), panVocs->y()); },
        [this] { return float(panVocs->x()); }, TInterpolationType::Quartic);
    Slide(FloatAnimation2, this, [this](float x) { panVocs->move(int(std::lround(x)), panVocs->y()); },
        [this] { return float(panVocs->x()); }, TInterpolationType::Quartic);
    // FloatAnimation2 is the closing slide: the panel is hidden, and the button that opens it
    // comes back, only once the movement has ended.
    FloatAnimation2->OnFinish = [this](TFloatAnimation*) {
        cmdVoc->show();
        panVocs->hide();
    };

    panExtra = NewShellPanel(this, theme::listening::ExtraPanel.Argb());
    panExtra->setObjectName(QStringLiteral("panExtra"));
    panExtra->SetStroke({ TBrushKind::Solid, 0xFF6A7A70, 1.0f, Qt::SolidLine });
    panExtraTop = NewShellPanel(panExtra, theme::listening::ExtraTop.Argb());
    cmdCloseExtra = new TDexButton(panExtraTop);
    cmdCloseExtra->setCursor(Qt::PointingHandCursor);
    cmdCloseExtra->OnClick = [this](TControl*) { cmdCloseExtraClick(); };
    ExtraContent = NewHolder(panExtra, "ExtraContent");
    ExtraContent->OnHottrack = [this](QObject*, const QRect&, const QString& id) { LinkClicked(id); };
    panExtra->hide();
    Slide(aniExtra, this, [this](float x) { panExtra->move(int(std::lround(x)), panExtra->y()); },
        [this] { return float(panExtra->x()); }, TInterpolationType::Quartic);
    // One animation serves both opening and closing. The dynamic property "closing" on panExtra
    // tells them apart, so it must be set to fit before each start; an unset property reads as
    // false and leaves the panel visible.
    aniExtra->OnFinish = [this](TFloatAnimation*) {
        if (panExtra->property("closing").toBool())
            panExtra->hide();
    };

    panTrans = NewShellPanel(this, theme::listening::TranslationPanel.Argb(0xF8));
    panTrans->setObjectName(QStringLiteral("panTrans"));
    panTrans->OnClick = [this](TControl*) { panTrans->hide(); };
    TFxLabel* caption = NewFormatLabel(panTrans, QStringLiteral("~BTRANSLATION~b"), u"Segoe UI", 18,
        theme::listening::TranslationInk.Stored());
    caption->setObjectName(QStringLiteral("lbTranslation"));
    cmdTransClose = NewTextButton(panTrans, QStringLiteral("✕"), 20, 0x404040, true);
    cmdTransClose->OnClick = [this](TControl*) { panTrans->hide(); };
    docTrans = new TDocumentView(panTrans);
    docTrans->SetOnCreateFont([](QObject*, TCharFormatHelper& f) { AdjustDocumentFont(f); });
    docTrans->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*docTrans); };
    panTrans->hide();
    NameParts({
        { panResult, "panResult" },
        { lbResult, "lbResult" },
        { panScriptTitle, "panScriptTitle" },
        { lbScriptTitle, "lbScriptTitle" },
        { FTaskRow, "TaskRow" },
        { DexPicture1, "DexPicture1" },
        { cmdCloseVoc, "cmdCloseVoc" },
        { VocList, "VocList" },
        { panExtraTop, "panExtraTop" },
        { cmdCloseExtra, "cmdCloseExtra" },
        { cmdTransClose, "cmdTransClose" },
        { docTrans, "docTrans" },
    });

    dexExerCheck = new TDEXImage(this);
    dexExerConnect = new TDEXImage(this);
    dexExerQA = new TDEXImage(this);
    dexWrong = new TDEXImage(this);
    dexVocCaption = new TDEXImage(this);
    // Without a data object or resource file the images stay empty, but they still exist, so the
    // pointers handed out below are valid either way.
    if (TKyDataObj* data = FContext.Data) {
        if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile()) {
            LoadImageList(*dexVocCaption, *pack, 369);
            LoadButtonGlyph(*cmdAddToVoc, *pack, 368);
            LoadImageList(*dexExerCheck, *pack, 45);
            LoadImageList(*dexExerQA, *pack, 46);
            LoadImageList(*dexExerConnect, *pack, 47);
            LoadImageList(*dexWrong, *pack, 48);
        }
    }
    DexPicture1->SetPicture(dexVocCaption);
    // Both holders share the same image objects, which belong to this form and not to the holders.
    for (TExerciseHolder* h : { Content, SubHolder }) {
        h->BitmapCheck = dexExerCheck;
        h->BitmapQA = dexExerQA;
        h->BitmapConnect = dexExerConnect;
        h->BitmapWrong = dexWrong;
    }

    // A task's sound may be loaded while UseMedia is false. The player controls are hidden then,
    // and their states are left alone.
    Player->OnPlay = [this](TBassSoundPlayer*) {
        if (UseMedia) {
            cmdPlay->setEnabled(false);
            cmdStop->setEnabled(true);
        }
    };
    Player->OnStop = [this](TBassSoundPlayer*) { PlayerStop(); };
    Player->OnPosition = [this](TBassSoundPlayer*, qint64 ms) { PlayerPosition(ms); };
    // The slider reports every change of value, also those made by setValue. FBarMovedByProgram
    // keeps the program's own moves from being sent back to the player as seeks.
    QObject::connect(MediaBar, &QSlider::valueChanged, this, [this](int value) {
        if (UseMedia && !FBarMovedByProgram)
            Player->SetPosition(value);
    });

    // The file name is relative to the alias, so SetPath has to be called before an extra exercise
    // can be found.
    PathAlias1 = new TPathAlias(this);
    odfExtra = new TODFObj(this);
    odfExtra->SetAlias(PathAlias1);
    odfExtra->SetFilename(QStringLiteral("Extra.oda"));

    cmdBack->OnClick = [this](TControl*) { cmdBackClick(); };
    cmdDone->OnClick = [this](TControl*) { cmdDoneClick(); };
    cmdKey->OnClick = [this](TControl*) { cmdKeyClick(); };
    cmdRedo->OnClick = [this](TControl*) { cmdRedoClick(); };
    cmdPlay->OnClick = [this](TControl*) { cmdPlayClick(); };
    cmdStop->OnClick = [this](TControl*) { cmdStopClick(); };
    cmdScript->OnClick = [this](TControl*) { cmdScriptClick(); };
    cmdMain->OnClick = [this](TControl*) { cmdMainClick(); };
    cmdHelp->OnClick = [this](TControl*) { cmdHelpClick(); };
    cmdVoc->OnClick = [this](TControl*) { cmdVocClick(); };
    // The arrows move the row by 44 pixels a click; ScrollTasks stops at the ends.
    cmdPrevTask->OnClick = [this](TControl*) { ScrollTasks(-44); };
    cmdNextTask->OnClick = [this](TControl*) { ScrollTasks(44); };
    cmdAutoRepeat->SetStaysPressed(true);
    cmdHighlight->SetStaysPressed(true);
    // Nothing can be played, marked or scrolled before a unit is open. ShowTask, ShowView and
    // LayoutTaskButtons bring back the buttons that apply.
    ShowAudioControls(false);
    for (TDexButton* b : { cmdDone, cmdKey, cmdRedo, cmdScript, cmdMain, cmdHelp, cmdPrevTask, cmdNextTask })
        b->hide();
}

void TKyLisUnitFrm::Message(const QString& AMessage, int AType, TMsgDlgButtons AButtons, TCloseDialogProc AProc)
{
    FContext.MessageDialog(AMessage, AType, AButtons, std::move(AProc));
}

void TKyLisUnitFrm::SetPath(const QString& APath)
{
    PathAlias1->SetPath(APath);
}

void TKyLisUnitFrm::DoLoadButtons(TOrvResourceFile& APack)
{
    VocList->SetSpecialMColor(GUIInfo.liVocabularyColor);
    LoadGlyph(*cmdCloseExtra, APack, GUIInfo.Slot(lis_slot::CloseExtra).Picture);
}

// Places the parts by the skin's rectangles. In style 1 the script shares Content's rectangle, in
// styles 2 and 3 it has its own, and ShowView decides which of the two is visible.
void TKyLisUnitFrm::DoArrange()
{
    const auto bounds = [](const TLisRect& r) { return QRectF(r.Left, r.Top, double(r.Width()), double(r.Height())); };
    const Qt::Edges all = Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge;
    Anchor(Content, bounds(GUIInfo.liContent), all);
    Content->show();
    if (GUIInfo.liContentStyle == 1)
        Anchor(SubContent, bounds(GUIInfo.liContent), all);
    else if (GUIInfo.liContentStyle == 2 || GUIInfo.liContentStyle == 3)
        Anchor(SubContent, bounds(GUIInfo.liSubContent), all);
    SubContent->hide();
    panScriptTitle->SetFillColor(RGBToAlphaColor(GUIInfo.liScriptColor));
    lbScriptTitle->SetText(QStringLiteral("~B ") + QLocale().toUpper(GUIInfo.liScriptButtonHint.left(50)));
    // Only a vertical task row gets a fixed, anchored place here. A horizontal one depends on the
    // width of its buttons and is placed by LayoutTaskButtons.
    if (GUIInfo.liSubButtonOrient == 1) {
        Anchor(boxTasks, bounds(GUIInfo.liTaskButtonRegion), Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge);
        boxTasks->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    panExtraTop->SetFillColor(RGBToAlphaColor(GUIInfo.liControlColor));
}

// Does the layout of SubContent and turns the wheel into task scrolling. The resize is passed on
// to the base class as well, whereas a handled wheel event ends here.
bool TKyLisUnitFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SubContent && event->type() == QEvent::Resize) {
        panScriptTitle->SetBounds(0, 0, float(SubContent->width()), kScriptTitleHeight);
        lbScriptTitle->SetBounds(8, 0, float(SubContent->width() - 16), kScriptTitleHeight);
        // The holder takes what the title leaves: 400 high gives 372. A height below 28 gives 0
        // instead of a negative size.
        SubHolder->SetBounds(0, kScriptTitleHeight, float(SubContent->width()),
            float(std::max(0, SubContent->height() - kScriptTitleHeight)));
    }
    if (event->type() == QEvent::Wheel && (watched == boxTasks->viewport() || watched == cmdPrevTask || watched == cmdNextTask)) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (!wheel->modifiers().testFlag(Qt::ShiftModifier)) {
            // The sign is turned because a wheel moved away from the user reports a positive
            // delta, while the row should go back towards its start: 120 becomes -120. With Shift
            // held the event goes on unhandled.
            ScrollTasks(-wheel->angleDelta().y());
            return true;
        }
    }
    return TKyLisInterface::eventFilter(watched, event);
}

void TKyLisUnitFrm::SetUnit(int ALevel, const QString& AFile)
{
    FCurrentLevel = ALevel;
    FFilename = AFile;
    FDibBookname.reset();
    // A book name is shown only when the course has several levels. ALevel counts from 1 and the
    // vector from 0, so level 2 reads entry 1; a level out of range leaves the name empty.
    if (FLevels && FLevels->size() > 1 && ALevel >= 1 && std::size_t(ALevel) <= FLevels->size()) {
        TOrvResourceFile pack(ImageLibFile());
        FDibBookname = pack.GetDibObject((*FLevels)[std::size_t(ALevel - 1)].lvPicture);
    }
    LoadUnit();
    update();
    layoutMain->update();
}

// Replaces the unit item and rebuilds the buttons, which also selects and shows the first task.
// The unit must be opened before that, as the builders read its parts and tasks.
void TKyLisUnitFrm::LoadUnit()
{
    FUnitItem = std::make_unique<TListeningUnitItem>();
    FUnitItem->OpenUnit(FFilename);
    FDibUnit = FUnitItem->TitleImage();
    if (GUIInfo.liButtonStyle != 0) {
        BuildPartButtons();
    } else {
        // Button style 0 has no part buttons, so the row lists all tasks of the unit: three tasks
        // give 0, 1, 2.
        std::vector<std::int32_t> all;
        for (int i = 0; i < FUnitItem->TaskCount(); ++i)
            all.push_back(i);
        BuildTaskButtons(all);
    }
    if (!FUnitItem->Vocabulary().isEmpty())
        FillWordList();
    else
        cmdVoc->hide();
}

// Deletes the old part buttons and lays out new ones from the skin's first part slot, downwards or
// to the right. Since it deletes at once, it must not be called from a part button's own click.
void TKyLisUnitFrm::BuildPartButtons()
{
    for (TDexButton* b : PartButtonList) {
        // The button is taken out of the anchoring before it is deleted, so that no later resize
        // reaches a dead widget.
        Unanchor(b);
        delete b;
    }
    PartButtonList.clear();
    FCurrentPartButton = nullptr;
    const TListeningPicSlot& first = GUIInfo.Slot(lis_slot::FirstPart);
    QPointF at(first.X, first.Y);
    TOrvResourceFile pack(ImageLibFile());
    for (int i = 0; i < FUnitItem->PartCount(); ++i) {
        const TListeningPartItem* part = FUnitItem->GetParts(i);
        auto* b = new TDexButton(layoutMain);
        b->setObjectName(QStringLiteral("PartBut_%1").arg(i + 1));
        b->setCursor(Qt::PointingHandCursor);
        // Part glyphs follow one another in the image library and PartIndex counts from 1: with a
        // first picture of 500, part index 3 takes 502.
        LoadGlyph(*b, pack, int(first.Picture) + int(part->PartIndex()) - 1);
        b->SetGlyphScale(kGlyphScale);
        b->setProperty("part", i);
        b->setToolTip(part->PartName());
        b->OnClick = [this, i](TControl*) { SelectPart(i); };
        b->move(at.toPoint());
        Anchor(b, Qt::LeftEdge | Qt::TopEdge);
        b->show();
        PartButtonList.push_back(b);
        if (GUIInfo.liMainButtonOrient != 0)
            at.ry() += b->height() + 1;
        else
            at.rx() += b->width() + 2;
    }
    // A unit without parts still has to lose the task buttons of the unit before it, which the
    // empty list does.
    if (PartButtonList.empty()) {
        BuildTaskButtons({});
        return;
    }
    SelectPart(0);
    if (TaskButtonList.size() == 1)
        PartButtonList.front()->hide();
}

// Marks the part by disabling its button, which also keeps it from being clicked again, then
// rebuilds the task row. An index out of range changes nothing.
void TKyLisUnitFrm::SelectPart(int AIndex)
{
    if (AIndex < 0 || std::size_t(AIndex) >= PartButtonList.size())
        return;
    // The old button is enabled before the new one is disabled; the other way round, selecting the
    // current part again would leave it enabled.
    if (FCurrentPartButton)
        FCurrentPartButton->setEnabled(true);
    FCurrentPartButton = PartButtonList[std::size_t(AIndex)];
    FCurrentPartButton->setEnabled(false);
    BuildTaskButtons(FUnitItem->GetParts(AIndex)->Tasks());
}

// ATasks holds task indexes of the whole unit, counted from 0, not positions within the part. The
// old buttons are deleted at once, so this must not run from a task button's own click; SelectTask
// therefore never calls it.
void TKyLisUnitFrm::BuildTaskButtons(const std::vector<std::int32_t>& ATasks)
{
    // Painting is held back so that the half-built row is not seen. It has to be turned on again
    // before the function ends.
    setUpdatesEnabled(false);
    for (TDexButton* b : TaskButtonList)
        delete b;
    TaskButtonList.clear();
    FCurrentTaskButton = nullptr;
    const int first = GUIInfo.Slot(lis_slot::FirstTask).Picture;
    TOrvResourceFile pack(ImageLibFile());
    for (const std::int32_t index : ATasks) {
        const TListeningTaskItem* task = FUnitItem->GetTasks(index);
        // An index without a task still gets a button, with the first glyph and no tool tip.
        const std::int32_t button = task ? task->Button() : 0;
        auto* b = new TDexButton(FTaskRow);
        b->setObjectName(QStringLiteral("TaskBut_%1").arg(index + 1));
        b->setCursor(Qt::PointingHandCursor);
        // Values 0 and 1 both take the first glyph.
        LoadGlyph(*b, pack, button >= 1 ? first + button - 1 : first);
        b->SetGlyphScale(kGlyphScale);
        b->setProperty("task", index);
        b->setToolTip(task ? task->TaskName() : QString());
        b->OnClick = [this, index](TControl*) { SelectTask(index); };
        b->show();
        TaskButtonList.push_back(b);
    }
    LayoutTaskButtons();
    // A single task leaves nothing to choose, so the row is hidden, but its button exists and the
    // task is selected below all the same.
    boxTasks->setVisible(TaskButtonList.size() > 1);
    setUpdatesEnabled(true);
    if (!TaskButtonList.empty())
        SelectTask(TaskButtonList.front()->property("task").toInt());
}

// Stacks the buttons vertically, where the scroll bar serves, or sets them side by side and adds
// the arrows when they do not fit. Called whenever the buttons are rebuilt.
void TKyLisUnitFrm::LayoutTaskButtons()
{
    if (TaskButtonList.empty() && StandardSize.isEmpty())
        return;
    const TLisRect& region = GUIInfo.liTaskButtonRegion;
    if (GUIInfo.liSubButtonOrient != 0) {
        int y = 0, w = 0;
        for (TDexButton* b : TaskButtonList) {
            b->move(0, y);
            y += b->height() + 4;
            w = std::max(w, b->width());
        }
        FTaskRow->resize(w, y);
        cmdPrevTask->hide();
        cmdNextTask->hide();
        return;
    }
    int x = 0, h = 0;
    for (TDexButton* b : TaskButtonList) {
        b->move(x, 2);
        x += b->width() + 4;
        h = std::max(h, b->height() + 4);
    }
    // S is the row's width, D the margin right of the region in the skin's standard size, A the
    // room the window now gives. With a standard width of 1000, a region from 300 to 900 and a
    // window 1200 wide, D is 100 and A is 800.
    const int S = x;
    FTaskRow->resize(S, std::max<int>(h, int(region.Height()) + 4));
    const int D = int(StandardSize.width()) - region.Right;
    const int A = layoutMain->width() - (region.Left + D);
    const bool arrows = S > A && !TaskButtonList.empty();
    cmdPrevTask->setVisible(arrows);
    cmdNextTask->setVisible(arrows);
    // With arrows the row fills the room between them. Without them it is set against the right
    // margin: in a window 1200 wide, D 100 and S 600 give a left edge of 498 and a right edge of
    // 1100.
    if (arrows)
        boxTasks->setGeometry(region.Left + cmdPrevTask->width(), region.Top - 2,
            std::max(0, A - cmdNextTask->width() - cmdPrevTask->width()), int(region.Height()) + 4);
    else
        boxTasks->setGeometry(layoutMain->width() - D - S - 2, region.Top - 2, S + 2, int(region.Height()) + 4);
}

// Moves the row by ADelta from where the bar stands, even in the middle of an earlier slide. The
// target is clamped: from 30, a delta of -44 goes to 0.
void TKyLisUnitFrm::ScrollTasks(int ADelta)
{
    QScrollBar* bar = GUIInfo.liSubButtonOrient == 1 ? boxTasks->verticalScrollBar() : boxTasks->horizontalScrollBar();
    FTaskScroll->StartValue = float(bar->value());
    FTaskScroll->StopValue = float(std::clamp(bar->value() + ADelta, bar->minimum(), bar->maximum()));
    FTaskScroll->Start();
}

// Shows a task of the unit and marks its button. A task that has no button in the current row is
// shown too, with no button marked.
void TKyLisUnitFrm::SelectTask(int ATaskIndex)
{
    TDexButton* clicked = nullptr;
    for (TDexButton* b : TaskButtonList) {
        if (b->property("task").toInt() == ATaskIndex)
            clicked = b;
    }
    if (FCurrentTaskButton)
        FCurrentTaskButton->setEnabled(true);
    FCurrentTaskButton = clicked;
    if (clicked)
        clicked->setEnabled(false);
    ShowTask(ATaskIndex);
    if (clicked && GUIInfo.liSubButtonOrient == 0) {
        QScrollBar* bar = boxTasks->horizontalScrollBar();
        FTaskScroll->StartValue = float(bar->value());
        // Brings the left edge of the button to the middle of the viewport: at x 500 in a viewport
        // 600 wide the target is 200. Near either end the clamp keeps the row from running past
        // its range.
        FTaskScroll->StopValue = float(std::clamp(clicked->x() - boxTasks->viewport()->width() / 2, bar->minimum(), bar->maximum()));
        FTaskScroll->Start();
    }
}

// Stops the old task, then loads the sound, exercise, script, explanation and name of task V, and
// ends in the main view. SetTaskIndex comes first because each task call on the unit item refers
// to that index.
void TKyLisUnitFrm::ShowTask(int V)
{
    if (!FUnitItem)
        return;
    FUnitItem->SetTaskIndex(V);
    // The page takes no input while its contents are swapped. The former state is kept and
    // restored on both ways out, so a page that was disabled before stays so.
    const bool enabled = isEnabled();
    setEnabled(false);
    panResult->hide();
    Content->hide();
    SubContent->hide();
    // Set before Stop, so that PlayerStop already finds it when the stop event arrives.
    FForceStop = true;
    Player->Stop();

    // UseMedia may still be true from the task before, so without the flag this reset would seek
    // in the old sound.
    FBarMovedByProgram = true;
    MediaBar->setValue(0);
    FBarMovedByProgram = false;
    UseMedia = false;
    // Loading and showing are separate: a task can have a sound but no player controls, and its
    // sound then stays loaded in Player. If there is none or loading fails, Player is closed so
    // that the old task's sound cannot be played.
    if (FUnitItem->taskHasSound() && FUnitItem->taskLoadSoundTo(*Player)) {
        UseMedia = FUnitItem->taskUseMedia();
        ShowAudioControls(UseMedia);
        // The bar runs over the sound's own length, so its value goes to SetPosition without
        // conversion.
        MediaBar->setMaximum(int(Player->Length()));
        if (UseMedia) {
            cmdStop->setEnabled(false);
            cmdPlay->setEnabled(true);
        }
    } else {
        ShowAudioControls(false);
        Player->Close();
    }

    QByteArray content = FUnitItem->taskGetContent();
    if (content.isEmpty()) {
        setEnabled(enabled);
        return;
    }
    Content->Clear();
    Content->AddExerciseEx(content);
    SubHolder->Clear();
    QByteArray sub = FUnitItem->taskHasSubContent() ? FUnitItem->taskGetSubContent() : QByteArray();
    // The script button appears only when there is a script and the holder could read it;
    // otherwise the learner could switch to an empty view.
    if (!sub.isEmpty() && SubHolder->AddExerciseEx(sub)) {
        cmdMain->setEnabled(false);
        cmdScript->setEnabled(true);
        cmdMain->show();
        cmdScript->show();
    } else {
        cmdMain->hide();
        cmdScript->hide();
    }
    cmdFilling->hide();
    const QByteArray explain = FUnitItem->taskHasExplain() ? FUnitItem->taskGetExplain() : QByteArray();
    if (!explain.isEmpty()) {
        // The explanation is put into the translation view now, while the panel stays as it is;
        // without one the help button is hidden, so an old text left in docTrans cannot be called
        // up by it.
        LoadEditorFromPackedBuffer(explain.constData(), std::uint32_t(explain.size()), docTrans);
        cmdHelp->show();
    } else {
        cmdHelp->hide();
    }
    FDibPartName = FUnitItem->taskGetNamePicture();
    layoutMain->update();
    if (FUnitItem->taskHasNameSound()) {
        const QByteArray name = FUnitItem->taskGetNameSound();
        // The name is spoken by a player of its own, which leaves the task's sound in Player
        // loaded and its position unchanged.
        if (!name.isEmpty() && Speaker->OpenMemory(name))
            Speaker->Play();
    }
    // Comes after UseMedia is settled and both holders are filled, because ShowView takes its
    // sentences and buttons from them.
    ShowView(false);
    setEnabled(enabled);
}

void TKyLisUnitFrm::ShowAudioControls(bool AShow)
{
    cmdPlay->setVisible(AShow);
    cmdStop->setVisible(AShow);
    cmdAutoRepeat->setVisible(AShow);
    MediaBar->setVisible(AShow);
    // Highlighting needs the skin's consent in addition to a sound with controls.
    cmdHighlight->setVisible(AShow && GUIInfo.liEnableHighlight);
}

// Switches between exercise and script and makes the visible holder the current one, on which the
// marking buttons and the keyboard calls then act.
void TKyLisUnitFrm::ShowView(bool AScript)
{
    FSents.reset();
    TExerciseHolder* holder = AScript ? SubHolder : Content;
    SubContent->setVisible(AScript);
    Content->setVisible(!AScript);
    if (TExerciseControl* exercise = holder->Exercise(); exercise && exercise->CanFocus())
        exercise->setFocus();
    // Sentences are needed only to follow a sound that has controls; otherwise FSents stays null.
    if (UseMedia)
        FSents = holder->GetSentences();
    cmdMain->setEnabled(AScript);
    cmdScript->setEnabled(!AScript);
    // The sentence belonged to the former view, so it is forgotten together with the old list.
    FCurrSent = nullptr;
    FCurrentHolder = holder;
    const bool buttons = holder->ButtonsNeeded();
    cmdDone->setVisible(buttons);
    cmdKey->setVisible(buttons);
    cmdRedo->setVisible(buttons);
    UpdateMarkButtons();
}

// Sets the buttons by the state of the current holder and does nothing before a view has been
// shown. ShowView calls it last, once FCurrentHolder is set.
void TKyLisUnitFrm::UpdateMarkButtons()
{
    if (!FCurrentHolder)
        return;
    cmdDone->setEnabled(FCurrentHolder->CanDone());
    cmdKey->setEnabled(!FCurrentHolder->Doing());
}

void TKyLisUnitFrm::cmdMainClick()
{
    ShowView(false);
}

void TKyLisUnitFrm::cmdScriptClick()
{
    ShowView(true);
}

// Ends the sounds first, then drops the unit and all that refers to it, and leaves null pointers
// and empty lists. It can thus run twice, as it does when the page is destroyed after Back.
void TKyLisUnitFrm::CloseUnit()
{
    Player->Close();
    Speaker->Close();
    // Let go before the unit item it was taken from.
    FDibUnit = nullptr;
    FDibBookname.reset();
    FUnitItem.reset();
    FSents.reset();
    FCurrSent = nullptr;
    FCurrentHolder = nullptr;
    FCurrentPartButton = nullptr;
    FCurrentTaskButton = nullptr;
    for (TDexButton* b : TaskButtonList)
        delete b;
    TaskButtonList.clear();
    for (TDexButton* b : PartButtonList) {
        Unanchor(b);
        delete b;
    }
    PartButtonList.clear();
}

// The unit is closed before OnReturn is called, so the receiver finds no unit item and no part or
// task buttons.
void TKyLisUnitFrm::cmdBackClick()
{
    CloseUnit();
    if (OnReturn)
        OnReturn(this);
}

// Passes the on-screen keyboard's bounds to the visible holder; false tells the caller that no
// view is there to make room.
bool TKyLisUnitFrm::KeyboardShown(const QRect& VKBounds)
{
    if (!FCurrentHolder)
        return false;
    FCurrentHolder->KeyboardShown(VKBounds);
    return true;
}

void TKyLisUnitFrm::KeyboardHidden()
{
    if (FCurrentHolder)
        FCurrentHolder->KeyboardHidden();
}
