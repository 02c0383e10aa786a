/*
 * Builds the character and paragraph formats of the two dictionary templates and turns them into
 * document streams. An item number picks a list of faces and a list of paragraphs; a row's place
 * in its list is its format number, so the lists must stay in step with the constants in
 * DictTemplates.h. SetFormats converts the rows into engine formats, starting from the document's
 * own defaults. DictTemplateData does this on a temporary document and saves it.
 */
#include "DictTemplates.h"

#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/EditorTypes.h"
#include "richtext/engine/FontItem.h"
#include "richtext/engine/ParagraphItem.h"

#include <QBuffer>
#include <QRectF>

#include <vector>

namespace {

// Stored colours are 0x00BBGGRR.
constexpr std::uint32_t kBlack = 0x000000;
// Read from the left as blue, green, red: B0, 5F, 15 is strong in blue and weak in red.
constexpr std::uint32_t kBlue = 0xB05F15;
constexpr std::uint32_t kGrey = 0x555555;
constexpr std::uint32_t kGreen = 0x2E6B1E;
constexpr std::uint32_t kNavy = 0x803010;
constexpr std::uint32_t kRed = 0x2020A0;
constexpr std::uint32_t kLabel = 0x606060;
constexpr std::uint32_t kBrown = 0x103080;
constexpr std::uint32_t kPurple = 0x9A1B6A;
constexpr std::uint32_t kRule = 0xC0C0C0;

// One row of a character format list. It holds the properties a template sets; the others come
// from the document's default format.
struct TFace {
    const char16_t* Face;
    int Points;
    std::uint8_t Attr;
    std::uint32_t Color;
};

// The faces are those documents name; the program shows them in its own families.
constexpr TFace kText { u"Noto Serif", 12, 0, kBlack };
constexpr TFace kCondensed { u"Swiss Condense", 12, 0, kBlack };

TCharFormat Make(const TCharFormat& base, const TFace& f)
{
    TCharFormat c = base;
    c.SetFaceName(f.Face);
    c.ftHeight = std::int16_t(f.Points);
    c.ftAttr = f.Attr;
    c.ftColor = f.Color;
    return c;
}

struct TPara {
    double Left;
    std::uint16_t Before;
    std::uint16_t After;
    // A rule above (1) or below (2) the paragraph.
    int Rule;
};

// Expects a new document that holds nothing but its default formats: row 0 replaces format 0 and
// the later rows are added behind it in order. There must be at least one face, as faces[0] is
// read in any case.
void SetFormats(TEditorInfo& doc, const std::vector<TFace>& faces, const std::vector<TPara>& paras)
{
    const TCharFormat base = doc.Fonts().GetFormatItem(0)->Format();
    doc.Fonts().SetDefaultFormat(Make(base, faces[0]));
    for (std::size_t i = 1; i < faces.size(); ++i)
        doc.Fonts().Add(TFontItem::InitFrom(Make(base, faces[i])));
    // A copy, taken before row 0 is set. Otherwise a border on row 0 would pass to the rows after
    // it, since rows without a rule leave the border as they find it.
    const TParaFormat pbase = doc.Paragraphs().GetFormatItem(0)->Format();
    for (std::size_t i = 0; i < paras.size(); ++i) {
        TParaFormat p = pbase;
        p.ptIndent.inLeft = paras[i].Left;
        p.ptBefore = paras[i].Before;
        p.ptAfter = paras[i].After;
        if (paras[i].Rule != 0) {
            // For example, the closing row { 0, 6, 2, 1 } gets its line above and the heading row
            // { 0, 0, 5, 2 } gets it below.
            TBorderEdge& edge = paras[i].Rule == 1 ? p.ptBorder.btTop : p.ptBorder.btBottom;
            edge.beStyle = 1;
            edge.beSpace = 3;
            edge.beColor = kRule;
        }
        if (i == 0)
            doc.Paragraphs().GetFormatItem(0)->SetFormat(p);
        else
            doc.Paragraphs().Add(TParagraphItem::InitFrom(p));
    }
    doc.SetEditorType(dtTemplate);
}

} // namespace

bool BuildDictTemplate(TEditorInfo& doc, int item)
{
    const TFace meaning = kText;
    const TFace crossRef { kText.Face, 12, caBold, kBlue };
    const TFace number { kText.Face, 12, caBold, kGrey };
    const TFace example { kText.Face, 12, caItalic, kGreen };
    const TFace headword { kCondensed.Face, 18, caBold, kNavy };
    const TFace wordClass { kCondensed.Face, 13, caBold, kRed };
    const TFace label { kText.Face, 11, caItalic, kLabel };
    const TFace phonetic { u"Pronunciations", 13, 0, kBrown };
    const TFace idiom { kText.Face, 12, caBold, kPurple };
    // The repeated meaning entries hold the spare numbers: without the four after label, phonetic
    // would land on 7 instead of 11.
    if (item == EVDicTemplateItem) {
        // 0 meaning, 1 cross reference, 2 number, 3 example, 4 headword, 5 word class, 6 label,
        // 7 to 10 spare, 11 phonetic, 12 to 14 spare, 15 idiom.
        SetFormats(doc,
            { meaning, crossRef, number, example, headword, wordClass, label, meaning, meaning, meaning, meaning,
                phonetic, meaning, meaning, meaning, idiom },
            // 0 normal, 1 example, 2 closing, 3 meaning, 4 idiom, 5 word class, 6 idiom example,
            // 7 idiom meaning, 8 idiom heading, 9 heading.
            { { 0, 0, 2, 0 }, { 0.35, 1, 4, 0 }, { 0, 6, 2, 1 }, { 0.15, 2, 1, 0 }, { 0.15, 5, 1, 0 },
                { 0, 9, 3, 0 }, { 0.45, 1, 3, 0 }, { 0.3, 0, 2, 0 }, { 0, 10, 2, 0 }, { 0, 0, 5, 2 } });
        return true;
    }
    // The numbers differ from those above: idiom is 14 here and 15 there, and paragraph 4 is the
    // heading here but an idiom there. Code that handles both dictionaries cannot share one set of
    // constants.
    if (item == EEDicTemplateItem) {
        // 0 gloss, 1 synonym, 2 number, 3 example, 4 headword, 5 word class, 6 label, 7 to 10
        // spare, 11 phonetic, 12 and 13 spare, 14 idiom, 15 spare.
        SetFormats(doc,
            { meaning, crossRef, number, example, headword, wordClass, label, meaning, meaning, meaning, meaning,
                phonetic, meaning, meaning, idiom, meaning },
            // 0 normal, 1 example, 2 sense, 3 synonyms, 4 heading, 5 closing, 6 idiom, 7 idiom
            // gloss, 8 word class.
            { { 0, 0, 2, 0 }, { 0.4, 0, 2, 0 }, { 0.15, 3, 1, 0 }, { 0.4, 0, 2, 0 }, { 0, 0, 5, 2 },
                { 0, 6, 2, 1 }, { 0.15, 5, 1, 0 }, { 0.4, 0, 2, 0 }, { 0, 9, 3, 0 } });
        return true;
    }
    return false;
}

QByteArray DictTemplateData(int item)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    if (!BuildDictTemplate(doc, item))
        return QByteArray();
    QByteArray data;
    QBuffer out(&data);
    out.open(QIODevice::WriteOnly);
    // The save fills data through the buffer before data is returned. An empty result means either
    // an unknown item or a failed save.
    return doc.EditorBuffer().SaveToStream(&out) ? data : QByteArray();
}
