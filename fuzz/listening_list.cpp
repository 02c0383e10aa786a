// The server's list of listening courses as it arrives over plain HTTP, and the cached copy of it
// in the listening folder. Every line gives a name without a break or a backslash; the cover's
// file and the course's folder are the archive address's last segment, so a tile that takes them
// only as plain names never leaves the listening folder; the cache keeps the text as it was.
#include "FuzzEnvironment.h"

#include "foundation/PathAlias.h"
#include "modules/courses/listening/ListeningList.h"
#include "shell/ConfigFile.h"

#include <QDir>

#include <cstdint>

using fuzz::Check;

namespace {

void CheckLine(const QString& line)
{
    Check(!line.contains(u'\r') && !line.contains(u'\n'));
    const TListeningListItem item = ParseListeningLine(line);
    Check(!item.Name.contains(u'\\') && item.Name == item.Name.trimmed());
    if (item.ZipUrl.isEmpty()) {
        Check(item.IconUrl.isEmpty() && item.IconFile.isEmpty() && item.FolderName.isEmpty());
        return;
    }
    Check(item.IconUrl.endsWith(u".jpg") && item.IconUrl.endsWith(item.IconFile) && !item.IconFile.contains(u'/'));
    Check(item.IconFile.startsWith(item.FolderName));
    const QString folder = QStringLiteral("/srv/ky/Listening");
    for (const QString& name : { item.IconFile, item.FolderName }) {
        if (IsPlainName(name))
            Check(QDir::cleanPath(QDir(folder).filePath(name)).startsWith(folder + u'/'));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    // The query hands the reply over as its decoded lines; the cache is read back as UTF-16.
    const QString text = TNameValueText::Decode(bytes).Lines.join(QStringLiteral("\r\n"));
    for (const QString& line : ListeningListLines(text))
        CheckLine(line.trimmed());
    const QString cached = DecodeListeningCache(bytes);
    Check(cached.size() <= bytes.size() / 2 && !cached.contains(QChar(0)));
    for (const QString& line : ListeningListLines(cached))
        CheckLine(line.trimmed());
    const qsizetype zero = text.indexOf(QChar(0));
    const QString whole = zero < 0 ? text : text.left(zero);
    Check(DecodeListeningCache(EncodeListeningCache(whole)) == whole);
    return 0;
}
