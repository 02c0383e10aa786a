// The context the window gives its screens, as a screen uses it: a look-up reaches the references
// panel, a right press on a document reaches the modules' speaking, and a question shows in the
// window's own box and answers through its buttons.
#include "HubTestSupport.h"

#include "controls/DexButton.h"
#include "richtext/view/DocumentView.h"
#include "shell/MessageFrm.h"
#include "shell/ScreenContext.h"

#include <QLabel>
#include <QTest>

namespace {

// A panel that keeps the words it was asked.
class TRecordingPanel : public TKyReferencePlaceholder {
public:
    using TKyReferencePlaceholder::TKyReferencePlaceholder;
    QString SearchEDic(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow) override
    {
        Words << AWord;
        return TKyReferencePlaceholder::SearchEDic(AWord, ID, Inform, AAutoSpeak, AForceShow);
    }
    static inline QStringList Words;
};

class HubContext : public HubTest {
protected:
    void prepare() override
    {
        ShellModules().ReferencePanel = [](QWidget* owner, TScreenContext&) { return new TRecordingPanel(owner); };
        TRecordingPanel::Words.clear();
    }
};

TEST_F(HubContext, ALookUpAndASpokenWordReachThePanelAndTheDictionaries)
{
    open();
    Hub->Context().SearchEDic(QStringLiteral("passage"), 0, false, false, false);
    EXPECT_EQ(TRecordingPanel::Words, QStringList { QStringLiteral("passage") });

    TDocumentView doc;
    // Unset until the dictionaries are installed: nothing happens.
    Hub->Context().ClickSpeakWord(doc, QPointF(20, 10));
    QPointF spokenAt(-1, -1);
    ShellModules().ClickSpeakWord = [&](TDocumentView& d, const QPointF& at) {
        EXPECT_EQ(&d, &doc);
        spokenAt = at;
    };
    Hub->Context().ClickSpeakWord(doc, QPointF(20, 10));
    EXPECT_EQ(spokenAt, QPointF(20, 10));
}

TEST_F(HubContext, AQuestionShowsInTheWindowsBoxAndAnswersThroughItsButtons)
{
    open();
    int answer = 0;
    Hub->Context().MessageDialog(QStringLiteral("Kết thúc?"), mtConfirmation, mbYes | mbNo, [&](int result) { answer = result; });
    ASSERT_NE(Hub->MessageBox(), nullptr);
    ASSERT_TRUE(Hub->MessageBox()->isVisible());
    EXPECT_EQ(Hub->MessageBox()->MessageLabel()->text(), QStringLiteral("Kết thúc?"));
    EXPECT_EQ(Hub->MessageBox()->geometry(), Hub->rect());
    TDexButton* yes = Hub->MessageBox()->Button(mrYes);
    QTest::mouseClick(Hub->windowHandle(), Qt::LeftButton, {}, yes->mapTo(Hub, yes->rect().center()));
    settle();
    EXPECT_EQ(answer, mrYes);
    EXPECT_FALSE(Hub->MessageBox()->isVisible());
}

} // namespace
