#pragma once
// The content server's list of exams, "QAs/KyQAList.list": UTF-16LE text after its byte-order
// mark, one exam a line, the title, "\", and the path of the exam's zip archive below "QAs/".
// Lines without a "\", or whose path would leave that folder, are not offered.

#include "foundation/Result.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

inline const QString ExamListFile = QStringLiteral("QAs/KyQAList.list");
// Far above any list of exams; a longer reply is cut off and refused.
inline constexpr qint64 MaxExamListSize = 1024 * 1024;

// The list's text up to its first zero character. Refused without the mark, for an odd number of
// bytes, and when nothing is left.
[[nodiscard]] Result<QString> ReadExamList(const QByteArray& bytes);
// The text's lines, apart at CR LF, CR or LF, empty lines left out.
QStringList ExamListLines(const QString& text);

struct TExamListEntry {
    QString Title;
    // Below "QAs/" on the server.
    QString Path;
};
// The exam a line offers; none for a line without "\" or with a path that breaks the sub-folder
// rule.
std::optional<TExamListEntry> ExamListEntry(const QString& line);
// The archive's address on the content server.
QString ExamArchiveUrl(const TExamListEntry& entry);

// Fetches the list on a worker thread, after the connection test. When it ends, on the GUI
// thread, its text (empty after any failure) goes to the receiver's string and AOnTerminate runs;
// neither happens once the receiver is gone. The object frees itself.
class TKyQAGetList : public QObject {
public:
    TKyQAGetList(QObject* AReceiver, QString& AResult, std::function<void()> AOnTerminate);

    // The list's text, set when the fetch has ended.
    QString FResult;
};
