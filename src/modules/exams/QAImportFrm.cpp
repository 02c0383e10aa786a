/*
 * Shows a form where a test is pasted into a rich-text editor, checked, formatted and handed over.
 * Import makes a trial run of the parser over the editor's text and either selects the faulty line
 * or calls OnImport and then empties the editor. Format replaces the content with the rewritten
 * text once the user confirms, and the spelling button runs a hook taken from the context while a
 * progress panel stands in for the format group. Arrange places the children and runs at the end
 * of construction and on each resize.
 */
#include "modules/exams/QAImportFrm.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "modules/exams/QAImport.h"
#include "platform/ui/ProgressBar.h"
#include "richtext/editor/DocumentCharacters.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/engine/CharFormat.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/view/AbstractFormatEditor.h"
#include "shell/ScreenContext.h"

#include <QPainter>
#include <QSpinBox>

namespace {

const QString kHelp = QStringLiteral(
    "Dùng công cụ này để dễ dàng paste một đề thi từ nguồn khác thành dữ liệu của Kyvarnia.Để chương trình "
    "nhận dạng được bài tập, bạn định dạng theo cách sau: Mỗi đầu câu, dùng các ký hiệu: ~M[Q]~m cho biết là "
    "câu hỏi; ~M[ ]~m: đáp án; ~M[X]~m: đáp án đúng. Các câu hỏi và đáp án phải ngăn cách nhau bằng ngắt đoạn "
    "(Enter).");
const QString kEmpty = QStringLiteral("(Nội dung rỗng.");
const QString kFormatQuestion = QStringLiteral(
    "Khi bạn bạn thực hiện tự động định dạng, tất cả các định dạng hiện thời sẽ bị bỏ. Bạn có thật sự muốn làm "
    "vậy không?");

constexpr int kMargin = 8;
constexpr int kButtonHeight = 32;

// The editor's default format and the base of the marker format in FormatContent, so both start
// from the same size and differ only in what is set there.
TCharFormat ContentFormat()
{
    TCharFormat plain = TAbstractFormatEditor::DefaultFontFormat();
    plain.SetFaceName(u"Merriweather");
    plain.ftHeight = 14;
    plain.ftAttr = 0;
    plain.ftColor = theme::exams::QAEditorInk.Stored();
    return plain;
}

TFxLabel* NewLabel(QWidget* parent, const QString& name, const QString& text)
{
    auto* label = new TFxLabel(parent);
    label->setObjectName(name);
    label->SetFont(theme::CaptionFont.Font());
    label->SetFontColor(theme::exams::QAEditorInk.Stored());
    label->SetText(text);
    return label;
}

} // namespace

TQAImportFrm::TQAImportFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    setObjectName(QStringLiteral("QAImportFrm"));
    // Qt holds back the resize event of a widget that is not yet shown, so Arrange does not run
    // here, before the children it dereferences exist.
    resize(640, 480);

    lbHelp = NewLabel(this, QStringLiteral("lbHelp"), kHelp);
    lbHelp->SetWordWrap(true);

    docContent = new TFormatEditor(this);
    docContent->setObjectName(QStringLiteral("docContent"));
    const TCharFormat plain = ContentFormat();
    docContent->EditorInfo()->SetDefaultCharFormat(plain);
    docContent->SetDefFont(plain);
    docContent->EditorInfo()->Fonts().RecreateFonts();
    docContent->Clear();

    cmdImport = NewPillButton(this, QStringLiteral("cmdImport"), QStringLiteral("Import"), theme::ActionPill);
    cmdImport->OnClick = [this](TControl*) { cmdImportClick(); };
    cmdCancel = NewPillButton(this, QStringLiteral("cmdCancel"), QStringLiteral("Cancel"), theme::exams::RunButtonPill);
    cmdCancel->OnClick = [this](TControl*) {
        if (OnCancel)
            OnCancel(this);
    };
    cmdSpelling
        = NewPillButton(this, QStringLiteral("cmdSpelling"), QStringLiteral("Check Spelling"), theme::exams::RunButtonPill);
    cmdSpelling->OnClick = [this](TControl*) { cmdSpellingClick(); };

    // The format controls are children of this widget, so hiding it hides them together; Qt also
    // deletes them with it.
    grpFormat = new QWidget(this);
    grpFormat->setObjectName(QStringLiteral("grpFormat"));
    lbAutoFormat = NewLabel(grpFormat, QStringLiteral("lbAutoFormat"), QStringLiteral("~BAuto format:~b"));
    lbAnswers = NewLabel(grpFormat, QStringLiteral("lbAnswers"), QStringLiteral("Answers in each question:"));
    edAnswers = new QSpinBox(grpFormat);
    edAnswers->setObjectName(QStringLiteral("edAnswers"));
    // The lower bound matches the three answers the import demands of a question. The range also
    // keeps the group size in FormatQAText between 4 and 7 lines, so its divisor cannot be zero.
    edAnswers->setRange(3, 6);
    edAnswers->setValue(4);
    cmdFormat = NewPillButton(grpFormat, QStringLiteral("cmdFormat"), QStringLiteral("Format"), theme::exams::RunButtonPill);
    cmdFormat->OnClick = [this](TControl*) { cmdFormatClick(); };

    panSpelling = new QWidget(this);
    panSpelling->setObjectName(QStringLiteral("panSpelling"));
    lbSpelling = NewLabel(panSpelling, QStringLiteral("lbSpelling"), QStringLiteral("Checking spelling..."));
    prgSpelling = new TProgressBar(panSpelling);
    prgSpelling->setObjectName(QStringLiteral("prgSpelling"));
    panSpelling->hide();

    // Gives the children their places before the first resize event arrives.
    Arrange();
}

QString TQAImportFrm::ContentText() const
{
    return docContent->GetText(0, docContent->GetTextLength());
}

int TQAImportFrm::AnswersPerQuestion() const
{
    return edAnswers->value();
}

// The parser gets no item callback, so this run only checks: either the whole text is sound or the
// handler is not called.
void TQAImportFrm::cmdImportClick()
{
    const QString text = ContentText();
    if (text.trimmed().isEmpty()) {
        FContext.MessageDialog(kEmpty, mtError, mbOK);
        return;
    }
    // The untrimmed text is read, so that the faulty line's place is its place in the editor.
    QStringList messages;
    TQAImportSelection selection;
    if (!ImportQAText(text, {}, [&](const QString& m) { messages.append(m); }, &selection)) {
        // The parser's offsets index the same string that was read from the editor, so they are
        // used without conversion.
        docContent->Characters().SetSelStart(std::uint32_t(selection.Position));
        docContent->Characters().SetSelLength(std::uint32_t(selection.Length));
        docContent->ScrollInView(selection.Position, selection.Position + selection.Length);
        docContent->setFocus();
        // Both faults of a question go out in one box.
        FContext.MessageDialog(messages.join(QStringLiteral("\r\n")), mtError, mbOK);
        return;
    }
    // The handler has to take the text before it returns, because the editor is emptied right
    // after. With no handler set, the content stays.
    if (OnImport) {
        OnImport(this);
        docContent->Clear();
        docContent->Refresh();
    }
}

void TQAImportFrm::cmdFormatClick()
{
    // The answer comes through the callback, which holds this, so the frame must still exist then.
    // The editor is read when Yes is given, not at the click.
    FContext.MessageDialog(kFormatQuestion, mtConfirmation, mbYes | mbNo, [this](int AModalResult) {
        if (AModalResult == mrYes)
            FormatContent();
    });
}

void TQAImportFrm::FormatContent()
{
    // Must come before Clear, as the editor is the only source of the text.
    const QString text = FormatQAText(ContentText(), edAnswers->value());
    docContent->Clear();
    TCharFormat marker = ContentFormat();
    marker.SetFaceName(u"Arial");
    marker.ftAttr = caBold;
    marker.ftColor = 255;
    const int markerID = docContent->AddFontFormat(&marker);
    docContent->EditorInfo()->Fonts().RecreateFonts();
    int at = 0;
    // Appends plain and marker runs in turn. For "[Q]Foo\r\n[]Bar\r\n" that is "[Q]", then
    // "Foo\r\n" from 3 to 8, then "[]", and the tail from 10 is added after the loop. Text outside
    // the markers takes format 0; the marker's format number is passed as a byte and has to fit
    // one.
    for (const auto& [start, length] : QAMarkerRanges(text)) {
        if (start > at)
            docContent->AppendFormatText(text.mid(at, start - at), 0);
        docContent->AppendFormatText(text.mid(start, length), std::uint8_t(markerID));
        at = start + length;
    }
    if (at < text.size())
        docContent->AppendFormatText(text.mid(at), 0);
    docContent->Refresh();
}

// Swaps the spelling button and format group for the progress panel, and back when the hook
// returns. The hook therefore has to do its work within the call; one that continued later would
// do so with the panel already hidden.
void TQAImportFrm::cmdSpellingClick()
{
    const auto& check = FContext.Entry<TQASpellingHooks>().CheckSpelling;
    cmdSpelling->hide();
    grpFormat->hide();
    panSpelling->show();
    prgSpelling->SetValue(0);
    if (check)
        check(*docContent, prgSpelling);
    panSpelling->hide();
    cmdSpelling->show();
    grpFormat->show();
}

void TQAImportFrm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TQAImportFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), theme::exams::QAEditorGround.Q());
    p.setPen(theme::exams::QAFrameRule.Q());
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so moving only the
    // left and top edges frames the editor evenly. An editor covering x 8 to 631 gets its rules at
    // 7 and 632.
    p.drawRect(docContent->geometry().adjusted(-1, -1, 0, 0));
}

void TQAImportFrm::Arrange()
{
    const int w = width();
    // The width has to be set before measuring, since the wrapped text's height depends on it; the
    // 20 is only provisional.
    lbHelp->setGeometry(kMargin, kMargin, w - 2 * kMargin, 20);
    const int helpHeight = int(lbHelp->GetTextSize().height()) + 4;
    lbHelp->setGeometry(kMargin, kMargin, w - 2 * kMargin, helpHeight);

    // The bottom bar: the buttons at the right, the auto-format group (or the spelling panel) at
    // the left; on a narrow frame the group takes a row of its own above the buttons.
    const int buttonsWidth = 3 * 120 + 2 * kMargin;
    const int groupWidth = 470;
    // The buttons need 376 and the group 470, with three margins 870 in all. At the initial width
    // of 640 the group therefore gets its own row.
    const bool twoRows = w < buttonsWidth + groupWidth + 3 * kMargin;
    const int barTop = height() - kMargin - kButtonHeight;
    int x = w - kMargin - 120;
    // Placed from right to left, so the list order is the reverse of what is seen. At width 640
    // Cancel stands at 512, Import at 384 and Check Spelling at 256.
    for (TDexButton* b : { cmdCancel, cmdImport, cmdSpelling }) {
        b->setGeometry(x, barTop, 120, kButtonHeight);
        x -= 120 + kMargin;
    }
    const int groupTop = twoRows ? barTop - kMargin - kButtonHeight : barTop;
    grpFormat->setGeometry(kMargin, groupTop, std::min(groupWidth, w - 2 * kMargin), kButtonHeight);
    lbAutoFormat->setGeometry(0, 0, 100, kButtonHeight);
    lbAnswers->setGeometry(100, 0, 190, kButtonHeight);
    edAnswers->setGeometry(290, 4, 60, kButtonHeight - 8);
    cmdFormat->setGeometry(360, 0, 100, kButtonHeight);
    // The panel takes the group's exact place, so this must follow the group's geometry; only one
    // of the two is shown at a time.
    panSpelling->setGeometry(grpFormat->geometry());
    lbSpelling->setGeometry(0, 0, 160, kButtonHeight);
    prgSpelling->setGeometry(170, 10, std::max(40, panSpelling->width() - 180), 12);

    const int docTop = kMargin + helpHeight + kMargin;
    // The editor fills what lies between the help text and the group, so both must be placed
    // first. The floor of 40 keeps its height positive on a very low frame.
    docContent->setGeometry(kMargin, docTop, w - 2 * kMargin, std::max(40, groupTop - kMargin - docTop));
}
