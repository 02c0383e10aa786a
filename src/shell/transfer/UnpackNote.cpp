/*
 * Turns an unpack's moves into tab-separated lines and back; one unreadable line or a missing end
 * voids the whole note.
 */
#include "shell/transfer/UnpackNote.h"

#include "foundation/PathAlias.h"

#include <QList>

namespace {

// The note's last line: a note without it was cut off while it was written.
const QByteArray kNoteEnd = "end";

} // namespace

QByteArray UnpackNoteText(const std::vector<TUnpackMove>& moves)
{
    QByteArray note;
    // Folder "a" gives D, a; staged "0" bound for "a/b.txt" gives F, 0, a/b.txt.
    for (const TUnpackMove& m : moves)
        note += (m.From.isEmpty() ? QByteArray("D\t") : "F\t" + m.From.toUtf8() + '\t') + m.To.toUtf8() + '\n';
    return note + kNoteEnd + '\n';
}

std::optional<std::vector<TUnpackMove>> ParseUnpackNote(const QByteArray& text)
{
    const QList<QByteArray> lines = text.split('\n');
    std::vector<TUnpackMove> moves;
    for (const QByteArray& line : lines) {
        if (line == kNoteEnd)
            return moves;
        const QList<QByteArray> fields = line.split('\t');
        // An empty line still splits into one empty field, so back() has an element.
        const QString to = QString::fromUtf8(fields.back());
        if (!IsPlainSubPath(to))
            return std::nullopt;
        if (fields.size() == 2 && fields[0] == "D")
            moves.push_back({ QString(), to });
        else if (fields.size() == 3 && fields[0] == "F" && IsPlainName(QString::fromUtf8(fields[1])))
            moves.push_back({ QString::fromUtf8(fields[1]), to });
        else
            return std::nullopt;
    }
    // A path cut from "a/b.txt" to "a/b" still parses as a move; only the absent end line tells.
    return std::nullopt;
}
