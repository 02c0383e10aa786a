// The advanced grammar screen's links: an article's "Items" memo as the index reads it (its bytes
// as 8-bit text, lines of a text, "|" and a reference), and each line as a document link target.
// A reference names a unit of the word's range and at most a letter, and packs back to itself
// from its code; a link opens a positive unit at a part of A to Z or none, and reads back from
// its number and letter.
#include "FuzzEnvironment.h"

#include "modules/courses/grammar/GrammarData.h"

#include <QStringList>

#include <cstdint>

using fuzz::Check;

namespace {

void CheckLink(const QString& target)
{
    const TGrammarLink link = ParseGrammarLink(target);
    Check(link.Part >= -1 && link.Part < 26);
    // A target is read as far as its first 255 characters.
    const QString read = target.left(255);
    if (!read.isEmpty() && read.back() >= u'0' && read.back() <= u'9')
        Check(link.Part == -1);
    if (!link.Opens())
        return;
    QString again = QString::number(link.Unit);
    if (link.Part >= 0)
        again += QChar(u'a' + link.Part);
    const TGrammarLink back = ParseGrammarLink(again);
    Check(back.Unit == link.Unit && back.Part == link.Part);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QString items = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::vector<TArticleLine> lines = SplitArticleItems(items);
    qsizetype breaks = 0;
    for (qsizetype i = 0; i < items.size(); ++i)
        breaks += items[i] == u'\n' || (items[i] == u'\r' && (i + 1 == items.size() || items[i + 1] != u'\n'));
    Check(qsizetype(lines.size()) <= breaks + 1);
    qsizetype shown = 0;
    for (const TArticleLine& line : lines) {
        Check(!line.Text.contains(u'|') && !line.Text.contains(u'\r') && !line.Text.contains(u'\n'));
        shown += line.Text.size();
        CheckLink(line.Text);
        if (line.Data == 0)
            continue;
        const int unit = ReferenceUnit(line.Data);
        const int part = ReferencePart(line.Data);
        Check(unit >= 1 && unit <= 0xFFFF && part >= -1 && part < 26);
        const QString code = ReferenceCode(line.Data);
        Check(code.endsWith(u' ') && PackGrammarReference(code) == line.Data);
    }
    Check(shown <= items.size());
    CheckLink(items);
    return 0;
}
