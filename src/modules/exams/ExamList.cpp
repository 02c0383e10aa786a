/*
 * Turns the downloaded list of exams into titles and archive addresses. TKyQAGetList fetches the
 * raw bytes and has ReadExamList check and decode them; ExamListLines splits such a text,
 * ExamListEntry parses one line, and ExamArchiveUrl builds the address from the parsed entry. A
 * parsed path holds "/" between its segments, and ExamArchiveUrl relies on that.
 */
#include "modules/exams/ExamList.h"

#include "foundation/PathAlias.h"
#include "shell/Common.h"
#include "shell/WebQueryThread.h"

#include <QPointer>
#include <QUrl>
#include <QtEndian>

Result<QString> ReadExamList(const QByteArray& bytes)
{
    if (bytes.size() < 2 || quint8(bytes[0]) != 0xFF || quint8(bytes[1]) != 0xFE)
        return Result<QString>::Fail(TReadError::BadMagic, 0, QStringLiteral("the exam list has no UTF-16LE mark"));
    if (bytes.size() % 2 != 0)
        return Result<QString>::Fail(TReadError::Truncated, bytes.size() - 1,
            QStringLiteral("the exam list ends inside a character"));
    const qsizetype units = (bytes.size() - 2) / 2;
    QString text(units, Qt::Uninitialized);
    qFromLittleEndian<char16_t>(bytes.constData() + 2, units, text.data());
    // This comes before the line check, so a text that starts with a zero counts as empty and
    // fails.
    if (const qsizetype zero = text.indexOf(QChar(0)); zero >= 0)
        text.truncate(zero);
    if (ExamListLines(text).isEmpty())
        return Result<QString>::Fail(TReadError::Truncated, 2, QStringLiteral("the exam list holds no lines"));
    return text;
}

QStringList ExamListLines(const QString& text)
{
    QStringList lines;
    // "a", CR LF, "b", CR, "c" splits at LF into two pieces, and the second splits at CR, which
    // gives a, b and c.
    for (const QStringView line : QStringView(text).tokenize(u'\n')) {
        const QStringView trimmed = line.endsWith(u'\r') ? line.chopped(1) : line;
        for (const QStringView part : trimmed.tokenize(u'\r'))
            if (!part.isEmpty())
                lines.append(part.toString());
    }
    return lines;
}

std::optional<TExamListEntry> ExamListEntry(const QString& line)
{
    // Only the first mark divides the line: "Test 1\A\b.zip" gives the title "Test 1" and, once
    // the path passes the check, "A/b.zip".
    const qsizetype mark = line.indexOf(u'\\');
    if (mark < 0)
        return std::nullopt;
    TExamListEntry entry { line.left(mark).trimmed(), line.mid(mark + 1).trimmed() };
    if (!IsPlainSubPath(entry.Path))
        return std::nullopt;
    entry.Path.replace(u'\\', u'/');
    return entry;
}

QString ExamArchiveUrl(const TExamListEntry& entry)
{
    // Each segment is sent as it is named, spaces and all.
    QStringList segments;
    for (const QString& segment : entry.Path.split(u'/'))
        segments << QString::fromLatin1(QUrl::toPercentEncoding(segment));
    return GetServerUrl(QStringLiteral("QAs/") + segments.join(u'/'));
}

TKyQAGetList::TKyQAGetList(QObject* AReceiver, QString& AResult, std::function<void()> AOnTerminate)
{
    auto* query = TWebQueryThread::ForServerFile(ExamListFile);
    query->MaxSize = MaxExamListSize;
    // AResult is kept as a bare pointer, so the string must live at least as long as the receiver
    // that guards the write.
    query->OnTerminate = [this, receiver = QPointer<QObject>(AReceiver), result = &AResult,
                             done = std::move(AOnTerminate)](TWebQueryThread& sender) {
        const Result<QString> text = ReadExamList(sender.FBytes);
        FResult = text ? text.value() : QString();
        if (receiver) {
            *result = FResult;
            if (done)
                done();
        }
        // Must stay last, as the handler uses members above; the object has to come from new, and
        // AOnTerminate must not delete it.
        delete this;
    };
    query->start();
}
