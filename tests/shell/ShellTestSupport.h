#pragma once
// The data folders of the shell's tests: contentgen's full demo folder, made once per run, and
// program folders that lend it (whole or in part) through links.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// The Data folder that contentgen writes; empty when it could not be made.
inline QString FullDataFolder()
{
    static QTemporaryDir dir;
    static const QString data = [] {
        const QString folder = dir.filePath(QStringLiteral("Data"));
        QProcess gen;
        gen.start(QStringLiteral(CONTENTGEN_PATH), { QStringLiteral(CONTENT_DIR), folder });
        return gen.waitForFinished(600000) && gen.exitCode() == 0 ? folder : QString();
    }();
    return data;
}

// A program folder of its own whose Data folder links to every file of the full one, but for
// the names left out.
inline QString ProgramFolderWith(const QTemporaryDir& dir, const QStringList& leftOut = {})
{
    const QString data = dir.filePath(QStringLiteral("Data"));
    QDir().mkpath(data + QStringLiteral("/Fonts"));
    const QDir full(FullDataFolder());
    for (const QString& sub : { QString(), QStringLiteral("Fonts/") }) {
        for (const QString& name : QDir(full.filePath(sub)).entryList(QDir::Files)) {
            if (!leftOut.contains(sub + name))
                QFile::link(full.filePath(sub + name), data + u'/' + sub + name);
        }
    }
    return dir.path() + u'/';
}
