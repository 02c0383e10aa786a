/*
 * Turns a plain text list of phrase pages into PhraseContent.oda. The source is parsed completely
 * into memory first, so a malformed line fails before the table is started. WritePackedTable then
 * gets the field layout and a callback that appends one record for each page.
 */
#include "PhraseContent.h"

#include "DataFiles.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace {

struct TPhrasePage {
    int Level { 0 };
    QString Title;
    QStringList Lines;
};

} // namespace

bool WritePhraseContent(const QString& source, const QString& data, QStringList& made, QString& error)
{
    const QString path = source + QStringLiteral("/speaking/PhraseContent.txt");
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1").arg(path);
        return false;
    }
    std::vector<TPhrasePage> pages;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    for (qsizetype n = 0; n < lines.size(); ++n) {
        const QString line = lines[n];
        if (line.startsWith(QStringLiteral("//")) || (line.isEmpty() && pages.empty()))
            continue;
        if (line.startsWith(QStringLiteral("= "))) {
            TPhrasePage page;
            // For "= 2", a tab and "Greetings", Level becomes 2 and Title "Greetings"; a level
            // that is no number reads as 0.
            page.Level = line.mid(2).section(u'\t', 0, 0).toInt();
            page.Title = line.section(u'\t', 1);
            pages.push_back(page);
        } else if (!line.isEmpty()) {
            if (pages.empty()) {
                error = QStringLiteral("%1:%2: content before the first page").arg(path).arg(n + 1);
                return false;
            }
            // Blank source lines are skipped, so a lone "-" stands for an empty line on the page.
            pages.back().Lines << (line == u'-' ? QString() : line);
        }
    }
    QTemporaryDir work;
    auto s = std::make_unique<TODFStructure>();
    // The callback below addresses the fields by these names, so change both together.
    s->Add(ftUnicode, u"Title", 80, 0);
    s->Add(ftByte, u"Level", 0, 0);
    s->Add(ftMemo, u"Content", 0, 0);
    return WritePackedTable(QStringLiteral("PhraseContent.oda"), std::move(s), data, work,
        [&pages, &error](TODFFile& table) {
            for (const TPhrasePage& page : pages) {
                if (!table.AppendBlank())
                    return false;
                table.SetStringValue(u"Title", page.Title);
                table.SetFb(u"Level", std::uint8_t(page.Level));
                // A page without lines keeps its record, with Content left as AppendBlank made it.
                if (page.Lines.isEmpty())
                    continue;
                // The page reads its content as 8-bit text, one byte a character.
                const QByteArray content = EncodeCp1252(page.Lines.join(QStringLiteral("\r\n")));
                if (table.SaveToMemo(u"Content", content, msText) != 0) {
                    error = QStringLiteral("cannot store the page \"%1\"").arg(page.Title);
                    return false;
                }
            }
            return true;
        },
        made, error);
}
