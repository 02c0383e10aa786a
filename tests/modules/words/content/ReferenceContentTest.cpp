// The six reference screens over the tables contentgen writes, as the user gets them: the
// Vietnamese-English finder on a real headword, the thesaurus, usages that lead elsewhere, the
// hints' three tables, and shots of every screen at the panel's widths and a narrow one.
#include "../ChildOf.h"
#include "UiTestSupport.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/ODFList.h"
#include "controls/OrvListControl.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "modules/words/DictManager.h"
#include "modules/words/EverydayFrm.h"
#include "modules/words/ReferenceFrm.h"
#include "modules/words/SearchEdit.h"
#include "modules/words/ThesaurusFrm.h"
#include "modules/words/UsageFrm.h"
#include "modules/words/VEDicFrm.h"
#include "modules/words/WordsContext.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/view/DocumentView.h"
#include "shell/DataObj.h"

#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The length is passed along with the buffer, so the conversion does not depend on a terminating
// zero, and the result is a copy that stays valid when the view changes.
QString Text(TDocumentView* view)
{
    return QString::fromUtf16(view->GetTextBuffer(), view->GetTextLength());
}

// Shares one data object, one manager and one context among the frames of a test. The frames are
// locals of the test bodies, so they are gone before the fixture is taken down.
class ReferenceContent : public ::testing::Test {
protected:
    ReferenceContent()
    {
        Data.Setup();
        Manager = std::make_unique<TDictManager>(nullptr, Data);
        Context.Data = &Data;
        // Capturing this makes the context look at the member at each call, so after a reset it
        // would hand out null and not a stale pointer.
        Context.Entry<TWordsDictionary>().Manager = [this] { return Manager.get(); };
    }
    // The manager goes while Data, which it was built over, still stands.
    ~ReferenceContent() override { Manager.reset(); }
    // Opens a table of the program's data for direct reading. The returned file belongs to the
    // TODFObj kept in Tables, so callers must not delete it; null means the table did not open.
    TODFFile* Open(const QString& name)
    {
        Tables.push_back(std::make_unique<TODFObj>());
        TODFObj* t = Tables.back().get();
        t->SetAlias(Data.AppAlias);
        t->SetFilename(name);
        t->SetActive(true);
        return t->Active() ? t->ODF() : nullptr;
    }

    TKyDataObj Data { nullptr, QStringLiteral(PROGRAM_DIR) };
    std::unique_ptr<TDictManager> Manager;
    // Held by pointer so that opening another table, which may grow the vector, does not move the
    // objects already handed out.
    std::vector<std::unique_ptr<TODFObj>> Tables;
    TScreenContext Context;
};

TEST_F(ReferenceContent, TheVietnameseEnglishDictionaryFindsWholeWords)
{
    TKyVEDicFrm frame(nullptr, Context);
    EXPECT_EQ(frame.DicVersion(), 2);
    ChildOf<TSearchEdit>(frame, "edViet")->SetText(QStringLiteral("nhà"));
    frame.cmdVietGoClick();
    ASSERT_GT(frame.ShownRecord(), 0);
    EXPECT_TRUE(Text(ChildOf<TDocumentView>(frame, "docVDic")).contains(u"home"_qs)) << qPrintable(Text(ChildOf<TDocumentView>(frame, "docVDic")));
    // The headword is shown at once, but the list of finds is filled by a finder that ends later.
    // qWaitFor keeps the event loop running meanwhile and gives up after 60 seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame.Finder() && frame.Finder()->Finished(); }, 60000));
    QStringList found;
    for (int i = 0; i < ChildOf<TOrvListControl>(frame, "VietFindList")->Count(); ++i)
        found << ChildOf<TOrvListControl>(frame, "VietFindList")->GetItem(i);
    // The word sought may stand last ("ngôi nhà"), first ("nhà thờ") or at the end of a longer
    // phrase.
    for (const QString& w : { u"ngôi nhà"_qs, u"nhà thờ"_qs, u"bài tập về nhà"_qs })
        EXPECT_TRUE(found.contains(w)) << qPrintable(w);
    // Padding both sides with a space turns the test into one for whole words: "nhà thờ" becomes "
    // nhà thờ " and holds " nhà ", while a word like "nhàn" would become " nhàn " and fail.
    for (const QString& w : found)
        EXPECT_TRUE((u' ' + w + u' ').contains(u" nhà "_qs)) << qPrintable(w);
}

TEST_F(ReferenceContent, TheTablesHoldWhatTheScreensShow)
{
    TODFFile* syn = Open(QStringLiteral("SynAnts.oda"));
    ASSERT_NE(syn, nullptr);
    EXPECT_GT(syn->Reccount(), 1000u);
    EXPECT_GT(syn->Seek(QStringLiteral("happy")), 0u);

    TKyUsageFrm usage(nullptr, Context);
    // The result is a row of the usage list counted from 0, so 0 is a hit and a negative number a
    // miss.
    ASSERT_GE(usage.SearchUsage(QStringLiteral("effect")), 0);
    EXPECT_EQ(usage.lbUsage()->Text(), u"~Beffect"_qs);
    EXPECT_TRUE(Text(usage.docUsage()).contains(u"affect"_qs));
    // Start and end of the highlight lie six characters apart, the length of "effect" and of
    // "affect" alike.
    EXPECT_EQ(usage.docUsage()->Engine().eiHighEnd() - usage.docUsage()->Engine().eiHighStart(), 6);

    TODFFile* phrases = Open(QStringLiteral("Phrases.oda"));
    ASSERT_NE(phrases, nullptr);
    EXPECT_GE(phrases->Reccount(), 240u);
    // The check starts at FirstPhrase, not at record 1; records before it are not asked for sound
    // or content.
    for (std::uint32_t r = TKyEverydayFrm::FirstPhrase; r <= phrases->Reccount(); ++r) {
        phrases->Go(r);
        EXPECT_TRUE(phrases->GetFm(u"Sound").HasData()) << r;
        EXPECT_TRUE(phrases->GetFm(u"Content").HasData()) << r;
    }
    TODFFile* words = Open(QStringLiteral("CommWords.oda"));
    ASSERT_NE(words, nullptr);
    EXPECT_GT(words->Reccount(), 100u);
    TODFFile* grammar = Open(QStringLiteral("GrammarSum.oda"));
    ASSERT_NE(grammar, nullptr);
    EXPECT_GE(grammar->Reccount(), 12u);
    for (std::uint32_t r = 1; r <= grammar->Reccount(); ++r) {
        grammar->Go(r);
        int unit = 0;
        QString part;
        // GrammarUnitOf fills unit and part from the code and returns whether it could; the part
        // has to be a single character.
        EXPECT_TRUE(TKyEverydayFrm::GrammarUnitOf(grammar->GetStringValue(u"Code"), unit, part)) << r;
        EXPECT_EQ(part.size(), 1);
    }
}

TEST_F(ReferenceContent, ShotsOfEveryReferenceScreen)
{
    for (const int width : { 300, 258, 210 }) {
        TKyReferenceFrm panel(nullptr, Context);
        panel.resize(width, 720);
        panel.CreateDefaultDict();
        ASSERT_TRUE(ShowAndActivate(&panel));
        // Stepping through the types with ++ needs their values to be consecutive, with
        // VietnameseEnglish first and Everyday last.
        for (int type = TKyReferenceFrm::VietnameseEnglish; type <= TKyReferenceFrm::Everyday; ++type) {
            SCOPED_TRACE(type);
            // ShowReference counts one higher than Frame does: the screen that Frame(type) returns
            // is shown by type + 1.
            panel.ShowReference(type + 1);
            QWidget* frame = panel.Frame(type);
            ASSERT_NE(frame, nullptr);
            // The casts pick the screens that need a word before they have something to show; the
            // others are shot as they open.
            if (auto* ve = dynamic_cast<TKyVEDicFrm*>(frame)) {
                ChildOf<TSearchEdit>(*ve, "edViet")->SetText(QStringLiteral("nhà"));
                ve->cmdVietGoClick();
                // Without this wait the shot could catch the list of finds half filled.
                ASSERT_TRUE(QTest::qWaitFor([&] { return ve->Finder() && ve->Finder()->Finished(); }, 60000));
            } else if (auto* th = dynamic_cast<TKyThesaurusFrm*>(frame)) {
                EXPECT_GT(th->SearchWord(QStringLiteral("happy")), 0);
            } else if (auto* us = dynamic_cast<TKyUsageFrm*>(frame)) {
                const int row = us->SearchUsage(QStringLiteral("effect"));
                // The row chosen is scrolled into the list's view.
                const QRectF r = us->UsageList()->GetItemRect(row);
                EXPECT_TRUE(r.top() >= 0 && r.bottom() <= us->UsageList()->height()) << r.top() << " " << r.bottom() << " " << us->UsageList()->height();
            }
            // Lets pending layout and paint events run, so the grab shows the result of the
            // search.
            QCoreApplication::processEvents();
            SaveShot(panel.grab().toImage(), QStringLiteral("reference-%1-%2").arg(type).arg(width));
        }
    }
}

} // namespace
