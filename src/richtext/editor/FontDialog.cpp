/*
 * Edits one character format and shows it as a sample. The handlers write the user's choice into
 * FFormat and then call FormatChanged, which sets up the font of an off-screen canvas and redraws
 * the sample on it. FEnableUpdate guards the handlers, so that code can fill the controls without
 * its values being written back as if the user had chosen them. With bitmap fonts the sizes
 * offered depend on the family, so choosing a family may also change the size. The format reaches
 * the caller through FEvent, raised when the dialog is confirmed.
 */
#include "richtext/editor/FontDialog.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/DibEdit.h"
#include "controls/FxLabel.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/GeneralTypes.h"
#include "imaging/DGContext.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibFontManager.h"
#include "platform/FontMapping.h"
#include "platform/Rounding.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/PlatformExtensions.h"
#include "platform/ui/Screen.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Leading blanks make the text order of numbers their numeric order: " 9" comes before "12", while
// a bare "9" would come after it. A text already at the width or longer is returned unchanged.
QString PadLeft(QString text, int width)
{
    while (text.size() < width)
        text.prepend(u' ');
    return text;
}

QString SizeText(int size) { return PadLeft(QString::number(size), TFontDialog::SizeTextWidth); }

} // namespace

QStringList SortedFamilyNames(QStringList names)
{
    // Sorting and removing must compare in the same case-blind way, since std::unique drops only
    // neighbours. Of two spellings that differ only in case one survives, and which one is not
    // fixed, because std::sort is not stable.
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    names.erase(std::unique(names.begin(), names.end(),
                    [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }),
        names.end());
    return names;
}

TFontDialog::TFontDialog(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
    , FDibCanvas(std::make_unique<TDibCanvas>(TCanvasQuality::HighQuality))
{
    setObjectName(QStringLiteral("FontDialog"));
    setWindowTitle(QStringLiteral("CHARACTER FORMAT"));
    // BuildForm has to come first, as FormCreate fills the lists and measures the preview.
    BuildForm();
    FormCreate();
}

TFontDialog::~TFontDialog()
{
    // The lists' handlers reach into the dialog, which is going.
    FEnableUpdate = false;
}

void TFontDialog::FormCreate()
{
    // Rows as tall as a fingertip on touch screens; on the desktop a line of text.
    const int rowHeight = IsTouchPlatform() ? 44 : 24;
    for (TOrvListControl* list : { FFontList, FStyleList, FSizeList, FUnderlineList })
        list->SetMinimumHeight(rowHeight);

    LoadFamilies();
    QStringList sizes;
    for (int size : StandardSizes)
        sizes.append(QString::number(size));
    FSizeList->SetEnableUpdate(false);
    FSizeList->Clear();
    for (const QString& size : sizes)
        FSizeList->AddItem(PadLeft(size, SizeTextWidth), false);
    FSizeList->SetEnableUpdate(true);

    // The order of the rows matters: StyleListChanged stores the row number as the attribute bits,
    // so 0 is regular, 1 bold, 2 italic and 3 both.
    FStyleList->SetEnableUpdate(false);
    for (const char* style : { "Regular", "Bold", "Italic", "Bold Italic" })
        FStyleList->AddItem(QString::fromLatin1(style), false);
    FStyleList->SetEnableUpdate(true);

    // The row number is the underline style that goes into the format, with 0 for none. The
    // numbers added as text for 1 to 14 are not what the user sees, as UnderlineListDrawItem draws
    // a sample line for those rows.
    FUnderlineList->SetEnableUpdate(false);
    FUnderlineList->AddItem(QStringLiteral("(none)"), false);
    for (int i = 1; i <= 14; ++i)
        FUnderlineList->AddItem(QString::number(i), false);
    FUnderlineList->SetEnableUpdate(true);

    // The canvas is sized in device pixels: a preview of 300 by 80 at a scale of 1.5 needs 450 by
    // 120.
    const float s = FDibCanvas->ScaleFactor();
    FDibCanvas->SetCanvasSize(int(FPreview->Width() * s), int(FPreview->Height() * s));
    FFormat = TCharFormat {};
    FFormat.SetFaceName(u"Times New Roman");
    FFormat.ftHeight = 12;
    FFormat.ftScale = 100;
    FPreviewText = FFormat.FaceName();
    UpdatePreviewFont();
    DrawPreview();
    EnableDecorationColors();
    // Set only now that the lists, the format and the canvas the handlers work with are ready.
    FEnableUpdate = true;
    ShowPage(true);
}

// Filling ------------------------------------------------------------------------------------

void TFontDialog::LoadFamilies()
{
    QStringList names;
    if (FUseDibFont) {
        // Without a font manager the names stay empty, and so does the list.
        if (const TDibFontManager* manager = GlobalDibFontManager())
            manager->GetFontList(names);
    } else {
        GlobalPlatformExtensions().GetSystemFonts(names);
    }
    FFontList->SetEnableUpdate(false);
    FFontList->Clear();
    for (const QString& name : SortedFamilyNames(names))
        FFontList->AddItem(name, false);
    FFontList->SetEnableUpdate(true);
}

// The texts must come padded as SizeText makes them, because SelectSizeRow searches for that form.
void TFontDialog::FillSizes(const QStringList& sizes)
{
    FSizeList->SetEnableUpdate(false);
    FSizeList->Clear();
    for (const QString& size : sizes)
        FSizeList->AddItem(size, false);
    FSizeList->SetEnableUpdate(true);
}

void TFontDialog::SelectSizeRow()
{
    const int row = FSizeList->SeekNear(SizeText(FFormat.ftHeight));
    if (row >= 0)
        FSizeList->SetItemIndex(row);
    else
        FSizeList->ClearSelection();
}

void TFontDialog::SetFormat(const TCharFormat& AFormat)
{
    FFormat = AFormat;
    // The search picks the family, with updates still on, as a typed name would; the family is
    // chosen afresh, so that its sizes are checked against this format's size.
    FFontList->SetItemIndex(-1);
    // A hit here goes on to FontListChanged, which stores the list's spelling of the family and,
    // for a bitmap face, may replace the size with one the face has. The controls below are
    // therefore filled from FFormat, not from AFormat.
    FSearchBox1->SetText(FFormat.FaceName());
    if (FFontList->ItemIndex() < 0)
        SearchBox1ChangeTracking(); // the same text again raises no change
    FEnableUpdate = false;
    // A Windows face this system lacks is drawn with the free family it maps to: the list shows
    // that one, and the format keeps its own face.
    if (FFontList->ItemIndex() < 0) {
        const int row = FFontList->SeekNear(MapFontFamily(FFormat.FaceName()));
        if (row >= 0)
            FFontList->SetItemIndex(row);
    }

    // Bold and italic are the low two bits; others (the link mark) do not choose the row.
    const int style = FFormat.ftAttr & (caBold | caItalic);
    FStyleList->SetItemIndex(style == 3 ? 3 : (style & caItalic) ? 2 : (style & caBold) ? 1 : 0);
    FEdSize->SetText(QString::number(FFormat.ftHeight));
    // For bitmap faces the size rows belong to the family, and FontListChanged has already filled
    // them and chosen one.
    if (!FUseDibFont)
        SelectSizeRow();
    FCbFontColor->SetColor(RGBToAlphaColor(FFormat.ftColor));
    // A style above 14 has no row and shows as "(none)", but FFormat keeps its value until the
    // user picks another.
    FUnderlineList->SetItemIndex(FFormat.ftUnderline <= 14 ? FFormat.ftUnderline : 0);
    FCbUColor->SetColor(RGBToAlphaColor(FFormat.ftUnderlineColor));
    const int strike = FFormat.ftStrikethrough == 1 ? 1 : FFormat.ftStrikethrough == 2 ? 2 : 0;
    FStrike[std::size_t(strike)]->SetIsPressed(true);
    FCbStrikeColor->SetColor(RGBToAlphaColor(FFormat.ftStrikeColor));
    // Button 0 is normal, 1 stands for positive values and 2 for negative ones, so -1 presses
    // button 2; ScriptClick maps the other way.
    FScript[FFormat.ftScript > 0 ? 1 : FFormat.ftScript < 0 ? 2 : 0]->SetIsPressed(true);
    EnableDecorationColors();

    UpdatePreviewFont();
    if (FDefaultPreviewText.isEmpty())
        FPreviewText = FFormat.FaceName();
    FEnableUpdate = true;
    DrawPreview();
}

void TFontDialog::SetPreviewText(const QString& Value)
{
    FDefaultPreviewText = Value;
    // An empty text lets the sample follow the family name again, but what is shown stays until
    // the next family is chosen or SetFormat runs.
    if (Value.isEmpty())
        return;
    FPreviewText = Value;
    DrawPreview();
}

void TFontDialog::SetUseDibFont(bool Value)
{
    if (Value == FUseDibFont)
        return;
    FUseDibFont = Value;
    // Bitmap faces come in their registered sizes only.
    FEdSize->setVisible(!Value);
    FDibCanvas->SetUseDibFont(Value);
    // This empties the family list and with it the selection, so a format has to be set after the
    // switch, not before it.
    LoadFamilies();
    UpdatePreviewFont();
    DrawPreview();
    // Without the size field the header shrinks from 59 to 28.
    FSizeHeader->SetHeight(Value ? 28 : 59);
}

void TFontDialog::ShowPage(bool fonts)
{
    FPanFont->setVisible(fonts);
    FPanEffects->setVisible(!fonts);
    (fonts ? FCmdFonts : FCmdEffects)->SetIsPressed(true);
}

// Has to follow any change of the underline or strikethrough: a line's colour can be chosen only
// while the line itself is on.
void TFontDialog::EnableDecorationColors()
{
    const bool underline = FFormat.ftUnderline != 0;
    FCbUColor->setEnabled(underline);
    FLbUColor->setEnabled(underline);
    const bool strike = FFormat.ftStrikethrough != 0;
    FCbStrikeColor->setEnabled(strike);
    FLbStrikeColor->setEnabled(strike);
}

// The sample ----------------------------------------------------------------------------------

void TFontDialog::UpdatePreviewFont()
{
    QFont font(FFormat.FaceName());
    // QFont accepts only sizes above zero; otherwise the font keeps its default size. Underline
    // and strikethrough are not set on the font, because DrawPreview draws them itself.
    if (FFormat.ftHeight > 0)
        font.setPointSizeF(FFormat.ftHeight);
    font.setBold((FFormat.ftAttr & caBold) != 0);
    font.setItalic((FFormat.ftAttr & caItalic) != 0);
    FDibCanvas->SetFont(font);
    FDibCanvas->SetScriptMode(FFormat.ftScript);
    FDibCanvas->SetTextColor(FFormat.ftColor);
}

void TFontDialog::DrawPreview()
{
    TDibCanvas& dc = *FDibCanvas;
    if (!dc.BeginScene())
        return;
    dc.Clear();
    const QRectF r(0, 0, dc.Width(), dc.Height());
    const float scale = dc.ScaleFactor();
    // The baseline lies three quarters down, at 60 on a canvas 80 high. The text is centred on it;
    // one wider than the canvas gets a negative x and is cut at both ends.
    const float y = float(r.bottom() - r.height() / 4);
    const float width = dc.TextWidth(FPreviewText);
    const float x = float(r.left() + (r.width() - width) / 2);
    // Drawn before the text, so that the letters lie over the guide line.
    dc.Line(float(r.left()), y, float(r.right()), y, theme::richtext::FontSampleGuide.Stored(), 0.4f, 1);
    // The canvas lives as long as the dialog, so its alignment is put back after the text is drawn
    // from the baseline.
    const TDibFontDrawTextOptions align = dc.TextAlignment();
    dc.SetTextAlignment(dtoBaseline);
    dc.TextOut(x, y, FPreviewText);
    dc.SetTextAlignment(align);

    const int baseline = dc.Baseline();
    // Moves the lines along with raised or lowered text. As y grows downwards, a baseline of 24
    // gives +6 for subscript and -8 for superscript.
    const float shift = FFormat.ftScript < 0 ? baseline / 4.0f : FFormat.ftScript > 0 ? -baseline / 3.0f : 0.0f;
    QPainter& canvas = *dc.Canvas();
    // Lines start on whole device pixels, so that they stay sharp and in their colour, and are as
    // heavy as a document at the sample's scale draws them.
    const float left = float(RoundHalfEven(x * scale));
    const float span = float(RoundHalfEven(width * scale));
    const float base = float(RoundHalfEven(y * scale + shift));
    // A scale of 1.25 gives lines of weight 1 and 1.5 gives 2; a scale that rounds to 0 still
    // gives 1.
    const int weight = std::max(1, RoundHalfEven(scale));
    // The routines stack one-pixel lines on pixel edges: smoothed, each would smear over two rows
    // in a paler colour. Only the wavy styles (13, 14) are smoothed.
    canvas.save();
    canvas.setRenderHint(QPainter::Antialiasing, FFormat.ftUnderline >= 13);
    if (FFormat.ftUnderline != 0)
        TDGCanvasHelper::DrawTextUnderline(
            canvas, left, base, span, 0, FFormat.ftUnderline, 0, weight, FFormat.ftUnderlineColor, 100);
    canvas.setRenderHint(QPainter::Antialiasing, false);
    // The underline is placed by the baseline alone, while the strikethrough takes the top of the
    // text and its height down to the baseline.
    if (FFormat.ftStrikethrough != 0)
        TDGCanvasHelper::DrawTextStrikeout(canvas, left, base - float(baseline), span, float(baseline),
            FFormat.ftStrikethrough, 0, weight, FFormat.ftStrikeColor, 100);
    canvas.restore();
    dc.EndScene();
    FPreview->update();
}

void TFontDialog::FormatChanged()
{
    // The font goes first, because DrawPreview measures and centres the text with the canvas's
    // current font.
    UpdatePreviewFont();
    DrawPreview();
}

// Handlers ------------------------------------------------------------------------------------

void TFontDialog::FontListChanged()
{
    if (!FEnableUpdate || FFontList->ItemIndex() < 0)
        return;
    const QString family = FFontList->GetItem(FFontList->ItemIndex());
    if (FUseDibFont) {
        QStringList registered;
        if (const TDibFontManager* manager = GlobalDibFontManager())
            manager->GetSizeListOfFont(family, registered);
        // Registered sizes are in scaled units, while the rows and the format hold unscaled ones:
        // at a scale of 1.5 a registered 18 becomes row 12, and a format height of 12 is looked up
        // as 18.
        const float scale = FDibCanvas->ScaleFactor();
        QStringList rows;
        for (const QString& size : registered)
            rows.append(SizeText(RoundHalfEven(size.toDouble() / scale)));
        // The leading blanks make the text order a numeric one.
        rows = SortedFamilyNames(rows);
        FillSizes(rows);
        if (!registered.contains(QString::number(RoundHalfEven(FFormat.ftHeight * double(scale))))) {
            // A face without the size takes its smallest.
            if (!rows.isEmpty()) {
                // The rows are sorted, so the first is the smallest. If the face has no sizes at
                // all, the format keeps its height.
                FSizeList->SetItemIndex(0);
                FFormat.ftHeight = std::int16_t(rows.first().trimmed().toInt());
            }
        } else {
            SelectSizeRow();
        }
        // Updates are on here, so this may call edSizeChange; it finds the size already in the
        // format and returns, which is why ftHeight is set first.
        FEdSize->SetText(QString::number(FFormat.ftHeight));
    }
    if (FDefaultPreviewText.isEmpty())
        FPreviewText = family;
    FFormat.SetFaceName(family);
    FormatChanged();
}

void TFontDialog::SearchBox1ChangeTracking()
{
    if (!FEnableUpdate || FSearchBox1->Text().isEmpty())
        return;
    const int row = FFontList->SeekNear(FSearchBox1->Text());
    // Selecting the row leads to FontListChanged, which does the rest. A text that matches no
    // family keeps the current choice.
    if (row >= 0)
        FFontList->SetItemIndex(row);
}

void TFontDialog::StyleListChanged()
{
    const int row = FStyleList->ItemIndex();
    if (!FEnableUpdate || row < 0)
        return;
    // The row is the whole attribute byte: bit 0 bold, bit 1 italic.
    FFormat.ftAttr = std::uint8_t(row);
    FormatChanged();
}

void TFontDialog::SizeListMouseClicked(float X, float Y)
{
    if (!FEnableUpdate)
        return;
    // Sizes are taken from clicks, not from changes of the selected row, so the rows that code
    // selects are not written back through here.
    const int row = FSizeList->GetItemAt(float(RoundHalfEven(X)), float(RoundHalfEven(Y)));
    if (row < 0)
        return;
    const int size = FSizeList->GetItem(row).trimmed().toInt();
    FFormat.ftHeight = std::int16_t(size);
    FEdSize->SetText(QString::number(size));
    FormatChanged();
}

void TFontDialog::edSizeChange()
{
    if (!FEnableUpdate)
        return;
    bool ok = false;
    int size = FEdSize->Text().trimmed().toInt(&ok);
    // Text that is no number, such as an empty field while typing, counts as 12; the field itself
    // is left as typed.
    if (!ok)
        size = 12;
    // Also ends the round trip when code has just written the format's own size into the field.
    if (size == FFormat.ftHeight)
        return;
    FFormat.ftHeight = std::int16_t(size);
    FormatChanged();
}

void TFontDialog::UnderlineListChanged()
{
    const int row = FUnderlineList->ItemIndex();
    if (!FEnableUpdate || row < 0)
        return;
    FFormat.ftUnderline = std::uint16_t(row);
    EnableDecorationColors();
    FormatChanged();
}

void TFontDialog::UnderlineListDrawItem(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected)
{
    TOrvListModel& model = *FUnderlineList->ListModel();
    if (Index == 0) {
        model.DrawItem(ACanvas, Index, *p, ASelected);
        return;
    }
    const QRectF r(p->x, p->y, model.ItemWidth(), p->Height);
    // The highlight is filled first, so that the sample line is drawn over it.
    if (ASelected)
        ACanvas.FillRect(r, model.HighlightBarColor(), 1.0f);
    // The sample routine takes logical units and the surface's scale.
    const QRect logical(RoundHalfEven(r.x()), RoundHalfEven(r.y()), RoundHalfEven(r.width()), RoundHalfEven(r.height()));
    QPainter& canvas = *ACanvas.Canvas();
    // The painter belongs to the list's canvas, so the smoothing set for this row must not carry
    // over to what is drawn next.
    canvas.save();
    // Straight lines on pixel edges, not smeared over two rows (as in the sample).
    canvas.setRenderHint(QPainter::Antialiasing, Index >= 13);
    TDGCanvasHelper::DrawUnderlineSample(canvas, logical, Index, theme::richtext::UnderlineSample.Stored(),
        ACanvas.ScaleFactor());
    canvas.restore();
}

void TFontDialog::StrikeClick(int i)
{
    if (!FEnableUpdate)
        return;
    // The button's number is the stored value, 0 for no line; the colour box is then enabled or
    // disabled to match.
    FFormat.ftStrikethrough = std::uint16_t(i);
    EnableDecorationColors();
    FormatChanged();
}

void TFontDialog::ScriptClick(int i)
{
    if (!FEnableUpdate)
        return;
    FFormat.ftScript = std::int16_t(i == 1 ? 1 : i == 2 ? -1 : 0);
    FormatChanged();
}

void TFontDialog::cmdOKClick()
{
    // Raised before done(), while the dialog still exists, so that the receiver can read the
    // chosen format from it.
    if (FEvent)
        FEvent(this);
    done(ResultOK);
}

// No event is raised, so the edits are dropped with the dialog.
void TFontDialog::cmdCancelClick() { done(ResultCancel); }

// Opening ---------------------------------------------------------------------------------------

void ShowFontDialog(const TCharFormat& AFormat, const QString& APreviewText, TNotifyEvent AEvent, bool AUseDibFont)
{
    auto* dialog = new TFontDialog(nullptr);
    dialog->SetOnEvent(std::move(AEvent));
    // The order matters: the font kind decides which families are listed, SetFormat then selects
    // among them, and the preview text comes last to replace the family name that SetFormat may
    // have put there.
    dialog->SetUseDibFont(AUseDibFont);
    dialog->SetFormat(AFormat);
    dialog->SetPreviewText(APreviewText);
    // The result reaches the caller through OnEvent, on APPLY only; OpenModal frees the dialog.
    OpenModal(dialog, nullptr);
}
