#pragma once
// What the reading module's tests share: contentgen's demo program folder (data, books and the
// server's folder); a program folder of each test's own with a data module on
// it and a screen context; book tables written here with the table writer; and a document built from paragraphs.

#include "LessonText.h"
#include "ScreenTestSupport.h"
#include "UiTestSupport.h"

#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "modules/reading/BookFiles.h"
#include "shell/DataObj.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>
#include <memory>

// contentgen's program folder with Data, Books and Server, which the test run writes first.
inline QString DemoFolder()
{
    return QStringLiteral(PROGRAM_DIR);
}

// The server's "Books/" folder of the demo.
inline QString DemoServerBooks()
{
    return DemoFolder() + QStringLiteral("Server/OrvApps/Kyvel/Books/");
}

inline QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// A program folder of the test's own: its Data links to the demo's, its Books folder starts
// empty, and a data module stands on it for the test's length.
class TReadingProgram {
public:
    TReadingProgram()
    {
        const QString data = FDir.filePath(QStringLiteral("Data"));
        QDirIterator it(DemoFolder() + QStringLiteral("Data"), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            const QString link = data + u'/' + QDir(DemoFolder() + QStringLiteral("Data")).relativeFilePath(file);
            QDir().mkpath(QFileInfo(link).absolutePath());
            QFile::link(file, link);
        }
        QDir().mkpath(Books());
        Data = std::make_unique<TKyDataObj>(nullptr, FDir.path() + u'/');
        Context.Data = Data.get();
    }
    QString Books() const { return FDir.filePath(QStringLiteral("Books")) + u'/'; }

    QTemporaryDir FDir;
    std::unique_ptr<TKyDataObj> Data;
    // What the screens of a test are made on.
    TTestScreenContext Context;
};

// A rich-text document of paragraphs, as a document stream.
inline QByteArray DocumentStream(const QStringList& paragraphs)
{
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    const std::uint8_t body = LessonFormat(doc, u"Cambria", 14, 0, 0);
    const std::uint8_t para = LessonParagraph(doc, 0, 0, 6);
    TDocumentText t(doc);
    for (const QString& p : paragraphs) {
        t.Paragraph(para);
        t.Run(p, body);
    }
    t.Finish();
    QByteArray stream;
    QBuffer buffer(&stream);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(doc.EditorBuffer().SaveToStream(&buffer));
    return stream;
}

// A JPEG picture of one colour; with noise, one of some weight (a transfer cut in half then
// breaks off inside it).
inline QByteArray JpegOf(QSize size, QColor colour, bool noise = false)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    for (int y = 0; noise && y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 7919 + y * 104729) % 251, (x * 31 + y * 17) % 253, (x ^ y) & 0xFF));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 90);
    return bytes;
}

// A PNG whose header claims 40000 x 40000 pixels over a few bytes of data.
inline QByteArray HugePng()
{
    QImage image(1, 1, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // The IHDR chunk follows the 8-byte signature: length, "IHDR", width, height, ..., its CRC.
    for (int at : { 16, 20 }) {
        png[at] = 0;
        png[at + 1] = 0;
        png[at + 2] = char(0x9C);
        png[at + 3] = char(0x40);
    }
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(png.constData() + 12), 17);
    for (int i = 0; i < 4; ++i)
        png[29 + i] = char(crc >> (24 - 8 * i));
    return png;
}

// One record of a test book: the fields it sets.
struct TBookRecord {
    QString Title;
    QByteArray Contents; // stored as JPEG on record 1, as a compressed document after it
    QStringList Words;   // the introduction, record 1 only
    int Code { -1 };     // the chapter's sort key; -1 for its place less one
};

// A book table of the given fields (name, type) with its records; packed into path when it ends
// in ".oda", else a table and its memo file.
inline bool WriteBook(const QString& path, const std::vector<std::pair<QString, std::uint8_t>>& fields,
    const std::vector<TBookRecord>& records)
{
    auto structure = std::make_unique<TODFStructure>();
    for (const auto& [name, type] : fields)
        structure->Add(type, name, type == ftUnicode ? 60 : type == ftString ? 60 : 0, 0);
    structure->UpdatePosition();
    const bool packed = HasExtensionAscii(path, u".oda");
    QTemporaryDir work;
    const QString table = packed ? work.filePath(QStringLiteral("book.odf")) : path;
    {
        auto t = TODFFile::CreateNew(table, std::move(structure));
        if (t->State() != 0)
            return false;
        for (std::size_t i = 0; i < records.size(); ++i) {
            const TBookRecord& r = records[i];
            if (!t->AppendBlank())
                return false;
            t->SetStringValue(u"Title", r.Title);
            if (t->FieldExists(u"Code"))
                t->SetFb(u"Code", std::uint8_t(r.Code >= 0 ? r.Code : int(i)));
            if (!r.Contents.isEmpty() && t->FieldExists(u"Contents"))
                t->SaveToMemo(u"Contents", i == 0 ? r.Contents : ZCompressBuffer(r.Contents), i == 0 ? msJpeg : msCFText);
            if (!r.Words.isEmpty() && t->FieldExists(u"Words"))
                t->SaveToMemo(u"Words", ZCompressBuffer(DocumentStream(r.Words)), msCFText);
        }
        if (!t->Flush() || (packed && !t->CreateArchive(path)))
            return false;
    }
    return true;
}

// The fields of a book; with audio, "Sound" and "Sents" too.
inline std::vector<std::pair<QString, std::uint8_t>> BookFieldList(bool audio = false)
{
    std::vector<std::pair<QString, std::uint8_t>> f { { QStringLiteral("Code"), ftByte }, { QStringLiteral("Title"), ftUnicode },
        { QStringLiteral("Contents"), ftMemo }, { QStringLiteral("Words"), ftMemo } };
    if (audio) {
        f.push_back({ QStringLiteral("Sound"), ftMemo });
        f.push_back({ QStringLiteral("Sents"), ftMemo });
    }
    return f;
}

// A two-record book: the book record with a cover and an introduction, and one chapter.
inline bool WriteSimpleBook(const QString& path, const QString& title, bool audio = false, QSize cover = QSize(400, 600),
    bool noise = false)
{
    return WriteBook(path, BookFieldList(audio),
        { { title, cover.isEmpty() ? QByteArray() : JpegOf(cover, QColor(0x30, 0x70, 0xA0), noise),
              { QStringLiteral("The introduction of ") + title } },
            { QStringLiteral("Chapter 1: Start"), DocumentStream({ QStringLiteral("The first chapter.") }), {} } });
}

// The plain text of a document view.
template <class TView>
QString ViewText(TView& view)
{
    const char16_t* text = view.GetTextBuffer();
    return text ? QString::fromUtf16(text, view.GetTextLength()) : QString();
}
