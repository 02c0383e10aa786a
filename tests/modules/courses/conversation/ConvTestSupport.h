#pragma once
// What the conversation tests share: a program folder whose Data holds a link to each demo file
// (so that downloads and removals touch only the test's own folder), with a data module and a
// screen context on it,
// and the demo server's archives.

#include "ScreenTestSupport.h"
#include "shell/DataObj.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

class TConvProgram {
public:
    TConvProgram()
    {
        const QDir demo(QStringLiteral(DEMO_DATA));
        QDir().mkpath(Data());
        for (const QString& name : demo.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
            QFile::link(demo.filePath(name), Data() + name);
        QDir().mkpath(User());
        Module = std::make_unique<TKyDataObj>(nullptr, FDir.path() + u'/');
        Module->LoadIcons();
        // The tests' own volume has room for every download.
        Module->DiskFree = [](const QString&) { return qint64(1) << 40; };
        Context.Data = Module.get();
    }
    QString Data() const { return FDir.filePath(QStringLiteral("Data")) + u'/'; }
    QString User() const { return FDir.filePath(QStringLiteral("User")) + u'/'; }

    QTemporaryDir FDir;
    std::unique_ptr<TKyDataObj> Module;
    // What the pages of a test are made on.
    TTestScreenContext Context;
};

inline QByteArray DemoArchive(const QString& name)
{
    QFile f(QStringLiteral(DEMO_SERVER) + u'/' + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
