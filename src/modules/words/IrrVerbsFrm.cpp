/*
 * Fills a popup with a three-column list of verb forms and a narrow letter index to its right. The
 * constructor builds both lists, Arrange places them, LoadVerbs turns each table record into one
 * row of format text, and BuildAlphabet derives the index from those rows. After that the table is
 * no longer needed: drawing, the index and the double click all work from the row text. They
 * therefore rely on the shape FormatVerbRow gives it, a two-character mark in front and tabs
 * between the columns.
 */
#include "modules/words/IrrVerbsFrm.h"

#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "modules/words/DictLookUp.h"
#include "modules/words/DictManager.h"
#include "modules/words/WordStemming.h"
#include "modules/words/WordsContext.h"
#include "platform/FontMapping.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

#include <QLocale>
#include <QPainter>

const QString IrrVerbsOpenError = QStringLiteral("Không mở được file cơ sở dữ liệu!");

namespace {

constexpr QSize kDesign(644, 324);
// The past column has no width of its own here; Arrange gives it what the verb, participle and
// index columns leave.
constexpr int kHeaderHeight = 30;
constexpr int kVerbWidth = 142;
constexpr int kPPWidth = 273;
constexpr int kABCWidth = 36;

QFont PixelFont(const char16_t* family, int pixels)
{
    QFont font(MapFontFamily(QStringView(family)));
    font.setPixelSize(pixels);
    return font;
}

QWidget* HeaderPanel(QWidget* parent, const QString& caption)
{
    auto* panel = new QWidget(parent);
    TFxLabel* label = NewFormatLabel(panel, caption, u"MyriadProCond", 15, theme::words::TableHeaderInk.Stored());
    label->SetWordWrap(false);
    // Arrange looks the label up by this name to size it with its panel.
    label->setObjectName(QStringLiteral("caption"));
    return panel;
}

} // namespace

// Turns a tab-separated row into format text. "bear\tbore*" becomes
// "~Bbear~b\t~Bbore~CFF6B00*~C000000". Brackets get different marks in the first column than in
// the later ones, which is what firstColumn keeps track of.
QString FormatVerbRow(const QString& AText)
{
    QString out = QStringLiteral("~B");
    out.reserve(AText.size() * 2 + 8);
    bool firstColumn = true;
    for (const QChar c : AText) {
        switch (c.unicode()) {
        case u'\t':
            // The mark is closed before the tab and opened again after it because VerbListDrawItem
            // splits the row at the tabs and draws each part by itself, so each part must carry
            // its own marks.
            out += QStringLiteral("~b\t~B");
            firstColumn = false;
            break;
        case u'(':
            out += firstColumn ? QStringLiteral("~b~-(") : QStringLiteral("~b~CBCB450(");
            break;
        case u')':
            out += firstColumn ? QStringLiteral(")~0~B") : QStringLiteral(")~B~C000000");
            break;
        case u'*':
            out += QStringLiteral("~CFF6B00*~C000000");
            break;
        default:
            out += c;
        }
    }
    return out;
}

TIrrVerbsFrm::TIrrVerbsFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyTablePopupFrm(AOwner, AContext, QStringLiteral("~bIRREGULAR VERBS~B"), kDesign)
{
    odfIrrVerbs = new TODFObj(this);
    if (TKyDataObj* data = FContext.Data)
        odfIrrVerbs->SetAlias(data->AppAlias);
    odfIrrVerbs->SetFilename(QStringLiteral("IrrVerbs.oda"));

    panVerb = HeaderPanel(this, QStringLiteral("~bVERBS~B"));
    panVerb->setObjectName(QStringLiteral("panVerb"));
    panPast = HeaderPanel(this, QStringLiteral("~bPAST~B"));
    panPast->setObjectName(QStringLiteral("panPast"));
    panPP = HeaderPanel(this, QStringLiteral("~bPAST PARTICIPLE~B"));
    panPP->setObjectName(QStringLiteral("panPP"));

    VerbList = new TOrvListControl(this);
    VerbList->setObjectName(QStringLiteral("VerbList"));
    VerbList->SetFont(PixelFont(u"Segoe UI", 14));
    VerbList->SetUseFormatText(true);
    VerbList->SetShowNumber(false);
    VerbList->SetAutoLineHeight(false);
    VerbList->SetMinimumHeight(0);
    VerbList->SetIndent(4);
    VerbList->SetOnMeasureItem([](QObject*, int, TOrvListItem*, int& h) { h = 20; }); // rows of 24
    VerbList->SetOnDrawItem([this](QObject*, TDibCanvas& canvas, int index, TOrvListItem* p, bool selected) {
        VerbListDrawItem(canvas, index, p, selected);
    });
    VerbList->OnDblClick = [this](TControl*) { VerbListDblClick(); };

    ListABC = new TOrvListControl(this);
    ListABC->setObjectName(QStringLiteral("ListABC"));
    ListABC->SetFont(PixelFont(u"MyriadProCond", 16));
    ListABC->SetUseFormatText(true);
    ListABC->SetAutoLineHeight(false);
    ListABC->SetMinimumHeight(0);
    ListABC->SetOnMeasureItem([](QObject*, int, TOrvListItem*, int& h) { h = 32; }); // rows of 36
    ListABC->SetTextAlignment(TTextAlign::Center);
    ListABC->SetShowLines(false);
    ListABC->SetShowNumber(false);
    ListABC->SetIndent(0);
    ListABC->SetHideScrollbars(true);
    ListABC->SetFill({ TBrushKind::Solid, theme::words::IndexList.Argb(), {} });
    ListABC->OnMouseClicked = [this](QObject*, float, float, TShiftState) { ListABCMouseClicked(); };

    Arrange();
    // Loading comes last, as it fills both lists and may put up the error message when the table
    // does not open.
    LoadVerbs();
}

void TIrrVerbsFrm::Arrange()
{
    const QRect area = ClientArea();
    const int listWidth = std::max(0, area.width() - kABCWidth);
    // For a client area 644 wide the list gets 608 and the past column 608 - 142 - 273 = 193. When
    // space runs short the past column shrinks to 0 first, and then the participle column, which
    // takes the remainder, gets narrower.
    const int pastWidth = std::max(0, listWidth - kVerbWidth - kPPWidth);
    panVerb->setGeometry(area.left(), area.top(), kVerbWidth, kHeaderHeight);
    panPast->setGeometry(area.left() + kVerbWidth, area.top(), pastWidth, kHeaderHeight);
    panPP->setGeometry(area.left() + kVerbWidth + pastWidth, area.top(), listWidth - kVerbWidth - pastWidth, kHeaderHeight);
    for (QWidget* panel : { panVerb, panPast, panPP }) {
        if (auto* caption = panel->findChild<TFxLabel*>(QStringLiteral("caption")))
            caption->SetBounds(4, 0, float(std::max(0, panel->width() - 4)), kHeaderHeight);
    }
    VerbList->SetBounds(float(area.left()), float(area.top() + kHeaderHeight), float(listWidth),
        float(std::max(0, area.height() - kHeaderHeight)));
    ListABC->SetBounds(float(area.left() + listWidth), float(area.top()), float(kABCWidth), float(area.height()));
}

void TIrrVerbsFrm::paintEvent(QPaintEvent* event)
{
    TKyTablePopupFrm::paintEvent(event);
    QPainter p(this);
    const QRect area = ClientArea();
    // Painted after the base class so that the band lies on top of its background. The header
    // panels are plain child widgets that fill nothing themselves, so the band shows behind their
    // captions; it stops where the letter index begins.
    p.fillRect(QRect(area.left(), area.top(), area.width() - kABCWidth, kHeaderHeight), theme::words::TableHeader.Q());
}

void TIrrVerbsFrm::LoadVerbs()
{
    odfIrrVerbs->SetActive(true);
    TODFFile* table = odfIrrVerbs->ODF();
    // SetActive returns nothing that is used here, so success is read from Active() and the table
    // pointer. On failure the popup stays open with both lists empty.
    if (!odfIrrVerbs->Active() || !table) {
        FContext.MessageDialog(IrrVerbsOpenError, mtError, mbOK);
        return;
    }
    // Updates are held back while the rows are added, so that the list is not refreshed for each
    // one; they must be switched on again before the list is used.
    VerbList->ListModel()->SetEnableUpdated(false);
    const std::uint32_t count = table->Reccount();
    for (std::uint32_t r = 1; r <= count; ++r) {
        table->Go(r);
        const QString row = table->GetStringValue(u"Word") + u'\t' + table->GetStringValue(u"Past") + u'\t'
            + table->GetStringValue(u"PP");
        VerbList->AddItem(FormatVerbRow(row), false);
    }
    VerbList->ListModel()->SetEnableUpdated(true);
    // The rows now hold all the text, so the table can be set inactive before the index is built.
    odfIrrVerbs->SetActive(false);
    BuildAlphabet();
}

void TIrrVerbsFrm::BuildAlphabet()
{
    ListABC->ListModel()->SetEnableUpdated(false);
    // 64 is the character just before 'A', so the first letter can pass the test below.
    char16_t last = 64;
    const QLocale locale;
    for (int i = 0; i < VerbList->Count(); ++i) {
        const QString text = VerbList->GetItem(i);
        if (text.size() < 3)
            continue;
        // The text starts with the mark "~B", so the verb's first letter is at position 2.
        const QString letter = locale.toUpper(text.mid(2, 1));
        // Only a letter above the last one is added: after "bear" has added B, "become" adds
        // nothing and "catch" adds C. This counts on the rows being in alphabetical order, as a
        // letter that comes late gets no entry. A character whose upper case is longer than one
        // character is skipped.
        if (letter.size() != 1 || letter[0].unicode() <= last)
            continue;
        last = letter[0].unicode();
        ListABC->AddItem(letter, false);
    }
    ListABC->ListModel()->SetEnableUpdated(true);
}

void TIrrVerbsFrm::VerbListDrawItem(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected)
{
    if (Index < 0 || !p)
        return;
    TOrvListModel* model = VerbList->ListModel();
    const QRectF row(0, p->y, VerbList->Width(), p->Height);
    if (ASelected)
        ACanvas.FillRect(row, model->HighlightBarColor(), 1.0f);
    const QStringList parts = p->Content.split(u'\t');
    // The column starts are taken from the header panels, so the cells stay under their captions
    // after Arrange moves them. With panels 142, 193 and 273 wide they are 4, 146 and 339, and
    // each cell ends at its panel's right edge.
    const float starts[3] = { 4.0f, float(panPast->x() - panVerb->x() + 4), float(panPP->x() - panVerb->x() + 4) };
    for (int k = 0; k < 3 && k < parts.size(); ++k) {
        const float right = k < 2 ? starts[k + 1] - 4 : float(VerbList->Width());
        QRectF r(starts[k], row.top(), std::max(0.0f, right - starts[k]), row.height());
        ACanvas.SetTextColor(ASelected ? model->HighTextColor() : model->TextColor());
        ACanvas.DrawFormatText(r, parts[k], TDibFontDrawTextOptions::fromInt(17));
    }
}

void TIrrVerbsFrm::VerbListDblClick()
{
    const int row = VerbList->ItemIndex();
    if (row < 0)
        return;
    // The first column of "~Bbear~b\t..." is "~Bbear~b"; with the marks stripped and in lower
    // case, the word to look up is "bear".
    const QString base = VerbList->GetItem(row).section(u'\t', 0, 0);
    const QString word = QLocale().toLower(StripFormatMarks(base));
    // A verb that is also a noun ("bear") opens its verb's entry, not the first one.
    TDictManager* m = WordsDictionary(FContext);
    // Without a dictionary manager or its odfEVDic the homonym is 0 and the search still runs on
    // the word alone.
    const std::int32_t homonym = m && m->odfEVDic ? VerbHomonym(*m->odfEVDic, ReduceWord(word)) : 0;
    FContext.SearchEDic(word, homonym, true, true, true);
}

void TIrrVerbsFrm::ListABCMouseClicked()
{
    const int row = ListABC->ItemIndex();
    if (row >= 0)
        VerbList->ScrollSeekNear(ListABC->GetItem(row));
}
