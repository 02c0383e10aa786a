/*
 * Runs a panel of eight reference frames of which one is visible at a time. A button press and a
 * look-up take the same path: cmdEVDicClick disables the button, ShowReference checks the number,
 * and ShowFrame makes the frame if needed, hides the others and sets the title. SearchEDic asks
 * both English dictionaries before it chooses which to show. Tags count from 1 and frame indexes
 * from 0, and ShowReference is where one becomes the other.
 */
#include "modules/words/ReferenceFrm.h"

#include "controls/DexButton.h"
#include "controls/FxLabel.h"
#include "controls/Theme.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/EnglishDicFrm.h"
#include "modules/words/EverydayFrm.h"
#include "modules/words/ThesaurusFrm.h"
#include "modules/words/UsageFrm.h"
#include "modules/words/VEDicFrm.h"
#include "modules/words/WordStemming.h"
#include "platform/FontMapping.h"
#include "shell/DataObj.h"
#include "shell/ScreenContext.h"
#include "shell/ShellParts.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kTitleHeight = 30;
constexpr int kButtonRow = 34;

struct TReferenceRow {
    int Picture;
    const char16_t* Title;
};

// By the panel's index of each reference; a button's tag is its index + 1.
constexpr TReferenceRow kReferences[TKyReferenceFrm::ReferenceCount] = {
    { 4, u"ENGLISH-VIETNAMESE DICTIONARY" },
    { 5, u"ENGLISH-ENGLISH DICTIONARY" },
    { 6, u"VIETNAMESE-ENGLISH DICTIONARY" },
    { 7, u"THESAURUS DICTIONARY" },
    { 8, u"WORD USAGES" },
    { 9, u"PREFIXES DICTIONARY" },
    { 10, u"SUFFIXES DICTIONARY" },
    { 11, u"EVERYDAY HINTS" },
};

} // namespace

TKyReferenceFrm::TKyReferenceFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyReferencePanel(AOwner)
    , FContext(AContext)
{
    resize(258, 700);
    lbRefTitle = NewFormatLabel(this, QStringLiteral("~BENGLISH-VIETNAMESE DICTIONARY"), u"MyriadProCond", 14,
        theme::TextOnDark.Stored());
    lbRefTitle->SetTextAlign(TTextAlign::Center);
    lbRefTitle->SetWordWrap(false);
    ltDics = new QWidget(this);
    // The buttons must be made before Arrange, which goes through the whole array without testing
    // for null.
    LoadResources();
    Arrange();
}

TKyReferenceFrm::~TKyReferenceFrm()
{
    // The panel does not delete the frames itself: they are children of ltDics, and Qt destroys
    // them with it.
    FCurrentRef = nullptr;
}

// Makes a button for every reference even when there is no resource file; such a button has no
// glyph and a fixed size of 24 x 24. No entry of Buttons is therefore null afterwards, which
// Arrange and EnableButtons rely on.
void TKyReferenceFrm::LoadResources()
{
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    for (int i = 0; i < ReferenceCount; ++i) {
        TDexButton* b = pack ? NewGlyphButton(this, *pack, kReferences[i].Picture) : new TDexButton(this);
        if (!pack)
            b->SetBounds(0, 0, 24, 24);
        b->setToolTip(QString::fromUtf16(kReferences[i].Title));
        b->setProperty("tag", i + 1);
        b->OnClick = [this, b](TControl*) { cmdEVDicClick(b); };
        Buttons[std::size_t(i)] = b;
    }
}

QString TKyReferenceFrm::Title() const
{
    return lbRefTitle->Text();
}

void TKyReferenceFrm::SetTitle(const QString& ATitle)
{
    lbRefTitle->SetText(QStringLiteral("~B") + ATitle);
    // The new title may be wider or narrower than the last, so its condensing is worked out again.
    Arrange();
}

void TKyReferenceFrm::cmdEVDicClick(TDexButton* Sender)
{
    EnableButtons(Sender);
    ShowReference(Sender->property("tag").toInt());
}

void TKyReferenceFrm::EnableButtons(TDexButton* Sender)
{
    // The reference shown is the one whose button cannot be pressed.
    for (TDexButton* b : Buttons)
        b->setEnabled(b != Sender);
}

void TKyReferenceFrm::ShowEngVietDict()
{
    // Goes through the button's handler instead of ShowReference, so that the disabled button
    // always matches the frame on show.
    cmdEVDicClick(Buttons[EnglishVietnamese]);
}

void TKyReferenceFrm::ShowEngEngDict()
{
    cmdEVDicClick(Buttons[EnglishEnglish]);
}

void TKyReferenceFrm::ShowReference(int ID)
{
    // A button without a tag property would give 0 and stop here. Tag 4 passes and becomes index
    // 3, the thesaurus.
    if (ID < 1 || ID > ReferenceCount)
        return;
    // Painting is held back while a frame may be made and others hidden, so that no half-changed
    // panel is drawn.
    setUpdatesEnabled(false);
    ShowFrame(ID - 1);
    setUpdatesEnabled(true);
}

QWidget* TKyReferenceFrm::CreateReference(int AType)
{
    if (AType < 0 || AType >= ReferenceCount)
        return nullptr;
    // A reference to the array's slot, so the assignments below store the new frame for the next
    // call. The two English dictionaries are also kept under their own types for SearchEDic and
    // the speaking.
    QWidget*& frame = FFrames[std::size_t(AType)];
    if (frame)
        return frame;
    if (AType == EnglishVietnamese)
        frame = FEVDic = new TKyEVDicFrm(ltDics, FContext);
    else if (AType == EnglishEnglish)
        frame = FEEDic = new TKyEEDicFrm(ltDics, FContext);
    else if (AType == VietnameseEnglish)
        frame = new TKyVEDicFrm(ltDics, FContext);
    else if (AType == Thesaurus)
        frame = new TKyThesaurusFrm(ltDics, FContext);
    else if (AType == Usages)
        frame = new TKyUsageFrm(ltDics, FContext);
    else if (AType == Prefixes)
        frame = new TKyPrefixFrm(ltDics, FContext);
    else if (AType == Suffixes)
        frame = new TKySuffixFrm(ltDics, FContext);
    else
        frame = new TKyEverydayFrm(ltDics, FContext);
    // Arrange sizes just the frames that exist when it runs, so a new one takes its size here.
    frame->setGeometry(ltDics->rect());
    return frame;
}

void TKyReferenceFrm::ShowFrame(int AType)
{
    QWidget* frame = CreateReference(AType);
    // The focus leaves a frame before it is hidden, so that its search box takes down its
    // selection handles, which stand in the window above it.
    if (QWidget* focused = QApplication::focusWidget(); focused && frame && !frame->isAncestorOf(focused)) {
        for (QWidget* other : FFrames) {
            if (other && other != frame && other->isAncestorOf(focused))
                focused->clearFocus();
        }
    }
    // Walks the slots, not the buttons: references not opened yet are still null and are passed
    // over.
    for (int i = 0; i < ReferenceCount; ++i) {
        if (FFrames[std::size_t(i)])
            FFrames[std::size_t(i)]->setVisible(i == AType);
    }
    FCurrentRef = frame;
    // Indexes the table directly, so AType must be 0 to 7; the check in ShowReference ensures it.
    SetTitle(QString::fromUtf16(kReferences[AType].Title));
}

QString TKyReferenceFrm::SearchEDic(const QString& AWord, int ID, bool, bool AAutoSpeak, bool AForceShow)
{
    // Both dictionaries are searched for the same reduced form, and that form is also what a
    // not-found page is given.
    const QString w = ReduceWord(AWord);
    // FEVDic and FEEDic are null until their frames are made, so each is created before it is
    // searched.
    CreateReference(EnglishVietnamese);
    const bool a = FEVDic->SearchEDic(w, ID);
    CreateReference(EnglishEnglish);
    const bool b = FEEDic->SearchEDic(w, ID);
    // With the English-English dictionary preferred, a word found only in the other one shows the
    // English-Vietnamese frame. A not-found page is shown with speaking off.
    if (FContext.Entry<TDictPreference>().EEDicIsDefault != 0) {
        if (b) {
            ShowDictionary(EnglishEnglish, AAutoSpeak, AForceShow);
        } else if (!a) {
            FEEDic->ShowNotFound(w);
            ShowDictionary(EnglishEnglish, false, AForceShow);
        } else {
            ShowDictionary(EnglishVietnamese, AAutoSpeak, AForceShow);
        }
    } else {
        if (a) {
            ShowDictionary(EnglishVietnamese, AAutoSpeak, AForceShow);
        } else if (!b) {
            FEVDic->ShowNotFound(w);
            ShowDictionary(EnglishVietnamese, false, AForceShow);
        } else {
            ShowDictionary(EnglishEnglish, AAutoSpeak, AForceShow);
        }
    }
    // The headword is taken from the English-Vietnamese frame whenever that one has the word, also
    // when the English-English frame is the one on show.
    if (a)
        return FEVDic->EWordDisplaying();
    return b ? FEEDic->EWordDisplaying() : QString();
}

void TKyReferenceFrm::ShowDictionary(int AType, bool AAutoSpeak, bool AForceShow)
{
    if (AType == EnglishVietnamese)
        ShowEngVietDict();
    else
        ShowEngEngDict();
    // Called once the right frame is in place, so a handler that brings the panel up finds the new
    // entry there.
    if (OnShowDict)
        OnShowDict(this, AForceShow);
    if (AAutoSpeak)
        StartAutoSpeak(AType);
}

void TKyReferenceFrm::StartAutoSpeak(int AID)
{
    if (FDoingAutoSpeak)
        return;
    FDoingAutoSpeak = true;
    // Queued: the word is spoken after the look-up's own event, once the panel is shown.
    QMetaObject::invokeMethod(
        this,
        [this, AID] {
            // Cleared before speaking, so that a request made from here on can be queued. With two
            // look-ups in one event, the first one's dictionary is the one that speaks.
            FDoingAutoSpeak = false;
            if (AID == EnglishVietnamese && FEVDic)
                FEVDic->AutoSpeakWord();
            else if (AID == EnglishEnglish && FEEDic)
                FEEDic->AutoSpeakWord();
        },
        Qt::QueuedConnection);
}

void TKyReferenceFrm::Arrange()
{
    const int w = width();
    lbRefTitle->SetBounds(4, 2, float(w - 8), kTitleHeight - 4);
    // Back to full scale before measuring, or the condensing of the last title would affect the
    // new one. A title needing 300 in a label of 250 gets a scale of 0.83.
    lbRefTitle->SetTextScale(1.0f);
    const float need = float(lbRefTitle->GetTextSize().width());
    if (need > lbRefTitle->Width())
        lbRefTitle->SetTextScale(lbRefTitle->Width() / need);
    float total = 0;
    for (TDexButton* b : Buttons)
        total += b->Width();
    // Eight buttons of 24 in a panel of 258 leave 66, so the gap is 66 / 9 = 7.3 and the row
    // starts at 7.3. A wide panel stops at a gap of 8 and centres the row; a too narrow one gets
    // no gap.
    const float gap = std::clamp((float(w) - total) / float(ReferenceCount + 1), 0.0f, 8.0f);
    float x = (float(w) - total - gap * float(ReferenceCount - 1)) / 2;
    for (TDexButton* b : Buttons) {
        b->SetBounds(x, kTitleHeight + (kButtonRow - b->Height()) / 2, b->Width(), b->Height());
        x += b->Width() + gap;
    }
    const int top = kTitleHeight + kButtonRow;
    ltDics->setGeometry(0, top, w, std::max(0, height() - top));
    // Hidden frames are sized too, so that they fit when ShowFrame makes them visible.
    for (QWidget* frame : FFrames) {
        if (frame)
            frame->setGeometry(ltDics->rect());
    }
}

void TKyReferenceFrm::resizeEvent(QResizeEvent*)
{
    Arrange();
}

void TKyReferenceFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), kTitleHeight), theme::words::ReferenceTitleBar.Q());
    p.fillRect(QRect(0, kTitleHeight, width(), kButtonRow), theme::words::ReferenceButtonRow.Q());
}
