#pragma once
// Runs one of the command-line tools as a child process and keeps what it printed, so the tool
// tests check exit codes and output as a user sees them.

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

struct TRun {
    // The exit code; -1 when the tool crashed or did not finish in time.
    int Status { -1 };
    QByteArray Out;
    QByteArray Err;
};

inline TRun RunTool(const QString& program, const QStringList& args, int timeoutMs = 30000)
{
    QProcess p;
    p.start(program, args);
    TRun run;
    if (!p.waitForFinished(timeoutMs))
        return run;
    run.Status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.Out = p.readAllStandardOutput();
    run.Err = p.readAllStandardError();
    return run;
}
