// The updater's journal, read back after a kill from the stage in the program's folder, which
// others may write to. A journal that reads names only plain paths below the program's folder,
// and written again it is the same text and reads back the same.
#include "FuzzEnvironment.h"

#include "foundation/PathAlias.h"
#include "updater/UpdateJournal.h"

#include <QDir>

#include <cstdint>

using fuzz::Check;

namespace {

void CheckInside(const QString& path)
{
    const QString root = QStringLiteral("/opt/kyvarnia");
    Check(IsPlainSubPath(path) && !path.contains(u'\\') && !path.contains(u'\n'));
    Check(QDir::cleanPath(root + u'/' + path).startsWith(root + u'/'));
}

bool Same(const TUpdateJournal& a, const TUpdateJournal& b)
{
    if (a.Folders != b.Folders || a.Files.size() != b.Files.size())
        return false;
    for (std::size_t i = 0; i < a.Files.size(); ++i) {
        if (a.Files[i].Path != b.Files[i].Path || a.Files[i].Existed != b.Files[i].Existed)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<TUpdateJournal> journal = ParseUpdateJournal(text);
    if (!journal)
        return 0;
    for (const QString& folder : journal->Folders)
        CheckInside(folder);
    for (const TUpdateSwap& swap : journal->Files)
        CheckInside(swap.Path);
    const QByteArray written = UpdateJournalText(*journal);
    const std::optional<TUpdateJournal> again = ParseUpdateJournal(written);
    Check(again && Same(*journal, *again) && UpdateJournalText(*again) == written);
    // Text that was valid UTF-8 comes back as it was read.
    if (QString::fromUtf8(text).toUtf8() == text)
        Check(written == text);
    return 0;
}
