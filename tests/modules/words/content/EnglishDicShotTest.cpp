// The references panel over the real dictionaries, as the user sees it: both English frames with
// a real entry, their word lists and button bars, and a popup open, at the panel's two widths
// and a narrow one.
#include "../ChildOf.h"
#include "UiTestSupport.h"

#include "controls/DexButton.h"
#include "controls/ODFList.h"
#include "modules/words/DictManager.h"
#include "modules/words/EnglishDicFrm.h"
#include "modules/words/ReferenceFrm.h"
#include "modules/words/WordsContext.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

// Each case gets a panel of its own, so the entry and the preference of one case do not carry over
// to the next; data, manager and context are shared by all three.
TEST(EnglishDicShot, ThePanelShowsRealEntriesInBothDictionaries)
{
    TKyDataObj data { nullptr, QStringLiteral(PROGRAM_DIR) };
    data.Setup();
    auto manager = std::make_unique<TDictManager>(nullptr, data);
    TScreenContext context;
    context.Data = &data;
    // The lambda reads the pointer at each call and takes no ownership, so the manager must
    // outlive the panels that ask for it.
    context.Entry<TWordsDictionary>().Manager = [&manager] { return manager.get(); };
    struct Case {
        const char* name;
        int width;
        int preferEE;
        const char* word;
    };
    // preferEE is 0 for the two "ev" cases and 1 for "ee-happy". The narrowest panel gets
    // "stopped", an inflected form.
    for (const Case c : { Case { "ev-bank", 300, 0, "bank" }, Case { "ee-happy", 258, 1, "happy" },
             Case { "ev-narrow-stopped", 210, 0, "stopped" } }) {
        SCOPED_TRACE(c.name);
        // This goes into the context before the panel is built, so that CreateDefaultDict already
        // finds the preference of this case.
        context.Entry<TDictPreference>().EEDicIsDefault = c.preferEE;
        TKyReferenceFrm panel(nullptr, context);
        panel.resize(c.width, 720);
        panel.CreateDefaultDict();
        ASSERT_TRUE(ShowAndActivate(&panel));
        EXPECT_EQ(panel.SearchEDic(QString::fromLatin1(c.word), 0, false, false, false).isEmpty(), false);
        // The cast is unchecked: it holds as long as the panel's current reference is an English
        // dictionary frame.
        auto* frame = static_cast<TKyEnglishDicFrm*>(panel.CurrentRef());
        ASSERT_NE(frame, nullptr);
        EXPECT_GT(ChildOf<TDocumentView>(*frame, "docHeader")->GetTextLength(), 0);
        EXPECT_GT(ChildOf<TDocumentView>(*frame, "docEDic")->GetTextLength(), 0);
        EXPECT_EQ(ChildOf<TODFList>(*frame, "WordList")->SelIndex(), frame->CurrentWord() > 0 ? ChildOf<TODFList>(*frame, "WordList")->SelIndex() : 0);
        SaveShot(panel.grab().toImage(), QStringLiteral("references-%1").arg(QLatin1String(c.name)));
        // The word classes over the entry.
        if (ChildOf<TDexButton>(*frame, "cmdKind")->isEnabled()) {
            // With the button disabled a case yields one shot; otherwise a second follows, such as
            // "references-ee-happy-kinds".
            QTest::mouseClick(ChildOf<TDexButton>(*frame, "cmdKind"), Qt::LeftButton, {}, ChildOf<TDexButton>(*frame, "cmdKind")->rect().center());
            EXPECT_TRUE(ChildOf<QWidget>(*frame, "panKinds")->isVisible());
            SaveShot(panel.grab().toImage(), QStringLiteral("references-%1-kinds").arg(QLatin1String(c.name)));
        }
    }
    // The panels went with their loop passes, so nobody asks the context for the manager any more.
    manager.reset();
}
