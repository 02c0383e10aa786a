/*
 * Turns table values, widths and typed text into list texts, titles, bounds and yes-or-no answers.
 * The functions keep no state, so they can be called in any order, though EssayTitleText follows
 * the default locale. The marks ~B, ~b, ~M and ~m that some of them add are meant for controls
 * that draw format text.
 */
#include "modules/courses/writing/WritingData.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

QString WritingRowText(int ALevel, const QString& ATitle)
{
    if (ALevel == 0)
        return QStringLiteral("~M") + ATitle + QStringLiteral("~m");
    if (ALevel == 1)
        return QStringLiteral("~B") + ATitle + QStringLiteral("~b");
    return ATitle;
}

// Walks up from the row and takes a row only when its level is lower than the last one taken, so
// siblings are passed over. With levels 0, 1, 2, 3 titled A, B, C, D, index 3 starts with D, puts
// C in front of it and then B; A is left out.
QString WritingLessonTitle(const std::vector<TWritingRow>& ARows, int AIndex)
{
    if (AIndex < 0 || AIndex >= int(ARows.size()))
        return QString();
    int level = ARows[std::size_t(AIndex)].Level;
    const QString& own = ARows[std::size_t(AIndex)].Title;
    QString title = level <= 2 ? QStringLiteral("~B") + own + QStringLiteral("~B") : own;
    // Records AIndex down to 2 (rows AIndex - 1 ... 1); the first record heads the tree and is
    // never named in a title.
    for (int k = AIndex; k >= 2 && level > 1; --k) {
        const TWritingRow& row = ARows[std::size_t(k - 1)];
        if (row.Level >= level)
            continue;
        level = row.Level;
        if (level == 1)
            title = QStringLiteral("~M") + row.Title + QStringLiteral("~m \u2014 ") + title;
        else if (level == 2)
            title = QStringLiteral("~B") + row.Title + QStringLiteral("~b \u2014 ") + title;
    }
    return title;
}

QRect WritingPaperBounds(QSize AMainPanel)
{
    // A width of 900 gives 720, cut to 650; 500 gives 320, which is under 350, so the narrower
    // margin is used and the paper gets 440.
    int x = AMainPanel.width() - 180;
    if (x < 350)
        x = AMainPanel.width() - 60;
    return QRect(50, 20, std::min(x, 650), AMainPanel.height() - 30);
}

bool WritingLessonsDock(int APageWidth) { return APageWidth > WritingLessonsListWidth + 600; }
bool WritingErrorsDock(int APageWidth) { return APageWidth > WritingErrorsListWidth + 650; }
bool WritingEssaysDock(int APageWidth) { return APageWidth > 768; }

QStringList SplitErrorWords(const QString& AWords)
{
    QString text = AWords;
    text.replace(QStringLiteral(", "), QStringLiteral(","));
    text.replace(u',', u'\n');
    return text.split(u'\n', Qt::SkipEmptyParts);
}

std::vector<std::pair<QString, int>> ParseErrorWordIndex(const QString& AText)
{
    std::vector<std::pair<QString, int>> entries;
    for (QString line : AText.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")))) {
        line = line.trimmed();
        // The first colon parts the line: "go: 12" gives the word "go" and record 12.
        const qsizetype colon = line.indexOf(u':');
        if (colon < 0)
            continue;
        bool ok = false;
        const int record = line.mid(colon + 1).trimmed().toInt(&ok);
        if (ok && record > 0)
            entries.emplace_back(line.left(colon), record);
    }
    return entries;
}

bool EssaySearchAllowed(const QString& ALowered)
{
    // contains looks for the search text inside the whole list, so "are" is refused while "area"
    // may run.
    return ALowered.size() >= 3 && !QStringLiteral("the,who,are,has").contains(ALowered);
}

QString EssayMatchText(const QString& ATopic, const QString& ALowered)
{
    // An empty search text would match again and again without moving from, and the loop would not
    // end.
    if (ALowered.isEmpty())
        return ATopic;
    QString out;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = ATopic.indexOf(ALowered, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        out += ATopic.mid(from, at - from) + QStringLiteral("~B") + ALowered + QStringLiteral("~b");
        from = at + ALowered.size();
    }
    return out + ATopic.mid(from);
}

QString EssayTitleText(const QString& ATopic)
{
    QString title = QLocale().toUpper(ATopic);
    title.replace(QChar(146), QChar(0x2019));
    return title;
}
