// Reads arbitrary bytes as the server's list of speaking dialogues, as the page does: each byte
// one character, then its lines, tiles and jump numbers, and as the list cache. Nothing may
// crash; a line gives an entry only with a plain file name, a style picture from 0 to 3 and a
// title and name that come from the line; the cache reads back the text it was written from.
#include "FuzzEnvironment.h"

#include "foundation/PathAlias.h"
#include "modules/courses/speaking/DialogList.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype zero = bytes.indexOf('\0');
    const QString text = QString::fromLatin1(zero < 0 ? bytes : bytes.left(zero));
    const QStringList lines = SplitDialogList(text);
    for (const QString& line : lines) {
        fuzz::Check(!line.contains(u'\r') && !line.contains(u'\n'));
        const TDialogListEntry e = ParseDialogListLine(line);
        if (!e.Parsed)
            continue;
        fuzz::Check(IsPlainName(e.Filename) && e.Style >= 0 && e.Style <= 3);
        fuzz::Check(line.contains(e.Title));
        fuzz::Check(line.endsWith(e.Filename) || line.endsWith(e.Filename + u'\\'));
        fuzz::Check(DialogThumbnailName(e.Filename).endsWith(QStringLiteral(".jpg")));
    }
    fuzz::Check(DialogJumpNumbers(int(lines.size())).size() == 1 + lines.size() / 10);
    fuzz::Check(DialogListCacheText(DialogListCacheBytes(text)) == text);
    // Bytes read as a cache: never longer than they hold.
    fuzz::Check(DialogListCacheText(bytes).size() <= bytes.size() / 2);
    return 0;
}
