// The plain text of a subtitle and the film's script built from all of them.
#include "modules/movies/SubtitleManager.h"
#include "modules/movies/SubtitleManager_p.h"

#include "richtext/engine/CharFormat.h"
#include "richtext/engine/ParaFormat.h"
#include "richtext/view/DocumentView.h"

namespace {

const QString kCRLF = QStringLiteral("\r\n");

// Only these ASCII marks count as an end. After a comma or a letter the sentence is still running,
// and the next line or subtitle may be joined with a space.
bool IsSentenceEnd(QChar c)
{
    switch (c.unicode()) {
    case u'!':
    case u'"':
    case u'#':
    case u'\'':
    case u')':
    case u'.':
    case u'?':
    case u']':
        return true;
    default:
        return false;
    }
}

// Looks at the first character alone, so in a title that still holds its tags, "<i>Hello" does not
// count as a new line, while the stripped "Hello" does. The dash opens a line of dialogue.
bool StartsNewLine(const QString& st) { return !st.isEmpty() && (st[0].isUpper() || st[0] == u'-'); }

// Whether the text ends a sentence, looking through one closing tag and the spaces before it.
bool EndsSentence(const QString& st)
{
    if (st.isEmpty())
        return false;
    qsizetype last = st.size() - 1;
    // For "Go. </i>" the "<" is at 4, last steps from 3 back over the space to 2, and the full
    // stop there gives true. A ">" with no "<" before it is judged as an ordinary character, which
    // ends no sentence.
    if (st[last] == u'>') {
        const qsizetype open = st.lastIndexOf(u'<', last);
        if (open >= 0) {
            last = open - 1;
            while (last >= 0 && st[last] == u' ')
                --last;
            // A text that is one tag and nothing else has no sentence to end, and last is -1 here,
            // which must not reach the index below.
            if (last < 0)
                return false;
        }
    }
    return IsSentenceEnd(st[last]);
}

} // namespace

// Keeps the title as given in siTitle and a readable copy in siText, where "~" turns into a space:
// "<i>Hi~you</i>{x}" is kept as "Hi you".
void TSubtitleItem::SetTitle(const QString& Value)
{
    siTitle = Value;
    // Most subtitles hold none of the marks below: their text is the title as it is.
    if (!Value.contains(u'~') && !Value.contains(u'<') && !Value.contains(u'{')) {
        siText = Value;
        return;
    }
    // Tags go in one pass; a "<" that opens no tag ("I <3 you") is text.
    QString t;
    t.reserve(Value.size());
    const qsizetype n = Value.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Value[i];
        if (c == u'<') {
            const qsizetype end = SubtitleTagEnd(Value, i);
            if (end > i) {
                // i rests on the tag's last character; the loop's own step moves past it.
                i = end;
                continue;
            }
        }
        t.append(c == u'~' ? QChar(u' ') : c);
    }
    siText = t.contains(u'{') ? RemoveBraceTags(t) : t;
}

// Braces do not nest: "a{b{c}d}e" gives "ad}e", since the first "}" closes the outer "{" and a "}"
// on its own is plain text.
QString RemoveBraceTags(const QString& st)
{
    // Each "{" up to the first "}" after it goes; from a "{" with no "}" after it on, the text
    // stays as it is.
    QString t;
    t.reserve(st.size());
    const qsizetype n = st.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (st[i] == u'{') {
            const qsizetype close = st.indexOf(u'}', i + 1);
            if (close < 0) {
                t.append(QStringView(st).sliced(i));
                break;
            }
            i = close;
            continue;
        }
        t.append(st[i]);
    }
    return t;
}

QString JoinTitleLines(const QString& ATitle)
{
    QString title = ATitle;
    // Lines are cut at CR alone, so LF goes first and CR LF counts as one break.
    title.remove(u'\n');
    QString out;
    for (const QString& raw : title.split(u'\r')) {
        const QString line = raw.trimmed();
        if (line.isEmpty())
            continue;
        if (out.isEmpty())
            out = line;
        else if (StartsNewLine(line) || EndsSentence(out))
            out += kCRLF + line;
        else
            out += u' ' + line;
    }
    return out;
}

// Fills two outputs of equal length, one style byte for each character kept: "a<i>b</i>c" gives
// "abc" with 0, 2, 0. Styles replace each other and do not nest, so any closing tag goes back to
// 0, even inside an outer tag.
void StripFormatTags(const QString& st, QString& AText, QByteArray& AFormats)
{
    AText.clear();
    AFormats.clear();
    AText.reserve(st.size());
    AFormats.reserve(st.size());
    char style = 0;
    const qsizetype n = st.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = st[i];
        const qsizetype close = c == u'<' ? SubtitleTagEnd(st, i) : -1;
        if (close < 0) {
            AText.append(c);
            AFormats.append(style);
            continue;
        }
        switch (st[i + 1].toLower().unicode()) {
        case u'/':
            style = 0;
            break;
        case u'b':
            style = 1;
            break;
        case u'i':
            style = 2;
            break;
        case u'u':
            style = 3;
            break;
        // Any other tag leaves the text without changing the running style.
        default:
            break;
        }
        i = close;
    }
}

void TMovieSubtitleManager::BuildScript(QString& AText, QByteArray& AFormats)
{
    AText.clear();
    AFormats.clear();
    QString text;
    QByteArray formats;
    for (const auto& item : FList) {
        // The order matters: lines are joined while the tags are still in place, and the tags go
        // last because the formats are counted against the final text. From here on, each change
        // to text needs the same change to formats.
        StripFormatTags(RemoveBraceTags(JoinTitleLines(item->Title())), text, formats);
        // Taken before the separator is added, so an item's range includes it: after "Go on" (5
        // characters), "home." gets start 5 and length 6. An item without text gets length 0.
        const int start = int(AText.size());
        const bool ellipsis = AText.endsWith(QStringLiteral("..."));
        const bool continues = ellipsis
            || (!AText.isEmpty() && !IsSentenceEnd(AText.back()) && AText.back() != u'>');
        // "Wait..." followed by "...for me" becomes "Wait... for me": the second ellipsis is
        // dropped from both arrays.
        if (ellipsis && text.startsWith(QStringLiteral("..."))) {
            text.remove(0, 3);
            formats.remove(0, 3);
        }
        QString separator;
        if (!text.isEmpty()) {
            // Tested before continues, so a capital or a dash starts a new line even after an
            // ellipsis or an unfinished sentence.
            if (StartsNewLine(text))
                separator = AText.isEmpty() ? QString() : kCRLF;
            else if (continues)
                separator = QStringLiteral(" ");
            else if (!AText.isEmpty())
                separator = kCRLF;
            AText += separator + text;
            // The separator gets plain bytes of its own, or every later format would sit on the
            // wrong character.
            AFormats += QByteArray(separator.size(), 0) + formats;
        }
        item->siDocStart = start;
        item->siDocLen = int(AText.size()) - start;
    }
    // Line ends are always plain.
    for (qsizetype i = 0; i < AText.size(); ++i)
        if (AText[i] == u'\r' || AText[i] == u'\n')
            AFormats[i] = 0;
}

void TMovieSubtitleManager::ConvertToDoc(TDocumentView& Doc, std::uint32_t FontColor)
{
    Doc.Clear();
    TParaFormat para = TAbstractFormatEditor::DefaultParaFormat();
    para.ptAfter = 4;
    Doc.AddParaFormat(&para);
    TCharFormat plain = TAbstractFormatEditor::DefaultFontFormat();
    plain.SetFaceName(DefaultFontname);
    plain.ftHeight = 14;
    plain.ftColor = FontColor;
    Doc.SetDefaultFontFormat(&plain);
    Doc.SetFontFormat(0, plain);
    // The formats are added in the order of the style bytes 1, 2 and 3 from StripFormatTags,
    // because those bytes are handed to the view as format indexes. Each starts from plain, so
    // italic does not inherit bold.
    TCharFormat bold = plain;
    bold.ftAttr |= caBold;
    Doc.AddFontFormat(&bold);
    TCharFormat italic = plain;
    italic.ftAttr |= caItalic;
    Doc.AddFontFormat(&italic);
    TCharFormat underlined = plain;
    underlined.ftUnderline = 1;
    Doc.AddFontFormat(&underlined);
    Doc.RecreateFonts();

    QString text;
    QByteArray formats;
    BuildScript(text, formats);
    // One run per format: the view takes each run with its format index.
    qsizetype run = 0;
    // i goes one past the last character so that the final run is sent too; the size test comes
    // first and keeps formats[i] in range. Formats 0, 0, 2, 2, 0 give three runs, of lengths 2, 2
    // and 1. An empty script sends none.
    for (qsizetype i = 1; i <= text.size(); ++i) {
        if (i < text.size() && formats[i] == formats[run])
            continue;
        Doc.AppendFormatText(text.mid(run, i - run), std::uint8_t(formats[run]));
        run = i;
    }
    Doc.Refresh();
}
