#pragma once
// The note of an unpack's moves: written into its stage before the first move, read back after a
// kill. The stage lies in a folder others may write to, so the reader takes it as outside data.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

struct TUnpackMove {
    QString From; // the staged file's name; empty for a folder
    QString To;   // below the target folder
};

QByteArray UnpackNoteText(const std::vector<TUnpackMove>& moves);
// The moves of a whole note; nullopt for a note that was cut off, does not read, or names
// anything but a plain name in the stage and a plain path below the folder.
std::optional<std::vector<TUnpackMove>> ParseUnpackNote(const QByteArray& text);
