/*
 * Edits one question: a formatted text with its style buttons, a column of answer rows below it
 * and a line that adds more rows. Heights travel upwards: a row or the question's text grows, the
 * rows are stacked again, the control resizes itself, and resizeEvent reports the new height to
 * the owner. FUpdating holds back that layout while content is being filled in, so the code that
 * sets it must lay out once at the end. FMending marks the control's own edits of the question,
 * which must not count as the user's changes. Numbers of answers are 1-based on the outside, with
 * 0 for no correct answer.
 */
#include "modules/exams/QAGUIQuesControl.h"

#include "controls/DexButton.h"
#include "controls/Theme.h"
#include "modules/exams/QAEntryText.h"
#include "platform/FontMapping.h"
#include "richtext/editor/DocumentCharacters.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/view/AbstractFormatEditor.h"
#include "shell/ScreenContext.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Leaves the left strip free for the import button, which takes up 3 to 47.
constexpr int kQuestionLeft = 50;
constexpr int kQuestionMinHeight = 64;
constexpr int kTopBarHeight = 28;
constexpr int kToolSize = 26;
constexpr int kImportSize = 44;
constexpr int kAddMoreLeft = 85;
constexpr int kAddMoreHeight = 24;
constexpr int kBottomRule = 4;
constexpr int kFirstRule = 21;
constexpr int kRulePitch = 24;

QPen DotPen()
{
    QPen pen(theme::exams::QADotRule.Q());
    pen.setStyle(Qt::DotLine);
    pen.setWidth(1);
    return pen;
}

// The caption is a stand-by for a picture: SetImages empties it when it has a glyph for the
// button.
TDexButton* ToolButton(QWidget* parent, const QString& name, const QString& caption, const QString& hint)
{
    TDexButton* b = NewTextButton(parent, caption, 15, theme::exams::QAToolInk.Stored(), true,
        theme::exams::QAToolDown.Stored());
    b->setObjectName(name);
    b->setToolTip(hint);
    b->resize(kToolSize, kToolSize);
    return b;
}

} // namespace

// The dotted line under the answers that adds one when clicked.
class TQAAddMoreLine : public QWidget {
public:
    explicit TQAAddMoreLine(QWidget* parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("AddMore"));
        setToolTip(QStringLiteral("Add an answer"));
        setCursor(Qt::PointingHandCursor);
    }
    std::function<void()> OnClick;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const int mid = height() / 2;
        // A plus at the start says what the line does.
        QPen ink(theme::exams::QAAddAnswerInk.Q(), 2);
        p.setPen(ink);
        p.drawLine(QPointF(2, mid), QPointF(12, mid));
        p.drawLine(QPointF(7, mid - 5), QPointF(7, mid + 5));
        p.setPen(DotPen());
        // The half pixel puts the one pixel line on the middle of a pixel row, so antialiasing
        // doesn't smear it over two.
        p.drawLine(QPointF(18, mid + 0.5), QPointF(width(), mid + 0.5));
    }
    // Acts on the release, and just when the pointer is still inside, so a press can be called off
    // by dragging away.
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
            OnClick();
    }
};

TQAGUIQuesControl::TQAGUIQuesControl(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setAutoFillBackground(false);
    ltQuestion = new QWidget(this);
    ltQuestion->setObjectName(QStringLiteral("ltQuestion"));
    ltQuesTop = new QWidget(ltQuestion);
    auto* caption = new QLabel(QStringLiteral("Question:"), ltQuesTop);
    caption->setObjectName(QStringLiteral("lbQuestion"));
    caption->setFont(theme::exams::QAAnswerCaptionFont.Font());
    QPalette pal = caption->palette();
    pal.setColor(QPalette::WindowText, theme::exams::QAEditorInk.Q());
    caption->setPalette(pal);
    caption->setGeometry(0, 2, 90, kTopBarHeight - 4);

    cmdBold = ToolButton(ltQuesTop, QStringLiteral("cmdBold"), QStringLiteral("B"), QStringLiteral("Bold"));
    cmdItalic = ToolButton(ltQuesTop, QStringLiteral("cmdItalic"), QStringLiteral("I"), QStringLiteral("Italic"));
    cmdItalic->SetTextSettings({ MapFontFamily(u"Segoe UI"), 15, true, true });
    cmdUnderline
        = ToolButton(ltQuesTop, QStringLiteral("cmdUnderline"), QStringLiteral("U"), QStringLiteral("Underline"));
    cmdRemove = NewTextButton(ltQuesTop, QStringLiteral("\u00D7"), 22, theme::exams::QARemoveInk.Stored(), true);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->setToolTip(QStringLiteral("Remove this question"));
    cmdRemove->resize(kToolSize, kToolSize);
    // These show a state, not just a press; SetStyleButtons sets them from the format at the
    // caret.
    for (TDexButton* b : { cmdBold, cmdItalic, cmdUnderline })
        b->SetStaysPressed(true);
    // The argument is the style's bit number, 0, 1 or 2 for the attribute values 1, 2 and 4. The
    // click takes the focus from the text, so it is given back, and the buttons are then set from
    // the format that really resulted.
    cmdBold->OnClick = [this](TControl*) { docQuestion->ToggleStyle(0); docQuestion->setFocus(); UpdateStyleButtons(); };
    cmdItalic->OnClick = [this](TControl*) { docQuestion->ToggleStyle(1); docQuestion->setFocus(); UpdateStyleButtons(); };
    cmdUnderline->OnClick = [this](TControl*) { docQuestion->ToggleStyle(2); docQuestion->setFocus(); UpdateStyleButtons(); };
    cmdRemove->OnClick = [this](TControl*) {
        if (OnRemove)
            OnRemove(this);
    };

    docQuestion = new TFormatEditor(ltQuestion);
    docQuestion->setObjectName(QStringLiteral("docQuestion"));
    // The formats are fixed here: 0 plain, 1 bold, 2 italic, 3 both, 4 underlined, so that the
    // markup reader's indexes and the style buttons' bits agree.
    docQuestion->SetDocumentType(dtNormal);
    TCharFormat plain = TAbstractFormatEditor::DefaultFontFormat();
    plain.SetFaceName(u"Merriweather");
    plain.ftHeight = 14;
    plain.ftAttr = 0;
    plain.ftColor = theme::exams::QAEditorInk.Stored();
    docQuestion->EditorInfo()->SetDefaultCharFormat(plain);
    // Plain already stands at index 0, so adding these in rising order makes each index equal to
    // its attribute value. SetMarkupText passes the reader's format numbers straight in as
    // indexes, so the order must not change.
    for (std::uint8_t attr : { std::uint8_t(1), std::uint8_t(2), std::uint8_t(3), std::uint8_t(4) }) {
        TCharFormat f = plain;
        f.ftAttr = attr;
        if (attr == 4)
            f.ftUnderline = 1;
        docQuestion->EditorInfo()->Fonts().AddFontFormat(f);
    }
    docQuestion->SetDocumentType(dtUseTemplate);
    docQuestion->EditorInfo()->Fonts().RecreateFonts();
    docQuestion->Clear();
    // The control grows with its text, so the editor has no need to scroll.
    docQuestion->SetDisableScrolling(true);
    docQuestion->OnChanged = [this](QObject*) { QuestionChanged(); };
    docQuestion->OnContentHeightChanged = [this](QObject*, std::int32_t H) { QuestionHeightChanged(H); };
    // Moving the caret into text of another format brings the buttons along.
    docQuestion->OnUpdateState = [this](QObject*, TEditorState* State) {
        if (State)
            SetStyleButtons(State->stateCharFormat.ftAttr);
    };
    docQuestion->OnPaint = [this](TControl*, QPainter& p, const QRectF&) { PaintRules(p); };
    docQuestion->OnBreakChar = [this](QObject*, char16_t, std::uint32_t AIndex) {
        // Without a dictionary hook no word is marked or unmarked.
        const auto& exist = FContext.Entry<TQASpellingHooks>().WordExist;
        if (!exist)
            return;
        // AIndex is the last character of the word the break ended.
        const QString text = docQuestion->GetText(0, docQuestion->GetTextLength());
        // QAWordBefore wants the position after the word: for a word at 4 to 8, AIndex is 8 and
        // the position is 9.
        const QString word = QAWordBefore(text, int(AIndex) + 1);
        if (word.isEmpty())
            return;
        // A word that is now right also loses the mark it may have had from an earlier spelling.
        if (exist(word))
            docQuestion->Characters().UnMarkWordAt(AIndex);
        else
            docQuestion->Characters().MarkWordAt(AIndex);
    };
    docQuestion->OnDblClick = [this](TControl*) {
        const QString selected = docQuestion->GetSelection();
        if (selected.size() >= 1 && selected.size() <= 30)
            FContext.SearchEDic(selected, 0, true, true, true);
    };

    cmdImport = NewTextButton(this, QStringLiteral("\u21E9"), 24, theme::exams::QAToolInk.Stored(), true,
        theme::exams::QAToolDown.Stored());
    cmdImport->setObjectName(QStringLiteral("cmdImport"));
    cmdImport->setToolTip(QStringLiteral("Import the question from a text"));
    cmdImport->setGeometry(3, 8, kImportSize, kImportSize);
    cmdImport->OnClick = [this](TControl*) {
        if (OnImport)
            OnImport(this);
    };

    AddMore = new TQAAddMoreLine(this);
    AddMore->OnClick = [this] { AddMoreClick(); };

    cmdRemove->hide();
    resize(430, 222);
    // The last known size lets resizeEvent tell a change of width, which needs a new layout, from
    // a change of height, which the owner has to hear about.
    FCurrentHeight = height();
    FCurrentWidth = width();
    SetQuestionHeight(kQuestionMinHeight);
    Rearrange();
}

TQAGUIQuesControl::~TQAGUIQuesControl()
{
    // The rows and the editor outlive this part of the frame; they must not call back into it.
    for (TQAGUIAnsControl* row : FAnswers)
        delete row;
    FAnswers.clear();
    docQuestion->OnChanged = nullptr;
    docQuestion->OnContentHeightChanged = nullptr;
    docQuestion->OnUpdateState = nullptr;
    docQuestion->OnPaint = nullptr;
    docQuestion->OnBreakChar = nullptr;
    docQuestion->OnDblClick = nullptr;
}

// Null pictures leave the buttons' text captions in place. The check and delete pictures are also
// kept for the rows, which get them when they are created; rows that already exist are not
// updated, so call this before filling in answers.
void TQAGUIQuesControl::SetImages(TDEXImage* AChecks, const TDEXBitmap* ADelete, const TDEXBitmap* ABold,
    const TDEXBitmap* AItalic, const TDEXBitmap* AUnderline, const TDEXBitmap* AImport, const TDEXBitmap* AAdd)
{
    (void)AAdd;
    const auto glyph = [](TDexButton* b, const TDEXBitmap* g) {
        if (!g)
            return;
        b->SetGlyph(g);
        b->SetText(QString());
    };
    glyph(cmdBold, ABold);
    glyph(cmdItalic, AItalic);
    glyph(cmdUnderline, AUnderline);
    glyph(cmdImport, AImport);
    glyph(cmdRemove, ADelete);
    dexChecks = AChecks;
    dexDelete = ADelete;
}

// Adds four blank rows to what is there and clears nothing, so it is meant for a control that has
// no rows yet.
void TQAGUIQuesControl::NewQuestion()
{
    SetQuestionHeight(kQuestionMinHeight);
    // Held while rows are added, so that a row changing its height doesn't stack them all each
    // time; the call at the end does it once.
    FUpdating = true;
    for (int i = 0; i < 4; ++i)
        AddAnswer(QString());
    FUpdating = false;
    ArrangeAnswers();
}

// Replaces the question's text but adds the answers after any rows already present.
void TQAGUIQuesControl::SetDataText(const QString& AQuestion, const QString& AAnswers, int ACorrectIdx)
{
    FUpdating = true;
    SetMarkupText(*docQuestion, AQuestion);
    for (const QString& line : QAAnswerLines(AAnswers))
        AddAnswer(line);
    // ACorrectIdx counts from 1: 3 checks the row at index 2. Zero or a number past the last row
    // leaves all rows as they are.
    if (ACorrectIdx >= 1 && ACorrectIdx <= int(FAnswers.size()))
        FAnswers[std::size_t(ACorrectIdx - 1)]->SetIsChecked(true);
    FUpdating = false;
    Rearrange();
}

QString TQAGUIQuesControl::GetDataText() const
{
    // Blank rows are handed over too. The correct number counts all rows, so leaving one out here
    // would make it point to another answer.
    QStringList answers;
    for (const TQAGUIAnsControl* row : FAnswers)
        answers.append(row->Text());
    return WriteQAEditorEntry(docQuestion->GetTextContent(), GetCorrectAnswer(), answers);
}

// The first checked row, counted from 1, or 0 when none is checked.
int TQAGUIQuesControl::GetCorrectAnswer() const
{
    for (std::size_t i = 0; i < FAnswers.size(); ++i)
        if (FAnswers[i]->IsChecked())
            return int(i) + 1;
    return 0;
}

bool TQAGUIQuesControl::IsValidQuestion() const { return docQuestion->GetTextLength() > 0; }

bool TQAGUIQuesControl::IsValidAnswers() const
{
    // Text() is trimmed, so a row holding just spaces counts as empty. With no rows at all the
    // result is true.
    return std::all_of(FAnswers.begin(), FAnswers.end(), [](const TQAGUIAnsControl* r) { return !r->Text().isEmpty(); });
}

// The first line becomes the question, markup included, and each later line that isn't blank
// becomes an answer. A question line, an empty line and two more lines give two answers and one
// blank row to make three. The old rows go, and none of the new ones is marked as correct. Empty
// text changes nothing.
void TQAGUIQuesControl::ImportFromText(const QString& AText)
{
    if (AText.isEmpty())
        return;
    FUpdating = true;
    ClearAnswers();
    // The pair comes first in the pattern, so that a carriage return with a line feed counts as
    // one break and not two.
    const QStringList lines = AText.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")));
    SetMarkupText(*docQuestion, lines.value(0));
    SetQuestionHeight(std::max(kQuestionMinHeight, docQuestion->DocumentHeight() + 32));
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QString answer = lines[i].trimmed();
        if (!answer.isEmpty())
            AddAnswer(answer);
    }
    while (FAnswers.size() < 3)
        AddAnswer(QString());
    FUpdating = false;
    Rearrange();
}

void TQAGUIQuesControl::Rearrange()
{
    ltQuestion->setGeometry(kQuestionLeft, 0, std::max(1, width() - kQuestionLeft - 8),
        std::max(kQuestionMinHeight, docQuestion->DocumentHeight() + 32));
    const int w = ltQuestion->width();
    ltQuesTop->setGeometry(0, 0, w, kTopBarHeight);
    // The tools are placed from the right edge inwards. In a control 430 wide the question area is
    // 372, so the remove button stands at 346, and underline, italic and bold at 308, 280 and 252.
    // When the question can't be removed, underline starts at 346 instead and takes the hidden
    // button's place.
    int x = w - kToolSize;
    cmdRemove->move(x, 1);
    if (FCanRemove)
        x -= kToolSize + 12;
    for (TDexButton* b : { cmdUnderline, cmdItalic, cmdBold }) {
        b->move(x, 1);
        x -= kToolSize + 2;
    }
    docQuestion->setGeometry(0, kTopBarHeight, w, ltQuestion->height() - kTopBarHeight);
    ArrangeAnswers();
}

// The index doubles as the check boxes' group, which lets one answer per question be checked. Two
// questions should not share an index; rows added later get the same group in AddAnswer.
void TQAGUIQuesControl::SetQuestionIndex(int Value)
{
    FQuesIndex = Value;
    for (TQAGUIAnsControl* row : FAnswers)
        row->SetGroupIndex(Value);
}

void TQAGUIQuesControl::SetCanRemove(bool Value)
{
    FCanRemove = Value;
    cmdRemove->setVisible(Value);
    // The style buttons shift to make or fill the gap, so the visibility alone is not enough.
    Rearrange();
}

// A new width rewraps the text and so may end in a new height. The width is stored before
// Rearrange, because that resizes this control and can come back here; the inner call then finds
// the width unchanged and goes on to the height. The height is likewise stored before the
// callback, so one change is reported once.
void TQAGUIQuesControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (width() != FCurrentWidth) {
        FCurrentWidth = width();
        Rearrange();
    }
    if (height() != FCurrentHeight) {
        FCurrentHeight = height();
        if (OnContentResize)
            OnContentResize(this);
    }
}

void TQAGUIQuesControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::exams::QAEditorGround.Q());
    p.fillRect(QRect(0, height() - kBottomRule, width(), kBottomRule), theme::exams::QAFrameRule.Q());
}

// Creates a row and puts it last, but doesn't place it: the caller must call ArrangeAnswers or
// Rearrange afterwards. The row is a child of this control, and FAnswers holds it in display
// order, which is also the numbering.
TQAGUIAnsControl* TQAGUIQuesControl::AddAnswer(const QString& Value)
{
    auto* row = new TQAGUIAnsControl(this, FContext);
    row->resize(width(), row->height());
    row->SetImage(dexChecks, dexDelete);
    row->SetGroupIndex(FQuesIndex);
    // Text and number go in before the handlers are attached, so filling a row is not reported as
    // a user's change.
    row->SetText(Value);
    row->SetNumber(int(FAnswers.size()) + 1);
    row->OnContentResize = [this](QObject*) {
        if (!FUpdating)
            ArrangeAnswers();
    };
    row->OnChanged = [this](QObject*) {
        if (OnChanged)
            OnChanged(this);
    };
    row->OnRemove = [this](QObject* s) { RemoveAnswer(static_cast<TQAGUIAnsControl*>(s)); };
    row->OnNextItem = [this](QObject* s) { FocusNextAnswer(static_cast<TQAGUIAnsControl*>(s)); };
    row->OnSpelling = [this](QObject* s, const QString& m) {
        if (OnSpelling)
            OnSpelling(s, m);
    };
    row->show();
    FAnswers.push_back(row);
    return row;
}

// Keeps at least three rows: removing one of three leaves two and adds a blank one at the end. The
// rest are renumbered to close the gap, so after removing the second of four, the old third and
// fourth become 2 and 3.
void TQAGUIQuesControl::RemoveAnswer(TQAGUIAnsControl* ARow)
{
    const auto it = std::find(FAnswers.begin(), FAnswers.end(), ARow);
    if (it != FAnswers.end()) {
        FAnswers.erase(it);
        // The row is inside its own click handler: it goes once the event is done.
        ARow->hide();
        ARow->deleteLater();
    }
    if (FAnswers.size() < 3)
        AddAnswer(QString());
    for (std::size_t i = 0; i < FAnswers.size(); ++i)
        FAnswers[i]->SetNumber(int(i) + 1);
    ArrangeAnswers();
    if (OnChanged)
        OnChanged(this);
}

// Enter in the last row adds a new one, so answers can be typed one after another without the
// mouse.
void TQAGUIQuesControl::FocusNextAnswer(TQAGUIAnsControl* ARow)
{
    const auto it = std::find(FAnswers.begin(), FAnswers.end(), ARow);
    if (it != FAnswers.end() && it + 1 != FAnswers.end())
        (*(it + 1))->FocusEdit();
    else
        AddMoreClick();
}

// Deletion is deferred, so the rows are hidden at once to keep them from showing beside their
// successors until then. The list is emptied here, and no later layout or read can reach them.
void TQAGUIQuesControl::ClearAnswers()
{
    for (TQAGUIAnsControl* row : FAnswers) {
        row->hide();
        row->deleteLater();
    }
    FAnswers.clear();
}

// Stacks the rows under the question and sets the control's own height. With a question area of 64
// and three rows of 50, the rows run from 72 to 222, the add line stands at 226 and the control
// becomes 266 high.
void TQAGUIQuesControl::ArrangeAnswers()
{
    int y = ltQuestion->geometry().bottom() + 1 + 8;
    for (TQAGUIAnsControl* row : FAnswers) {
        row->setGeometry(0, y, width(), row->height());
        // The height is read again after setGeometry, since a new width can rewrap the row's text
        // and make it taller or lower.
        y += row->height();
    }
    AddMore->setGeometry(kAddMoreLeft, y + 4, std::max(1, width() - 125), kAddMoreHeight);
    resize(width(), AddMore->y() + 32 + 8);
}

// Replaces the editor's content with the text read from the markup. FMending is on for the whole
// rebuild, so QuestionChanged neither searches the half-built text nor reports it as a change.
// Empty text just leaves the editor cleared.
void TQAGUIQuesControl::SetMarkupText(TFormatEditor& AEditor, const QString& AText)
{
    const TQAMarkupText read = ReadQAQuestionMarkup(AText);
    FMending = true;
    AEditor.Clear();
    // One insertion per run of one format, each at the end of what stands.
    std::uint32_t at = 0;
    qsizetype run = 0;
    // Runs one step past the end so that the last run is written too; the size test comes first
    // and keeps that step from reading beyond Formats. Formats 0 0 1 1 0 give three insertions, of
    // 2, 2 and 1 characters.
    for (qsizetype i = 1; i <= read.Text.size(); ++i) {
        if (i < read.Text.size() && read.Formats[i] == read.Formats[run])
            continue;
        // The position moves on by what the editor says it inserted, not by the length of the run,
        // so the next run lands at the true end.
        at += AEditor.ReplaceRange(at, at, QStringView(read.Text).mid(run, i - run), std::uint8_t(read.Formats[run]),
            TEditorEditPath::Code);
        run = i;
    }
    FMending = false;
    AEditor.SetCaretIndex(0);
    AEditor.Refresh();
}

void TQAGUIQuesControl::AddMoreClick()
{
    TQAGUIAnsControl* row = AddAnswer(QString());
    // The row gets its place before it gets the focus, so the caret doesn't first appear where the
    // row was created.
    ArrangeAnswers();
    if (OnChanged)
        OnChanged(this);
    row->FocusEdit();
}

void TQAGUIQuesControl::QuestionChanged()
{
    // Removing marks below changes the text again, and SetMarkupText changes it on purpose;
    // neither may start this check anew.
    if (FMending)
        return;
    // Typed, pasted or dropped: the content text has no room for its field mark.
    const QString text = docQuestion->GetText(0, docQuestion->GetTextLength());
    if (text.contains(QAFieldMark)) {
        FMending = true;
        // From the end, so that the indexes taken from the copied text stay valid for the marks
        // still to be removed.
        for (qsizetype i = text.size() - 1; i >= 0; --i)
            if (text[i] == QAFieldMark)
                docQuestion->ReplaceRange(std::uint32_t(i), std::uint32_t(i + 1), u"", -1, TEditorEditPath::Code);
        FMending = false;
        FContext.ShowMessage(QAFieldMarkMessage());
    }
    if (OnChanged)
        OnChanged(this);
}

// H is the height of the text alone, and the bar is added to it: 40 gives 68 and an area of 92,
// while 10 gives 38, which is under 40 and falls back to the minimum of 64.
void TQAGUIQuesControl::QuestionHeightChanged(int H)
{
    // While content is being filled in, the filling method sets the height itself when it is done.
    if (FUpdating)
        return;
    const int s = kTopBarHeight + H;
    const int area = s >= 40 ? s + 24 : kQuestionMinHeight;
    // An unchanged area ends here, which also stops the editor's resize from setting off another
    // round.
    if (area == ltQuestion->height())
        return;
    SetQuestionHeight(area);
    ArrangeAnswers();
}

// Sizes the question area and the editor below its bar, but moves nothing else; the rows stay
// where they are until ArrangeAnswers runs.
void TQAGUIQuesControl::SetQuestionHeight(int AHeight)
{
    ltQuestion->setGeometry(kQuestionLeft, 0, std::max(1, width() - kQuestionLeft - 8), AHeight);
    docQuestion->setGeometry(0, kTopBarHeight, ltQuestion->width(), AHeight - kTopBarHeight);
}

void TQAGUIQuesControl::UpdateStyleButtons() { SetStyleButtons(docQuestion->GetSelFormat().ftAttr); }

// Each style is one bit, so they combine: 3 presses bold and italic and leaves underline up.
void TQAGUIQuesControl::SetStyleButtons(std::uint8_t attr)
{
    cmdBold->SetIsPressed((attr & 1) != 0);
    cmdItalic->SetIsPressed((attr & 2) != 0);
    cmdUnderline->SetIsPressed((attr & 4) != 0);
}

void TQAGUIQuesControl::PaintRules(QPainter& APainter)
{
    APainter.save();
    APainter.setPen(DotPen());
    // At least one, so that an empty question still shows a line to write on and the division
    // below never meets zero.
    const int lines = std::max(1, docQuestion->EditorInfo()->Lines().Count());
    // The question's lines are taller than the rules' pitch at some faces and scales; the rules
    // follow the lines so that none crosses the text.
    const double pitch = std::max(double(kRulePitch), double(docQuestion->DocumentHeight()) / lines);
    for (int i = 0; i < lines; ++i) {
        const double y = kFirstRule + i * pitch + 0.5;
        APainter.drawLine(QPointF(0, y), QPointF(docQuestion->width(), y));
    }
    APainter.restore();
}
