// docview as a user runs it on documents that do not read whole: it says why, exits 1, and the
// picture it draws shows the view's own message over what the view kept.
#include "ToolRunSupport.h"

#include "richtext/engine/DocumentStream.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorInfo.h"
#include "richtext/engine/HyperLinks.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRectF>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A short lesson with a link, as its stream.
QByteArray Lesson()
{
    static int argc = 1;
    static char name[] = "docview_test";
    static char* argv[] = { name, nullptr };
    static QGuiApplication app(argc, argv);
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    doc.ReplaceRange(0, 0, u"Thì hiện tại đơn\r\nShe plays the piano every day.", 0);
    doc.Links().SetHyperLinkAt(0, 2, u"http://example.org", 2, u"");
    QByteArray data = doc.EditorBuffer().GetData();
    data.chop(1);
    return data;
}

QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

// Pixels of the message band's pale red ground in the picture's top rows.
int MessagePixels(const QImage& shot)
{
    int n = 0;
    for (int y = 0; y < std::min(shot.height(), 60); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += std::abs(c.red() - 0xFD) < 6 && std::abs(c.green() - 0xEC) < 6 && std::abs(c.blue() - 0xEA) < 6;
        }
    return n;
}

} // namespace

TEST(DocView, ADamagedDocumentIsRefusedWithWhyAndTheViewShowsIt)
{
    QTemporaryDir dir;
    const QByteArray good = Lesson();
    QByteArray longText = good;
    // The text section's byte count (offset 6) claims far more than the file holds.
    longText[6] = char(0xFF);
    longText[7] = char(0xFF);
    longText[8] = char(0x0F);
    QByteArray notDocument = good;
    notDocument[1] = char(0x09);
    struct Case {
        const char* name;
        QByteArray bytes;
        int status;
        // The view shows why (a stream it was given); refusals of the file itself it passes over.
        bool message;
    } cases[] = {
        { "whole", good, 0, false },
        { "cut in the header's tables", good.left(40), 1, true },
        { "cut in the text", good.left(good.size() / 2), 1, true },
        { "cut by one byte", good.left(good.size() - 1), 1, true },
        { "a length past the end", longText, 1, true },
        { "23 bytes", good.left(23), 1, false },
        { "no document stream", notDocument, 1, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = Write(dir, QStringLiteral("lesson.etf"), c.bytes);
        const QString png = dir.filePath(QStringLiteral("lesson.png"));
        QFile::remove(png);
        const TRun run = RunTool(QStringLiteral(DOCVIEW_PATH), { file, QStringLiteral("--png"), png });
        EXPECT_EQ(run.Status, c.status) << run.Err.toStdString();
        if (c.status != 0)
            EXPECT_TRUE(run.Err.contains("does not load: ")) << run.Err.toStdString();
        const QImage shot(png);
        ASSERT_FALSE(shot.isNull()) << "the view is drawn either way";
        EXPECT_EQ(MessagePixels(shot) > 1000, c.message);
    }
}
