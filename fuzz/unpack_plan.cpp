// Plans the unpacking of made-up archive entries (the names and sizes a zip's central directory
// can hold). Whatever the names, every planned path must be a plain path inside the folder, no
// two files may share one, and nothing the plan refuses may slip through: a symbolic link, an
// encrypted entry, a folder entry when the folder is flattened, more than the limits.
//
// Input, repeated: flags (bit 0 link, bit 1 encrypted), the size as 4 bytes little-endian, the
// name's length, the name in UTF-8.
#include "foundation/PathAlias.h"
#include "shell/transfer/ZipUnpack.h"

#include <QDir>
#include <QSet>

#include <cstdint>
#include <cstdlib>

namespace {

void Check(const std::vector<TZipEntry>& entries, EUnpackFolders folders)
{
    const TUnpackLimits limits { 40, 1 << 20 };
    const Result<std::vector<TUnpackStep>> plan = PlanUnpack(entries, folders, limits);
    if (!plan)
        return;
    if (qsizetype(entries.size()) > limits.MaxEntries || plan->size() != entries.size())
        std::abort();
    const QString root = QStringLiteral("/srv/ky/Data");
    QSet<QString> files;
    qint64 total = 0;
    for (const TUnpackStep& step : *plan) {
        const TZipEntry& e = entries[std::size_t(step.Index)];
        total += e.Size;
        if (e.Symlink || e.Encrypted || !IsPlainSubPath(step.Path) || step.Path.contains(u'\\'))
            std::abort();
        if (folders == EUnpackFolders::Flatten && (step.Folder || step.Path.contains(u'/')))
            std::abort();
        if (!QDir::cleanPath(root + u'/' + step.Path).startsWith(root + u'/'))
            std::abort();
        if (!step.Folder && (files.contains(step.Path)))
            std::abort();
        if (!step.Folder)
            files.insert(step.Path);
    }
    if (total > limits.MaxTotalSize)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<TZipEntry> entries;
    std::size_t at = 0;
    while (at + 6 <= size) {
        TZipEntry e;
        e.Symlink = data[at] & 1;
        e.Encrypted = data[at] & 2;
        e.Size = qint64(data[at + 1]) | qint64(data[at + 2]) << 8 | qint64(data[at + 3]) << 16 | qint64(data[at + 4]) << 24;
        const std::size_t length = std::min<std::size_t>(data[at + 5], size - at - 6);
        e.Name = QString::fromUtf8(reinterpret_cast<const char*>(data + at + 6), qsizetype(length));
        entries.push_back(std::move(e));
        at += 6 + length;
    }
    Check(entries, EUnpackFolders::Keep);
    Check(entries, EUnpackFolders::Flatten);
    return 0;
}
