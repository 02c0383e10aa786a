#include "exercises/ExerciseKinds.h"

#include "platform/ui/Screen.h"

namespace exercises {

TExerciseMeasureItem WithSender(QObject* Sender, TExerciseMeasureItem handler)
{
    if (!handler)
        return nullptr;
    return [Sender, handler = std::move(handler)](QObject*, const QRectF& Rt, const QString& Content, float& AHeight) {
        handler(Sender, Rt, Content, AHeight);
    };
}

TExerciseDrawItem WithSender(QObject* Sender, TExerciseDrawItem handler)
{
    if (!handler)
        return nullptr;
    return [Sender, handler = std::move(handler)](
               QObject*, TDibCanvas& ACanvas, const QRectF& Rt, const QString& Content, float& AHeight) {
        handler(Sender, ACanvas, Rt, Content, AHeight);
    };
}

int LeastRowHeight() { return IsTouchPlatform() ? 32 : 24; }

QStringList SplitLines(QStringView text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start).toString());
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // As a string list reads a text: a final line break starts no further line.
    if (start < text.size())
        lines.append(text.mid(start).toString());
    return lines;
}

QString TrimLineBreaks(QStringView text)
{
    qsizetype a = 0;
    qsizetype b = text.size();
    const auto isBreak = [](QChar c) { return c == u'\r' || c == u'\n'; };
    while (a < b && isBreak(text[a]))
        ++a;
    while (b > a && isBreak(text[b - 1]))
        --b;
    return text.mid(a, b - a).toString();
}

int ToIntOrZero(QStringView text)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok, 10);
    return ok ? v : 0;
}

} // namespace exercises
