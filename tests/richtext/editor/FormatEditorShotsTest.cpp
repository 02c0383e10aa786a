// The editor as a person sees it: a demo grammar unit being edited, with the caret, a
// selection with its handles and an input method's composition, saved through KY_TEST_SHOTS at
// the run's scale.
#include "GrammarLessons.h"
#include "EditorTestSupport.h"
#include "ObjectTestSupport.h"

#include "controls/SelectionControl.h"
#include "equations/SymbolObject.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "platform/ui/Clock.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorProcessor.h"

#include <QBuffer>
#include <QInputMethodEvent>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using editor_test::CountNear;

class FormatEditorShots : public ::testing::Test {
protected:
    void SetUp() override
    {
        TClock::UseManualTime();
        ASSERT_FALSE(GlyphTableFolder().isEmpty());
        SetSymbolTableFolder(GlyphTableFolder());
        auto table = TODFFile::CreateNew(Dir.filePath(QStringLiteral("Grammars.odf")), GrammarTableFields());
        ASSERT_EQ(table->State(), 0);
        ASSERT_TRUE(FillGrammarTable(*table));
        ASSERT_TRUE(table->Flush());
        table.reset();
        Table.SetFilename(Dir.filePath(QStringLiteral("Grammars.odf")));
        Table.SetActive(true);
        ASSERT_TRUE(Table.Active());
    }
    void TearDown() override
    {
        SetSymbolTableFolder(QString());
        TClock::UseRealTime();
    }

    // The unit's document, as the stream a view reads from the table.
    QByteArray Unit(int record)
    {
        TDocumentView view;
        EXPECT_TRUE(LoadEditorFromMemo(&Table, record, &view, QStringLiteral("Content")));
        QBuffer out;
        out.open(QIODevice::WriteOnly);
        view.SaveDataToStream(out);
        return out.data();
    }

    QTemporaryDir Dir;
    TODFObj Table;
};

} // namespace

TEST_F(FormatEditorShots, AUnitBeingEdited)
{
    QWidget window;
    window.resize(560, 520);
    QPalette pal = window.palette();
    pal.setColor(QPalette::Window, Qt::white);
    window.setPalette(pal);
    window.setAutoFillBackground(true);
    auto* ed = new TFormatEditor(&window);
    ed->SetBounds(10, 10, 540, 500);
    ASSERT_TRUE(ShowAndActivate(&window));
    ed->setFocus();
    const QByteArray data = Unit(1);
    ASSERT_TRUE(ed->Engine().LoadData(std::as_bytes(std::span(data.constData(), std::size_t(data.size())))));
    ed->Refresh();
    ASSERT_GT(ed->TextLength(), 100);

    // The caret inside the first example: what is typed takes its red.
    const QString text = ed->Engine().EditorBuffer().Text().toString();
    const int at = int(text.indexOf(QStringLiteral("gets up")));
    ASSERT_GE(at, 0);
    ed->SetCaretIndex(at);
    QTest::keyClicks(ed, QStringLiteral("often "));
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("Tiếng Việt "));
    QApplication::sendEvent(ed, &commit);
    QInputMethodEvent preedit(QStringLiteral("đã"), {});
    QApplication::sendEvent(ed, &preedit);
    window.grab();
    const QImage typing = window.grab().toImage();
    SaveShot(typing, QStringLiteral("editor-typing-x%1").arg(ExpectedScale()));
    EXPECT_TRUE(ed->Engine().EditorBuffer().Text().toString().contains(QStringLiteral("She often Tiếng Việt gets up")));
    // The caret is drawn in black at its place.
    const QPointF caret = ed->Caret().Pos() + QPointF(10, 10);
    EXPECT_GT(CountNear(typing, QRect(int(caret.x()) - 1, int(caret.y()), 40, int(ed->Caret().Size().height())),
                  QColor(0, 0, 0), 120), 3);

    // A word selected: the fill and the two handles.
    QInputMethodEvent end;
    QApplication::sendEvent(ed, &end);
    const int word = at + 6;
    ed->Engine().SetSelText(std::uint32_t(word), std::uint32_t(word + 5));
    ed->UpdateSelectors();
    const QImage selected = window.grab().toImage();
    SaveShot(selected, QStringLiteral("editor-selection-x%1").arg(ExpectedScale()));
    const QPointF a = ed->PointOfIndex(word) + QPointF(10, 10);
    const QPointF b = ed->PointOfIndexBottom(word + 5) + QPointF(10, 10);
    ASSERT_EQ(ed->Engine().GetSelText(), QStringLiteral("Tiếng"));
    // Selected pixels take a blue tint over white.
    int tinted = 0;
    for (int y = int(a.y()) + 2; y < int(b.y()) - 1; ++y)
        for (int x = int(a.x()) + 1; x < int(b.x()) - 1; ++x) {
            const QColor p = LogicalPixel(selected, x, y);
            tinted += p.blue() > p.red() + 30 ? 1 : 0;
        }
    EXPECT_GT(tinted, 20);
    EXPECT_TRUE(ed->StartSelector()->isVisible());
    EXPECT_TRUE(ed->EndSelector()->isVisible());
}
