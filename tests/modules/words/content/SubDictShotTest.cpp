// The popup sub-dictionary over the real English-Vietnamese dictionary, as the user sees it:
// the heading with its transcription, the entry and the homonym buttons.
#include "../ChildOf.h"
#include "UiTestSupport.h"

#include "controls/DexButton.h"
#include "modules/words/DictManager.h"
#include "modules/words/SubDictFrm.h"
#include "modules/words/WordsContext.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"

#include <gtest/gtest.h>

#include <memory>

// A new parent and frame are made for each word, so buttons shown for "bank" cannot be counted for
// "happy".
TEST(SubDictShot, ARealEntryShowsItsHeadingTextAndHomonyms)
{
    TKyDataObj data { nullptr, QStringLiteral(PROGRAM_DIR) };
    data.Setup();
    auto manager = std::make_unique<TDictManager>(nullptr, data);
    manager->SetDicDatabase(manager->odfEVDic);
    TScreenContext context;
    context.Data = &data;
    context.Entry<TWordsDictionary>().Manager = [&manager] { return manager.get(); };
    struct Case {
        const char* name;
        const char* word;
        int width;
        int buttons;
    };
    // "bank" has two homonyms and gets two buttons; "happy" needs no choice, so none may be
    // visible.
    for (const Case c : { Case { "bank", "bank", 340, 2 }, Case { "happy-narrow", "happy", 240, 0 } }) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.resize(520, 520);
        // The parent owns the frame and deletes it at the end of the pass.
        auto* frame = new TSubDictFrm(&parent, context);
        frame->resize(c.width, 420);
        frame->move(20, 20);
        // The parent has to be on screen before the buttons are counted, because isVisible is
        // false for a child of a hidden window.
        ASSERT_TRUE(ShowAndActivate(&parent));
        ASSERT_GT(frame->SearchEVDic(QString::fromLatin1(c.word), 0), 0);
        int shown = 0;
        for (TDexButton* b : frame->cmdID)
            shown += b->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, c.buttons);
        EXPECT_GT(ChildOf<TDocumentView>(*frame, "docHeader")->GetTextLength(), 0);
        EXPECT_GT(ChildOf<TDocumentView>(*frame, "docDic")->GetTextLength(), 0);
        EXPECT_EQ(frame->EWordDisplaying(), QString::fromLatin1(c.word));
        // The grab takes in the whole parent, so the shot also shows the popup's edges against the
        // ground around it.
        SaveShot(parent.grab().toImage(), QStringLiteral("subdict-%1").arg(QLatin1String(c.name)));
    }
    manager.reset();
}
