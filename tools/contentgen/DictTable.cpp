/*
 * Sorts dictionary records, writes them to a work table in a scratch folder and packs that table
 * into the final file. The order of the records is settled once, by the sort; the appends and the
 * index that packing goes through then preserve it. A step that fails puts the target path and a
 * reason in error and ends the call with false.
 */
#include "DictTable.h"

#include "foundation/Cp1252.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "foundation/ODFIndex.h"
#include "modules/words/DictKeys.h"

#include <QDir>

#include <algorithm>

QByteArray PackDocument(const QByteArray& stream)
{
    return stream.isEmpty() ? QByteArray() : ZCompressBuffer(stream);
}

bool WriteDictionaryTable(const QString& path, const QString& work, std::vector<TDictRecord> records, TDictKind kind,
    QString& error)
{
    // The sort is stable, so records equal in both key and number stay in the order the caller
    // built them.
    std::stable_sort(records.begin(), records.end(), [](const TDictRecord& a, const TDictRecord& b) {
        const int c = DictKeyCompare(a.Word, b.Word);
        return c != 0 ? c < 0 : a.Ord < b.Ord;
    });

    auto structure = std::make_unique<TODFStructure>();
    structure->Add(ftString, u"Word", DictWordWidth, 0);
    structure->Add(ftByte, u"Ord", 0, 0);
    structure->Add(ftMemo, u"Meanings", 0, 0);
    structure->Add(ftString, u"Root", DictRootWidth, 0);
    structure->Add(ftMemo, u"Header", 0, 0);
    structure->Add(ftMemo, u"Footer", 0, 0);
    structure->Add(ftLongInt, u"SoundPos", 0, 0);
    structure->Add(ftLongInt, u"Attributes", 0, 0);
    if (kind == TDictKind::EnglishVietnamese)
        structure->Add(ftMemo, u"Sames", 0, 0);
    structure->UpdatePosition();

    const QString temp = QDir(work).filePath(QStringLiteral("dictionary.odf"));
    auto table = TODFFile::CreateNew(temp, std::move(structure));
    const auto fail = [&](const QString& what) {
        error = QStringLiteral("%1: %2").arg(path, what);
        return false;
    };
    if (table->State() != 0)
        return fail(QStringLiteral("cannot create the work table"));
    const auto memo = [&](const char16_t* field, const QByteArray& data, std::uint8_t style) {
        // Empty data is skipped and counts as success, so a referring entry with nothing but Word
        // and Root passes with no memo stored.
        return data.isEmpty() || table->SaveToMemo(field, data, style) == 0;
    };
    for (const TDictRecord& r : records) {
        const QByteArray word = EncodeCp1252(r.Word);
        // The Cp1252 bytes are measured, not the QString, because they are what the field
        // receives.
        if (word.size() > DictWordWidth || EncodeCp1252(r.Root).size() > DictRootWidth)
            return fail(QStringLiteral("\"%1\" is longer than its field").arg(r.Word));
        if (!table->AppendBlank())
            return fail(QStringLiteral("cannot append"));
        table->SetFs(u"Word", word);
        table->SetFb(u"Ord", r.Ord);
        table->SetFs(u"Root", EncodeCp1252(r.Root));
        table->SetFl(u"SoundPos", r.SoundPos);
        table->SetFl(u"Attributes", std::int32_t(r.Attributes));
        if (!memo(u"Meanings", r.Meanings, msCFText) || !memo(u"Header", r.Header, msCFText)
            || !memo(u"Footer", r.Footer, msCFText)
            || (kind == TDictKind::EnglishVietnamese && !memo(u"Sames", r.Sames, msText)))
            return fail(QStringLiteral("cannot store the memos of \"%1\"").arg(r.Word));
    }
    if (!table->Flush())
        return fail(QStringLiteral("cannot write the work table"));

    // The packed table names "Word" as the key of its order; that order is the dictionary's, as
    // the records were appended, so the index that packing goes through keeps the record order.
    table->OnStringIndex = [](TODFFile&, const QString&, TIdxRec& rec) {
        // The key is the record's position, padded to ten digits so that byte order equals number
        // order: 9 becomes 0000000009 and sorts before 0000000010, while a bare "10" would come
        // before "9".
        rec.Contents.fill(0);
        const QByteArray key = QByteArray::number(rec.Position).rightJustified(10, '0');
        std::copy(key.begin(), key.end(), rec.Contents.begin());
    };
    // The key handler has to be in place before this call, and the index has to exist before the
    // archive is made.
    if (table->IndexOn(u"Word", QDir(work).filePath(QStringLiteral("dictionary.idx")), 0) != 0
        || !table->CreateArchive(path))
        return fail(QStringLiteral("cannot pack the table"));
    return true;
}
