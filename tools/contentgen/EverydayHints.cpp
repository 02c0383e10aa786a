/*
 * Builds the three tables behind the everyday hints: common words, grammar points and phrases.
 * Each is first gathered as rows in memory, then written to a work table in a temporary folder,
 * and last packed into an archive in the data folder. The common words are taken from the
 * dictionary EVDic.oda in that same folder, so it must be there before WriteEverydayHints runs;
 * the other two come from TSV files below source. The table writers are separate from the
 * gathering, so they can also be given rows from elsewhere.
 */
#include "EverydayHints.h"

#include "DemoSounds.h"
#include "LessonText.h"
#include "WordReferences.h"
#include "TsvRows.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/VietTables.h"
#include "platform/speech/Speech.h"

#include <QDir>
#include <QTemporaryDir>

namespace {

// Returns false in every case, so a caller can set the error and leave in one statement.
bool Fail(QString& error, const QString& path, const QString& what)
{
    error = QStringLiteral("%1: %2").arg(path, what);
    return false;
}

// Takes over the structure, so all fields must be added before the call. The result is not checked
// here; each caller tests State() for 0 before it appends.
std::unique_ptr<TODFFile> NewWorkTable(const QString& work, const QString& name, std::unique_ptr<TODFStructure> s)
{
    s->UpdatePosition();
    return TODFFile::CreateNew(QDir(work).filePath(name), std::move(s));
}

// The archive is attempted only after a successful flush, and the path joins made only once the
// archive is written.
bool Pack(TODFFile& table, const QString& path, QStringList& made, QString& error)
{
    if (!table.Flush() || !table.CreateArchive(path))
        return Fail(error, path, QStringLiteral("cannot write the table"));
    made << path;
    return true;
}

// The headwords that have meanings (the hand-made list's) and a sound, each with its homonym
// number, in the dictionary's order.
bool WriteCommonWords(const QString& data, const QString& work, QStringList& made, QString& error)
{
    const QString evPath = data + QStringLiteral("/EVDic.oda");
    auto ev = TODFFile::Create(evPath, 0);
    if (ev->State() != 0)
        return Fail(error, evPath, QStringLiteral("cannot open the dictionary"));
    std::vector<TCommonWord> words;
    // Records are numbered from 1, so the last one is Reccount() itself.
    for (std::uint32_t r = 1; r <= ev->Reccount(); ++r) {
        ev->Go(r);
        // Referring forms and words without a sound make poor hints.
        if (ev->GetFm(u"Meanings").HasData() && ev->GetFl(u"SoundPos") > 0)
            words.push_back({ ev->GetStringValue(u"Word"), ev->GetFl(u"SoundPos"), ev->GetFb(u"Ord") });
    }
    const QString path = data + QStringLiteral("/CommWords.oda");
    if (!WriteCommonWordTable(path, work, words, error))
        return false;
    // The table writer keeps its own list of made files and drops it, so the path is added here.
    made << path;
    return true;
}

// Lays out one point as an editor document from the hint template: a title, the explanation and
// one paragraph for each example. The document itself is local; only its packed bytes leave the
// function.
QByteArray GrammarPoint(const QString& title, const QString& text, const QStringList& examples)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    BuildReferenceTemplate(doc, GrammarHintTemplateItem);
    doc.SetEditorType(dtUseTemplate);
    TDocumentText t(doc);
    t.Paragraph(hint_para::Title);
    t.Run(title, hint_format::Title);
    t.Paragraph(hint_para::Normal);
    t.Run(text, hint_format::Text);
    for (const QString& e : examples) {
        t.Paragraph(hint_para::Example);
        t.Run(e, hint_format::Example);
    }
    // The text has to be finished before the document is packed.
    t.Finish();
    return PackedLessonDocument(doc);
}

bool WriteGrammarPoints(const QString& source, const QString& data, const QString& work, QStringList& made,
    QString& error)
{
    std::vector<TGrammarPoint> points;
    const QString sourcePath = source + QStringLiteral("/words/GrammarSum.tsv");
    const bool read = ForEachTsvRow(sourcePath, error, [&](const QStringList& cols, int lineNo) {
        // At least one example is required, and the code must have exactly four characters. The
        // count is tested first because cols[0] may only be read when there is a column.
        if (cols.size() < 4 || cols[0].size() != 4) {
            error = QStringLiteral("%1:%2: expected CODE<tab>TITLE<tab>EXPLANATION<tab>EXAMPLE...").arg(sourcePath).arg(lineNo);
            return false;
        }
        // Everything from the fourth column on is an example: a row of six columns gives three.
        points.push_back({ cols[0], GrammarPoint(cols[1], cols[2], cols.mid(3)) });
        return true;
    });
    const QString path = data + QStringLiteral("/GrammarSum.oda");
    // A failed read ends here with the error already set, so no table is made from part of the
    // rows.
    if (!read || !WriteGrammarTable(path, work, points, error))
        return false;
    made << path;
    return true;
}

bool WritePhrases(const QString& source, const QString& data, const QString& work, QStringList& made, QString& error)
{
    std::vector<TPhraseRecord> phrases;
    const QString sourcePath = source + QStringLiteral("/words/Phrases.tsv");
    const bool read = ForEachTsvRow(sourcePath, error, [&](const QStringList& cols, int lineNo) {
        if (cols.size() != 2) {
            error = QStringLiteral("%1:%2: expected SITUATION<tab>PHRASE").arg(sourcePath).arg(lineNo);
            return false;
        }
        const TSpeechSound sound = SpeakToBuffer(cols[1]);
        // Missing samples and a failed encoding both end as an empty array, so the single test
        // below covers the two.
        const QByteArray mp3 = sound.Samples.empty() ? QByteArray() : EncodeMp3(sound.Samples, sound.SampleRate, 1);
        if (mp3.isEmpty()) {
            error = QStringLiteral("%1:%2: espeak-ng cannot speak \"%3\"").arg(sourcePath).arg(lineNo).arg(cols[1]);
            return false;
        }
        phrases.push_back({ cols[0], cols[1], mp3 });
        return true;
    });
    const QString path = data + QStringLiteral("/Phrases.oda");
    if (!read || !WritePhraseTable(path, work, phrases, error))
        return false;
    made << path;
    return true;
}

} // namespace

// The rows keep the order of words, and an empty list still gives a table, one without records.
bool WriteCommonWordTable(const QString& path, const QString& work, const std::vector<TCommonWord>& words,
    QString& error)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"Word", 60, 0);
    s->Add(ftLongInt, u"SoundPos", 0, 0);
    s->Add(ftByte, u"ID", 0, 0);
    auto table = NewWorkTable(work, QStringLiteral("commwords.odf"), std::move(s));
    if (table->State() != 0)
        return Fail(error, path, QStringLiteral("cannot create the work table"));
    for (const TCommonWord& w : words) {
        if (!table->AppendBlank())
            return Fail(error, path, QStringLiteral("cannot append"));
        table->SetFs(u"Word", EncodeCp1252(w.Word));
        table->SetFl(u"SoundPos", w.SoundPos);
        // The ID field holds the homonym number that WriteCommonWords read from the dictionary's
        // Ord.
        table->SetFb(u"ID", w.ID);
    }
    QStringList made;
    return Pack(*table, path, made, error);
}

bool WriteGrammarTable(const QString& path, const QString& work, const std::vector<TGrammarPoint>& points,
    QString& error)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"Code", 10, 0);
    s->Add(ftMemo, u"Content", 0, 0);
    auto table = NewWorkTable(work, QStringLiteral("grammarsum.odf"), std::move(s));
    if (table->State() != 0)
        return Fail(error, path, QStringLiteral("cannot create the work table"));
    for (const TGrammarPoint& p : points) {
        // A point whose document came out empty is refused before a blank record is appended for
        // it.
        if (p.Content.isEmpty() || !table->AppendBlank())
            return Fail(error, path, QStringLiteral("cannot append %1").arg(p.Code));
        table->SetFs(u"Code", p.Code.toLatin1());
        // SaveToMemo reports success as 0, the opposite sense of AppendBlank's true.
        if (table->SaveToMemo(u"Content", p.Content, msCFText) != 0)
            return Fail(error, path, QStringLiteral("cannot store %1").arg(p.Code));
    }
    QStringList made;
    return Pack(*table, path, made, error);
}

bool WritePhraseTable(const QString& path, const QString& work, const std::vector<TPhraseRecord>& records,
    QString& error)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftMemo, u"EDesc", 0, 0);
    s->Add(ftMemo, u"Content", 0, 0);
    s->Add(ftMemo, u"Sound", 0, 0);
    auto table = NewWorkTable(work, QStringLiteral("phrases.odf"), std::move(s));
    if (table->State() != 0)
        return Fail(error, path, QStringLiteral("cannot create the work table"));
    // The character references must come first, because toLatin1 cannot keep letters outside
    // Latin-1.
    const auto text = [](const QString& t) { return EncodeCharRefs(t).toLatin1(); };
    for (const TPhraseRecord& r : records) {
        // The chain stops at the first step that fails. A record without sound is accepted and its
        // Sound memo left unset, although WritePhrases itself passes on none.
        if (!table->AppendBlank() || table->SaveToMemo(u"EDesc", text(r.Situation), msText) != 0
            || table->SaveToMemo(u"Content", text(r.Phrase), msText) != 0
            || (!r.Sound.isEmpty() && table->SaveToMemo(u"Sound", r.Sound, msData) != 0))
            return Fail(error, path, QStringLiteral("cannot store \"%1\"").arg(r.Phrase));
    }
    QStringList made;
    return Pack(*table, path, made, error);
}

bool WriteEverydayHints(const QString& source, const QString& data, QStringList& made, QString& error)
{
    // The folder and the work tables in it are removed when this goes out of scope, on failure as
    // well.
    QTemporaryDir work;
    if (!work.isValid()) {
        error = QStringLiteral("no work folder");
        return false;
    }
    // The steps run in this order and stop at the first failure; made then still lists the tables
    // finished before it.
    return WriteCommonWords(data, work.path(), made, error) && WriteGrammarPoints(source, data, work.path(), made, error)
        && WritePhrases(source, data, work.path(), made, error);
}
