/*
 * Keeps one paragraph format in FPara and passes edits between that record and the dialog's
 * controls. SetParaFormat loads the record into the pages with FEnableUpdate off. After that a
 * control's handler corrects the entry, writes it to FPara, sets any dependent controls quietly
 * and calls Changed to refresh both previews. Alignment is the exception: it is read from the
 * pressed button, apart from FPara. On OK the callback runs while the dialog still exists and
 * reads the result from it, and Cancel only closes.
 */
#include "richtext/editor/ParaDialog.h"

#include "controls/AdvPanel.h"
#include "controls/AdvSpinBox.h"
#include "controls/ColorEditor.h"
#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/OrvComboColorBox.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "equations/SymbolObject.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "platform/ui/ModalDialog.h"
#include "platform/ui/Screen.h"
#include "richtext/engine/LinePainter.h"

#include <QPainter>
#include <QPointer>

#include <algorithm>
#include <cmath>

namespace {

// The bullet glyphs in the list: 32 units a glyph's design height of 200.
constexpr float kBulletGlyphSize = 32;

// A box set from code, its change handler kept quiet.
void SetQuietly(TAdvSpinBox* box, double value)
{
    auto handler = std::move(box->OnChange);
    // A moved-from std::function has an unspecified state, so it is cleared explicitly before
    // SetValue can try to call it.
    box->OnChange = nullptr;
    box->SetValue(value);
    box->OnChange = std::move(handler);
}

} // namespace

TParaDialog::TParaDialog(QWidget* AOwner)
    : QDialog(AOwner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowSystemMenuHint
              | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("ParaDialog"));
    setWindowTitle(QStringLiteral("PARAGRAPH FORMAT"));
    // FormCreate dereferences the controls, so BuildForm has to make them first.
    BuildForm();
    FormCreate();
}

TParaDialog::~TParaDialog()
{
    // The lists' handlers reach into the dialog, which is going.
    FEnableUpdate = false;
}

void TParaDialog::FormCreate()
{
    FPara = TParaFormat {};
    FPara.ptShading = NoShading;
    FPara.ptBullet.SetFaceName(u"Symbol");
    FPara.ptBullet.blChar = 183;
    FPara.ptBullet.blHanging = 1;
    FPara.ptBullet.blIndent = 0.3;
    FPara.ptBullet.blPresent = 0;
    ResetTabStops(FPara.ptTabs);

    // FEnableUpdate is still false here, so handlers set off by these first selections return
    // without touching FPara. The SetParaFormat call at the end turns it on.
    FListLineSpacing->SetItemIndex(0);
    SetQuietly(FEdLineAt, 0);
    for (QWidget* mark : FIndicators)
        mark->setVisible(false);
    // Rows as tall as a fingertip on touch screens; on the desktop the border styles get 24.
    if (IsTouchPlatform()) {
        FListLineSpacing->SetMinimumHeight(44);
        FListTabs->SetMinimumHeight(44);
        FListBdStyles->SetMinimumHeight(44);
    } else {
        FListLineSpacing->SetMinimumHeight(0);
        FListTabs->SetMinimumHeight(0);
        FListBdStyles->SetMinimumHeight(24);
    }
    QStringList empty;
    for (int i = 0; i < 10; ++i)
        empty.append(QString());
    FListBdStyles->SetStringItems(empty);
    FListBdStyles->SetItemIndex(0);
    FillBullets();
    FTabStyle[0]->SetIsPressed(true);
    FTabLeader[0]->SetIsPressed(true);
    ShowPage(pgIndents);
    SetParaFormat(FPara);
}

void TParaDialog::FillBullets()
{
    // FBullets and the list rows are filled in step, so a row number also indexes its glyph. The
    // row's item data holds the glyph's record number, and that number is what blChar stores.
    FBullets.clear();
    FListBullets->SetEnableUpdate(false);
    FListBullets->Clear();
    FListBullets->SetMinimumHeight(44);
    const auto add = [this](TPathData path, int record) {
        // Moves the glyph's bounding box to the origin, so blank space around the outline in the
        // table does not shift it within its row.
        const QRectF b = path.GetBounds();
        path.Translate(-b.left(), -b.top());
        FBullets.push_back(std::move(path));
        FListBullets->AddItemData(QString(), record);
    };
    if (std::unique_ptr<TODFObj> table = OpenSymbolTable()) {
        TODFFile* odf = table->ODF();
        const int count = int(odf->Reccount());
        const double k = kBulletGlyphSize / 200.0;
        // Records count from 1 and those not flagged as bullets are skipped, so row and record
        // differ: if only records 3 and 7 are flagged, rows 0 and 1 carry 3 and 7.
        for (int n = 1; n <= count; ++n) {
            odf->Go(std::uint32_t(n));
            if (!odf->GetFlog(u"Bullet"))
                continue;
            TPathData path(ReadMemoAnsiText(table.get(), n, QStringLiteral("Data")));
            // The factor is 32 / 200 = 0.16, so an outline 100 units wide becomes 16 wide.
            path.Scale(k, k);
            add(std::move(path), n);
        }
    }
    // Without the glyph table one stand-in bullet is offered.
    if (FBullets.empty())
        add(GetDefaultSymbolPath(kBulletGlyphSize), 0);
    FListBullets->SetEnableUpdate(true);
}

void TParaDialog::ShowPage(TPage Page)
{
    for (int i = 0; i < 6; ++i)
        FPages[std::size_t(i)]->setVisible(i == Page);
    FPageButtons[std::size_t(Page)]->SetIsPressed(true);
}

int TParaDialog::Alignment() const
{
    // The pressed button is the only state read, and FPara.ptAlign is not consulted. With no
    // button pressed the answer is 0, left.
    for (int i = 0; i < 4; ++i)
        if (FAlign[std::size_t(i)]->IsPressed())
            return i;
    return 0;
}

void TParaDialog::SetAlignment(int Value)
{
    // A value outside 0 to 3 is ignored and leaves the pressed button as it was.
    if (Value >= 0 && Value < 4)
        FAlign[std::size_t(Value)]->SetIsPressed(true);
}

void TParaDialog::Changed()
{
    FPreview->update();
    FBdPreview->update();
}

void TParaDialog::SetParaFormat(const TParaFormat& Value)
{
    FPara = Value;
    // Off for the whole load, because a handler running halfway would write a control's old value
    // over the record just copied in.
    FEnableUpdate = false;
    SetQuietly(FEdLeft, FPara.ptIndent.inLeft);
    SetQuietly(FEdRight, FPara.ptIndent.inRight);
    const double first = FPara.ptIndent.inFirst;
    // The sign of inFirst picks the button and the box shows its size: 0 presses (none), 0.3
    // presses First line, and -0.3 presses Hanging with 0.3 in the box.
    FSpecial[first == 0 ? 0 : first > 0 ? 1 : 2]->SetIsPressed(true);
    ShowSpecialAt(first != 0, std::abs(first));
    SetAlignment(FPara.ptAlign);

    SetQuietly(FEdBefore, FPara.ptBefore);
    SetQuietly(FEdAfter, FPara.ptAfter);
    FShading->SetFillColor(RGBToAlphaColor(FPara.ptShading));
    // ptLineSpacing packs two halves: the low 16 bits are the list row, the high 16 bits the
    // amount. A multiple of 1.5 has lsMultiple below and 15 above.
    const int row = int(FPara.ptLineSpacing & 0xFFFF);
    const std::uint16_t amount = std::uint16_t(FPara.ptLineSpacing >> 16);
    FListLineSpacing->SetItemIndex(row <= lsMultiple ? row : 0);
    // Sets the box's number type and range for this row, so it must come before the value is put
    // in.
    ShowLineAt(row);
    if (row == lsMultiple)
        SetQuietly(FEdLineAt, LineSpacingMultiple(amount));
    else if (row >= lsAtLeast)
        SetQuietly(FEdLineAt, amount);

    FillTabs();
    LoadBorders();
    LoadBullet();
    Changed();
    FEnableUpdate = true;
}

// Indents ------------------------------------------------------------------------------------------

void TParaDialog::ShowSpecialAt(bool visible, double value)
{
    FLbSpecAt->setVisible(visible);
    FEdSpecAt->setVisible(visible);
    FLbSpecUnit->setVisible(visible);
    SetQuietly(FEdSpecAt, value);
}

void TParaDialog::edLeftChange()
{
    if (!FEnableUpdate)
        return;
    // The left indent may not be negative, nor smaller than a hanging first line is deep, or that
    // line would start outside the margin. With inFirst at -0.5, typing 0.2 gives 0.5.
    double left = std::max(0.0, FEdLeft->Value());
    if (FPara.ptIndent.inFirst < 0)
        left = std::max(left, -FPara.ptIndent.inFirst);
    FPara.ptIndent.inLeft = left;
    SetQuietly(FEdLeft, left);
    Changed();
}

void TParaDialog::edRightChange()
{
    if (!FEnableUpdate)
        return;
    // A negative entry is refused and the box goes back to the last accepted value, where
    // edLeftChange would clamp instead.
    if (FEdRight->Value() < 0) {
        SetQuietly(FEdRight, FPara.ptIndent.inRight);
        return;
    }
    FPara.ptIndent.inRight = FEdRight->Value();
    Changed();
}

void TParaDialog::SpecialClick(int i)
{
    if (!FEnableUpdate)
        return;
    constexpr double kStart = 0.3;
    switch (i) {
    case 0:
        ShowSpecialAt(false, 0);
        FPara.ptIndent.inFirst = 0;
        // Choosing (none) also takes the bullet away, and LoadBullet then brings the bullet page
        // into line.
        FPara.ptBullet.blPresent = 0;
        LoadBullet();
        break;
    case 1:
        ShowSpecialAt(true, kStart);
        FPara.ptIndent.inFirst = kStart;
        // A first-line indent and a hanging bullet exclude each other, so the flag and its switch
        // are cleared together.
        FPara.ptBullet.blHanging = 0;
        FSwHanging->SetIsPressed(false);
        break;
    default:
        ShowSpecialAt(true, kStart);
        // Raised, not lowered: a deeper left indent keeps its depth.
        FPara.ptIndent.inLeft = std::max(FPara.ptIndent.inLeft, kStart);
        FPara.ptIndent.inFirst = -kStart;
        SetQuietly(FEdLeft, FPara.ptIndent.inLeft);
        break;
    }
    Changed();
}

void TParaDialog::edSpecAtChange()
{
    if (!FEnableUpdate)
        return;
    // Only the size of the entry counts, as the pressed button decides the sign. With Hanging
    // pressed and a left indent of 0.3, entering 0.5 makes inFirst -0.5 and raises the left indent
    // to 0.5.
    const double v = std::abs(FEdSpecAt->Value());
    if (v == 0) {
        // Zero means no special indent, so it goes the same way as a click on (none), bullet
        // removal included.
        FSpecial[0]->SetIsPressed(true);
        SpecialClick(0);
    } else if (FSpecial[1]->IsPressed()) {
        FPara.ptIndent.inFirst = v;
    } else if (FSpecial[2]->IsPressed()) {
        FPara.ptIndent.inFirst = -v;
        FPara.ptIndent.inLeft = std::max(FPara.ptIndent.inLeft, v);
    }
    SetQuietly(FEdLeft, FPara.ptIndent.inLeft);
    Changed();
}

// Spacing ------------------------------------------------------------------------------------------

void TParaDialog::ShowLineAt(int row)
{
    // Rows outside this span carry no amount. Their box is hidden, though the points branch below
    // still sets it up.
    const bool visible = row >= lsAtLeast && row <= lsMultiple;
    FLbLineAt->setVisible(visible);
    FEdLineAt->setVisible(visible);
    FLbLineUnit->setVisible(visible);
    if (row == lsMultiple) {
        FEdLineAt->SetValueType(TNumValueType::Float);
        FEdLineAt->SetMin(1);
        FEdLineAt->SetMax(10);
        FEdLineAt->SetIncrement(0.5);
        FLbLineAt->SetText(QStringLiteral("Multiply by:"));
        FLbLineUnit->SetText(QStringLiteral("times"));
    } else {
        FEdLineAt->SetValueType(TNumValueType::Integer);
        FEdLineAt->SetMin(6);
        FEdLineAt->SetMax(72);
        FEdLineAt->SetIncrement(1);
        FLbLineAt->SetText(row == lsExactly ? QStringLiteral("Exact:") : QStringLiteral("At least:"));
        FLbLineUnit->SetText(QStringLiteral("points"));
    }
}

void TParaDialog::EncodeLineSpacing()
{
    // No selection (-1) counts as row 0. Rows before lsAtLeast keep an amount of 0.
    const int row = std::max(0, FListLineSpacing->ItemIndex());
    long amount = 0;
    // A multiple is kept in tenths (1.5 as 15, 1 as 10), which the layout reads back as written.
    if (row == lsMultiple)
        amount = std::lround(FEdLineAt->Value() * 10);
    else if (row >= lsAtLeast)
        amount = std::lround(FEdLineAt->Value());
    // At least 12 points gives 12 in the high half, and twice gives 20. Rounding takes halves away
    // from zero, so 1.25 times is kept as 13.
    FPara.ptLineSpacing = std::uint32_t(amount) << 16 | std::uint32_t(row);
}

void TParaDialog::listLineSpacingChanged()
{
    if (!FEnableUpdate)
        return;
    const int row = FListLineSpacing->ItemIndex();
    ShowLineAt(row);
    // A newly chosen row starts from 12 points or 2 times. This has to precede EncodeLineSpacing,
    // which reads the amount back from the box.
    if (row == lsAtLeast || row == lsExactly)
        SetQuietly(FEdLineAt, 12);
    else if (row == lsMultiple)
        SetQuietly(FEdLineAt, 2);
    EncodeLineSpacing();
    Changed();
}

void TParaDialog::edLineAtChange()
{
    if (!FEnableUpdate)
        return;
    EncodeLineSpacing();
    Changed();
}

// Shading ------------------------------------------------------------------------------------------

void TParaDialog::ShadingColorClick(std::uint32_t ARGB)
{
    FPara.ptShading = ARGB;
    FShading->SetFillColor(RGBToAlphaColor(ARGB));
    Changed();
}

void TParaDialog::cmdMoreColorsClick()
{
    // If the dialog is freed before the callback runs, the QPointer reads null and the chosen
    // colour is dropped.
    QPointer<TParaDialog> self(this);
    ShowColorDialog(RGBToAlphaColor(FPara.ptShading), [self](QObject* Sender) {
        if (auto* editor = dynamic_cast<TColorEditor*>(Sender); editor && self)
            self->ShadingColorClick(editor->SelRGBColor());
    }, false);
}

// Tabs ---------------------------------------------------------------------------------------------

void TParaDialog::FillTabs()
{
    FListTabs->SetEnableUpdate(false);
    FListTabs->Clear();
    // Only the stops in use are listed, in array order, so row i is ptTabs[i]. listTabsChanged
    // relies on this. The text has two decimals, 0.5 showing as 0.50.
    const int set = SetTabCount(FPara.ptTabs);
    for (int i = 0; i < set; ++i)
        FListTabs->AddItem(QString::number(FPara.ptTabs[std::size_t(i)].tbPosition, 'f', 2), false);
    FListTabs->SetEnableUpdate(true);
}

int TParaDialog::TabStyle() const
{
    for (int i = 0; i < 5; ++i)
        if (FTabStyle[std::size_t(i)]->IsPressed())
            return i;
    return 0;
}

int TParaDialog::TabLeader() const
{
    for (int i = 0; i < 4; ++i)
        if (FTabLeader[std::size_t(i)]->IsPressed())
            return i;
    return 0;
}

void TParaDialog::listTabsChanged()
{
    const int row = FListTabs->ItemIndex();
    // The list can report no selection, and rows beyond the stops in use have nothing to show.
    if (row < 0 || row >= SetTabCount(FPara.ptTabs))
        return;
    const TTab& tab = FPara.ptTabs[std::size_t(row)];
    SetQuietly(FEdTabPos, tab.tbPosition);
    // The minimum keeps an out-of-range record value inside the button array: a tbAlign of 7
    // presses the last button, 4.
    FTabStyle[std::min<std::size_t>(tab.tbAlign, 4)]->SetIsPressed(true);
    FTabLeader[std::min<std::size_t>(tab.tbLeader, 3)]->SetIsPressed(true);
}

void TParaDialog::cmdTabSetClick()
{
    const double position = FEdTabPos->Value();
    // Zero or less adds nothing. As the box returns to 0 after each stop, a second press without a
    // new position has no effect.
    if (position > 0) {
        AddTabStop(FPara.ptTabs, position, std::uint8_t(TabStyle()), std::uint8_t(TabLeader()));
        FillTabs();
        SetQuietly(FEdTabPos, 0);
        Changed();
    }
    FEdTabPos->setFocus();
}

void TParaDialog::cmdTabClearClick()
{
    // A selected row is required, but the stop is looked up by the position in the box, which
    // listTabsChanged filled from that row.
    if (FListTabs->ItemIndex() >= 0) {
        DeleteTabStop(FPara.ptTabs, FEdTabPos->Value());
        FillTabs();
        Changed();
    }
    FEdTabPos->setFocus();
}

void TParaDialog::cmdTabClearAllClick()
{
    ResetTabStops(FPara.ptTabs);
    FillTabs();
    Changed();
    FEdTabPos->setFocus();
}

// Bullet -------------------------------------------------------------------------------------------

void TParaDialog::LoadBullet()
{
    const TBullet& b = FPara.ptBullet;
    // A size of 0 is shown as 10 while the record keeps its 0. listBulletsChanged stores the 10
    // once a bullet is picked.
    SetQuietly(FEdBulletSize, b.blSize == 0 ? 10 : b.blSize);
    auto handler = std::move(FCbBulletColor->OnChange);
    FCbBulletColor->SetColor(RGBToAlphaColor(b.blColor));
    FCbBulletColor->OnChange = std::move(handler);
    SetQuietly(FEdBulletIndent, b.blIndent);
    FSwHanging->SetIsPressed(b.blHanging != 0);
    FCmdBulletRemove->setEnabled(b.blPresent != 0);
    auto changed = [this] { listBulletsChanged(); };
    // Detached while the row is set, so that this display step cannot reach listBulletsChanged and
    // write a bullet into FPara.
    FListBullets->SetOnChanged(nullptr);
    if (!b.blPresent) {
        FListBullets->SetItemIndex(-1);
    } else {
        // A character found in no row selects row 0 for display only, and blChar keeps its value.
        int row = 0;
        for (int i = 0; i < FListBullets->Count(); ++i)
            if (FListBullets->GetItemData(i) == b.blChar) {
                row = i;
                break;
            }
        FListBullets->SetItemIndex(row);
    }
    FListBullets->SetOnChanged([changed](QObject*) { changed(); });
}

void TParaDialog::listBulletsChanged()
{
    if (!FEnableUpdate)
        return;
    const int row = FListBullets->ItemIndex();
    if (row < 0)
        return;
    FPara.ptBullet.blChar = std::uint8_t(FListBullets->GetItemData(row));
    FPara.ptBullet.blPresent = 1;
    // A bullet of no size would not show; it takes the size the box shows.
    if (FPara.ptBullet.blSize == 0)
        FPara.ptBullet.blSize = 10;
    FCmdBulletRemove->setEnabled(true);
    BulletChanged();
}

void TParaDialog::cmdBulletRemoveClick()
{
    if (!FEnableUpdate)
        return;
    // Only the present flag is cleared. Character, size, colour and indent stay in the record, so
    // a bullet picked later takes up the same settings.
    FPara.ptBullet.blPresent = 0;
    FCmdBulletRemove->setEnabled(false);
    FListBullets->SetOnChanged(nullptr);
    FListBullets->SetItemIndex(-1);
    FListBullets->SetOnChanged([this](QObject*) { listBulletsChanged(); });
    Changed();
}

void TParaDialog::BulletChanged()
{
    const TBullet& b = FPara.ptBullet;
    if (b.blPresent) {
        // The text must start at least as far in as the bullet's indent: with blIndent 0.3, a left
        // indent of 0 becomes 0.3 and one of 0.5 stays.
        FPara.ptIndent.inLeft = std::max(FPara.ptIndent.inLeft, b.blIndent);
        SetQuietly(FEdLeft, FPara.ptIndent.inLeft);
        if (b.blHanging)
            FSpecial[2]->SetIsPressed(true);
    }
    Changed();
}

// OK and CANCEL ------------------------------------------------------------------------------------

void TParaDialog::cmdOKClick()
{
    // Must run before done, because the callback reads the format and alignment from this dialog.
    if (FOnEvent)
        FOnEvent(this);
    done(ResultOK);
}

void TParaDialog::cmdCancelClick() { done(ResultCancel); }

// The paragraph sketch -----------------------------------------------------------------------------

void TParaDialog::PaintParagraphSketch(QPainter& Canvas, const QRectF& Bounds)
{
    const float k = PixelsPerInch;
    Canvas.save();
    const QRectF page = Bounds.adjusted(5, 5, -5, -5);
    Canvas.fillRect(page, Qt::white);
    Canvas.setPen(QPen(Qt::black, 2));
    Canvas.drawRect(page.adjusted(1, 1, -1, -1));
    const QRectF P = page.adjusted(18, 18, -18, -18);
    // Draws four grey bars standing for a neighbouring paragraph, the first indented by 10 and the
    // last 30 short. It is used once above and once below the edited paragraph.
    const auto lines = [&](float top) {
        for (int i = 0; i < 4; ++i) {
            const float y = top + 8 * float(i);
            const float from = float(P.left()) + (i == 0 ? 10 : 0);
            const float to = float(P.right()) - 1 - (i == 3 ? 30 : 0);
            Canvas.fillRect(QRectF(from, y - 1.5, to - from, 3), theme::richtext::ParagraphSketch.Q());
        }
    };
    lines(float(P.top()) + 1.5f);
    lines(float(P.top()) + 128 + 1.5f);

    const TIndent& in = FPara.ptIndent;
    const float y = float(P.top()) + 40;
    // Indents are inches at 24 pixels each, so a left indent of 0.5 moves the text 12 pixels in.
    float left = float(P.left()) + float(in.inLeft) * k;
    float right = float(P.right()) - float(in.inRight) * k;
    // The shading starts 2 pixels outside the text and reaches out to a hanging first line. With
    // inLeft 0.5 and inFirst -0.5 it starts at P.left + 12 - 2 - 12, which is P.left - 2.
    float shadeLeft = left - 2;
    if (in.inFirst < 0)
        shadeLeft += float(in.inFirst) * k;
    // Rounded once to whole pixels and used for both the fill and the border edges, so the two
    // meet exactly. The height from y - 8 to y + 80 holds the eight bars, the last at y + 70.
    const TIntRect shade { int(std::lround(shadeLeft)), int(std::lround(y - 8)), int(std::lround(right + 2)),
        int(std::lround(y + 80)) };
    Canvas.fillRect(QRectF(shade.Left, shade.Top, shade.Right - shade.Left, shade.Bottom - shade.Top),
        QColor::fromRgba(RGBToAlphaColor(FPara.ptShading)));
    DrawBorderEdges(Canvas, shade, FPara.ptBorder, 1);
    // A side with a line style pushes the text 8 pixels inward. This comes after the shade
    // rectangle is fixed, so the shading and border stay where they are.
    if (FPara.ptBorder.btLeft.beStyle & 0x0F)
        left += 8;
    if (FPara.ptBorder.btRight.beStyle & 0x0F)
        right -= 8;

    const TBullet& b = FPara.ptBullet;
    if (b.blPresent) {
        const float size = b.blSize > 0 ? float(b.blSize) : 10.0f;
        if (std::unique_ptr<TSymbolObject> glyph = CreateSymbolObject(b.blChar, size)) {
            glyph->AlignOriginToZero();
            // Puts the glyph's right edge against the shading's left edge and centres its height
            // on the first text bar.
            const QPointF at(shade.Left - glyph->Width(), y - float(glyph->BoundRect().height()) / 2);
            glyph->Draw(&Canvas, at, RGBToAlphaColor(b.blColor), 1.0f);
        }
    }
    for (int i = 0; i < 8; ++i) {
        float from = left;
        // The first bar moves by inFirst, -0.3 giving -7 pixels, unless a hanging bullet is
        // present, when it lines up with the rest.
        if (i == 0 && !(b.blPresent && b.blHanging))
            from = left + float(std::lround(in.inFirst * k));
        const float to = right - (i == 7 ? 25 : 1);
        const float ly = y + 10 * float(i);
        // Wide indents can push the two ends past each other, and such a bar is left out rather
        // than drawn with a negative width.
        if (to > from)
            Canvas.fillRect(QRectF(from, ly - 1.5, to - from, 3), Qt::black);
    }
    Canvas.restore();
}

void ShowParaDialog(const TParaFormat& AFormat, int AAlignment, TNotifyEvent AEvent)
{
    auto* dialog = new TParaDialog(nullptr);
    dialog->SetOnEvent(std::move(AEvent));
    dialog->SetParaFormat(AFormat);
    // Keeps the alignment the dialog opened with, so the callback can compare it with Alignment().
    dialog->SetPrealignment(AAlignment);
    // Must follow SetParaFormat, which presses the button for ptAlign. With ptAlign 0 and
    // AAlignment 2 the dialog opens on right. An AAlignment outside 0 to 3 leaves ptAlign's button
    // pressed.
    dialog->SetAlignment(AAlignment);
    // The result reaches the caller through OnEvent, on OK only; OpenModal frees the dialog.
    OpenModal(dialog, nullptr);
}
