/*
 * Joins a check box, a self-sizing edit and a remove button into one row, and turns their events
 * into the row's own callbacks. Typed characters pass through a filter that refuses the field
 * mark, curls quotes and checks the word just ended; changed text is searched again for marks that
 * came in another way. When the edit grows, the row takes on the new height and then tells its
 * owner, which has to move whatever lies below. The row neither deletes itself nor moves to
 * another row: it asks for both through OnRemove and OnNextItem.
 */
#include "modules/exams/QAGUIAnsControl.h"

#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/MultilineDibEdit.h"
#include "controls/Theme.h"
#include "modules/exams/QAEntryText.h"
#include "platform/FontMapping.h"
#include "shell/ScreenContext.h"

#include <QFont>

#include <algorithm>

namespace {

constexpr int kCheckLeft = 4;
constexpr int kCheckTop = 12;
constexpr int kCheckWidth = 100;
constexpr int kCheckHeight = 26;
constexpr int kEditLeft = 108;
constexpr int kEditTop = 10;
// Room for the remove button, its 4 pixel margin and a 4 pixel gap: in a row 511 wide the edit
// ends at 473 and the button starts at 477.
constexpr int kEditRightRoom = 38;
constexpr int kRemoveSize = 30;
constexpr int kMinHeight = 50;

} // namespace

TQAGUIAnsControl::TQAGUIAnsControl(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    ckAnswer = new TDFCheckbox(this);
    ckAnswer->setObjectName(QStringLiteral("ckAnswer"));
    QFont captionFont(MapFontFamily(theme::exams::QAAnswerCaptionFont.Family));
    captionFont.setPixelSize(int(theme::exams::QAAnswerCaptionFont.Pixels));
    captionFont.setBold(theme::exams::QAAnswerCaptionFont.Bold);
    ckAnswer->SetFont(captionFont);
    ckAnswer->SetFontColor(theme::exams::QAEditorInk.Stored());
    ckAnswer->SetText(QStringLiteral("Answer 1:"));
    ckAnswer->OnChanged = [this](TDFCheckbox*) {
        if (OnChanged)
            OnChanged(this);
    };

    edContent = new TMultilineDibEdit(this);
    edContent->setObjectName(QStringLiteral("edContent"));
    QFont font(MapFontFamily(u"Merriweather"));
    font.setPixelSize(14);
    edContent->SetFont(font);
    edContent->SetTextColor(theme::exams::QAEditorInk.Stored());
    edContent->SetDrawDots(true);
    edContent->SetDotsColor(theme::exams::QADotRule.Stored());
    edContent->SetEnableEnterKey(false);
    edContent->SetAutoSize(true);
    edContent->OnContentResize = [this](TControl*) { EditResized(); };
    edContent->OnKeyPressed = [this](TControl*, QChar& ch) { KeyPressed(ch); };
    edContent->OnChange = [this](TControl*) { EditChanged(); };
    // Enter asks the owner for the next row. Clearing both the key and the character leaves
    // nothing of the stroke for the edit to handle.
    edContent->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        key = 0;
        keyChar = QChar();
        if (OnNextItem)
            OnNextItem(this);
    };
    // The last word often has no delimiter after it, so the typing filter never checks it; leaving
    // the edit does.
    edContent->OnExit = [this](TControl*) {
        if (!edContent->Text().isEmpty())
            CheckWordAt(int(edContent->Text().size()));
    };
    edContent->OnDblClick = [this](TControl*) { EditDblClick(); };

    cmdRemove = NewTextButton(this, QStringLiteral("\u00D7"), 22, theme::exams::QARemoveInk.Stored(), true);
    cmdRemove->setObjectName(QStringLiteral("cmdRemove"));
    cmdRemove->setToolTip(QStringLiteral("Remove this answer"));
    cmdRemove->OnClick = [this](TControl*) {
        if (OnRemove)
            OnRemove(this);
    };
    resize(511, kMinHeight);
    Arrange();
}

TQAGUIAnsControl::~TQAGUIAnsControl()
{
    // A focused edit leaves as it goes; by then the row's handlers are gone.
    edContent->OnExit = nullptr;
    edContent->OnChange = nullptr;
    edContent->OnContentResize = nullptr;
}

void TQAGUIAnsControl::SetImage(TDEXImage* APic, const TDEXBitmap* ARemove)
{
    ckAnswer->SetImages(APic);
    // Without a glyph the button keeps its cross as text; with one, the text is emptied so that
    // the two don't overlap.
    if (ARemove) {
        cmdRemove->SetGlyph(ARemove);
        cmdRemove->SetText(QString());
    }
}

void TQAGUIAnsControl::SetGroupIndex(int Value) { ckAnswer->SetGroupName(QString::number(Value)); }

QString TQAGUIAnsControl::Text() const { return edContent->Text().trimmed(); }

void TQAGUIAnsControl::SetText(const QString& Value) { edContent->SetText(Value); }

bool TQAGUIAnsControl::IsChecked() const { return ckAnswer->IsChecked(); }

void TQAGUIAnsControl::SetIsChecked(bool Value) { ckAnswer->SetIsChecked(Value); }

void TQAGUIAnsControl::SetNumber(int Value)
{
    // FNumber starts at 1, which matches the caption set in the constructor, so skipping an equal
    // number leaves no stale caption.
    if (Value == FNumber)
        return;
    FNumber = Value;
    ckAnswer->SetText(QStringLiteral("Answer %1:").arg(Value));
}

void TQAGUIAnsControl::FocusEdit()
{
    edContent->setFocus(Qt::OtherFocusReason);
    edContent->GoToTextEnd();
}

void TQAGUIAnsControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    Arrange();
}

void TQAGUIAnsControl::Arrange()
{
    ckAnswer->setGeometry(kCheckLeft, kCheckTop, kCheckWidth, kCheckHeight);
    const int editWidth = std::max(1, width() - kEditLeft - kEditRightRoom);
    // Keeps the height the edit has reached by itself and sets just its place and width.
    edContent->setGeometry(kEditLeft, kEditTop, editWidth, std::max(edContent->height(), 24));
    // Centred in the minimum height, not the current one, so the button stays beside the first
    // line as the row grows.
    cmdRemove->setGeometry(width() - kRemoveSize - 4, (kMinHeight - kRemoveSize) / 2, kRemoveSize, kRemoveSize);
}

void TQAGUIAnsControl::EditResized()
{
    // QRect's bottom is the last row inside it, hence the + 1; 8 is the margin below. An edit 60
    // high at top 10 gives a row of 78, while one 24 high gives 42 and is raised to 50.
    const int h = std::max(kMinHeight, edContent->geometry().bottom() + 1 + 8);
    if (h == height())
        return;
    resize(width(), h);
    if (OnContentResize)
        OnContentResize(this);
}

// Runs before the character is in the text, and ch is a reference, so a change here changes what
// is typed. The caret therefore still stands at the end of the word that a delimiter closes, which
// is the position CheckWordAt needs.
void TQAGUIAnsControl::KeyPressed(QChar& ch)
{
    if (ch == QAFieldMark) {
        ch = QChar();
        FContext.ShowMessage(QAFieldMarkMessage());
        return;
    }
    const QString text = edContent->Text();
    const int pos = edContent->SelStart();
    ch = QACurlyQuote(ch, text, pos);
    if (IsQAWordDelimiter(ch))
        CheckWordAt(pos);
}

void TQAGUIAnsControl::EditChanged()
{
    if (FMending)
        return;
    // A paste or the text service can bring in the field mark the typing filter never saw.
    const QString text = edContent->Text();
    if (text.contains(QAFieldMark)) {
        // ReplaceRange changes the text and can bring this handler back in; the flag makes that
        // inner call return at once, so one paste gives one message and one OnChanged.
        FMending = true;
        // Goes from the end so that a removal doesn't shift the marks still to come: with marks at
        // 2 and 5, taking out 5 first leaves 2 where it was.
        for (qsizetype i = text.size() - 1; i >= 0; --i)
            if (text[i] == QAFieldMark)
                edContent->ReplaceRange(int(i), 1, QString(), 0, TEditPath::Code);
        FMending = false;
        FContext.ShowMessage(QAFieldMarkMessage());
    }
    if (OnChanged)
        OnChanged(this);
}

void TQAGUIAnsControl::CheckWordAt(int pos)
{
    const QString word = QAWordBefore(edContent->Text(), pos);
    const QString message = QASpellingMessage(word, FContext.Entry<TQASpellingHooks>().WordExist);
    // Sent for each word looked up, whatever the message holds, so the listener decides what to
    // show.
    if (OnSpelling)
        OnSpelling(this, message);
}

void TQAGUIAnsControl::EditDblClick()
{
    const QString selected = edContent->SelText();
    // Passes on a selection of 1 to 30 characters; an empty or longer one is ignored.
    if (selected.size() >= 1 && selected.size() <= 30)
        FContext.SearchEDic(selected, 0, true, true, true);
}
