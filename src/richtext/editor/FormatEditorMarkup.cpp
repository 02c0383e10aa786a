// The editor's markup text form: the document as a plain string with "~" codes for bold, italic,
// underline, colour, script, the Symbol face and equations, the inline codes the drawing surface
// draws; and the document built back from such a string.

#include "richtext/editor/FormatEditor.h"

#include "equations/Equation.h"
#include "foundation/GeneralTypes.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/EquationObj.h"
#include "richtext/engine/FontItem.h"

#include <QFont>

#include <algorithm>
#include <memory>

namespace {

constexpr char16_t kCode = u'~';
const QString kSymbolFace = QStringLiteral("Symbol");

// What the codes can say of a character format.
struct TMarkupState {
    std::uint32_t Color { 0 };
    int Script { 0 };
    bool Bold { false };
    bool Italic { false };
    bool Underline { false };
    bool Symbol { false };
};

TMarkupState StateOf(const TCharFormat& f)
{
    TMarkupState s;
    s.Color = f.ftColor;
    // The codes know only up, down and level; any raised or lowered script is one of the first two.
    s.Script = f.ftScript > 0 ? 1 : (f.ftScript < 0 ? -1 : 0);
    s.Bold = f.Bold();
    s.Italic = f.Italic();
    s.Underline = f.ftUnderline != 0;
    // Case matters here: the import writes the face exactly so.
    s.Symbol = f.FaceName() == kSymbolFace;
    return s;
}

// Appends the codes that turn the current state into the next one, in the fixed order colour,
// script, bold, italic, underline, Symbol.
void WriteCodes(QString& out, TMarkupState& cur, const TMarkupState& next, std::uint32_t defaultColor)
{
    if (next.Color != cur.Color) {
        out += next.Color == defaultColor ? QStringLiteral("~C000000") : QStringLiteral("~C") + ColorToHex(next.Color);
        cur.Color = next.Color;
    }
    if (next.Script != cur.Script) {
        out += kCode;
        out += next.Script > 0 ? u'-' : (next.Script < 0 ? u'_' : u'0');
        cur.Script = next.Script;
    }
    if (next.Bold != cur.Bold) {
        out += QStringLiteral("~B");
        cur.Bold = next.Bold;
    }
    if (next.Italic != cur.Italic) {
        out += QStringLiteral("~I");
        cur.Italic = next.Italic;
    }
    if (next.Underline != cur.Underline) {
        out += QStringLiteral("~U");
        cur.Underline = next.Underline;
    }
    if (next.Symbol != cur.Symbol) {
        out += QStringLiteral("~Y");
        cur.Symbol = next.Symbol;
    }
}

// The equation's text from Value[from] up to the next "~e" (or the end); End receives the index
// after the closing code. The drawing surface reads 8-bit text, so each character keeps its low
// byte, except the dash and the two single quotes the equation editor types.
QString EquationText(const QString& Value, qsizetype from, qsizetype& End)
{
    QString text;
    qsizetype i = from;
    const qsizetype n = Value.size();
    while (i < n) {
        const char16_t c = Value[i].unicode();
        if (c == kCode) {
            if (i + 1 < n && Value[i + 1] == u'e') {
                End = i + 2;
                return text;
            }
            ++i;
            continue;
        }
        if (c == 0x2013 || c == 0x2018 || c == 0x2019)
            text += QChar(c);
        else
            text += QChar(char16_t(c & 0xFF));
        ++i;
    }
    End = n;
    return text;
}

} // namespace

TCharFormat TFormatEditor::MarkupDefaultFormat() const
{
    // The document's default format, not the typing format: that one follows the caret, and a
    // caret in red text would make red the colour "~C000000" stands for, so black text could not
    // be written at all and would come back in the caret's colour.
    return FInfo->DefaultCharFormat();
}

QString TFormatEditor::GetTextContent()
{
    TEditorProcessor& e = *FInfo;
    const std::uint32_t n = e.TextLength();
    if (n == 0)
        return {};
    const TEditorBuffer& buffer = e.EditorBuffer();
    const std::uint32_t defaultColor = MarkupDefaultFormat().ftColor;
    TMarkupState cur;
    cur.Color = defaultColor;
    // The state of the default format, which paragraph breaks and backslashes are compared with.
    TMarkupState plain = cur;
    plain.Symbol = false;
    QString out;
    out.reserve(qsizetype(n) + 16);
    for (std::uint32_t i = 0; i < n; ++i) {
        const char16_t c = buffer.CharAt(i);
        if (c != chObject && c != chLF) {
            if (c == chCR || c == u'\\') {
                WriteCodes(out, cur, plain, defaultColor);
            } else {
                const int id = buffer.FormatBuffer()[i] & TEditorBuffer::FormatMask;
                // A byte that names no format keeps the codes as they are.
                if (id < e.Fonts().Count())
                    WriteCodes(out, cur, StateOf(e.Fonts().GetFormatItem(id)->Format()), defaultColor);
            }
        }
        if (c == chObject) {
            auto* eq = dynamic_cast<TFEEquationObj*>(e.Objects().FindObjectByID(buffer.FormatBuffer()[i]));
            if (eq && eq->Equation()) {
                QString form;
                int index = 0;
                eq->Equation()->ExportTo(form, index);
                out += QStringLiteral("~E") + form + QStringLiteral("~e");
            }
            continue;
        }
        out += QChar(c);
    }
    return out;
}

void TFormatEditor::SetContentFromText(const QString& Value)
{
    AsCode([&] { BuildFromMarkup(Value); });
}

void TFormatEditor::BuildFromMarkup(const QString& Value)
{
    FEnableUpdate = false;
    const TCharFormat def = MarkupDefaultFormat();
    const QString face = def.FaceName();
    const std::int16_t height = def.ftHeight;
    const std::uint32_t defaultColor = def.ftColor;
    Clear();

    TCharFormat f;
    f.SetFaceName(face);
    f.ftHeight = height;
    f.ftColor = defaultColor;
    f.ftScale = 100;
    TEditorFonts& fonts = FInfo->Fonts();
    int formatID = fonts.AddFontFormat(f);
    const auto changed = [&] { formatID = fonts.AddFontFormat(f); };

    QString run;
    const auto flush = [&] {
        if (!run.isEmpty())
            TypeText(run, formatID);
        run.clear();
    };

    const qsizetype n = Value.size();
    qsizetype i = 0;
    while (i < n) {
        const char16_t c = Value[i].unicode();
        ++i;
        if (c == 0) {
            break;
        } else if (c == u'\t') {
            flush();
            run = QChar(u'\t');
            flush();
        } else if (c == chCR) {
            flush();
            if (i < n && Value[i] == chLF)
                ++i;
            InsertParagraph();
        } else if (c == kCode) {
            flush();
            if (i >= n) {
                // A lone "~" at the very end stays as it was written.
                run = QChar(kCode);
                flush();
                break;
            }
            const char16_t code = Value[i].unicode();
            if (code < 32 && code != u'\t' && code != chCR && code != 0) {
                // A control character that the text drops takes its tilde with it: the tilde
                // would otherwise meet the next letter and read as a code next time.
                ++i;
                continue;
            }
            if (code < 32) {
                // A tab, a paragraph break or the end is no code: it keeps its own meaning, the
                // tilde stays text.
                run = QChar(kCode);
                flush();
                continue;
            }
            ++i;
            switch (code) {
            case u'B':
            case u'b':
                f.ftAttr ^= caBold;
                changed();
                break;
            case u'I':
            case u'i':
                f.ftAttr ^= caItalic;
                changed();
                break;
            case u'U':
            case u'u':
                f.ftUnderline = f.ftUnderline == 0 ? 1 : 0;
                f.ftUnderlineColor = f.ftColor;
                changed();
                break;
            case u'C':
            case u'c': {
                // A text that ends inside the colour reads what there is.
                const qsizetype digits = std::min<qsizetype>(6, n - i);
                f.ftColor = HexToColor(QStringView(Value).mid(i, digits));
                i += digits;
                changed();
                break;
            }
            case u'-':
                f.ftScript = 1;
                changed();
                break;
            case u'_':
                f.ftScript = -1;
                changed();
                break;
            case u'0':
                f.ftScript = 0;
                changed();
                break;
            case u'Y':
            case u'y':
                f.SetFaceName(f.FaceName() == face ? kSymbolFace : face);
                changed();
                break;
            case u'E':
            case u'e': {
                qsizetype end = n;
                const QString form = EquationText(Value, i, end);
                i = end;
                InsertMarkupEquation(form, face, height, defaultColor, f.Bold(), f.Italic());
                break;
            }
            case u'/':
            case u'\\':
                run += QChar(kCode);
                run += QChar(code);
                break;
            default:
                run += QChar(kCode);
                run += QChar(code);
                flush();
                break;
            }
        } else if (c >= 32) {
            run += QChar(c);
        }
        // Other control characters, a lone LF among them, have no place in the text.
    }
    flush();
    FEnableUpdate = true;
    Refresh();
}

void TFormatEditor::InsertMarkupEquation(const QString& Form, const QString& Face, int Height, std::uint32_t Color,
    bool Bold, bool Italic)
{
    auto eq = std::make_unique<TEquation>();
    int index = 0;
    // A damaged form in the markup inserts the elements read before the damage.
    (void)eq->ImportFrom(Form, index);
    eq->SetColor(Color);
    eq->SetTextColor(Color);
    QFont font(Face);
    font.setPointSize(std::max(1, Height));
    font.setWeight(Bold ? QFont::Bold : QFont::Normal);
    font.setStyle(Italic ? QFont::StyleOblique : QFont::StyleNormal);
    font.setStretch(QFont::Unstretched);
    auto obj = std::make_unique<TFEEquationObj>(FInfo.get(), 0, std::move(eq), font);
    TObjectItem* item = obj.get();
    TEditorObjects& objects = FInfo->Objects();
    if (!objects.AddNewObject(std::move(obj)))
        return;
    if (FEnableFitObjs)
        objects.FitObjects();
    const std::uint8_t id = item->ID();
    const std::uint32_t at = std::min(FInfo->eiIndex(), FInfo->TextLength());
    const std::uint32_t inserted = ReplaceRangeWith(at, at,
        [id](TEditorBuffer& Buffer, std::uint32_t Index) -> std::uint32_t {
            return Buffer.InsertChar(QStringView(u"\x01"), id, Index) ? 1 : 0;
        },
        TEditorEditPath::Code);
    if (inserted == 0)
        objects.DeleteObject(id);
}
