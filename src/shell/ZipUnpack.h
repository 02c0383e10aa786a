#pragma once
// Unpacking a downloaded zip archive into a folder. Entry names come from outside, so every one
// is checked before anything is written: a name that is absolute or leaves the folder, or two
// entries that land on one path, refuse the whole archive.

#include <QString>

class TPathAlias;
class TZipFile;

enum class EUnpackFolders {
    Keep,    // entries go to their folders below the target folder, which are made as needed
    Flatten, // entries go into the target folder under their base names; folder entries fail
};

// Extracts every entry in archive order, each replacing a file of its name in one rename, and
// ends at the first that fails. With Flatten an entry counts only when a file of its name then
// holds exactly the entry's size. False, with error set when given, for a refused archive or a
// failed entry; entries before it stay unpacked.
bool UnzipArchive(TZipFile& zip, const TPathAlias& folder, EUnpackFolders folders, QString* error = nullptr);
