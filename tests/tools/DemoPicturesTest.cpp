// Runs contentgen and reads its demo pictures back as the browser over a table does: every record
// names a word and holds a DEX picture in its "Picture" memo.
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/ReadMemoDibObject.h"

#include "ToolRunSupport.h"

#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DemoPictures, EveryRecordHoldsAWordAndItsPicture)
{
    QTemporaryDir dir;
    const TRun run = RunTool(QStringLiteral(CONTENTGEN_PATH), { QStringLiteral(CONTENT_DIR), dir.path() }, 600000);
    ASSERT_EQ(run.Status, 0) << run.Err.constData();

    TODFObj table;
    table.SetFilename(dir.filePath(QStringLiteral("DemoPictures.odf")));
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    const int count = int(table.ODF()->Reccount());
    EXPECT_GE(count, 6);
    QSet<QString> words;
    for (int i = 1; i <= count; ++i) {
        SCOPED_TRACE(i);
        const auto dib = ReadMemoDibObject(&table, i, QStringLiteral("Picture"));
        ASSERT_NE(dib, nullptr);
        ASSERT_FALSE(dib->IsEmpty());
        EXPECT_EQ(dib->Width(), 240);
        EXPECT_EQ(dib->Height(), 180);
        // A drawing, not a flat fill: much of it differs from the corner.
        const QImage& image = *dib->Image();
        int drawn = 0;
        for (int y = 0; y < image.height(); y += 6)
            for (int x = 0; x < image.width(); x += 6)
                drawn += qGray(image.pixel(x, y)) != qGray(image.pixel(2, 2)) ? 1 : 0;
        EXPECT_GT(drawn, 40);
        const QString word = table.ODF()->GetStringValue(u"Word");
        EXPECT_FALSE(word.isEmpty());
        words.insert(word);
    }
    EXPECT_EQ(words.size(), count) << "one picture a word";
}
