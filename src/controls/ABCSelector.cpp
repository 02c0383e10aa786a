/*
 * Shows a column of letters in a list and reports the clicked one in lower case through
 * OnCharClick. CreateParts builds the list and two buttons, and PlaceParts stacks the visible
 * buttons around the list, so it has to run after a button is shown or hidden. The rows are at one
 * of two levels, tracked by FDoubleChar: LetterClicked goes from single letters to pairs when
 * EnableDoubleChar allows it, and ShowSingleChar, used by the back button and by a change of
 * alphabet, goes back. TakeFillColor derives the highlight colours from the panel's fill.
 */
#include "controls/ABCSelector.h"

#include "controls/DexButton.h"
#include "controls/GeneralResources.h"
#include "controls/OrvListControl.h"
#include "foundation/GeneralTypes.h"

#include <QLocale>

namespace {

constexpr float kButtonSize = 32;
constexpr int kLetterHeight = 28;

const QString kVietnameseLetters = QStringLiteral("AĂÂBCDĐEÊGHIKLMNOÔƠPQRSTUƯVXY");
const QString kEnglishLetters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");

// Every vowel with every tone, in the order the strip offers them; the consonants that may
// follow a first letter come between the E and the I vowels.
const QString kVowelsAToE = QStringLiteral("AÁÀẢÃẠÂẤẦẨẪẬĂẮẰẲẴẶEÉÈẺẼẸÊẾỀỂỄỆ");
const QString kVowelsIToY = QStringLiteral("IÍÌỈĨỊOÓÒỎÕỌÔỐỒỔỖỘƠỚỜỞỠỢUÚÙỦŨỤƯỨỪỬỮỰYÝỲỶỸỴ");
// Has to stay below the two strings it joins: globals of one file are initialized in the order of
// their definitions.
const QString kVowelsWithTones = kVowelsAToE + kVowelsIToY;

// The second letters a Vietnamese word may have after its first letter.
QString VietnameseSecondLetters(QChar first)
{
    switch (first.unicode()) {
    case u'A':
        return QStringLiteral("CIMNOPTUY");
    case u'Ă':
    case u'E':
    case u'Y':
        return QStringLiteral("CMNPT");
    case u'Â':
        return QStringLiteral("CMNPTUY");
    case u'Ê':
    case u'Ơ':
        return QStringLiteral("CMNPTU");
    case u'I':
        return QStringLiteral("ACÊẾỀỂỄỆMNPTU");
    case u'O':
    case u'Ô':
    case u'Ư':
        return QStringLiteral("CIMNPT");
    case u'U':
        return QStringLiteral("ACMNÔỐỒỔỖỘPTY");
    case u'C':
    case u'G':
    case u'K':
    case u'P':
    case u'T':
        // For T the rows run from TA to TỆ, then TH, then TI to TỴ.
        return kVowelsAToE + QChar(u'H') + kVowelsIToY;
    case u'N':
        return kVowelsAToE + QStringLiteral("GH") + kVowelsIToY;
    default:
        // Letters without a case of their own, such as B or Đ, are followed by vowels only.
        return kVowelsWithTones;
    }
}

TDEXImage* BackImage(bool light)
{
    return light ? GeneralResources()->dexSmallBackLight : GeneralResources()->dexSmallBackDark;
}

TDEXImage* ExtenderImage(bool light)
{
    return light ? GeneralResources()->dexExentLight : GeneralResources()->dexExtentDark;
}

} // namespace

TABCSelector::TABCSelector(QWidget* AOwner)
    : TAdvPanel(AOwner)
{
    SetStroke({ TBrushKind::None, 0xFF000000, 1.0f });
    const QSizeF size = GetDefaultSize();
    SetBounds(0, 0, float(size.width()), float(size.height()));
    CreateParts();
}

void TABCSelector::CreateParts()
{
    const auto makeButton = [this](TDEXImage* image) {
        auto* button = new TDexButton(this);
        button->SetGlyphLayout(TPicButtonLayout::blTop);
        button->SetImage(image);
        button->SetOutline(false);
        button->SetBounds(0, 0, kButtonSize, kButtonSize);
        // An explicit hide keeps the button hidden when the strip itself is shown.
        button->hide();
        return button;
    };
    FABCBack = makeButton(BackImage(false));
    FABCBack->OnClick = [this](TControl*) { ShowSingleChar(); };
    FExtender = makeButton(ExtenderImage(false));
    FExtender->OnClick = [this](TControl*) {
        if (OnExtent)
            OnExtent(this);
    };

    FABC = new TOrvListControl(this);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(FTextSize);
    FABC->SetFont(font);
    FABC->SetUseDibFont(false);
    FABC->SetShowLines(false);
    FABC->SetShowNumber(false);
    FABC->SetHideScrollbars(true);
    FABC->SetIndent(0);
    FABC->SetMinimumHeight(kLetterHeight);
    FABC->SetTextColor(FTextColor);
    FABC->SetHighTextColor(FTextColor);
    FABC->SetTextAlignment(TTextAlign::Center);
    FABC->OnMouseClicked = [this](QObject*, float, float, TShiftState) { LetterClicked(); };
    PlaceParts();

    FillSingleChars();
    TakeFillColor();
}

void TABCSelector::Resize()
{
    TAdvPanel::Resize();
    PlaceParts();
}

void TABCSelector::PlaceParts()
{
    // The constructor sets the bounds before it creates the parts, so a resize may come too early.
    // The list is created last: once it is set, both buttons exist too.
    if (!FABC)
        return;
    const float w = Width();
    float top = 0;
    float bottom = Height();
    // Asks about visibility relative to the strip, so the layout also comes out right while the
    // strip itself is not on screen yet.
    if (FABCBack->isVisibleTo(this)) {
        FABCBack->SetBounds(0, 0, w, kButtonSize);
        top = kButtonSize;
    }
    if (FExtender->isVisibleTo(this)) {
        FExtender->SetBounds(0, bottom - kButtonSize, w, kButtonSize);
        bottom -= kButtonSize;
    }
    // At the default height of 100 with both buttons shown, the list gets 36, from 32 to 68. Below
    // 64 the buttons leave no room, and the height stops at 0 instead of going negative.
    FABC->SetBounds(0, top, w, std::max(0.0f, bottom - top));
}

// Properties --------------------------------------------------------------------------------------

void TABCSelector::SetTextColor(TColor Value)
{
    if (Value == FTextColor)
        return;
    FTextColor = Value;
    FABC->SetTextColor(Value);
    // Both text colours stay equal, so the highlighted letter differs only by the bar behind it.
    FABC->SetHighTextColor(Value);
}

void TABCSelector::SetTextSize(float Value)
{
    if (Value == FTextSize)
        return;
    FTextSize = Value;
    QFont font = FABC->Font();
    font.setPointSizeF(Value);
    FABC->SetFont(font);
}

void TABCSelector::SetUseExtent(bool Value)
{
    if (Value == FUseExent)
        return;
    FUseExent = Value;
    FExtender->setVisible(Value);
    PlaceParts();
}

void TABCSelector::SetVietnamese(bool Value)
{
    if (Value == FVietnamese)
        return;
    FVietnamese = Value;
    // Pairs of the old alphabet may be showing, so the strip drops to single letters whatever its
    // level.
    ShowSingleChar();
}

void TABCSelector::SetLightButtons(bool Value)
{
    if (Value == FLightButtons)
        return;
    FLightButtons = Value;
    FABCBack->SetImage(BackImage(Value));
    FExtender->SetImage(ExtenderImage(Value));
}

void TABCSelector::FillChanged()
{
    TAdvPanel::FillChanged();
    TakeFillColor();
}

void TABCSelector::TakeFillColor()
{
    // The list's bar takes the fill colour itself, the buttons a shade with its luminance shifted
    // by -25. CreateParts calls this as well, so the parts match the fill before it ever changes.
    const std::uint32_t fill = Fill().Color;
    FABC->SetHighlightBarColor(AlphaColorToRGB(fill));
    const TColor highlight = AlphaColorToRGB(AdjustLuminance(fill, -25));
    FABCBack->Colors()->SetHighlightColor(highlight);
    FExtender->Colors()->SetHighlightColor(highlight);
}

// Letters -----------------------------------------------------------------------------------------

void TABCSelector::ShowSingleChar()
{
    // Hidden before PlaceParts runs, as that reads the button's visibility to give its space to
    // the list.
    FABCBack->hide();
    PlaceParts();
    FillSingleChars();
    FDoubleChar = false;
}

void TABCSelector::FillSingleChars()
{
    QStringList rows;
    for (const QChar c : FVietnamese ? kVietnameseLetters : kEnglishLetters)
        rows << QString(c);
    FABC->SetStringItems(rows);
}

void TABCSelector::FillDoubleChars(const QString& First)
{
    // English has no table of pairs: after T come TA to TZ. An empty first letter also falls back
    // to A to Z, which keeps at(0) from reading past the end.
    const QString seconds = FVietnamese && !First.isEmpty() ? VietnameseSecondLetters(First.at(0)) : kEnglishLetters;
    QStringList rows;
    for (const QChar c : seconds)
        rows << First + c;
    FABC->SetStringItems(rows);
}

void TABCSelector::LetterClicked()
{
    const TOrvListItem* row = FABC->GetListItem(FABC->ItemIndex());
    if (!row)
        return;
    const QLocale locale;
    const QString text = locale.toLower(row->Content);
    // The handler runs before the strip opens the pairs, so on a first letter it still sees
    // DoubleChar() as false.
    if (OnCharClick)
        OnCharClick(this, text);
    // A click on a pair is only reported; the pairs stay until ShowSingleChar runs.
    if (EnableDoubleChar && !FDoubleChar) {
        FillDoubleChars(locale.toUpper(text));
        FABCBack->show();
        PlaceParts();
        FDoubleChar = true;
    }
}
