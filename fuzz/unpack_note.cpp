// The unpacker's note of moves, read back after a kill from a stage in a folder others may write
// to. A note that reads moves only plain names of the stage to plain paths below the folder, and
// written again it reads back the same.
#include "FuzzEnvironment.h"

#include "foundation/PathAlias.h"
#include "shell/transfer/UnpackNote.h"

#include <QDir>

#include <cstdint>

using fuzz::Check;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 16))
        return 0;
    const std::optional<std::vector<TUnpackMove>> moves
        = ParseUnpackNote(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!moves)
        return 0;
    const QString root = QStringLiteral("/srv/ky/Books");
    for (const TUnpackMove& m : *moves) {
        Check(m.From.isEmpty() || (IsPlainName(m.From) && !m.From.contains(u'\t')));
        Check(IsPlainSubPath(m.To) && !m.To.contains(u'\t') && !m.To.contains(u'\n'));
        Check(QDir::cleanPath(root + u'/' + m.To).startsWith(root + u'/'));
    }
    const QByteArray written = UnpackNoteText(*moves);
    const std::optional<std::vector<TUnpackMove>> again = ParseUnpackNote(written);
    Check(again && again->size() == moves->size());
    for (std::size_t i = 0; i < moves->size(); ++i)
        Check((*again)[i].From == (*moves)[i].From && (*again)[i].To == (*moves)[i].To);
    return 0;
}
