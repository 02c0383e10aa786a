#pragma once
// contentgen's demo content: the Data folder (the libraries, Demo.qaf, the GUI pack) and the
// content server's folder, written once before the tests by ctest's fixture (or by the first test
// run by hand).

#include <QFile>
#include <QProcess>
#include <QString>

inline const QString& DemoRoot()
{
    static const QString root = [] {
        const QString dir = QStringLiteral(DEMO_DIR);
        if (QFile::exists(dir + QStringLiteral("/Server/OrvApps/Kyvel/QAs/KyQAList.list")))
            return dir;
        QProcess gen;
        gen.start(QStringLiteral(CONTENTGEN_PATH),
            { QStringLiteral(CONTENT_DIR), dir + QStringLiteral("/Data"), dir + QStringLiteral("/Server") });
        return gen.waitForFinished(300000) && gen.exitCode() == 0 ? dir : QString();
    }();
    return root;
}

inline QString DemoData(const QString& name = QString()) { return DemoRoot() + QStringLiteral("/Data/") + name; }
inline QString DemoServerFile(const QString& relative)
{
    return DemoRoot() + QStringLiteral("/Server/OrvApps/Kyvel/") + relative;
}
