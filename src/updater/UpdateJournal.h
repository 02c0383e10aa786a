#pragma once
// The journal of an install's swap: written into the staging folder before the first file is
// swapped, read back after a kill. The stage lies in the program's folder, which others may
// write to, so the reader takes it as outside data.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct TUpdateSwap {
    QString Path;
    bool Existed { false };
};

// What the swap does, in the order it does it; a file's staged names come from its place here.
struct TUpdateJournal {
    QStringList Folders; // made by the install, parents first
    std::vector<TUpdateSwap> Files;
};

QByteArray UpdateJournalText(const TUpdateJournal& journal);
// The journal of that text, or nullopt for one that does not read or that names anything but
// plain paths below the program's folder.
std::optional<TUpdateJournal> ParseUpdateJournal(const QByteArray& text);
