#pragma once
// A named folder (a base folder plus an optional sub-path) that turns bare file names into full
// paths in a data folder; ResolveOutsideName does the same for names that come from outside.

#include "foundation/Result.h"

#include <QObject>
#include <QString>

class TPathAlias : public QObject {
public:
    // Path starts as the running program's folder, SubPath empty.
    explicit TPathAlias(QObject* owner = nullptr);

    // The running program's folder with a trailing delimiter; empty before the application
    // object exists.
    static QString GetDefaultPath();

    QString Path() const { return FPath; }
    // "\" becomes "/", and a non-empty folder always ends with "/".
    void SetPath(const QString& value);
    QString SubPath() const { return FSubPath; }
    // Stored as given, so a sub-path that starts with a delimiter doubles it in GetFullPath.
    void setSubPath(const QString& value) { FSubPath = value; }
    // Path joined to SubPath with one delimiter between them; ends with one only when SubPath is
    // empty or ends with one itself.
    QString Folder() const;

    // For the program's own names: the folder text with a trailing "/", then fileName, which is
    // not checked (its "\" delimiters become "/"). With neither Path nor SubPath set, fileName
    // expanded against the current folder.
    QString GetFullPath(const QString& fileName) const;
    // For names taken from downloaded lists and other outside data: the full path of name
    // inside the folder that GetFullPath would use, or an error when name breaks IsPlainSubPath.
    Result<QString> ResolveOutsideName(const QString& name) const;

private:
    QString baseFolder() const;

    QString FPath;
    QString FSubPath;
};

// The name with everything up to its last "/", "\" or drive colon removed.
QString FileNamePart(const QString& name);

// The one rule for a single file or folder name taken from downloaded or stored data: not empty,
// no "/" or "\", no ":" (a drive or a stream), no control character, and no leading "." (so not
// "." or "..", nor a hidden name) or "-" (read as an option by a program given the name).
bool IsPlainName(QStringView name);

// The rule for a relative name that must stay inside a given folder (a sub-folder, or a file in
// one): segments apart by "/" or "\", each of them a plain name, so there is no empty, "." or ".."
// segment and nothing absolute.
bool IsPlainSubPath(QStringView name);
