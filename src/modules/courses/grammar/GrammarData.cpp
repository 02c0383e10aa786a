/*
 * Window-free helpers for the two grammar screens: they clamp kept positions, parse links and
 * index references, build titles and find a unit's exercise records. A reference travels as one
 * packed number, written by PackGrammarReference and taken apart by ReferenceUnit, ReferencePart
 * and ReferenceCode, so its layout must change in all of them together. FindUnitExercises is the
 * one function here that touches a table, and it moves that table's current record.
 */
#include "modules/courses/grammar/GrammarData.h"

#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"

#include <QStringList>

#include <algorithm>

namespace {

constexpr char16_t kBlank = u' ';

// Replaces every "~M" and "~N", in either case, by "~B".
QString BoldMarks(QString AText)
{
    AText.replace(QStringLiteral("~M"), QStringLiteral("~B"), Qt::CaseInsensitive);
    AText.replace(QStringLiteral("~N"), QStringLiteral("~B"), Qt::CaseInsensitive);
    return AText;
}

bool AllDigits(QStringView AText)
{
    return !AText.isEmpty() && std::all_of(AText.begin(), AText.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

int GrammarUnitOfSetting(int AValue)
{
    return std::clamp(AValue, 1, GrammarUnitCount);
}

int ABCLessonOfSetting(int AValue)
{
    return std::clamp(AValue, 1, ABCLessonCount);
}

TGrammarLink ParseGrammarLink(const QString& ATarget)
{
    QString t = ATarget.left(255).toLower();
    TGrammarLink link;
    if (t.isEmpty())
        return link;
    const QChar last = t.back();
    if (last < u'0' || last > u'9') {
        t.chop(1);
        // "12b" gives 1. A last character outside a to z, as in "12#", is cut off as well but
        // leaves Part at -1, so unit 12 still opens.
        const int p = last.unicode() - u'a';
        link.Part = p >= 0 && p < 26 ? p : -1;
    }
    bool ok = false;
    const int n = t.toInt(&ok);
    // A lone letter leaves no digits, so the conversion fails and Opens() is false.
    link.Unit = ok ? n : -1;
    return link;
}

std::int32_t PackGrammarReference(const QString& ARef)
{
    const QString r = ARef.trimmed();
    QStringView digits(r);
    char16_t letter = kBlank;
    if (!r.isEmpty() && r.back() >= u'A' && r.back() <= u'Z') {
        letter = r.back().unicode();
        digits.chop(1);
    }
    // Five digits at most keep toInt in range; "65536" passes here and is refused by the word
    // check below.
    if (!AllDigits(digits) || digits.size() > 5)
        return 0;
    const int unit = digits.toInt();
    if (unit <= 0 || unit > 0xFFFF)
        return 0;
    // "12B" packs 12 with 66, the code of B; a plain "12" packs 12 with 32.
    return std::int32_t(MakeLongInt(std::uint32_t(unit), letter));
}

int ReferenceUnit(std::int32_t AData)
{
    return LoWordOf(std::uint32_t(AData));
}

int ReferencePart(std::int32_t AData)
{
    const int high = HiWordOf(std::uint32_t(AData));
    return high <= kBlank ? -1 : high - u'A';
}

QString ReferenceCode(std::int32_t AData)
{
    QString code = QString::number(ReferenceUnit(AData));
    const int part = ReferencePart(AData);
    if (part >= 0)
        code += QChar(u'A' + part);
    return code + kBlank;
}

std::vector<TArticleLine> SplitArticleItems(const QString& AItems)
{
    std::vector<TArticleLine> lines;
    QString text = AItems;
    // CR LF pairs go first, or the next replacement would turn each pair into two breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    QStringList parts = text.split(u'\n');
    // A closing line break leaves no line of its own.
    if (!parts.isEmpty() && parts.back().isEmpty())
        parts.removeLast();
    for (const QString& line : parts) {
        const qsizetype bar = line.indexOf(u'|');
        if (bar < 0)
            lines.push_back({ line, 0 });
        else
            lines.push_back({ line.left(bar), PackGrammarReference(line.mid(bar + 1)) });
    }
    return lines;
}

QString GrammarUnitTitle(int AUnit, const QString& ATitle)
{
    return QStringLiteral("~C286400~BUnit %1: ~b~CA93000").arg(AUnit) + BoldMarks(ATitle);
}

QString ABCLessonTitle(int ALesson, const QString& ATitle, const QLocale& ALocale)
{
    QString title = ATitle;
    // The title's own bold codes must go before BoldMarks turns "~M" and "~N" into new ones, which
    // have to stay.
    title.remove(QStringLiteral("~B"), Qt::CaseInsensitive);
    title = QStringLiteral("~C0076B8~BLesson %1:~b ~CA93000").arg(ALesson) + BoldMarks(title);
    return ALocale.toUpper(title);
}

TExerciseRun FindUnitExercises(TODFFile& ATable, int AUnit)
{
    // Unit 7 is sought as "007".
    const QString key = IntToStrZeroPad(AUnit, 3);
    const std::uint32_t count = ATable.Reccount();
    const auto matches = [&](std::uint32_t r) {
        ATable.Go(r);
        return CompareTextPrefix(key, ATable.GetStringValue(u"ID"), key.size()) == 0;
    };
    TExerciseRun run;
    run.First = count + 1;
    for (std::uint32_t r = 1; r <= count; ++r) {
        if (matches(r)) {
            run.First = r;
            break;
        }
    }
    // Counting stops at the first record of another unit, so a unit's records must lie together.
    // With no match First is past the end and Count stays 0.
    for (std::uint32_t r = run.First; r <= count && run.Count < GrammarExerciseSlots && matches(r); ++r)
        ++run.Count;
    return run;
}

QString GrammarMarkText(float AScore)
{
    return QLocale::system().toString(double(AScore), 'f', 2);
}

bool GrammarLooksUp(int ALength, int AFormat)
{
    constexpr int kSkipped[] = { 0, 1, 7, 8, 9 };
    return ALength >= 1 && ALength <= 30 && std::find(std::begin(kSkipped), std::end(kSkipped), AFormat) == std::end(kSkipped);
}

bool ABCGrammarLooksUp(int ALength, bool ABold)
{
    return ALength >= 1 && ALength <= 19 && ABold;
}
