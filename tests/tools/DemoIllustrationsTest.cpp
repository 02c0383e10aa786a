// Runs contentgen with a server folder and reads its illustrations database back as the picture
// browser does: every picture's meanings load, and none holds a picture of its own, since the
// browser shows the picture above them.
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/ObjectInfo.h"
#include "richtext/engine/ObjectItem.h"
#include "richtext/view/DocumentView.h"

#include "ToolRunSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(DemoIllustrations, TheMeaningsUnderAPictureHoldNoSecondPicture)
{
    QTemporaryDir dir;
    const TRun run = RunTool(QStringLiteral(CONTENTGEN_PATH),
        { QStringLiteral(CONTENT_DIR), dir.filePath(QStringLiteral("Data")), dir.filePath(QStringLiteral("Server")) }, 600000);
    ASSERT_EQ(run.Status, 0) << run.Err.constData();

    TODFObj table;
    table.SetFilename(dir.filePath(QStringLiteral("Server/OrvApps/Kyvel/Illustrations/Illustrations.oda")));
    table.SetActive(true);
    ASSERT_TRUE(table.Active());
    TDocumentView view;
    int withMeanings = 0;
    for (int i = 1; i <= int(table.ODF()->Reccount()); ++i) {
        SCOPED_TRACE(i);
        if (!LoadEditorFromMemo(&table, i, &view, QStringLiteral("Meanings")) || view.GetTextLength() == 0)
            continue;
        ++withMeanings;
        for (const auto& object : view.Engine().Objects().Items())
            EXPECT_FALSE(IsPictureStyle(object->Style()));
    }
    EXPECT_GE(withMeanings, 20);
}
