/*
 * Lays out and runs the answer panel for one question at a time. SetQuestion keeps a plain pointer
 * to the question item, fills the picture, question and edit box from it, and stores the sizes
 * that Arrange then works with. The learner's text goes back into the item in OK alone. The panel
 * doesn't own the item, so the item must outlive its use here or be replaced through SetQuestion.
 */
#include "exercises/ExerciseAnswer.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/GeneralResources.h"
#include "controls/MultilineDibEdit.h"
#include "exercises/Questioner.h"
#include "platform/Rounding.h"

#include <QLabel>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

constexpr int kBottom = 48;

TDexButton* Button(QWidget* parent, TDEXImage* glyphs)
{
    auto* b = new TDexButton(parent);
    b->SetImage(glyphs);
    b->SetGlyphCount(4);
    b->SetGlyphScale(2);
    b->SetAlphaSensitive(false);
    return b;
}

TFxLabel* Title(QWidget* parent, const QString& text, TColor color)
{
    auto* l = new TFxLabel(parent);
    QFont f = l->Font();
    f.setPointSizeF(10);
    f.setUnderline(true);
    l->SetFont(f);
    l->SetFontColor(color);
    l->SetText(text);
    return l;
}

} // namespace

TExerciseAnswer::TExerciseAnswer(QWidget* AOwner)
    : TControl(AOwner)
{
    SetCanFocus(false);
    FImage = new QLabel(this);
    // With scaling off, a picture wider than its column is cropped, not shrunk.
    FImage->setScaledContents(false);
    FImage->hide();
    lbQuesTitle = Title(this, QStringLiteral("~BQUESTION:"), 0x00000080);
    lbQuestion = new TFxLabel(this);
    lbAnsTitle = Title(this, QStringLiteral("~BANSWER:"), 0x00C18E07);
    edAnswer = new TMultilineDibEdit(this);
    edAnswer->SetFill(TPanelFill { TBrushKind::Solid, 0x80FFFFFF, {} });
    edAnswer->SetStroke(TPanelStroke { TBrushKind::Solid, 0x10000000, 1.0f });
    edAnswer->SetXRadius(6);
    edAnswer->SetYRadius(6);
    cmdOK = Button(this, GeneralResources()->dexOK);
    cmdOK->OnClick = [this](TControl*) { OK(); };
    cmdCancel = Button(this, GeneralResources()->dexCancel);
    cmdCancel->OnClick = [this](TControl*) { Cancel(); };
    // Arrange touches each child control, so it can only run once all of them exist.
    Arrange();
}

int TExerciseAnswer::PictureColumnWidth() const { return FImage->isVisible() || FLeftWidth > 0 ? FLeftWidth : 0; }

void TExerciseAnswer::SetFont(const QFont& Value, bool AUseDibFont)
{
    lbQuestion->SetFont(Value);
    edAnswer->SetFont(Value);
    edAnswer->SetUseDibFont(AUseDibFont);
}

void TExerciseAnswer::SetTextColor(TColor Value)
{
    lbQuestion->SetFontColor(Value);
    edAnswer->SetTextColor(Value);
}

void TExerciseAnswer::SetQuestion(TExerQuestionItem* Value)
{
    FQues = Value;
    FLeftWidth = 0;
    if (Value && !Value->Picture.isNull()) {
        // At most a third of the panel but at least 100: in a panel 900 wide, a picture of 500
        // gets 300 and one of 40 gets 100.
        FLeftWidth = std::max(std::min(Value->Picture.width(), RoundHalfEven(Width() / 3)), 100);
        FImage->setPixmap(QPixmap::fromImage(Value->Picture.copy()));
        // Arrange reads the label's height back, so the picture's own height has to be set before
        // it runs.
        FImage->setFixedHeight(Value->Picture.height());
        FImage->show();
    } else {
        FImage->clear();
        FImage->hide();
    }
    lbQuestion->SetText(Value ? QStringLiteral("~B") + Value->Question + QStringLiteral("~b") : QString());
    // This first pass gives the labels their new widths before their text heights are read; the
    // second one places everything below the question with the new FTopHeight.
    Arrange();
    const int title = RoundHalfEven(lbQuesTitle->GetTextSize().height());
    const int text = RoundHalfEven(lbQuestion->GetTextSize().height());
    // Title 16 and text 40 give 70. Arrange takes off the title and 12 of margins, which leaves
    // the question 42, just over its text.
    FTopHeight = title + text + 14;
    Arrange();
    edAnswer->SetText(Value ? Value->CurrentAnswer : QString());
}

void TExerciseAnswer::OK()
{
    if (FQues)
        FQues->CurrentAnswer = edAnswer->Text();
    hide();
}

// CurrentAnswer stays as it was; the typed text is replaced at the next SetQuestion.
void TExerciseAnswer::Cancel() { hide(); }

void TExerciseAnswer::Resize()
{
    TControl::Resize();
    Arrange();
}

void TExerciseAnswer::Arrange()
{
    const float w = Width();
    const float h = Height();
    FImage->setGeometry(0, 0, FLeftWidth, FImage->height());
    const float x0 = float(FLeftWidth);
    // Clamped here and below so that a panel narrower than its picture column yields zero widths,
    // not negative ones.
    const float cw = std::max(0.0f, w - x0);
    cmdOK->SetBounds(w - 104, h - kBottom + 2, 44, 44);
    cmdCancel->SetBounds(w - 54, h - kBottom + 2, 44, 44);
    const float title = std::max(16.0f, float(lbQuesTitle->GetTextSize().height()));
    lbQuesTitle->SetBounds(x0 + 8, 8, std::max(0.0f, cw - 8), title);
    lbQuestion->SetBounds(x0 + 8, 8 + title, std::max(0.0f, cw - 8), std::max(0.0f, FTopHeight - title - 8 - 4));
    const float answerTitle = std::max(16.0f, float(lbAnsTitle->GetTextSize().height()));
    lbAnsTitle->SetBounds(x0 + 8, float(FTopHeight), std::max(0.0f, cw - 8), answerTitle);
    const float top = FTopHeight + answerTitle + 4;
    // The box fills what is left above the button strip: in a panel 400 high it ends at 352 and
    // the buttons start at 354.
    edAnswer->SetBounds(x0 + 8, top, std::max(0.0f, cw - 12), std::max(0.0f, h - kBottom - top));
}

void TExerciseAnswer::Paint(QPainter& painter) { painter.fillRect(LocalRect(), Qt::white); }
