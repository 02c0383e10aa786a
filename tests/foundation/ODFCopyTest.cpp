// Whole-table operations: the copied structure, the field copy by types, appending and copying
// records with their memos, compaction (also when it fails half way) and the raw table bytes.
#include "foundation/ODFFile.h"

#include "ODFFileTestSupport.h"

#include "foundation/MemoFile.h"
#include "platform/FileStream.h"
#include "foundation/ODFFilter.h"
#include "foundation/Real48.h"

#include <QDir>
#include <QFileInfo>

#include <cstring>
#include <functional>
#include <vector>

namespace {

// Runs operations that touch a whole table and then judges them from outside: a second TODFFile
// opened on the result, the raw bytes of the .odf and .odm files, and the names left in the
// folder. Most tests start from a dictionary table with fields Word, Date and Meaning, whose text
// and memo both name the word, so a record that moved without its memo shows up at once. The
// helpers walk records with Go, so they leave the table on the last one. Expected sizes rest on a
// 126-byte header, 18 bytes per field and 55 bytes per dictionary record.
class ODFCopyTest : public ODFFileTestBase {
protected:
    // The hook lives outside the fixture and the failure test binds it to its own local variables.
    // Clearing it here keeps a test that is left early from passing a dangling hook to the next
    // one.
    void TearDown() override { FileStepHook = nullptr; }

    // The five words, with the records of the words given in deleted marked deleted but their
    // memo references kept, as setDeleted leaves them; closed.
    QString tableWithDeleted(const QString& name, const QStringList& deleted)
    {
        // Meaning holds "meaning of one" and so on, which is what the memo lists in the tests
        // expect.
        const QStringList words { "one", "two", "three", "four", "five" };
        const QString file = dictionaryTable(name, words);
        auto t = TODFFile::Create(file, odfReadWrite);
        for (std::uint32_t n = 1; n <= t->Reccount(); ++n) {
            t->Go(n);
            if (deleted.contains(QString::fromLatin1(t->GetFs(u"Word"))))
                t->setDeleted(true);
        }
        // The table object ends with this method, so callers can open the file again and read its
        // bytes with the marks already stored.
        return file;
    }

    // Goes up to Reccount, so a filter narrows the list. The field name is found whatever its
    // case, which lets one name serve tables that spell it differently.
    static QStringList wordsOf(TODFFile& t, QStringView field = u"Word")
    {
        QStringList out;
        for (std::uint32_t n = 1; n <= t.Reccount(); ++n) {
            t.Go(n);
            out << QString::fromLatin1(t.GetFs(field));
        }
        return out;
    }

    // The memo of every record, as "word=memo".
    static QStringList memosOf(TODFFile& t)
    {
        QStringList out;
        for (std::uint32_t n = 1; n <= t.Reccount(); ++n) {
            t.Go(n);
            out << QString::fromLatin1(t.GetFs(u"Word")) + "=" + QString::fromUtf8(memoOf(t));
        }
        return out;
    }

    // Compaction keeps its work files beside the table under names that begin with "~odf". Hidden
    // is added because a plain file listing would pass over hidden ones and the check would prove
    // nothing.
    QStringList leftovers() const { return QDir(FDir.path()).entryList({ "~odf*" }, QDir::Files | QDir::Hidden); }

    // Block header of the memo file at position: size and used.
    static std::pair<std::uint32_t, std::uint32_t> blockAt(const QByteArray& memo, std::uint32_t position)
    {
        // The two numbers lie next to each other, size first and used four bytes later. A used
        // count of 0 marks a free block, and the compaction tests look for exactly that.
        return { u32At(memo, int(position)), u32At(memo, int(position + 4)) };
    }
};

// Gives the low n bytes of v, lowest first: 70000 is 0x11170, so two bytes give 70 11. The limit
// of 8 avoids shifting a 64-bit value by 64 or more, which is undefined; further bytes stay zero,
// so le(0, 10) is an empty memo field.
QByteArray le(std::uint64_t v, int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n && i < 8; ++i)
        b[i] = char((v >> (8 * i)) & 0xFF);
    return b;
}

// The result is dereferenced unchecked, so v must have a six-byte form. That is why the row for
// 1e300 writes its expected zeros with le instead.
QByteArray real48(double v)
{
    const TReal48 r = *DoubleToReal48(v);
    return QByteArray(reinterpret_cast<const char*>(r.data()), 6);
}

// Copies the bytes as the machine holds them, with no reordering, unlike le.
QByteArray dbl(double v)
{
    QByteArray b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
}

// Only lengthens: width must be at least the size of b, since nothing is cut off here.
QByteArray padded(QByteArray b, int width)
{
    b.append(QByteArray(width - b.size(), '\0'));
    return b;
}

// The width counts bytes, not characters, so a Unicode field of 20 characters needs 40.
QByteArray utf16(QStringView s, int width)
{
    return padded(QByteArray(reinterpret_cast<const char*>(s.utf16()), s.size() * 2), width);
}

// Types with a fixed size are given length 0. UpdatePosition has to follow the last Add, because
// the place of a field depends on those before it.
std::unique_ptr<TODFStructure> oneField(std::uint8_t type, const char16_t* name, int length)
{
    auto s = std::make_unique<TODFStructure>();
    s->Add(type, name, length, 2);
    s->UpdatePosition();
    return s;
}

// Bytes of the field of the current record.
QByteArray fieldBytes(TODFFile& t, QStringView name)
{
    // Reads whatever record is current, so the caller must Go to it first, and the name must exist
    // in the table. The position counts from the start of the record, whose byte 0 is the deletion
    // mark. The bytes are copied, so the result outlives later moves.
    std::uint32_t size = 0;
    const std::uint8_t* row = t.GetRowBuffer(size);
    const TStructItem* item = t.GetStructOfName(name);
    return QByteArray(reinterpret_cast<const char*>(row) + item->FieldInfo().fiField.ofPosition, item->FieldLength());
}

} // namespace

TEST_F(ODFCopyTest, CopyStructureToLeavesOutUnusedFieldsAndMovesTheRestDown)
{
    auto t = TODFFile::Create(dictionaryTable("d.odf", { "apple" }), odfReadWrite);
    // Switching a field off affects only what gets copied; the source table keeps its structure.
    t->setFieldEnabled(u"Word", false);
    ASSERT_TRUE(t->CopyStructureTo(path("s.odf")));

    auto s = TODFFile::Create(path("s.odf"), odfReadOnly);
    ASSERT_EQ(s->State(), 0);
    EXPECT_EQ(s->FieldCount(), 2);
    EXPECT_EQ(s->FieldNames(0), "Date");
    EXPECT_EQ(s->FieldNames(1), "Meaning");
    // Meaning moves down to 5: one byte of deletion mark and four of Date come before it. With its
    // own ten bytes the record is 1 + 4 + 10 = 15 long.
    EXPECT_EQ(s->Fields(1)->FieldInfo().fiField.ofPosition, 5u);
    EXPECT_EQ(s->Header().hdfRecSize, 15);
    EXPECT_EQ(s->Header().hdfOffset, 126 + 2 * 18);
    EXPECT_EQ(s->FullReccount(), 0u);
    // The memo file is made along with the table because a memo field is among those copied.
    EXPECT_TRUE(QFileInfo::exists(path("s.odm")));
}

TEST_F(ODFCopyTest, CopyStructureToNeverReplacesTheTablesOwnFiles)
{
    const QString file = dictionaryTable("d.odf", { "apple" });
    auto t = TODFFile::Create(file, odfReadWrite);
    const QByteArray table = contents(file);
    const QByteArray memo = contents(path("d.odm"));
    // The table's name, its memo file's name, and a name whose memo file would be this one's.
    for (const QString& name : { file, path("d.odm"), path("d.xyz"), path("./d.odf") }) {
        // "./d.odf" spells the same file another way, so comparing the names as plain text would
        // miss it.
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(t->CopyStructureTo(name));
        EXPECT_FALSE(t->CopyTo(name));
    }
    // Compared after all the refused calls, so a refusal that had already emptied or opened a file
    // for writing would be caught.
    EXPECT_EQ(contents(file), table);
    EXPECT_EQ(contents(path("d.odm")), memo);

    // Without a memo field among the copied ones, the memo file's name is no matter.
    t->setFieldEnabled(u"Meaning", false);
    EXPECT_TRUE(t->CopyStructureTo(path("d.xyz")));
    EXPECT_EQ(contents(path("d.odm")), memo);

    // Create returns an object even when the file does not exist; copying from it must fail and
    // not produce an empty table.
    auto closed = TODFFile::Create(path("missing.odf"), odfReadWrite);
    EXPECT_FALSE(closed->CopyStructureTo(path("n.odf")));
    EXPECT_FALSE(closed->CopyTo(path("n.odf")));
}

TEST_F(ODFCopyTest, FieldCopyStoresByTypesOfSourceAndDestination)
{
    // One row is one source field, one value and one destination field. The value is set in a
    // fresh record, copied by AppendFrom, and the destination's raw bytes are compared with
    // stored.
    struct Case {
        const char* name;
        std::uint8_t from;
        int fromLength;
        std::function<void(TODFFile&)> set;
        std::uint8_t to;
        int toLength;
        QByteArray stored;
    };
    // The returned functions keep only the pointer. That works because each row passes a string
    // literal, which lives as long as the program.
    const auto text = [](const char* s) { return [s](TODFFile& t) { t.SetFs(u"Word", s); }; };
    const auto wide = [](const char16_t* s) { return [s](TODFFile& t) { t.SetFu(u"Word", s); }; };
    // Chooses the setter by the source field's own type, so the value is stored unconverted and
    // any change seen later comes from the copy. The default branch serves the double fields.
    const auto number = [](double v) {
        return [v](TODFFile& t) {
            TStructItem* item = t.GetStructOfName(u"Word");
            switch (item->FieldType()) {
            case ftByte: item->setFb(std::uint8_t(v)); break;
            case ftWord: item->setFw(std::uint16_t(v)); break;
            case ftInteger: item->setFi(std::int16_t(v)); break;
            case ftLongInt: item->setFl(std::int32_t(v)); break;
            case ftReal: item->setFr(v); break;
            default: item->setFe(v); break;
            }
        };
    };
    const QByteArray none;
    // Text into a number takes the code of the first character, so "A" gives 65 and nothing is
    // parsed. Fractions round half to even (2.5 to 2, 3.5 to 4), then the low bytes are kept:
    // 300.7 becomes 301, or 0x12D, and a byte holds 0x2D. A Unicode field cut to 3 keeps two
    // characters and a closing zero, while 8-bit text fills all 3 bytes. Pairs without a
    // conversion, such as date into text, leave zeros but the record is still appended.
    const Case cases[] = {
        { "8-bit text into 8-bit text", ftString, 10, text("hello"), ftString, 10, padded("hello", 10) },
        { "8-bit text cut to a narrower field", ftString, 10, text("hello"), ftString, 3, "hel" },
        { "8-bit Word into UTF-16 WORD", ftString, 10, text("caf\xE9"), ftUnicode, 20, utf16(u"café", 40) },
        { "8-bit text into a character", ftString, 10, text("hello"), ftChar, 0, "h" },
        { "8-bit text into a byte", ftString, 10, text("A"), ftByte, 0, le(65, 1) },
        { "8-bit text into a long integer", ftString, 10, text("A"), ftLongInt, 0, le(65, 4) },
        { "8-bit text into a real", ftString, 10, text("A"), ftReal, 0, real48(65) },
        { "8-bit text into a double", ftString, 10, text("A"), ftDouble, 0, dbl(65) },
        { "empty 8-bit text into a word", ftString, 10, text(""), ftWord, 0, le(0, 2) },
        { "character into character", ftChar, 0, [](TODFFile& t) { t.SetFc(u"Word", 'x'); }, ftChar, 0, "x" },
        { "character into a word", ftChar, 0, [](TODFFile& t) { t.SetFc(u"Word", 0xE9); }, ftWord, 0, le(0xE9, 2) },
        { "double into long integer, half to even", ftDouble, 0, number(2.5), ftLongInt, 0, le(2, 4) },
        { "double into integer, half to even", ftDouble, 0, number(3.5), ftInteger, 0, le(4, 2) },
        { "negative half to even", ftDouble, 0, number(-2.5), ftLongInt, 0, le(0xFFFFFFFE, 4) },
        { "real into byte keeps the low byte", ftReal, 0, number(300.7), ftByte, 0, le(301 & 0xFF, 1) },
        { "long integer into word keeps the low bytes", ftLongInt, 0, number(70000), ftWord, 0, le(70000 & 0xFFFF, 2) },
        { "integer -1 into word", ftInteger, 0, number(-1), ftWord, 0, le(0xFFFF, 2) },
        { "word into integer", ftWord, 0, number(65535), ftInteger, 0, le(0xFFFF, 2) },
        { "byte into double", ftByte, 0, number(200), ftDouble, 0, dbl(200) },
        { "long integer into real", ftLongInt, 0, number(123456), ftReal, 0, real48(123456) },
        { "double too large for a real", ftDouble, 0, number(1e300), ftReal, 0, le(0, 6) },
        { "logical into logical", ftLogical, 0, [](TODFFile& t) { t.SetFlog(u"Word", true); }, ftLogical, 0, le(1, 1) },
        { "date into date", ftDate, 0, [](TODFFile& t) { t.SetFd(u"Word", { 2024, 3, 5 }); }, ftDate, 0,
            QByteArray("\xE8\x07\x03\x05", 4) },
        { "UTF-16 into UTF-16", ftUnicode, 20, wide(u"Tiếng"), ftUnicode, 20, utf16(u"Tiếng", 40) },
        { "UTF-16 cut to a narrower field", ftUnicode, 20, wide(u"Tiếng"), ftUnicode, 3, utf16(u"Ti", 6) },
        { "UTF-16 into 8-bit text", ftUnicode, 20, wide(u"Tiếng€"), ftString, 10, padded("Ti?ng\x80", 10) },
        { "UTF-16 into a character", ftUnicode, 20, wide(u"ếa"), ftChar, 0, le(0xBF, 1) },
        { "UTF-16 into a byte", ftUnicode, 20, wide(u"ếa"), ftByte, 0, le(0xBF, 1) },
        { "UTF-16 into a word", ftUnicode, 20, wide(u"ếa"), ftWord, 0, le(0x1EBF, 2) },
        { "logical into long integer", ftLogical, 0, [](TODFFile& t) { t.SetFlog(u"Word", true); }, ftLongInt, 0,
            le(0, 4) },
        { "date into 8-bit text", ftDate, 0, [](TODFFile& t) { t.SetFd(u"Word", { 2024, 3, 5 }); }, ftString, 4,
            le(0, 4) },
        { "byte into 8-bit text", ftByte, 0, number(65), ftString, 4, le(0, 4) },
        { "long integer into character", ftLongInt, 0, number(65), ftChar, 0, le(0, 1) },
        { "8-bit text into a date", ftString, 10, text("2024"), ftDate, 0, le(0, 4) },
        { "UTF-16 into logical", ftUnicode, 20, wide(u"x"), ftLogical, 0, le(0, 1) },
        { "memo into 8-bit text", ftMemo, 0, [](TODFFile& t) { t.SaveToMemo(u"Word", QByteArray("data"), msText); },
            ftString, 4, le(0, 4) },
        { "8-bit text into memo", ftString, 10, text("hello"), ftMemo, 0, le(0, 10) },
    };
    // Both files of a row share the number, which goes up only after the second name is built, so
    // no row meets the files of another.
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString from = path(QString("from%1.odf").arg(i));
        const QString to = path(QString("to%1.odf").arg(i++));
        auto source = TODFFile::CreateNew(from, oneField(c.from, u"Word", c.fromLength));
        // The setters write to the current record, so there must be one before the value is set.
        ASSERT_TRUE(source->AppendBlank());
        c.set(*source);
        auto dest = TODFFile::CreateNew(to, oneField(c.to, u"WORD", c.toLength));
        ASSERT_TRUE(dest->AppendFrom(*source));
        ASSERT_EQ(dest->FullReccount(), 1u);
        dest->Go(1);
        // The names Word, WORD and word differ on purpose: fields are matched and looked up
        // without regard to case. Hex makes a failed row readable when it holds zeros.
        EXPECT_EQ(fieldBytes(*dest, u"word").toHex(' '), c.stored.toHex(' '));
    }
}

TEST_F(ODFCopyTest, AppendFromTakesLiveRecordsWithTheirMemosAndReportsProgress)
{
    const QString file = tableWithDeleted("d.odf", { "two", "four" });
    auto source = TODFFile::Create(file, odfReadWrite);
    source->Go(3);
    // Leaves a live record with an empty memo, so the copy meets all three cases: a text memo,
    // none, and a picture.
    ASSERT_EQ(source->DeleteMemo(u"Meaning"), true); // "three" keeps no memo
    source->Go(5);
    ASSERT_EQ(source->SaveToMemo(u"Meaning", QByteArray("picture"), msPng), 0);

    // The destination has a field of its own (left zero) and takes the memo under another case.
    auto s = std::make_unique<TODFStructure>();
    s->Add(ftString, u"WORD", 20, 0);
    s->Add(ftLongInt, u"Count", 0, 0);
    s->Add(ftMemo, u"meaning", 0, 0);
    s->UpdatePosition();
    auto dest = TODFFile::CreateNew(path("dest.odf"), std::move(s));
    std::vector<std::pair<int, int>> calls;
    ASSERT_TRUE(dest->AppendFrom(*source, [&](std::int32_t n, std::int32_t max) { calls.push_back({ n, max }); }));

    // Progress counts every source record, the deleted ones too: five calls although only three
    // records arrive.
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>> { { 1, 5 }, { 2, 5 }, { 3, 5 }, { 4, 5 }, { 5, 5 } }));
    ASSERT_EQ(dest->Reccount(), 3u);
    EXPECT_EQ(memosOf(*dest), (QStringList { "one=meaning of one", "three=", "five=picture" }));
    dest->Go(2);
    EXPECT_EQ(dest->GetFm(u"Meaning"), TMemoField {}); // an empty memo is not copied
    dest->Go(3);
    // The style travels with the memo; had the copy stored it as plain text, the picture's type
    // would be lost.
    EXPECT_EQ(dest->GetFm(u"Meaning").mfStyle, msPng);
    EXPECT_EQ(dest->GetFl(u"Count"), 0);
    EXPECT_FALSE(dest->Deleted());
}

TEST_F(ODFCopyTest, AppendFromItselfDoublesTheTable)
{
    auto t = TODFFile::Create(dictionaryTable("d.odf", { "one", "two" }), odfReadWrite);
    // Source and destination are one object whose record count grows during the copy. The loop
    // must keep to the two records present at the start, or it would go on copying its own copies.
    ASSERT_TRUE(t->AppendFrom(*t));
    // Appended records may still be held in memory, and the second opener sees only what is in the
    // file.
    ASSERT_TRUE(t->Flush());
    auto back = TODFFile::Create(path("d.odf"), odfReadOnly);
    EXPECT_EQ(memosOf(*back),
        (QStringList { "one=meaning of one", "two=meaning of two", "one=meaning of one", "two=meaning of two" }));
    // The copies have memos of their own.
    back->Go(1);
    const std::uint32_t first = back->GetFm(u"Meaning").mfPosition;
    back->Go(3);
    // If both records shared one block, freeing the memo of one would take it from the other.
    EXPECT_NE(back->GetFm(u"Meaning").mfPosition, first);
}

TEST_F(ODFCopyTest, AppendFromIntoAReadOnlyTableDoesNothing)
{
    auto source = TODFFile::Create(dictionaryTable("s.odf", { "one" }), odfReadOnly);
    dictionaryTable("d.odf", {});
    auto dest = TODFFile::Create(path("d.odf"), odfReadOnly);
    const QByteArray before = contents(path("d.odf"));
    int calls = 0;
    EXPECT_FALSE(dest->AppendFrom(*source, [&](std::int32_t, std::int32_t) { ++calls; }));
    // The refusal comes before the first record, so a caller's progress display is never started.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(contents(path("d.odf")), before);
}

TEST_F(ODFCopyTest, CopyToTakesTheRecordsTheFilterPresentsInItsOrder)
{
    const QString file = tableWithDeleted("d.odf", { "two" });
    auto t = TODFFile::Create(file, odfReadWrite);
    auto filter = TODFFilter::CreateMemory();
    // Record 2 is deleted and the order is not ascending, so the copy can be right only by
    // following the filter itself.
    for (std::uint32_t r : { 4u, 2u, 5u })
        filter->Write(r);
    // The filter is finished before it is handed over, and after the move the table owns it.
    filter->Finish();
    t->SetFilterTo(std::move(filter));
    t->setFieldEnabled(u"Date", false);
    std::vector<int> progress;
    ASSERT_TRUE(t->CopyTo(path("c.odf"), [&](std::int32_t n, std::int32_t max) { progress.push_back(n * 10 + max); }));
    // Each call is packed as n * 10 + max, so 13 is record 1 of 3. The total is the filter's three
    // records, not the table's five.
    EXPECT_EQ(progress, (std::vector<int> { 13, 23, 33 }));

    auto c = TODFFile::Create(path("c.odf"), odfReadOnly);
    ASSERT_EQ(c->State(), 0);
    EXPECT_EQ(c->FieldCount(), 2);
    EXPECT_EQ(memosOf(*c), (QStringList { "four=meaning of four", "two=meaning of two", "five=meaning of five" }));
    // The deleted record "two" comes out live.
    c->Go(2);
    // Here a deleted record is copied because the filter names it, whereas AppendFrom skips
    // deleted ones. The mark itself is not carried over.
    EXPECT_FALSE(c->Deleted());
    EXPECT_EQ(c->Header().hdfDeleteds, 0u);
}

TEST_F(ODFCopyTest, CompactRemovesDeletedRecordsAndFreesTheirMemos)
{
    const QString file = tableWithDeleted("d.odf", { "two", "four" });
    // Set before the compaction, because the file is replaced by a new one that would otherwise
    // bring its own permissions.
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    auto t = TODFFile::Create(file, odfReadWrite);
    std::vector<std::uint32_t> deletedMemos;
    for (std::uint32_t n : { 2u, 4u }) {
        t->Go(n);
        // The positions have to be noted now: after the compaction no record refers to these
        // blocks any more.
        deletedMemos.push_back(t->GetFm(u"Meaning").mfPosition);
    }
    std::vector<int> calls;
    ASSERT_EQ(t->Compact([&](std::int32_t n, std::int32_t max) { calls.push_back(n * 10 + max); }), 0);

    // 15 to 55 stand for records 1 to 5 of 5, so deleted records count as progress here too.
    EXPECT_EQ(calls, (std::vector<int> { 15, 25, 35, 45, 55 }));
    EXPECT_EQ(t->RecNo(), 1u);
    EXPECT_EQ(t->Position(), 1u);
    EXPECT_EQ(t->Header().hdfDeleteds, 0u);
    EXPECT_EQ(t->FullReccount(), 3u);
    // Read without a Go in between: the compaction itself must load the new first record, not
    // leave the old buffer.
    EXPECT_EQ(t->GetFs(u"Word"), "one");
    EXPECT_EQ(memosOf(*t), (QStringList { "one=meaning of one", "three=meaning of three", "five=meaning of five" }));
    // Header 126, three fields of 18 and three records of 55 make 345 bytes, so the file really
    // shrank and the space was not just marked unused.
    EXPECT_EQ(t->FileSize(), 126u + 3 * 18 + 3 * 55);

    const QByteArray memo = contents(path("d.odm"));
    for (std::uint32_t p : deletedMemos)
        EXPECT_EQ(blockAt(memo, p).second, 0u) << "block at " << p << " is free";
    // The new file has the old one's permissions, not those of a temporary file.
    EXPECT_EQ(QFileInfo(file).permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
    EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();

    // The table goes on working on the new file, and another opener sees the same.
    ASSERT_TRUE(t->AppendBlank());
    t->SetStringValue(u"Word", "six");
    ASSERT_TRUE(t->Flush());
    auto back = TODFFile::Create(file, odfReadOnly);
    EXPECT_EQ(wordsOf(*back), (QStringList { "one", "three", "five", "six" }));
    EXPECT_EQ(contents(file).size(), 126 + 3 * 18 + 4 * 55);
}

TEST_F(ODFCopyTest, CompactRefusesWithoutChangingAnyFile)
{
    const QString file = dictionaryTable("d.odf", { "one", "two" });
    const QByteArray table = contents(file);
    const QByteArray memo = contents(path("d.odm"));
    // The packed table is built through a temporary that is gone by the end of the line, leaving
    // only the archive file.
    ASSERT_TRUE(TODFFile::Create(dictionaryTable("p.odf", { "one" }), odfReadOnly)->CreateArchive(path("p.oda")));

    struct Case {
        const char* name;
        QString file;
        std::uint16_t access;
        int result;
    };
    // The read-only row has no deleted record either and still expects -3, not -5, so the access
    // is checked before the deleted records are counted.
    const Case cases[] = {
        { "no deleted record", file, odfReadWrite, -5 },
        { "read-only", file, odfReadOnly, -3 },
        { "packed", path("p.oda"), odfReadWrite, -3 },
        { "not ready", path("none.odf"), odfReadWrite, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto t = TODFFile::Create(c.file, c.access);
        // Only the missing file fails to open; the other rows are refused by Compact on a table
        // that is otherwise ready.
        EXPECT_EQ(t->State(), c.result == -1 ? -1 : 0);
        EXPECT_EQ(t->Compact(), c.result);
    }
    auto ro = TODFFile::Create(file, odfReadOnly);
    ro->Go(1);
    // Even with a record marked in memory the answer stays -3, and the comparison below shows that
    // the mark did not reach the file.
    ro->setDeleted(true);
    EXPECT_EQ(ro->Compact(), -3);
    EXPECT_EQ(contents(file), table);
    EXPECT_EQ(contents(path("d.odm")), memo);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(ODFCopyTest, CompactTurnsAnOlderTableIntoTheCurrentForm)
{
    // 28-byte header ("Tellopor DBF", 1 deleted, style word 1, 3 records), one text field "Name"
    // of 5, then the records "abc", deleted "xyz" and "vw".
    QByteArray b(28, '\0');
    // Copies exactly 12 characters without the closing zero; the bytes not stored below stay zero
    // from the fill.
    std::memcpy(b.data(), "Tellopor DBF", 12);
    auto* p = reinterpret_cast<std::uint8_t*>(b.data());
    StoreU32(p + 13, 1);
    StoreU16(p + 17, 1);
    StoreU32(p + 19, 3);
    // Records start at 28 + 18 = 46, right after the single field entry, and are 1 + 5 = 6 bytes
    // long.
    StoreU16(p + 23, 28 + 18);
    StoreU16(p + 25, 6);
    TByteWriter w;
    w.bytes(b);
    WriteField(w, { { 'N', 'a', 'm', 'e' }, ftString, 1, 5, 0 });
    // The length is given because the text holds zeros, the first of them the deletion mark: 0 is
    // live, 1 is deleted.
    w.bytes("\0abc\0\0", 6);
    w.bytes("\1xyz\0\0", 6);
    w.bytes("\0vw\0\0\0", 6);
    writeFile(path("old.odf"), w.take());

    auto t = TODFFile::Create(path("old.odf"), odfReadWrite);
    ASSERT_EQ(t->State(), 0);
    ASSERT_EQ(t->Compact(), 0);
    EXPECT_EQ(t->Header().hdVersion, ODFVersion3);
    EXPECT_EQ(t->Header().hdStructSize, 126);
    EXPECT_EQ(t->Header().hdfOffset, 126 + 18);
    EXPECT_EQ(t->GetFs(u"Name"), "abc");

    const QByteArray bytes = contents(path("old.odf"));
    // 126 + 18 + 2 * 6 = 156 bytes: the header has grown from 28 to 126 while one record of 6 went
    // away.
    ASSERT_EQ(bytes.size(), 126 + 18 + 2 * 6);
    EXPECT_EQ(bytes.left(4).toHex(), "00000300");
    EXPECT_EQ(u16At(bytes, 8), 126);
    EXPECT_EQ(u32At(bytes, 10), 0u); // deleted
    EXPECT_EQ(u16At(bytes, 14), 0);  // ordinary: the older style word is not carried as "packed"
    EXPECT_EQ(u32At(bytes, 16), 2u);
    EXPECT_EQ(u16At(bytes, 20), 144);
    EXPECT_EQ(bytes.mid(144), QByteArray("\0abc\0\0\0vw\0\0\0", 12));

    auto back = TODFFile::Create(path("old.odf"), odfReadOnly);
    // Opening the result again proves that the new header can be read back, not only that its
    // bytes match.
    ASSERT_EQ(back->State(), 0);
    EXPECT_FALSE(back->Archived());
    EXPECT_EQ(wordsOf(*back, u"Name"), (QStringList { "abc", "vw" }));
}

// Every write, rename and removal of the compaction made to fail in turn. Before the copy is moved
// in, the table and its memo file stay byte for byte as they were, nothing is left behind, and the
// open table works on and compacts later; after it, the table is compacted, and memos it could not
// free yet are freed by the next open.
TEST_F(ODFCopyTest, CompactionThatFailsHalfWayLeavesTableAndMemoIntact)
{
    const QStringList all { "one=meaning of one", "two=meaning of two", "three=meaning of three",
        "four=meaning of four", "five=meaning of five" };
    const QStringList compacted { "one=meaning of one", "three=meaning of three", "five=meaning of five" };
    // These count the failures on either side of the moment the copy replaces the table, so the
    // end of the test can tell that both sides were reached.
    int failedBefore = 0;
    int failedAfter = 0;
    // Has no limit of its own: each round fails one step later on a fresh table, until n is larger
    // than the number of steps a whole compaction takes.
    for (int n = 1;; ++n) {
        SCOPED_TRACE(n);
        const QString name = QString("t%1").arg(n);
        const QString file = tableWithDeleted(name + ".odf", { "two", "four" });
        const QString memoFile = path(name + ".odm");
        auto t = TODFFile::Create(file, odfReadWrite);
        std::vector<std::uint32_t> chains;
        for (std::uint32_t r : { 2u, 4u }) {
            t->Go(r);
            chains.push_back(t->GetFm(u"Meaning").mfPosition);
        }
        const QByteArray table = contents(file);
        const QByteArray memo = contents(memoFile);

        int steps = 0;
        // Only step n is refused. Later steps, such as clearing up after the failure, succeed and
        // are counted too.
        FileStepHook = [&](TFileStep) { return ++steps != n; };
        const int result = t->Compact();
        // Cleared at once, so that the checks and the second Compact below work on files without
        // interference.
        FileStepHook = nullptr;
        // The n-th step was never reached, so nothing failed and this was a plain, complete
        // compaction.
        if (steps < n) {
            EXPECT_EQ(result, 0);
            break;
        }
        if (result == TODFFile::CompactCopyFailed) {
            ++failedBefore;
            EXPECT_EQ(contents(file), table);
            EXPECT_EQ(contents(memoFile), memo);
            EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
            EXPECT_NE(t->LastError().Code, TReadError::None);
            {
                // The second opener gets a scope of its own, so it has closed the file before the
                // table is compacted again.
                auto other = TODFFile::Create(file, odfReadOnly);
                ASSERT_EQ(other->State(), 0);
                EXPECT_EQ(memosOf(*other), all);
            }
            ASSERT_EQ(t->State(), 0);
            EXPECT_EQ(memosOf(*t), all);
            // Uses the same object as the failed attempt: it must still be on the old file and
            // hold no remains of the first try.
            EXPECT_EQ(t->Compact(), 0);
        } else {
            ++failedAfter;
            // Once the new table is in place a failure no longer changes the result, since the
            // records are already compacted and only clearing up is left.
            ASSERT_EQ(result, 0);
        }
        EXPECT_EQ(memosOf(*t), compacted);
        t.reset();
        // Opened for writing, because memos still waiting to be freed can only be freed in a file
        // that may be changed.
        auto again = TODFFile::Create(file, odfReadWrite);
        EXPECT_EQ(memosOf(*again), compacted);
        EXPECT_TRUE(leftovers().isEmpty()) << leftovers().join(' ').toStdString();
        const QByteArray after = contents(memoFile);
        for (std::uint32_t p : chains)
            EXPECT_EQ(blockAt(after, p).second, 0u) << "block at " << p << " is free";
    }
    // Without these two checks the test would pass even if the hook were never called: steps would
    // stay 0 and the loop would end in its first round.
    EXPECT_GT(failedBefore, 3);
    EXPECT_GT(failedAfter, 0);
}

TEST_F(ODFCopyTest, TwoCompactionsInOneFolderAtOnceKeepApart)
{
    const QString first = tableWithDeleted("a.odf", { "one" });
    const QString second = tableWithDeleted("b.odf", { "five" });
    auto a = TODFFile::Create(first, odfReadWrite);
    auto b = TODFFile::Create(second, odfReadWrite);
    // Starts at 1, meaning that b has not been compacted yet, so the 0 expected at the end also
    // proves that the nested run took place.
    int inner = 1;
    // Half way through copying a, b is compacted whole.
    const auto progress = [&](std::int32_t n, std::int32_t) {
        // At record 3 of 5 a has already begun its copy. The two must use different work file
        // names, and b may remove only its own when it finishes.
        if (n == 3 && inner == 1) {
            inner = 0;
            inner = b->Compact();
            EXPECT_FALSE(leftovers().isEmpty()); // a's files are still there
        }
    };
    EXPECT_EQ(a->Compact(progress), 0);
    EXPECT_EQ(inner, 0);
    EXPECT_EQ(memosOf(*a), (QStringList { "two=meaning of two", "three=meaning of three", "four=meaning of four",
                               "five=meaning of five" }));
    EXPECT_EQ(memosOf(*b), (QStringList { "one=meaning of one", "two=meaning of two", "three=meaning of three",
                               "four=meaning of four" }));
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(ODFCopyTest, CompactDropsFilterAndIndexThatNamedTheOldRecords)
{
    {
        auto t = TODFFile::Create(tableWithDeleted("i.odf", { "one" }), odfReadWrite);
        ASSERT_EQ(t->IndexOn(u"Word", path("i.idx"), 0), 0);
        ASSERT_EQ(t->Compact(), 0);
        // The index was built on the old numbers: with "one" gone, "two" moves from record 2 to 1,
        // so each entry would lead to the wrong record.
        EXPECT_FALSE(t->Indexing());
        EXPECT_EQ(t->IndexFieldname(), "");
        EXPECT_EQ(t->GetIndexFieldType(), -1);
        EXPECT_EQ(wordsOf(*t), (QStringList { "two", "three", "four", "five" }));
    }
    auto t = TODFFile::Create(tableWithDeleted("f.odf", { "one" }), odfReadWrite);
    auto filter = TODFFilter::CreateMemory();
    // Record 5 no longer exists once four are left, so a filter that was kept would point past the
    // end.
    filter->Write(5);
    filter->Finish();
    t->SetFilterTo(std::move(filter));
    ASSERT_EQ(t->Reccount(), 1u);
    ASSERT_EQ(t->Compact(), 0);
    // The switch for using filters stays on although the filter itself is gone, so the count is
    // again that of the whole table.
    EXPECT_TRUE(t->UseFilter());
    EXPECT_EQ(t->Reccount(), 4u);
    EXPECT_EQ(t->GetFs(u"Word"), "two");
}

TEST_F(ODFCopyTest, CompactKeepsFieldsAndMemosThatLiveRecordsStillHold)
{
    auto t = TODFFile::Create(dictionaryTable("d.odf", { "one", "two" }), odfReadWrite);
    // A field item taken before the compaction stays valid after it.
    const TStructItem* word = t->GetStructOfName(u"Word");
    // The reference is taken from the live record, which has to be current when GetFm reads it.
    t->Go(1);
    const TMemoField shared = t->GetFm(u"Meaning");
    // Record 2 comes to point at record 1's memo and is deleted.
    t->Go(2);
    t->SetFm(u"Meaning", shared);
    // Now a deleted and a live record name the same block. Freeing by deleted records alone would
    // destroy the memo of "one".
    t->setDeleted(true);
    ASSERT_EQ(t->Compact(), 0);
    // Reads through the old item without looking the field up again, so the compaction must keep
    // the structure's items and the buffer they read from usable.
    EXPECT_EQ(word->fs(), "one");
    // The used count still equals the memo's size, so the block was not freed.
    EXPECT_EQ(blockAt(contents(path("d.odm")), shared.mfPosition).second, shared.mfSize);
    EXPECT_EQ(memosOf(*t), (QStringList { "one=meaning of one" }));
}

TEST_F(ODFCopyTest, MetaDataAndWholeFileGiveTheTablesBytes)
{
    const QString file = dictionaryTable("d.odf", { "one", "two" });
    auto t = TODFFile::Create(file, odfReadWrite);
    const QByteArray bytes = contents(file);
    EXPECT_EQ(t->GetWholeFile(), bytes);
    // The meta data is the header, the three field entries and the first record: 126 + 54 + 55 =
    // 235 bytes.
    EXPECT_EQ(t->GetMetaData(), bytes.left(180 + 55));

    // Appends held back are in the file first; an empty table's record reads as zeros.
    ASSERT_TRUE(t->AppendBlank());
    EXPECT_EQ(t->GetWholeFile().size(), 180 + 3 * 55);
    auto empty = TODFFile::CreateNew(path("e.odf"), dictionary());
    // The file has no record yet, so the 55 zeros are added in the result only and the file does
    // not grow.
    EXPECT_EQ(empty->GetMetaData(), contents(path("e.odf")) + QByteArray(55, '\0'));

    // A table inside a larger file gives its own bytes only.
    {
        // The scope closes the table, so both appended records are in the file before its bytes
        // are read.
        auto words = TODFFile::CreateNew(path("w.odf"), oneField(ftString, u"Word", 8));
        ASSERT_TRUE(words->AppendBlank());
        ASSERT_TRUE(words->AppendBlank());
    }
    const QByteArray table = contents(path("w.odf"));
    // A record here is 1 + 8 = 9 bytes, giving 162 in all.
    ASSERT_EQ(table.size(), 126 + 18 + 2 * 9);
    writeFile(path("big.bin"), QByteArray("prefix") + table + QByteArray("suffix"));
    // The table starts at 6, the length of "prefix".
    auto opened = TODFFile::OpenInFile(path("big.bin"), 6);
    ASSERT_TRUE(opened.ok()) << opened.error().Text.toStdString();
    const auto& inner = opened.value();
    // The end has to come from the table's own size, not the file's, or "suffix" would be
    // included.
    EXPECT_EQ(inner->GetWholeFile(), table);
    EXPECT_EQ(inner->GetMetaData(), table.left(126 + 18 + 9));

    // A table that could not be opened gives empty bytes, not a record of zeros as an empty table
    // does.
    auto none = TODFFile::Create(path("none.odf"), odfReadOnly);
    EXPECT_TRUE(none->GetWholeFile().isEmpty());
    EXPECT_TRUE(none->GetMetaData().isEmpty());
}
