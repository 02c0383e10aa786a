/*
 * Builds the vocabulary hub and swaps its sub-screens in two steps. A click goes through ToolClick
 * to SelectChild, which destroys the old sub-screen and starts a timer; WaitingTimer then creates
 * the new one, and ShowChild fades it in. The chosen index travels in FWaiting.Tag and becomes
 * FCurrentTask only after creation. The destructor leaves that value in the run state, where the
 * next hub finds it.
 */
#include "modules/words/VocabularyFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/VocChildFrm.h"
#include "modules/words/VocExampleFrm.h"
#include "modules/words/VocInstructsFrm.h"
#include "modules/words/VocKeywordsFrm.h"
#include "modules/words/VocLexiconFrm.h"
#include "modules/words/VocPicBrowseFrm.h"
#include "modules/words/VocPicturesFrm.h"
#include "modules/words/VocUserFrm.h"
#include "platform/ui/DimLayer.h"
#include "platform/ui/FloatAnimation.h"
#include "modules/words/WordsContext.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"

#include <QLabel>

namespace {

// Open, the panel holds a margin of 2, a button of 196 and the line of 1, together 199. Folded to
// 68, it cuts the buttons off, as they keep their full width.
constexpr int kWideTools = 199;
constexpr int kSmallTools = 68;
constexpr int kDecoPicture = 66;
// Button i takes picture 55 + i, so the seven pictures 55 to 61 must stay in button order.
constexpr int kFirstToolPicture = 55;
constexpr int kBrowsePics = 3;
constexpr int kUser = 6;

const char16_t* const kPlaceholderTitles[] = { u"", u"Learning by Pictures", u"Lexicon by Subjects",
    u"Browse Pictures", u"Keywords", u"Learning by Examples" };

} // namespace

TKyVocabularyFrm::TKyVocabularyFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyChildFrm(AOwner)
    , FContext(AContext)
{
    Title = QStringLiteral("Vocabulary Study");
    mainContent = new QWidget(this);
    aniAppear = std::make_unique<TFloatAnimation>(
        this, [this](float v) { SetContainerOpacity(mainContent, v); }, [this] { return ContainerOpacity(mainContent); });
    aniAppear->StartValue = 0;
    aniAppear->StopValue = 1;
    aniAppear->Delay = 1.0f;
    aniAppear->Duration = 0.2f;
    aniAppear->OnFinish = [this](TFloatAnimation*) { aniAppearFinish(); };

    panTools = new TAdvPanel(this);
    panTools->SetFillColor(theme::words::VocabularyTools.Argb());
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    panTools->SetStroke(none);
    // Line1 on the right side.
    panTools->OnPaint = [](TControl* sender, QPainter& painter, const QRectF&) {
        painter.fillRect(QRectF(sender->width() - 1, 0, 1, sender->height()), theme::words::ToolsLine.Q());
    };
    dexDeco = new TDEXImage(this);
    dexDeco->SetScale(2);
    DexPicture1 = new TDexPicture(panTools);
    DexPicture1->SetPicture(dexDeco);
    DexPicture1->SetHitTest(false);
    // Tops are 72 apart: button 0 starts at 2, button 6 at 434 and ends at 506.
    for (int i = 0; i < ToolCount; ++i) {
        auto* button = new TDexButton(panTools);
        button->setGeometry(2, 2 + 72 * i, 196, 72);
        button->SetGlyphCount(4);
        button->SetGlyphScale(2);
        button->OnClick = [this, i](TControl*) { ToolClick(i); };
        FButtons[std::size_t(i)] = button;
    }
    FButtons[0]->setEnabled(false);

    panLoading = new TAdvPanel(this);
    panLoading->SetFillColor(theme::words::PanelPaper.Argb(0xE0));
    panLoading->SetXRadius(8);
    panLoading->SetYRadius(8);
    panLoading->resize(329, 73);
    auto* loading = new QLabel(QStringLiteral("Loading . . ."), panLoading);
    loading->setAlignment(Qt::AlignCenter);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSizeF(14);
    loading->setFont(f);
    loading->setStyleSheet(
        QStringLiteral("color: %1; background: transparent;").arg(theme::words::LoadingInk.Q().name()));
    loading->setGeometry(0, 0, 329, 73);
    panLoading->hide();

    FWaiting.SetEnabled(false);
    FWaiting.SetInterval(100);
    FWaiting.OnTimer = [this] { WaitingTimer(); };

    LoadToolBitmaps();
    // Comes last, because the click it makes already uses the buttons, the animation, the loading
    // panel and the timer.
    OpenLastChild();
}

TKyVocabularyFrm::~TKyVocabularyFrm()
{
    // This is the task last created, not the one last clicked: a hub closed while the timer still
    // waits keeps the earlier index.
    FContext.Entry<TVocHubRunState>().LastChild = FCurrentTask;
    // The animation outlives this body as a member, so its callback is cut off before the
    // sub-screen and the hub go.
    aniAppear->OnFinish = nullptr;
    // The sub-screen writes back what it keeps while the hub is still whole.
    delete FCurrentChild.data();
}

void TKyVocabularyFrm::ActiveChanged(bool OnOff)
{
    if (FCurrentChild)
        FCurrentChild->ActiveChanged(OnOff);
}

void TKyVocabularyFrm::LoadToolBitmaps()
{
    TKyDataObj* data = FContext.Data;
    if (!data)
        return;
    // Painting is held back so that the pictures appear together. Without a resource file the
    // buttons still work, just without new pictures.
    setUpdatesEnabled(false);
    if (const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile()) {
        LoadImageList(*dexDeco, *pack, kDecoPicture);
        for (int i = 0; i < ToolCount; ++i)
            LoadButtonGlyph(*FButtons[std::size_t(i)], *pack, kFirstToolPicture + i);
    }
    setUpdatesEnabled(true);
}

void TKyVocabularyFrm::OpenLastChild()
{
    const int last = FContext.Entry<TVocHubRunState>().LastChild;
    // A kept value outside 1 to 6 falls back to index 0; 4 reopens 4, while 7 or -1 gives 0.
    const int index = last >= 1 && last <= 6 ? last : 0;
    ToolClick(index);
}

void TKyVocabularyFrm::ToolClick(int AIndex)
{
    if (AIndex < 0 || AIndex >= ToolCount)
        return;
    TDictManager* dict = WordsDictionary(FContext);
    // Checked before SelectChild, so a refusal leaves the present sub-screen and the button states
    // as they were. A missing dictionary counts as missing pictures.
    if (AIndex == kBrowsePics && !(dict && dict->PicturesAvailable())) {
        FContext.MessageDialog(QStringLiteral("Bạn cần download thư viện hình minh họa về máy để sử dụng tính năng này."),
            mtWarning, mbOK);
        FContext.ShowSettings(2);
        return;
    }
    SelectChild(FButtons[std::size_t(AIndex)], AIndex);
}

void TKyVocabularyFrm::SelectChild(TDexButton* Sender, int AIndex)
{
    SetContainerOpacity(mainContent, 0.2f);
    UpdateToolButtons(Sender);
    FreeCurrentChild();
    if (Sender == FButtons[0])
        SetWideTools();
    else
        SetSmallTools();
    panTools->update();
    panLoading->show();
    panLoading->raise();
    // A click during the wait overwrites the index: 2 followed by 5 before the timer fires creates
    // only sub-screen 5.
    FWaiting.Tag = AIndex;
    FWaiting.SetEnabled(true);
}

void TKyVocabularyFrm::UpdateToolButtons(TDexButton* Sender)
{
    // The chosen button is the one disabled, so clicking it again can't destroy and rebuild the
    // sub-screen already open.
    for (TDexButton* button : FButtons)
        button->setEnabled(button != Sender);
}

void TKyVocabularyFrm::FreeCurrentChild()
{
    // Stopped before the deletion, since a fade still running would go on changing the opacity
    // that SelectChild has just set to 0.2.
    aniAppear->Stop();
    delete FCurrentChild.data();
    FCurrentChild = nullptr;
}

void TKyVocabularyFrm::SetWideTools()
{
    FSmallMode = false;
    panTools->setGeometry(0, 0, kWideTools, height());
    // The handler doesn't read its event, so it serves as the layout routine here and null is
    // fine.
    resizeEvent(nullptr);
}

void TKyVocabularyFrm::SetSmallTools()
{
    FSmallMode = true;
    panTools->setGeometry(0, 0, kSmallTools, height());
    resizeEvent(nullptr);
}

TKyVocChildFrm* TKyVocabularyFrm::CreateChild(int AIndex)
{
    // These indexes are shared with the buttons, their pictures and the kept LastChild;
    // renumbering a case alone would open the wrong sub-screen.
    switch (AIndex) {
    case 0: return new TKyVocInstructsFrm(this, FContext);
    case 1: return new TKyVocPicturesFrm(this, FContext);
    case 2: return new TKyVocLexiconFrm(this, FContext);
    case kBrowsePics: return new TKyVocPicBrowseFrm(this, FContext);
    case 4: return new TKyVocKeywordsFrm(this, FContext);
    case 5: return new TKyVocExampleFrm(this, FContext);
    case kUser: return new TKyVocUserFrm(this, FContext);
    default:
        if (AIndex > 0 && AIndex < kUser)
            return new TKyVocPlaceholderFrm(this, FContext, QString::fromUtf16(kPlaceholderTitles[AIndex]));
        return nullptr;
    }
}

void TKyVocabularyFrm::WaitingTimer()
{
    // Turning the timer off first makes it fire once per selection; left on, it would create a
    // further sub-screen at the next tick.
    FWaiting.SetEnabled(false);
    ShowChild(CreateChild(FWaiting.Tag));
    panLoading->hide();
    FCurrentTask = FWaiting.Tag;
}

void TKyVocabularyFrm::ShowChild(TKyVocChildFrm* AFrame)
{
    if (!AFrame)
        return;
    // Made transparent before the new sub-screen becomes visible, so it doesn't flash up ahead of
    // the fade.
    SetContainerOpacity(mainContent, 0);
    FCurrentChild = AFrame;
    AFrame->setParent(mainContent);
    AFrame->setGeometry(mainContent->rect());
    // Qt hides a widget when its parent changes, so this has to follow setParent.
    AFrame->setVisible(true);
    // Input stays blocked until aniAppearFinish, so nobody can click in a sub-screen that is still
    // being set up or faded in.
    AFrame->setEnabled(false);
    AFrame->Setup();
    aniAppear->Start();
}

void TKyVocabularyFrm::aniAppearFinish()
{
    if (FCurrentChild)
        FCurrentChild->setEnabled(true);
}

bool TKyVocabularyFrm::Appearing() const
{
    return aniAppear->Running();
}

void TKyVocabularyFrm::resizeEvent(QResizeEvent*)
{
    const int tools = FSmallMode ? kSmallTools : kWideTools;
    panTools->setGeometry(0, 0, tools, height());
    DexPicture1->setGeometry(0, height() - 149, 185, 149);
    // The decoration is as wide as the open panel: folded, only a cut sliver of it would show.
    DexPicture1->setVisible(!FSmallMode);
    // A hub 1000 wide gives the content 801 beside the open panel and 932 beside the folded one; a
    // hub narrower than the panel gives 0, not a negative width.
    mainContent->setGeometry(tools, 0, std::max(0, width() - tools), height());
    if (FCurrentChild)
        FCurrentChild->setGeometry(mainContent->rect());
    panLoading->move((width() - panLoading->width()) / 2, (height() - panLoading->height()) / 2);
}
