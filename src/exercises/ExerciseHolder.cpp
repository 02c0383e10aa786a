/*
 * Turns a compressed package into a live exercise control and passes the lesson screen's calls on
 * to the one being shown. AddExerciseEx unpacks the block, AddExercise replaces or extends the
 * list, CreateKind builds and fills the control, and ShowExerise reveals it and decides whether
 * the request pane appears. The calls for marking, answers, hints and the keyboard then go through
 * Exercise(), which is null while FIndex is -1. Layout runs through Resize and ArrangeRequest,
 * which share the height between the pane and the exercises. The holder's colours, glyphs and
 * options are read while a control is being made, so they must be set before a package is added.
 */
#include "exercises/ExerciseHolder.h"

#include "exercises/ExerciseArranger.h"
#include "exercises/ExerciseChecker.h"
#include "exercises/ExerciseMatcher.h"
#include "exercises/ExerciseMultiCheck.h"
#include "exercises/ExercisePackage.h"
#include "exercises/FillingExercise.h"
#include "exercises/QAExercise.h"
#include "exercises/TrackerControl.h"
#include "foundation/SentenceList.h"
#include "platform/Rounding.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// The low 24 bits of a package's option carry a colour for kinds 7 to 10, while flags sit in the
// bits above. For example 0x40FF8000 has flag bit 30 set and gives the colour 0xFF8000.
constexpr std::uint32_t kColourBits = 0x00FFFFFF;

// A view, not a copy: the array must stay alive and unchanged while the span is in use.
std::span<const std::byte> Bytes(const QByteArray& a) { return std::as_bytes(std::span(a.constData(), std::size_t(a.size()))); }

} // namespace

// Items ---------------------------------------------------------------------------------------------

TExerciseItem::TExerciseItem(TExerciseControl* AExercise, std::uint16_t AStyle)
    : Exercise(AExercise)
    , Style(AStyle)
{
}

// The item owns its control, although the control is also a Qt child of the holder. Deleting a
// child takes it off its parent's list, so the holder does not delete it a second time.
TExerciseItem::~TExerciseItem() { delete Exercise; }

// The size is read before the move, because the moved-from array no longer holds the data.
void TExerciseItem::AddRequest(QByteArray AData, std::uint8_t RequestType, bool UseTemplate)
{
    Request.riRequestSize = std::uint32_t(AData.size());
    Request.riData = std::move(AData);
    Request.riRequestType = RequestType;
    Request.riRequestTemplate = UseTemplate;
}

// Holder --------------------------------------------------------------------------------------------

TExerciseHolder::TExerciseHolder(QWidget* AOwner)
    : TControl(AOwner)
{
    // The indent strip and the document are children of the pane, so hiding the pane hides both,
    // and Qt's parent links free all three. They are made before SetBounds because Resize uses
    // FRequestPane without testing it.
    FRequestPane = new QWidget(this);
    FRequestPane->hide();
    FIndentPane = new QWidget(FRequestPane);
    FRequestDoc = new TDocumentView(FRequestPane);
    SetBounds(0, 0, float(GetDefaultSize().width()), float(GetDefaultSize().height()));
}

// Deletes the exercise controls while the holder's members still exist, since the controls'
// handlers capture this and read those members.
TExerciseHolder::~TExerciseHolder() { FExers.clear(); }

// An index out of range gives null, -1 included. Current() and the methods built on it rely on
// this when nothing is shown.
const TExerciseItem* TExerciseHolder::GetExerciseItem(int Index) const
{
    return Index >= 0 && Index < ExerciseCount() ? FExers[std::size_t(Index)].get() : nullptr;
}

// Dropping const is valid here because the item is reached from a non-const holder and was not
// created const.
TExerciseItem* TExerciseHolder::GetExerciseItem(int Index)
{
    return const_cast<TExerciseItem*>(std::as_const(*this).GetExerciseItem(Index));
}

TExerciseControl* TExerciseHolder::Exercise() const
{
    const TExerciseItem* item = Current();
    return item ? item->Exercise : nullptr;
}

int TExerciseHolder::ExerciseWidth() const { return Exercise() ? Exercise()->ExerciseWidth() : 0; }

int TExerciseHolder::ExerciseHeight() const { return Exercise() ? Exercise()->ExerciseHeight() : 0; }

float TExerciseHolder::CurrentMark() const { return Current() ? Current()->Mark : 0; }

QString TExerciseHolder::HelpText() const { return Current() ? Current()->HelpText : QString(); }

// FIndex is reset together with the list, so it never points at a deleted item. Hiding the pane
// also makes the next Resize start the exercises at the top.
void TExerciseHolder::Clear()
{
    FExers.clear();
    FIndex = -1;
    FRequestPane->hide();
}

// Adding --------------------------------------------------------------------------------------------

TExerciseItem* TExerciseHolder::AddExerciseEx(QByteArray& AData, const QString& AHelpText)
{
    // Tests for null, not for empty: an empty but non-null array goes on to the package reader. A
    // null one leaves LastError as it was.
    if (AData.isNull())
        return nullptr;
    // The holder takes the block whatever becomes of it.
    const QByteArray compressed = std::exchange(AData, QByteArray());
    auto package = exercises::ReadExercisePackage(Bytes(compressed));
    if (!package) {
        // The reader fails before the list is touched, so the exercise already shown stays in
        // place.
        FLastError = package.error();
        return nullptr;
    }
    FLastError = {};
    TExercisePackage& p = package.value();
    std::unique_ptr<QImage> reqBm;
    // In merge mode the instruction becomes a picture that the exercise draws itself. It has to be
    // rendered before AddExercise, which passes it to the new control. The request view serves as
    // the renderer, so it is emptied afterwards.
    if (MergeRequest && !p.Request.isEmpty()) {
        reqBm = RenderRequest(p.Request, p.RequestType);
        FRequestDoc->Clear();
    }
    TExerciseItem* item = nullptr;
    if (!p.Data.isEmpty())
        item = AddExercise(p.Style, Bytes(p.Data), p.Option, std::move(reqBm));
    if (item) {
        item->HelpText = AHelpText;
        // The size is recorded even for a merged request, whose riData stays empty. ShowExerise
        // tests both fields for that reason.
        item->Request.riRequestSize = std::uint32_t(p.Request.size());
        if (!p.Request.isEmpty() && !MergeRequest)
            item->AddRequest(p.Request, p.RequestType, p.RequestTemplate);
    }
    // AddExercise has left FIndex at -1, so index 0 passes ShowExerise's test for the index
    // already shown. With UseMultiple the caller chooses when to show the new item.
    if (!UseMultiple)
        ShowExerise(0);
    return item;
}

TExerciseItem* TExerciseHolder::AddExercise(
    std::uint8_t AStyle, std::span<const std::byte> AData, std::uint32_t AOption, std::unique_ptr<QImage> reqBm)
{
    // The range matches the cases of CreateKind. It is tested before the list is cleared, so an
    // unknown style does not cost the user the current exercise.
    if (AStyle < 1 || AStyle > 10)
        return nullptr;
    if (UseMultiple) {
        if (TExerciseControl* current = Exercise())
            current->hide();
    } else {
        // Without UseMultiple the list holds at most one item: the old control is deleted here,
        // before its successor is made.
        FExers.clear();
        FIndex = -1;
    }
    // Cleared before CreateKind, because Keep may store a load error there that must survive until
    // the caller reads it.
    FLastError = {};
    TExerciseControl* control = CreateKind(AStyle, AData, AOption, reqBm);
    if (!control)
        return nullptr;
    RouteEvents(control);
    control->SetScrollbarSize(FScrollbarSize);
    auto item = std::make_unique<TExerciseItem>(control, AStyle);
    // An explicit hide keeps the control from appearing along with the holder when the holder is
    // next shown; ShowExerise reveals it.
    control->hide();
    FExers.push_back(std::move(item));
    // Gives the new control its bounds, as it has joined the list but has not been laid out.
    Resize();
    if (!UseMultiple)
        FIndex = -1;
    // The address stays good while the vector grows, because the vector stores pointers. It ends
    // with Clear or with the next exercise added without UseMultiple.
    return FExers.back().get();
}

void TExerciseHolder::Keep(Result<void> ALoaded)
{
    // The item is made either way, as an empty exercise; the reason stays for the screen.
    if (!ALoaded)
        FLastError = ALoaded.error();
}

// The handlers look up OnMouseDown and OnMouseUp when the event arrives, so they may be assigned
// or replaced after the exercise is made. The listener gets the holder as sender, not the inner
// control.
void TExerciseHolder::RouteEvents(TExerciseControl* control)
{
    control->OnMouseDown = [this](TControl*, Qt::MouseButton b, TShiftState s, float x, float y) {
        if (OnMouseDown)
            OnMouseDown(this, b, s, x, y);
    };
    control->OnMouseUp = [this](TControl*, Qt::MouseButton b, TShiftState s, float x, float y) {
        if (OnMouseUp)
            OnMouseUp(this, b, s, x, y);
    };
}

// Builds the control of one kind as a child of the holder, hands it the current settings and then
// the data, so that the load finds fonts and options in place. Empty data skips the load and
// leaves an empty exercise. reqBm comes by reference because just kinds 2, 3, 5 and 6 take the
// picture; for the others it stays with AddExercise and is freed there.
TExerciseControl* TExerciseHolder::CreateKind(
    std::uint8_t style, std::span<const std::byte> data, std::uint32_t option, std::unique_ptr<QImage>& reqBm)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data.data()), qsizetype(data.size()));
    // Used by kinds 1 to 6, whose content is text. Kinds 7 to 10 pass the raw bytes to
    // SetDataBuffer, and Keep records a failure.
    const QString text = exercises::PackageText(bytes);
    // Reports the holder as sender, while hottrack below passes on the control that raised the
    // event.
    const auto changed = [this](QObject*) {
        if (OnChanged)
            OnChanged(this);
    };
    const auto hottrack = [this](QObject* sender, const QRect& r, const QString& id) {
        if (OnHottrack)
            OnHottrack(sender, r, id);
    };
    switch (style) {
    case 1: {
        auto* c = new TExerciseFilling(this);
        TExerFillingModel& m = *c->FillingModel();
        c->SetFont(FFont);
        c->SetTextColor(TextColor);
        m.OnChanged = changed;
        c->SetUseDibFont(UseDibFont);
        c->SetTextColors(NormalColor, AnswerColor, WrongColor);
        c->SetBitmapCheck(BitmapCheck);
        c->SetBitmapQA(BitmapQA);
        // The names shift by one here: the holder's NumberColor becomes the model's LabelColor,
        // and the holder's LabelColor becomes its TitleColor.
        m.LabelColor = NumberColor;
        m.TitleColor = LabelColor;
        m.BoldColor = ExplainColor;
        m.DotColor = DotColor;
        m.MinimumLineHeight = MinimumLineHeight;
        m.LineMultiply = LineMultiply;
        m.IndentFontname = FillingIndentFont;
        m.TitleFontname = FillingTitleFont;
        // Just the low byte chooses the style, so an option of 0x0102 gives style 2.
        m.SetExerciseStyle(std::uint8_t(option & 0xFF));
        if (!data.empty())
            c->SetDataText(text);
        return c;
    }
    case 2: {
        auto* c = new TQAExerciseControl(this);
        c->SetFont(FFont);
        c->SetTextColor(TextColor);
        c->SetUseDibFont(UseDibFont);
        c->SetNumberColor(NumberColor);
        c->SetLineColor(ConnectLineColor);
        c->SetUseFormatText(true);
        // Ownership of the instruction picture passes to the control; it is null when the caller
        // supplied none.
        c->SetRequestBitmap(std::move(reqBm));
        c->SetOnMeasureItem(OnMeasureItem);
        c->SetOnDrawItem(OnDrawItem);
        c->QAModel()->OnChanged = changed;
        // This kind takes its check glyphs from BitmapQA, not from BitmapCheck as kind 3 does.
        c->SetCheckBitmap(BitmapQA);
        if (!data.empty())
            c->SetDataText(text);
        return c;
    }
    case 3: {
        auto* c = new TExerciseChecker(this);
        TExerciseCheckerModel& m = *c->CheckerModel();
        c->SetFont(FFont);
        c->SetTextColor(TextColor);
        c->SetRequestBitmap(std::move(reqBm));
        // The handler is copied into the control, unlike the lambdas above that look it up at each
        // call. An OnMeasureItem or OnDrawItem assigned later does not reach this exercise.
        c->SetOnMeasureItem(OnMeasureItem);
        c->SetOnDrawItem(OnDrawItem);
        // The whole option is the status number: 1 toggles a box between none and mark 2, 3 cycles
        // none, 1 and 2.
        m.SetStatusNumber(int(option));
        c->SetUseDibFont(UseDibFont);
        m.OnChanged = changed;
        m.SetCheckBitmap(BitmapCheck);
        m.SetNumberColor(NumberColor);
        m.SetLineColor(ConnectLineColor);
        m.SetHighlightColor(HighlightColor);
        if (!data.empty())
            c->SetDataText(text);
        return c;
    }
    case 4: {
        auto* c = new TExerciseArranger(this);
        c->SetFont(FFont);
        c->SetTextColor(TextColor);
        c->SetUseDibFont(UseDibFont);
        c->SetUseFormatText(true);
        c->SetTextColors(NormalColor, AnswerColor, WrongColor);
        c->SetOnMeasureItem(OnArrangeMeasureItem);
        c->SetOnDrawItem(OnArrangeDrawItem);
        // Automatic line height is on just when the holder has no draw handler at this moment, so
        // OnArrangeDrawItem must be assigned before the exercise is added.
        c->SetAutoLineHeight(!OnArrangeDrawItem);
        // Numbers take LabelColor here, where kinds 2, 3 and 6 use NumberColor.
        c->SetNumberColor(LabelColor);
        c->SetOnChanged(changed);
        if (!data.empty())
            c->SetDataText(text);
        return c;
    }
    case 5: {
        auto* c = new TExerciseMatcher(this);
        TExerciseMatcherModel& m = *c->MatcherModel();
        c->SetFont(FFont);
        c->SetTextColor(TextColor);
        c->SetUseDibFont(UseDibFont);
        c->SetRequestBitmap(std::move(reqBm));
        c->SetOnMeasureItem(OnMeasureItem);
        c->SetOnDrawItem(OnDrawItem);
        m.SetBetweenSpace(ConnectBetweenSpace);
        m.SetLineColor(ConnectLineColor);
        m.SetHighlightColor(HighlightColor);
        m.SetButtonBitmap(BitmapConnect);
        // A holder narrower than 400 gets a gap of 45 in place of ConnectBetweenSpace: a width of
        // 360 gives 90 and narrows it, 640 gives 160 and does not. It must follow the first
        // SetBetweenSpace, and it is decided once, from the width at creation.
        if (Width() / 4 < 100)
            m.SetBetweenSpace(45);
        m.SetOption(option);
        m.OnChanged = changed;
        if (!data.empty())
            c->SetDataText(text);
        return c;
    }
    case 6: {
        auto* c = new TExerciseMultiChecker(this);
        TExerMultiCheckModel& m = *c->MultiCheckModel();
        c->SetFont(FFont);
        c->SetTextColor(TextColor);
        c->SetUseDibFont(UseDibFont);
        m.SetNumberColor(NumberColor);
        m.SetLineColor(ConnectLineColor);
        m.SetHighlightColor(HighlightColor);
        m.SetBitmapCheck(BitmapCheck);
        m.SetBitmapQA(BitmapQA);
        m.SetHeaderFont(HeaderFont);
        m.SetHeaderColor(HeaderColor);
        m.SetHeaderTextColor(HeaderTextColor);
        c->SetRequestBitmap(std::move(reqBm));
        // Any non-zero option selects the check style; zero selects the option style.
        m.SetStyle(option != 0 ? TExerciseMultiCheckStyle::mcChecks : TExerciseMultiCheckStyle::mcOptions);
        m.OnChanged = changed;
        if (!data.empty())
            c->SetDataText(text);
        return c;
    }
    case 7: {
        auto* c = new TExerciseComplex(this);
        TExerComplexModel& m = *c->ComplexModel();
        QFont font = FFont;
        // Bit 25 alone decides the weight, so a bold FFont becomes regular when the bit is clear.
        font.setBold((option >> 25) & 1);
        c->SetFont(font);
        c->SetTextColor(TextColor);
        c->SetUseDibFont(UseDibFont);
        c->HotCursor = HotCursor;
        c->DoingCursor = ButtonCursor;
        c->SetTextColors(NormalColor, AnswerColor, WrongColor);
        c->OnHottrack = hottrack;
        m.OnMapFont = OnMapFont;
        // Bits 28 to 30 are added to the model's default options. Kinds 9 and 10 instead replace
        // the whole set.
        if ((option >> 28) & 1)
            m.Options |= TExerComplexOption::dmOptionCheck;
        if ((option >> 29) & 1)
            m.Options |= TExerComplexOption::dmThreeState;
        if ((option >> 30) & 1)
            m.Options |= TExerComplexOption::dmHighlight;
        // Zero colour bits mean that no colour was given, so a package cannot ask for colour 0.
        // The highlight then keeps the model's default and the connecting line takes the holder's
        // colour.
        if (option & kColourBits) {
            m.HighlightColor = option & kColourBits;
            m.ConnectLineColor = option & kColourBits;
        } else {
            m.ConnectLineColor = ConnectLineColor;
        }
        c->SetBitmapCheck(BitmapCheck);
        c->SetBitmapQA(BitmapQA);
        c->SetConnectBitmap(BitmapConnect);
        m.OnChanged = changed;
        if (!data.empty())
            Keep(c->SetDataBuffer(data));
        c->SetAutoScale(AutoScale);
        return c;
    }
    case 8: {
        auto* c = new TTrackerControl(this);
        TTrackerModel& m = *c->TrackerModel();
        c->AutoScale = AutoScale;
        c->EnableStretch = EnableStretch;
        c->SetTextColor(TextColor);
        c->HotCursor = HotCursor;
        c->OnHottrack = hottrack;
        // The listener receives the holder, so it has to reach the tracker through Exercise().
        m.OnDrawContent = [this](QObject*) {
            if (OnDrawTracker)
                OnDrawTracker(this);
        };
        // Bit 30 shows the hot regions and bit 31 picks bar over frame. An option of 0xC0FF0000
        // shows bars in colour 0xFF0000; with zero colour bits the model keeps its own HotColor.
        m.ShowHotRegion = (option >> 30) & 1;
        m.HotType = (option >> 31) & 1 ? TTrackerRegionType::hrBar : TTrackerRegionType::hrFrame;
        if (option & kColourBits)
            m.HotColor = option & kColourBits;
        if (!data.empty())
            Keep(c->SetDataBuffer(data));
        return c;
    }
    case 9: {
        auto* c = new TExerciseQuestioner(this);
        TExerQuestionerModel& m = *c->QuestionerModel();
        c->SetUseDibFont(UseDibFont);
        c->HotCursor = HotCursor;
        c->ButtonCursor = ButtonCursor;
        c->OnHottrack = hottrack;
        // The control gets a click handler just when OnQuestion is already set, so assign it
        // before adding the exercise. The inner test covers a handler that is cleared later.
        if (OnQuestion)
            c->OnQuestionClick = [this](QObject* sender, TExerQuestionItem* q) {
                if (OnQuestion)
                    OnQuestion(sender, q);
            };
        m.ButtonFont = FQuestionFont;
        c->SetFont(FFont);
        c->SetTextColor(TextColor);
        m.OnChanged = changed;
        m.Options = (option >> 30) & 1 ? TExerComplexOptions(TExerComplexOption::dmHighlight) : TExerComplexOptions();
        if (option & kColourBits)
            m.HighlightColor = option & kColourBits;
        if (!data.empty())
            Keep(c->SetDataBuffer(data));
        return c;
    }
    case 10: {
        auto* c = new TExerPicMatcher(this);
        TExerPicMatchModel& m = *c->PicMatchModel();
        c->HotCursor = HotCursor;
        c->ButtonCursor = ButtonCursor;
        QFont font = FFont;
        // This kind is bold whatever FFont says, where kind 7 lets an option bit decide.
        font.setBold(true);
        c->SetFont(font);
        c->SetTextColor(TextColor);
        c->SetUseDibFont(UseDibFont);
        c->OnHottrack = hottrack;
        c->SetOnClick([this](QObject* sender, const QString& t) {
            if (OnPicMatchButton)
                OnPicMatchButton(sender, t);
        });
        c->SetOnAttached([this](QObject* sender) {
            if (OnPicAttached)
                OnPicAttached(sender);
        });
        m.Options = (option >> 30) & 1 ? TExerComplexOptions(TExerComplexOption::dmHighlight) : TExerComplexOptions();
        m.SetShowText(false);
        if (option & kColourBits)
            m.HighlightColor = option & kColourBits;
        m.WrongBitmap = BitmapWrong;
        m.OnChanged = changed;
        if (!data.empty())
            Keep(c->SetDataBuffer(data));
        return c;
    }
    default: return nullptr;
    }
}

// Showing -------------------------------------------------------------------------------------------

void TExerciseHolder::ShowExerise(int Index)
{
    // With a single exercise any index means the first one.
    if (!UseMultiple)
        Index = 0;
    // Showing the current index again does nothing, which is why AddExercise resets FIndex when it
    // replaces the exercise. An index out of range leaves the present one on screen.
    if (Index == FIndex || Index < 0 || Index >= ExerciseCount())
        return;
    // FIndex still names the old item here, so the hide must come before the assignment.
    if (TExerciseControl* current = Exercise())
        current->hide();
    FIndex = Index;
    TExerciseItem& item = *Current();
    item.Exercise->show();
    Resize();
    // Merged requests are drawn by the exercises; a pane left from an earlier one would show the
    // wrong instruction.
    if (MergeRequest) {
        FRequestPane->hide();
        Resize();
        return;
    }
    if (item.Request.riRequestSize == 0 || item.Request.riData.isEmpty()) {
        FRequestPane->hide();
        // A second pass is needed: the Resize above still counted the old pane's height, and with
        // the pane hidden the exercise gets the full height.
        Resize();
        return;
    }
    if (item.Request.riRequestType == 0) {
        // The package's own flag overrides what SetUseTemplate stored, and UseTemplate() reports
        // it from then on.
        FUseTemplate = item.Request.riRequestTemplate;
        ShowRequest(item);
    }
}

void TExerciseHolder::ShowRequest(const TExerciseItem& item)
{
    FRequestDoc->SetUseDibFont(UseDibFont);
    FRequestDoc->SetOnCreateFont(OnCreateFont);
    // A request that does not load keeps the pane's last one, with the view's message over it.
    LoadEditorFromBuffer(Bytes(item.Request.riData), FRequestDoc);
    // The pane must be shown before ArrangeRequest, which returns at once while it is hidden.
    FRequestPane->show();
    ArrangeRequest();
}

// Uses the request view as an off-screen renderer and leaves the document loaded in it, so the
// caller clears it. Returns null for an empty request, a type other than 0 or data that does not
// load; the exercise is then made without an instruction picture.
std::unique_ptr<QImage> TExerciseHolder::RenderRequest(const QByteArray& data, std::uint8_t type)
{
    if (data.isEmpty() || type != 0)
        return nullptr;
    FRequestDoc->SetUseDibFont(UseDibFont);
    // The picture is laid out at the holder's present width, and a later resize of the holder does
    // not render it again. The height is kept at 1 or more.
    FRequestDoc->resize(width(), std::max(1, height()));
    if (!FRequestDoc->SetData(Bytes(data)))
        return nullptr;
    return FRequestDoc->RenderToBitmap();
}

void TExerciseHolder::ArrangeRequest()
{
    // isHidden, not isVisible: a holder filled while it or its page is hidden still lays out.
    if (FRequestPane->isHidden())
        return;
    const int e = ExerciseHeight();
    const int h = RoundHalfEven(Height());
    // The document is measured at the width it is shown in.
    FRequestDoc->setGeometry(0, 0, std::max(0, width() - FReqIndent), std::max(1, FRequestPane->height()));
    // The pane wants the document's height plus 20 and gets it whenever the exercise still fits
    // below, even above MaxRequestHeight. Otherwise it is capped, then given back what the
    // exercise leaves free. With a holder of 400, an exercise of 250 and a document of 180, r
    // starts at 200; 450 exceeds 400, so r falls to 100 and then rises to 400 - 250 = 150. With an
    // exercise of 350 it stays at 100.
    int r = FRequestDoc->GetDocumentHeight() + 20;
    if (e + r > h) {
        if (r > MaxRequestHeight)
            r = MaxRequestHeight;
        if (h > r + e)
            r = h - e;
    }
    FRequestPane->setGeometry(0, 0, width(), r);
    // The indent strip fills the FReqIndent pixels at the right that the document leaves free.
    FIndentPane->setGeometry(std::max(0, width() - FReqIndent), 0, FReqIndent, r);
    FRequestDoc->setGeometry(0, 0, std::max(0, width() - FReqIndent), r);
    const int top = r;
    // Hidden exercises are placed too, so switching between them finds them below the pane.
    for (auto& item : FExers)
        item->Exercise->setGeometry(0, top, width(), std::max(0, height() - top));
}

void TExerciseHolder::Resize()
{
    TControl::Resize();
    // Lays the exercises out using the pane's previous height first, so that ArrangeRequest reads
    // ExerciseHeight from a control that already has its new width. With the pane hidden
    // ArrangeRequest does nothing and these bounds are final.
    const int top = !FRequestPane->isHidden() ? FRequestPane->height() : 0;
    for (auto& item : FExers)
        item->Exercise->SetBounds(0, float(top), Width(), std::max(0.0f, Height() - top));
    ArrangeRequest();
}

// Settings ------------------------------------------------------------------------------------------

void TExerciseHolder::SetFont(const QFont& Value)
{
    FFont = Value;
    for (auto& item : FExers) {
        item->Exercise->SetFont(Value);
        item->Exercise->Refresh();
    }
}

void TExerciseHolder::SetQuestionFont(const QFont& Value)
{
    FQuestionFont = Value;
    for (auto& item : FExers)
        if (item->Style == 9)
            item->Exercise->SetFont(Value);
}

void TExerciseHolder::SetScrollbarSize(int Value)
{
    if (Value == FScrollbarSize)
        return;
    FScrollbarSize = Value;
    if (TExerciseControl* c = Exercise())
        c->SetScrollbarSize(Value);
}

// While the pane is hidden the value is just stored; the next ArrangeRequest with the pane shown
// applies it.
void TExerciseHolder::SetReqIndent(int Value)
{
    FReqIndent = Value;
    ArrangeRequest();
}

// The font handler and font mode are set before the template loads. Nothing is loaded unless the
// flag is on and a file is named.
void TExerciseHolder::ApplyTemplate()
{
    FRequestDoc->SetOnCreateFont(OnCreateFont);
    FRequestDoc->SetUseDibFont(UseDibFont);
    if (FUseTemplate && !FTemplateFile.isEmpty())
        // A template that does not read leaves the plain page, which the view lays out all the same.
        FRequestDoc->LoadTemplate(FTemplateFile);
}

void TExerciseHolder::SetUseTemplate(bool Value)
{
    // The document type is switched on a real change, but the template is applied on each call.
    // FUseTemplate is updated before ApplyTemplate because that method reads it.
    if (Value != FUseTemplate)
        FRequestDoc->SetDocumentType(Value ? dtUseTemplate : dtNormal);
    FUseTemplate = Value;
    ApplyTemplate();
}

void TExerciseHolder::SetTemplateFile(const QString& Value)
{
    // With templates off the name is just stored, until SetUseTemplate(true) loads it.
    FTemplateFile = Value;
    ApplyTemplate();
}

// Marks and answers ---------------------------------------------------------------------------------

float TExerciseHolder::Done()
{
    TExerciseControl* c = Exercise();
    if (!c)
        return 0;
    FMark = c->Done();
    return FMark;
}

// Marks each editable exercise, hidden ones included, and returns the plain mean. Marks of 80 and
// 50 beside an exercise that is not editable give 65, because that one is left out of the divisor
// too.
float TExerciseHolder::DoneAll()
{
    float sum = 0;
    int n = 0;
    for (auto& item : FExers) {
        if (!item->Exercise->Editable())
            continue;
        sum += item->Exercise->Done();
        ++n;
    }
    // No exercise to mark gives no mark.
    return n > 0 ? sum / float(n) : 0;
}

void TExerciseHolder::Answer()
{
    if (TExerciseControl* c = Exercise())
        c->Answer();
}

// Unlike DoneAll, this and RedoAll do not test Editable, so each exercise in the list gets the
// call.
void TExerciseHolder::AnswerAll()
{
    for (auto& item : FExers)
        item->Exercise->Answer();
}

void TExerciseHolder::Redo()
{
    if (TExerciseControl* c = Exercise())
        c->ReDo();
}

void TExerciseHolder::RedoAll()
{
    for (auto& item : FExers)
        item->Exercise->ReDo();
}

void TExerciseHolder::HintMe()
{
    if (TExerciseControl* c = Exercise())
        c->Hint();
}

bool TExerciseHolder::CanHint() const { return Exercise() && Exercise()->CanHint(); }

// Kind 8, the tracker, is never offered for marking, whatever its control reports.
bool TExerciseHolder::CanDone() const
{
    const TExerciseItem* item = Current();
    return item && item->Style != 8 && item->Exercise->CanDone();
}

// Kind 9 shows its answers just after it has been marked. The other kinds allow it in any state
// except already answered.
bool TExerciseHolder::CanAnswer() const
{
    const TExerciseItem* item = Current();
    if (!item)
        return false;
    if (item->Style == 9)
        return item->Exercise->Status() == TExerciseState::esDone;
    return item->Exercise->Status() != TExerciseState::esAnswered;
}

bool TExerciseHolder::Doing() const { return Exercise() && Exercise()->Doing(); }

bool TExerciseHolder::ButtonsNeeded() const { return Exercise() && Exercise()->Editable(); }

std::unique_ptr<TSentenceList> TExerciseHolder::GetSentences()
{
    return Exercise() ? Exercise()->GetSentences() : nullptr;
}

// The casts trust Style to name the class that CreateKind made: 8 is the tracker, and 7, 9 and 10
// share TExerciseCustomComplex. A new kind that selects text must be added here and in
// SetEnableTracking. Other kinds ignore the call, and a null sentence passes an empty text.
void TExerciseHolder::SetCurrentSentence(const TWaveSentence* p)
{
    TExerciseItem* item = Current();
    if (!item)
        return;
    const QString content = p ? p->Content : QString();
    if (item->Style == 8)
        static_cast<TTrackerControl*>(item->Exercise)->SetSelText(content);
    else if (item->Style == 7 || item->Style == 9 || item->Style == 10)
        static_cast<TExerciseCustomComplex*>(item->Exercise)->SetSelText(content);
}

// Reaches just the exercise shown, and the holder does not store the value, so it must be set
// again after another exercise is shown.
void TExerciseHolder::SetEnableTracking(bool Value)
{
    TExerciseItem* item = Current();
    if (!item)
        return;
    if (item->Style == 8)
        static_cast<TTrackerControl*>(item->Exercise)->TrackerModel()->EnableTracking = Value;
    else if (item->Style == 7 || item->Style == 9 || item->Style == 10)
        static_cast<TExerciseCustomComplex*>(item->Exercise)->ComplexModel()->EnableTracking = Value;
}

void TExerciseHolder::KeyboardShown(const QRect& VKBounds)
{
    if (TExerciseControl* c = Exercise())
        c->KeyboardShown(VKBounds);
}

void TExerciseHolder::KeyboardHidden()
{
    if (TExerciseControl* c = Exercise())
        c->KeyboardHidden();
}
