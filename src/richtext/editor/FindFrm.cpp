/*
 * Searches a rich-text control from a bar of fields and buttons, and replaces what was found.
 * Enter or FIND NEXT leads to FindNext, which keeps the result in FFound and then calls
 * UpdateButtons, where each bar decides which buttons that result allows. The check boxes write
 * into FOptions, which both the search and the replacing of all matches pass on. FDoc is a guarded
 * pointer that turns null when the control is destroyed, so it is tested before each use.
 * LayoutRows and HeightFor work from the same constants and must change together.
 */
#include "richtext/editor/FindFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DFCheckbox.h"
#include "controls/DexButton.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "platform/ui/ModalDialog.h"
#include "richtext/view/AbstractFormatEditor.h"
#include "richtext/editor/FEPublicResources.h"

#include <QMessageBox>

namespace {

constexpr float kPad = 6;
constexpr float kRow = 30;
constexpr float kLabelWidth = 124;
constexpr float kButtonWidth = 112;
constexpr float kCloseWidth = 82;
// Below this width the buttons leave the field rows for rows of their own at the right.
constexpr int kWideWidth = 600;
constexpr float kStep = kRow + kPad;
constexpr float kCheckRow = 26;

bool Wide(int width) { return width >= kWideWidth; }

TDFCheckbox* MakeCheck(QWidget* parent, const QString& text)
{
    auto* box = new TDFCheckbox(parent);
    box->SetImages(FEPublicResources()->dexSwitch);
    box->SetText(text);
    box->SetFontColor(dialoglook::CaptionColor);
    return box;
}

TDibEdit* MakeField(QWidget* parent)
{
    auto* edit = new TDibEdit(parent);
    dialoglook::StyleField(*edit);
    return edit;
}

} // namespace

const QString& TSearchBar::EndOfDocumentMessage()
{
    static const QString text = QStringLiteral("Find has searched to the end of document!");
    return text;
}

TSearchBar::TSearchBar(QWidget* AOwner)
    : QWidget(AOwner)
{
    resize(kWideWidth, 80);
    FBackground = dialoglook::MakePanel(this, dialoglook::FormFill, QRectF(0, 0, kWideWidth, 80), TSide::Bottom);
    FLbFind = dialoglook::MakeCaption(this, QStringLiteral("Find:"), QRectF(0, 0, kLabelWidth, kRow));
    FLbFind->SetTextAlign(TTextAlign::Trailing);
    FEdText = MakeField(this);
    FCkWholeWord = MakeCheck(this, QStringLiteral("Whole word"));
    FCkMatchCase = MakeCheck(this, QStringLiteral("Match case"));
    FCmdFindNext = dialoglook::MakeButton(this, QStringLiteral("FIND NEXT"), QRectF(0, 0, kButtonWidth, kRow));
    FCmdClose = dialoglook::MakeButton(this, QStringLiteral("CLOSE"), QRectF(0, 0, kCloseWidth, kRow));
    FCmdFindNext->setEnabled(false);

    // Ties a check box to one bit of FOptions. Clearing masks out that bit alone, so the two boxes
    // do not disturb each other.
    const auto option = [this](TDFCheckbox* box, TEditorFindOption bit) {
        box->OnChanged = [this, bit](TDFCheckbox* sender) {
            if (sender->IsChecked())
                FOptions |= FindOption(bit);
            else
                FOptions &= TEditorFindOptions(~FindOption(bit));
        };
    };
    option(FCkWholeWord, efoWholeWord);
    option(FCkMatchCase, efoMatchCase);
    FEdText->OnChange = [this](TControl*) { UpdateButtons(); };
    // The virtual call sits inside a lambda and is resolved when the key is pressed, by which time
    // the derived bar is complete; each bar thus gets its own meaning of Enter.
    OnEnter(FEdText, [this] { FindFieldEnter(); });
    FCmdFindNext->OnClick = [this](TControl*) { FindNext(); };
    FCmdClose->OnClick = [this](TControl*) { CloseBar(); };
}

void TSearchBar::OnEnter(TDibEdit* edit, std::function<void()> onEnter)
{
    edit->OnKeyDown = [onEnter = std::move(onEnter)](TControl*, int& key, QChar& keyChar, TShiftState) {
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        // Both are references, so clearing them is what consumes the key for the caller.
        key = 0;
        keyChar = QChar();
        onEnter();
    };
}

void TSearchBar::FindNext()
{
    const QString text = FEdText->Text();
    // With nothing to search for or no control, FFound keeps the result of the last real search.
    if (text.isEmpty() || !FDoc)
        return;
    FFound = FDoc->Find(-1, text, -1, FOptions, true) >= 0;
    // Done for hits and misses alike, and before the message opens, so that the replace bar's
    // REPLACE button already matches the result.
    UpdateButtons();
    if (FFound) {
        FDoc->setFocus(Qt::OtherFocusReason);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, QString(), EndOfDocumentMessage(), QMessageBox::Ok, this);
    OpenModal(box, nullptr);
}

void TSearchBar::CloseBar()
{
    // Hiding keeps the texts, the options and the last result for the next time the bar is shown.
    hide();
    if (FOnClose)
        FOnClose(this);
}

void TSearchBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    FBackground->SetBounds(0, 0, float(width()), float(height()));
    LayoutRows(width());
}

void TSearchBar::LayoutRows(int width)
{
    if (Wide(width)) {
        PlaceRow(width, kPad, FLbFind, FEdText, FCmdFindNext, kButtonWidth, FCmdClose, kCloseWidth);
        PlaceChecks(kPad + kRow + 4);
        return;
    }
    PlaceRow(width, kPad, FLbFind, FEdText, nullptr, 0, nullptr, 0);
    PlaceChecks(kPad + kStep);
    PlaceButtons(width, kPad + kStep + kCheckRow + kPad, FCmdFindNext, kButtonWidth, FCmdClose, kCloseWidth);
}

int TSearchBar::HeightFor(int width) const
{
    // Wide gives 6 + 36 + 26 + 6 = 74. Narrow adds a button row of 36 and gives 110: its buttons
    // start at 74, are 30 high and leave 6 below.
    return int(Wide(width) ? kPad + kStep + kCheckRow + kPad : kPad + kStep + kCheckRow + kPad + kStep);
}

void TSearchBar::PlaceButtons(int width, float y, TControl* first, float firstWidth, TControl* second, float secondWidth)
{
    // Worked out from the right edge: on a bar 600 wide, CLOSE (82) starts at 512 and FIND NEXT
    // (112) at 512 - 6 - 112 = 394.
    const float right = float(width) - kPad - secondWidth;
    first->SetBounds(right - kPad - firstWidth, y, firstWidth, kRow);
    second->SetBounds(right, y, secondWidth, kRow);
}

void TSearchBar::PlaceRow(int width, float y, TControl* label, TControl* field, TControl* first, float firstWidth,
    TControl* second, float secondWidth)
{
    // The field takes what the label and the buttons (when the row has them) leave.
    float left = float(width);
    // When first is given, second must be too, as PlaceButtons uses both. With the buttons at 394
    // the field gets 394 - 6 - 124 = 264; the floor of 40 keeps its width from going negative on a
    // very narrow bar.
    if (first) {
        PlaceButtons(width, y, first, firstWidth, second, secondWidth);
        left = float(first->Position().x());
    }
    label->SetBounds(0, y, kLabelWidth - kPad, kRow);
    field->SetBounds(kLabelWidth, y, std::max(40.0f, left - kPad - kLabelWidth), kRow);
}

// Reads the bar's own width rather than taking it as an argument, so LayoutRows has to be called
// with width() for the rows to agree.
void TSearchBar::PlaceChecks(float y)
{
    // Under the fields on a wide bar, from the left edge on a narrow one.
    const float x = Wide(width()) ? kLabelWidth : kPad;
    FCkWholeWord->SetBounds(x, y, 150, kCheckRow);
    FCkMatchCase->SetBounds(x + 160, y, 150, kCheckRow);
}

TFindFrm::TFindFrm(QWidget* AOwner)
    : TSearchBar(AOwner)
{
    setObjectName(QStringLiteral("FindFrm"));
    // Qt holds back the resize event of a hidden widget until it is shown, so the rows are also
    // placed directly.
    resize(width(), HeightFor(width()));
    LayoutRows(width());
}

void TFindFrm::UpdateButtons() { FCmdFindNext->setEnabled(!FEdText->Text().isEmpty()); }

TReplaceFrm::TReplaceFrm(QWidget* AOwner)
    : TSearchBar(AOwner)
{
    setObjectName(QStringLiteral("ReplaceFrm"));
    FLbReplace = dialoglook::MakeCaption(this, QStringLiteral("Replace with:"), QRectF(0, 0, kLabelWidth, kRow));
    FLbReplace->SetTextAlign(TTextAlign::Trailing);
    FEdReplace = MakeField(this);
    FCmdReplace = dialoglook::MakeButton(this, QStringLiteral("REPLACE"), QRectF(0, 0, kButtonWidth, kRow));
    FCmdReplaceAll = dialoglook::MakeButton(this, QStringLiteral("REPLACE ALL"), QRectF(0, 0, kButtonWidth, kRow));
    FCmdReplace->setEnabled(false);
    FCmdReplaceAll->setEnabled(false);
    FCmdReplace->OnClick = [this](TControl*) { Replace(); };
    FCmdReplaceAll->OnClick = [this](TControl*) { ReplaceAllMatches(); };
    OnEnter(FEdReplace, [this] { FindNext(); });
    // Comes last because this class's LayoutRows and HeightFor are in force only in its own
    // constructor, and LayoutRows needs the replace row's controls to exist.
    resize(width(), HeightFor(width()));
    LayoutRows(width());
}

void TReplaceFrm::LayoutRows(int width)
{
    const float y = kPad + kStep;
    if (Wide(width)) {
        TSearchBar::LayoutRows(width);
        PlaceRow(width, y, FLbReplace, FEdReplace, FCmdReplace, kButtonWidth, FCmdReplaceAll, kButtonWidth);
        // The base has just put the check boxes at 40, where the replace row now lies; this moves
        // them below it, to 42 + 30 + 4 = 76.
        PlaceChecks(y + kRow + 4);
        return;
    }
    PlaceRow(width, kPad, FLbFind, FEdText, nullptr, 0, nullptr, 0);
    PlaceRow(width, y, FLbReplace, FEdReplace, nullptr, 0, nullptr, 0);
    PlaceChecks(y + kStep);
    // Here the check boxes are at 78, the replace buttons at 110 and the find buttons at 146. They
    // end at 176, 6 short of the 182 that HeightFor gives.
    const float buttons = y + kStep + kCheckRow + kPad;
    PlaceButtons(width, buttons, FCmdReplace, kButtonWidth, FCmdReplaceAll, kButtonWidth);
    PlaceButtons(width, buttons + kStep, FCmdFindNext, kButtonWidth, FCmdClose, kCloseWidth);
}

int TReplaceFrm::HeightFor(int width) const { return TSearchBar::HeightFor(width) + int(kStep) * (Wide(width) ? 1 : 2); }

void TReplaceFrm::UpdateButtons()
{
    const bool canFind = !FEdText->Text().isEmpty();
    FCmdFindNext->setEnabled(canFind);
    // REPLACE needs a current match, so the last search must have hit; REPLACE ALL does its own
    // searching and needs only a text.
    FCmdReplace->setEnabled(canFind && FFound);
    FCmdReplaceAll->setEnabled(canFind);
}

// Enter thus works in two steps: the first moves on to the replacement text, the second, pressed
// there, searches.
void TReplaceFrm::FindFieldEnter() { FEdReplace->setFocus(Qt::TabFocusReason); }

void TReplaceFrm::Replace()
{
    if (FDoc)
        FDoc->ReplaceWith(FEdReplace->Text(), nullptr);
}

void TReplaceFrm::ReplaceAllMatches()
{
    if (FDoc)
        FDoc->ReplaceAll(FEdText->Text(), -1, FEdReplace->Text(), nullptr, FOptions);
}
