/*
 * Writes documents to bytes and files and loads them again, whole, older or damaged. A stream is a
 * 23-byte header, the character and paragraph format tables, a text section, object records and
 * links. RichDocument builds the sample; GetData turns it into a block, U32At and PutU32 read or
 * patch fields at computed offsets, and LoadData takes the block back. The editor type set before
 * writing decides whether a document, a template or a document that uses a template comes out. A
 * failed load must leave its target as it was, and a failed save the old file.
 */
#include "ObjectTestSupport.h"

#include "FileTestSupport.h"
#include "KillSupport.h"

#include "foundation/ByteStream.h"
#include "imaging/OrvResourceFile.h"
#include "imaging/ResourcePackWriter.h"
#include "richtext/engine/DocumentStream.h"
#include "richtext/engine/EditorParagraphs.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The every-kind document with a second character format (bold, on "Every"), a mark, and a
// centred first paragraph of a second paragraph format.
std::unique_ptr<THostDocument> RichDocument()
{
    auto doc = std::make_unique<THostDocument>();
    AddEveryKind(*doc);
    TCharFormat bold = doc->Fonts().GetFormatItem(0)->Format();
    bold.ftAttr |= caBold;
    const int b = doc->Fonts().SearchFont(bold);
    std::uint8_t* f = BufferOf(*doc).FormatBuffer();
    for (int i = 0; i < 5; ++i)
        f[i] = std::uint8_t(b);
    // The mark is one bit in the same byte as the format number, so it is or-ed in and the bold
    // format stays.
    f[2] |= TEditorBuffer::MarkBit;
    TParaFormat indented = doc->Paragraphs().GetFormatItem(0)->Format();
    indented.ptIndent.inLeft = 0.5;
    // The break at 19 and 20 carries the first paragraph's format in its first byte and the
    // alignment in its second, as 1 for centred.
    f[19] = std::uint8_t(doc->Paragraphs().AppendFormat(indented));
    f[20] = 1;
    return doc;
}

// Takes two bytes more than the text has characters, because the last paragraph has no break and
// its format and alignment stand right after the text.
std::vector<std::uint8_t> AllFormatBytes(const TEditorInfo& doc)
{
    const std::uint8_t* f = doc.FormatBuffer();
    return std::vector<std::uint8_t>(f, f + doc.TextLength() + 2);
}

std::uint32_t U32At(const QByteArray& b, int at)
{
    return LoadU32(reinterpret_cast<const std::uint8_t*>(b.constData()) + at);
}

void PutU32(QByteArray& b, int at, std::uint32_t v)
{
    // The non-const data() detaches a shared array, so patching a copy leaves the stream it was
    // copied from unchanged.
    StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + at, v);
}

TEST(DocumentStream, EmptyDocumentIsAHeaderTablesAndNoText)
{
    auto doc = NewDocument();
    const QByteArray data = doc->EditorBuffer().GetData();
    // One character format takes 84 bytes and one paragraph format 722, so the block has 830 bytes
    // and its text offset is 829.
    ASSERT_EQ(data.size(), 23 + 84 + 722 + 1) << "no text, no objects, no links; one spare byte";
    EXPECT_EQ(std::uint32_t(data.size()), doc->EditorBuffer().DocumentDataSize());
    EXPECT_EQ(LoadU16(reinterpret_cast<const std::uint8_t*>(data.constData())), 1793);
    // Even an empty text counts its two-byte terminator here.
    EXPECT_EQ(U32At(data, 2), 2u);
    EXPECT_EQ(U32At(data, 6), 0u) << "an empty text has an empty text section";
    EXPECT_EQ(U32At(data, 14), 23u + 84 + 722);
    EXPECT_EQ(data[22], 0);

    auto back = NewDocument();
    // Text put in beforehand shows that loading an empty document really empties the target.
    SetText(*back, u"old text");
    ASSERT_TRUE(back->LoadData(BytesOf(data)));
    EXPECT_EQ(TextOf(*back), QString());
}

TEST(DocumentStream, EveryKindRoundTrips)
{
    auto doc = RichDocument();
    const QByteArray data = doc->EditorBuffer().GetData();
    // DocumentDataSize leaves the text section out, so its size, stored at offset 6, is added; the
    // spare byte is already counted.
    EXPECT_EQ(std::uint32_t(data.size()), doc->EditorBuffer().DocumentDataSize() + U32At(data, 6))
        << "the block is sized before it is written, pictures re-encoded included";
    EXPECT_EQ(U32At(data, 18), 6u);
    EXPECT_EQ(data[22], 1);

    THostDocument back;
    ASSERT_TRUE(back.LoadData(BytesOf(data))) << back.EditorBuffer().LastError().Text.toStdString();
    EXPECT_EQ(TextOf(back), TextOf(*doc)) << "\"<\" and \">\" survive";
    EXPECT_EQ(AllFormatBytes(back), AllFormatBytes(*doc));
    EXPECT_EQ(back.Fonts().Count(), 2);
    EXPECT_EQ(back.Paragraphs().Count(), 2);
    ASSERT_EQ(back.Objects().Count(), 6);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(back.Objects().GetObject(i)->Style(), doc->Objects().GetObject(i)->Style());
        // A loaded object has to point to the document that now holds it and not to the one it was
        // written from.
        EXPECT_EQ(back.Objects().GetObject(i)->EditorInfo, &back);
    }
    ASSERT_EQ(back.Links().Count(), 1);
    EXPECT_EQ(back.Links().Items(0)->Info, doc->Links().Items(0)->Info);
    // A loaded table numbers its formats (ftReserved), so the first rewrite may differ there;
    // from then on what is read writes back byte for byte.
    const QByteArray again = back.EditorBuffer().GetData();
    // The size must agree even where format numbers differ. The byte comparison is therefore made
    // one round later, between what the second document wrote and what the third writes.
    ASSERT_EQ(again.size(), data.size());
    THostDocument third;
    ASSERT_TRUE(third.LoadData(BytesOf(again)));
    EXPECT_EQ(third.EditorBuffer().GetData(), again);

    QByteArray stream;
    QBuffer device(&stream);
    // The device must be open for writing before it is handed over.
    device.open(QIODevice::WriteOnly);
    ASSERT_TRUE(doc->EditorBuffer().SaveToStream(&device));
    EXPECT_EQ(stream, data.chopped(1)) << "the stream is the block without its spare byte";
    EXPECT_FALSE(doc->EditorBuffer().SaveToStream(nullptr));
}

TEST(DocumentStream, TemplateHoldsOnlyFormats)
{
    auto doc = RichDocument();
    doc->SetEditorType(dtTemplate);
    const QByteArray data = doc->EditorBuffer().GetData();
    const std::uint32_t section = U32At(data, 6);
    EXPECT_GT(section, 0u) << "the size the text would take";
    // The block keeps the text section's length as room, although a template carries no text for
    // it.
    ASSERT_EQ(std::uint32_t(data.size()), 23 + 2 * 84 + 2 * 722 + 1 + section);
    EXPECT_EQ(LoadU16(reinterpret_cast<const std::uint8_t*>(data.constData())), 1795);

    auto other = RichDocument();
    // The bold characters at 0 to 4 go first, so no character uses format 1 when it is deleted
    // below. The target then differs from the template in text and in tables, and the load must
    // bring back the second format only.
    BufferOf(*other).DeleteChar(0, 6);
    const QString text = TextOf(*other);
    other->Fonts().DeleteFormat(1);
    ASSERT_TRUE(other->LoadData(BytesOf(data)));
    EXPECT_EQ(TextOf(*other), text) << "a template keeps the text there was";
    EXPECT_EQ(other->Fonts().Count(), 2);
    EXPECT_EQ(other->Objects().Count(), 6) << "and the text's objects and links";
    EXPECT_EQ(other->Links().Count(), 1);
}

TEST(DocumentStream, DocumentThatUsesATemplateStoresNoTables)
{
    auto doc = RichDocument();
    doc->SetEditorType(dtUseTemplate);
    const QByteArray data = doc->EditorBuffer().GetData();
    auto other = NewDocument();
    ASSERT_TRUE(other->LoadData(BytesOf(data)));
    EXPECT_EQ(TextOf(*other), TextOf(*doc));
    // The characters still carry format numbers such as 1 that this table does not have; the
    // formats for them have to come from a template.
    EXPECT_EQ(other->Fonts().Count(), 1) << "its own tables stay";
}

// The older layout, byte by byte: header, tables (unless ...02), raw UTF-16 with its
// terminator, objects, (count, value) pairs, links.
QByteArray OldStream(std::uint16_t id, const QString& text, const QByteArray& pairs, const QByteArray& tables,
    std::uint16_t fonts, std::uint16_t paras, const QByteArray& objects, std::uint32_t objectCount,
    const QByteArray& links)
{
    TDocumentHeader h;
    h.Identifier = id;
    // Counts the terminator as well: "Hi\r\nyou" has 7 characters and gives 16 bytes.
    h.TextBytes = std::uint32_t(text.size()) * 2 + 2;
    // In this layout the section size is that of the pairs, which come after the objects. A reader
    // has to step through the object records before it reaches them.
    h.SectionBytes = std::uint32_t(pairs.size());
    h.CharFormats = fonts;
    h.ParaFormats = paras;
    // Computed from the two counts, so the tables passed in must hold just as many formats; with 0
    // and 0 the text follows the header.
    h.TextOffset = StreamTextOffset(fonts, paras);
    h.ObjectCount = objectCount;
    h.HasLinks = links.isEmpty() ? 0 : 1;
    TByteWriter w;
    h.Write(w);
    w.bytes(tables);
    for (QChar c : text)
        w.u16(c.unicode());
    w.u16(0);
    w.bytes(objects);
    w.bytes(pairs);
    w.bytes(links);
    return w.take();
}

TEST(DocumentStream, OlderLayoutsAreRead)
{
    // 0x0602: a document that uses a template, no tables. "Hi" in format 3, "you" in 5.
    const QByteArray pairs("\x02\x03\x01\x00\x01\x02\x03\x05\x02\x00", 10);
    // The pairs unroll to 2 times 3, 1 times 0, 1 times 2, 3 times 5 and 2 times 0. That makes 9
    // bytes for 7 characters and the last paragraph's two.
    const QByteArray old = OldStream(0x0602, QStringLiteral("Hi\r\nyou"), pairs, {}, 0, 0, {}, 0, {});
    auto doc = NewDocument();
    ASSERT_TRUE(doc->LoadData(BytesOf(old))) << doc->EditorBuffer().LastError().Text.toStdString();
    EXPECT_EQ(TextOf(*doc), u"Hi\r\nyou");
    EXPECT_EQ(AllFormatBytes(*doc), (std::vector<std::uint8_t> { 3, 3, 0, 2, 5, 5, 5, 0, 0 }));
    EXPECT_EQ(doc->Fonts().Count(), 1) << "read as a document that uses a template";

    // 0x0501: a document with its tables, an object and a link.
    auto rich = RichDocument();
    TByteWriter tables;
    // Character formats have to be written before paragraph formats, the order in which the tables
    // stand in a stream.
    rich->Fonts().SaveTo(tables);
    rich->Paragraphs().SaveTo(tables);
    TByteWriter objects;
    rich->Objects().GetObject(3)->WriteTo(objects); // the caption
    TByteWriter links;
    rich->Links().SaveTo(links);
    // The pairs give one byte of 1 and three of 0: two characters and the two bytes after the
    // text.
    const QByteArray full = OldStream(0x0501, QStringLiteral("ab"), QByteArray("\x01\x01\x03\x00", 4), tables.data(),
        2, 2, objects.data(), 1, links.data());
    ASSERT_TRUE(doc->LoadData(BytesOf(full))) << doc->EditorBuffer().LastError().Text.toStdString();
    EXPECT_EQ(TextOf(*doc), u"ab");
    EXPECT_EQ(AllFormatBytes(*doc), (std::vector<std::uint8_t> { 1, 0, 0, 0 }));
    EXPECT_EQ(doc->Fonts().Count(), 2);
    ASSERT_EQ(doc->Objects().Count(), 1);
    EXPECT_EQ(doc->Objects().GetObject(0)->Style(), osCaption);
    EXPECT_EQ(doc->Links().Count(), 1);
    // Written again it is a current stream.
    EXPECT_EQ(LoadU16(reinterpret_cast<const std::uint8_t*>(doc->EditorBuffer().GetData().constData())), 1793);

    // Runs that pass the capacity stop there.
    const QByteArray many = OldStream(0x0602, QStringLiteral("x"), QByteArray(4000, '\xff'), {}, 0, 0, {}, 0, {});
    // The 4000 bytes are 2000 runs of 255, so they ask for 510000 format bytes where one character
    // needs 3. The surplus is no error.
    ASSERT_TRUE(doc->LoadData(BytesOf(many)));
    EXPECT_EQ(TextOf(*doc), u"x");
}

TEST(DocumentStream, TextSizeBoundsTheTextAndNothingElse)
{
    auto doc = NewDocument();
    SetText(*doc, QString(3000, u'a'));
    QByteArray data = doc->EditorBuffer().GetData();

    // The text size in the header is only a claim: the 3000 characters that the section holds are
    // what is loaded.
    PutU32(data, 2, 0xFFFFFFF0);
    auto huge = NewDocument();
    ASSERT_TRUE(huge->LoadData(BytesOf(data)));
    EXPECT_EQ(huge->TextLength(), 3000u);
    EXPECT_LT(huge->EditorBuffer().Capacity(), 5000u) << "no buffer sized by the header alone";

    // A text size of 4 means one character and its terminator, yet more is read, since the
    // capacity made for it is the bound and not the size itself.
    PutU32(data, 2, 4);
    auto small = NewDocument();
    ASSERT_TRUE(small->LoadData(BytesOf(data)));
    EXPECT_EQ(small->TextLength(), 1022u) << "cut at the capacity that text size gets";
}

TEST(DocumentStream, DamagedStreamsLeaveTheDocumentAsItWas)
{
    auto source = RichDocument();
    const QByteArray good = source->EditorBuffer().GetData();
    // These offsets follow the stream's order, each built on the one before, and hold only for a
    // source with two formats of each sort.
    const int tables = 23 + 2 * 84 + 2 * 722;
    const int text = int(U32At(good, 6));
    const int objects = tables + text;
    const int links = objects + int(source->Objects().Size());
    // The text box is the fifth record.
    int box = objects;
    // A record is a head of 200 bytes followed by its data, whose length stands at 136 in the
    // head, so four steps lead past the first four records.
    for (int i = 0; i < 4; ++i)
        box += int(200 + U32At(good, box + 136));

    // A patch works on a copy of the good stream. The cases run from the header through tables,
    // text and objects to the links, so a load may have read a good deal before it fails.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> patch;
    };
    const Case cases[] = {
        { "shorter than a header", [](QByteArray& b) { b.truncate(22); } },
        { "no document identifier", [](QByteArray& b) { b[1] = 0x08; } },
        { "identifier 0x0704", [](QByteArray& b) { b[0] = 0x04; } },
        { "129 character formats", [](QByteArray& b) { b[10] = char(129); } },
        { "paragraph table past the end", [](QByteArray& b) { b[12] = 100; } },
        { "text section past the end", [](QByteArray& b) { PutU32(b, 6, 1 << 30); } },
        { "cut inside the text", [&](QByteArray& b) { b.truncate(tables + text / 2); } },
        { "300 objects", [](QByteArray& b) { PutU32(b, 18, 300); } },
        { "fewer objects than records", [](QByteArray& b) { PutU32(b, 18, 5); } },
        { "an object's data past the end", [&](QByteArray& b) { PutU32(b, objects + 136, 1 << 30); } },
        { "a text box whose n passes its record", [&](QByteArray& b) { PutU32(b, box + 296, 200); } },
        { "link count past the end", [&](QByteArray& b) { b[links] = char(0xff); } },
        { "links flagged, none stored", [&](QByteArray& b) { b.truncate(links); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto doc = RichDocument();
        // The target must differ from the stream; otherwise a load that failed halfway could leave
        // traces that look like the old state.
        BufferOf(*doc).DeleteChar(0, 3);
        doc->Objects().DeleteObject(6);
        const QByteArray before = doc->EditorBuffer().GetData();
        QByteArray damaged = good;
        c.patch(damaged);
        EXPECT_FALSE(doc->LoadData(BytesOf(damaged)));
        EXPECT_FALSE(doc->EditorBuffer().LastError().Text.isEmpty());
        // Comparing whole blocks covers text, formats, objects and links at once.
        EXPECT_EQ(doc->EditorBuffer().GetData(), before);
    }
}

TEST(DocumentStream, DamagedEquationFailsTheLoadWithTheEquationsReason)
{
    const QByteArray good = RichDocument()->EditorBuffer().GetData();
    // The equation is the third record: its head, the font record, the element count, then the
    // first element's kind.
    int eq = 23 + 2 * 84 + 2 * 722 + int(U32At(good, 6));
    for (int i = 0; i < 2; ++i)
        eq += int(200 + U32At(good, eq + 136));
    // Confirms that the steps above ended on the equation before a byte inside it is patched.
    ASSERT_EQ(LoadU16(reinterpret_cast<const std::uint8_t*>(good.constData()) + eq), osEquation);
    // Past the record's head of 200 bytes, the font record of 136 and the element count of 4.
    const int kind = eq + 200 + 136 + 4;
    QByteArray damaged = good;
    PutU32(damaged, kind, 0x7777);

    auto doc = NewDocument();
    SetText(*doc, u"kept");
    const Result<void> loaded = doc->LoadData(BytesOf(damaged));
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().Text, QStringLiteral("unknown element kind 30583"));
    // The place is the one after the four-byte kind just read. An offset counted within the
    // equation's record would be far smaller.
    EXPECT_EQ(loaded.error().Offset, kind + 4) << "counted from the document's start";
    EXPECT_EQ(TextOf(*doc), QStringLiteral("kept"));
}

TEST(DocumentStream, UnknownObjectsAreSkippedAndTheirPlaceholdersBlanked)
{
    auto doc = RichDocument();
    QByteArray data = doc->EditorBuffer().GetData();
    const int objects = 23 + 2 * 84 + 2 * 722 + int(U32At(data, 6));
    // Changes only the low byte of the kind. The data length in the head stays right, so the
    // reader can step over the record to the sound behind it.
    data[objects] = 99; // the picture becomes a kind no reader knows
    auto back = NewDocument();
    ASSERT_TRUE(back->LoadData(BytesOf(data)));
    EXPECT_EQ(back->Objects().Count(), 5);
    // A placeholder left in the text would name an object that the document does not have.
    EXPECT_EQ(back->TextBuffer()[14], u' ') << "its placeholder is a blank";
    EXPECT_EQ(back->Objects().GetObject(0)->Style(), osSound) << "the records after it are in step";
}

TEST(DocumentStream, TemplatesLoadFromFilesBlocksAndPacks)
{
    QTemporaryDir dir;
    auto source = RichDocument();
    source->SetEditorType(dtTemplate);
    const QString itf = dir.filePath(QStringLiteral("demo.itf"));
    ASSERT_TRUE(source->EditorBuffer().SaveToFile(itf));
    // The type decides what the next save writes, so one source gives first a template and then a
    // document without tables.
    source->SetEditorType(dtUseTemplate);
    const QString uses = dir.filePath(QStringLiteral("uses.etf"));
    ASSERT_TRUE(source->EditorBuffer().SaveToFile(uses));
    const QString tiny = dir.filePath(QStringLiteral("tiny.itf"));
    QFile f(tiny);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QFile(itf).open(QIODevice::ReadOnly) ? QByteArray(23, '\x01') : QByteArray());
    // Closing flushes the 23 bytes, a header's length, to the file before LoadTemplate opens it.
    f.close();

    auto doc = NewDocument();
    SetText(*doc, u"stays");
    EXPECT_FALSE(doc->LoadTemplate(tiny)) << "23 bytes are no template";
    EXPECT_FALSE(doc->LoadTemplate(uses)) << "a document that uses a template has no formats";
    EXPECT_FALSE(doc->LoadTemplate(dir.filePath(QStringLiteral("missing.itf"))));
    // Three refused files have left the document's own table as it was.
    EXPECT_EQ(doc->Fonts().Count(), 1);
    ASSERT_TRUE(doc->LoadTemplate(itf));
    EXPECT_EQ(doc->Fonts().Count(), 2);
    EXPECT_EQ(doc->Paragraphs().Count(), 2);
    EXPECT_EQ(TextOf(*doc), u"stays");

    QFile read(itf);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    const QByteArray bytes = read.readAll();
    auto fromBlock = NewDocument();
    EXPECT_FALSE(fromBlock->LoadTemplateFromBuffer({}));
    EXPECT_TRUE(fromBlock->LoadTemplateFromBuffer(BytesOf(bytes)));
    // The two character formats end at 191 and the first paragraph format at 913, so 500 bytes
    // stop inside the latter. The count below shows that the formats loaded before stay.
    EXPECT_FALSE(fromBlock->LoadTemplateFromBuffer(BytesOf(bytes.left(500)))) << "tables cut short";
    EXPECT_EQ(fromBlock->Fonts().Count(), 2);

    TResourcePackWriter writer;
    ASSERT_TRUE(writer.SetData(3, QStringLiteral("VEDic.itf"), bytes));
    const QString pack = dir.filePath(QStringLiteral("pack.rsf"));
    // The pack has to be on disk before it is opened for reading; it holds number 3 only, so 4 is
    // refused.
    ASSERT_TRUE(writer.SaveToFile(pack));
    TOrvResourceFile resources(pack);
    auto fromPack = NewDocument();
    EXPECT_FALSE(fromPack->LoadTemplateFromResource(&resources, 4));
    EXPECT_TRUE(fromPack->LoadTemplateFromResource(&resources, 3));
    EXPECT_EQ(fromPack->Paragraphs().Count(), 2);
}

TEST(DocumentStream, SavedFileIsOldOrNewAfterAKillOrAFullDisk)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lesson.etf"));
    auto oldDoc = NewDocument();
    SetText(*oldDoc, u"the old lesson");
    QByteArray oldFile;
    {
        QBuffer b(&oldFile);
        b.open(QIODevice::WriteOnly);
        oldDoc->EditorBuffer().SaveToStream(&b);
    }
    auto newDoc = RichDocument();
    QByteArray newFile;
    {
        QBuffer b(&newFile);
        b.open(QIODevice::WriteOnly);
        newDoc->EditorBuffer().SaveToStream(&b);
    }
    // Gives an empty array when the file cannot be opened. That equals neither version, so a
    // missing file fails the comparison too.
    const auto contents = [&] {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The old lesson is saved first, then the new one over it, and the last function looks at what
    // is on disk. Confirming only after SaveToFile has succeeded means a confirmed run must show
    // the new file, while an unconfirmed one may show either.
    const int kills = WalkKills([&] { ASSERT_TRUE(oldDoc->EditorBuffer().SaveToFile(path)); },
        [&](const TConfirm& confirm) {
            if (newDoc->EditorBuffer().SaveToFile(path))
                confirm(1);
        },
        [&](const TKillRun& run) {
            const QByteArray now = contents();
            EXPECT_TRUE(now == oldFile || now == newFile);
            if (run.Confirmed == 1)
                EXPECT_EQ(now, newFile);
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList { QStringLiteral("lesson.etf") })
                << "no temporary file is left beside it";
        });
    EXPECT_GE(kills, 2) << "a write and the rename";

    // Puts the old lesson back, since the runs above may have left the new one in place.
    ASSERT_TRUE(oldDoc->EditorBuffer().SaveToFile(path));
    {
        ASSERT_LT(oldFile.size(), newFile.size());
        // With one byte too few the write fails as late as it can, when nearly the whole new file
        // is out. The old file must still be complete afterwards.
        FileSizeLimit full(rlim_t(newFile.size() - 1));
        const Result<void> saved = newDoc->EditorBuffer().SaveToFile(path);
        EXPECT_FALSE(saved) << "the new file does not fit";
        EXPECT_FALSE(saved.error().Text.isEmpty());
    }
    EXPECT_EQ(contents(), oldFile);
}

} // namespace
