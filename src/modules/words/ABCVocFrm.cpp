/*
 * Shows a lesson's vocabulary as a page of word cards with optional notes beside them, and
 * prepares the same words for the games. SetupWith reads the lesson record, BuildCards turns its
 * list into cards and game lines, and LayoutPage places everything again whenever the page is
 * resized. The line number of a word in the list runs through all of this, tying card, game line
 * and sound together. Mouse input on the card area goes through eventFilter, which tells dragging
 * from tapping with the shared gesture recognizer. Sounds of taps and note links share one player.
 */
#include "modules/words/ABCVocFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DexButton.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/GeneralResources.h"
#include "controls/GestureRecognizer.h"
#include "controls/Theme.h"
#include "exercises/ExerciseKinds.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibObject.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "modules/words/DictManager.h"
#include "modules/words/VocCard.h"
#include "modules/words/VocGames.h"
#include "modules/words/WordsContext.h"
#include "platform/Rounding.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/view/DocumentView.h"
#include "scene/view/Viewer.h"
#include "platform/ui/Timer.h"
#include "shell/DataObj.h"
#include "shell/DocumentFonts.h"
#include "shell/ScreenContext.h"
#include "shell/SoundPlayer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kTitleHeight = 56;
constexpr int kNotesWidth = 400;
// Below this page width the notes are hidden, since their 400 pixels would leave too little for
// the cards.
constexpr int kNarrowPage = 550;
constexpr int kMaxWordBox = 960;

} // namespace

// Takes the line apart from the outside in, each step removing what it has used. "cat: (n.) small
// animal\12" first gives up picture 12, then the word "cat", then the kind "(n.)" with its
// brackets, and what remains is the meaning "small animal".
TVocLine ParseVocLine(const QString& ALine)
{
    TVocLine v;
    QString text = ALine;
    if (const qsizetype slash = text.indexOf(u'\\'); slash >= 0) {
        bool ok = false;
        const int n = text.mid(slash + 1).trimmed().toInt(&ok);
        // Text after the backslash that is not a number counts as no picture, so the word still
        // gets a text card.
        v.Picture = ok ? n : 0;
        text.truncate(slash);
    }
    if (const qsizetype colon = text.indexOf(u':'); colon >= 0) {
        v.Word = text.left(colon).trimmed();
        text = text.mid(colon + 1).trimmed();
    }
    if (const qsizetype close = text.indexOf(u')'); close >= 0) {
        v.Kind = text.left(close + 1).trimmed();
        // Skips the bracket and the one separator after it. When the bracket ends the line, mid
        // starts past the end and gives an empty meaning.
        text = text.mid(close + 2).trimmed();
    }
    v.Meaning = text;
    return v;
}

std::vector<TVocListLine> ParseVocList(const QString& AText)
{
    // Split by hand: a regular expression matches nothing in a memo that is not valid UTF-16,
    // and the whole list would make one card.
    std::vector<TVocListLine> cards;
    const QStringList lines = exercises::SplitLines(AText);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!lines[i].trimmed().isEmpty())
            cards.push_back({ int(i), ParseVocLine(lines[i]) });
    }
    return cards;
}

// Fills rows from the left and centres the block. Five cards of 200 x 100 in a box of 840 x 592
// have a pitch of 208, so 824 / 208 gives 3 columns and 2 rows. The first row starts at x = (840 -
// 624) / 2 = 108 and y = (592 - 200) / 2 = 196, the second at y = 296.
std::vector<QRectF> CardPlaces(int count, float w, float h, float W, float H)
{
    std::vector<QRectF> places;
    const int p = RoundHalfEven(w) + 8;
    const int n = p > 0 ? RoundHalfEven(W - 16) / p : 0;
    if (count <= 0 || n <= 0)
        return places;
    // Division rounded up, so a last row that is only partly filled is counted in the height.
    const int r = (count + n - 1) / n;
    const float blockHeight = float(r) * h;
    const float x0 = (W - float(n * p)) / 2;
    // A block taller than the box starts 8 from the top instead of being centred, which would put
    // its first rows above the reachable area.
    float y = H > blockHeight ? (H - blockHeight) / 2 : 8;
    float x = x0;
    for (int i = 0; i < count; ++i) {
        places.emplace_back(x, y, w, h);
        x += w + 8;
        if ((i + 1) % n == 0) {
            x = x0;
            y += h;
        }
    }
    return places;
}

TKyABCVocFrm::TKyABCVocFrm(QWidget* AOwner, TScreenContext& AContext)
    : QWidget(AOwner)
    , FContext(AContext)
{
    // A widget not yet shown gets its resize event only when it is shown, so LayoutPage does not
    // run here, before the children it places exist.
    resize(840, 592);
    picTitle = new QWidget(this);
    cmdBack = new TDexButton(picTitle);
    cmdBack->resize(44, 44);
    cmdBack->SetOutline(false);
    cmdBack->SetCircleShape(true);
    // The title strip is dark: the shared back glyph drawn for dark panels.
    cmdBack->SetGlyphLayout(TPicButtonLayout::blTop);
    cmdBack->SetImage(GeneralResources()->dexSmallBackLight);
    cmdBack->setToolTip(QStringLiteral("Back"));
    cmdBack->OnClick = [this](TControl*) { cmdBackClick(); };
    lbLesTitle = new TFxLabel(picTitle);
    QFont f(QStringLiteral("MyriadProCond"));
    f.setPointSizeF(18);
    lbLesTitle->SetFont(f);
    lbLesTitle->SetFontColor(theme::TextOnDark.Stored());
    lbLesTitle->SetWordWrap(false);

    layoutList = new QWidget(this);
    panNotes = new TAdvPanel(layoutList);
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    panNotes->SetStroke(none);
    panNotes->SetFillColor(theme::words::LessonNotes.Argb());
    // FPanelDib is looked up at each painting, so it may be loaded after this handler is set.
    // Without a picture the plain fill colour remains.
    panNotes->OnPainting = [this](TControl* sender, QPainter& painter, const QRectF& rect) {
        if (FPanelDib && !FPanelDib->IsEmpty())
            FPanelDib->Draw9Patches(painter, rect, 2, sender->AbsoluteOpacity());
    };
    docVoc = new TDocumentView(panNotes);
    docVoc->SetEnableSelecting(false);
    docVoc->SetOptions(0);
    docVoc->SetOnCreateFont([](QObject*, TCharFormatHelper& fmt) { AdjustDocumentFont(fmt); });
    docVoc->OnRecolor = [this](QObject*) { ScaleDocumentParagraphs(*docVoc); };
    docVoc->OnHyperLink = [this](QObject*, THyperTextInfo* info) {
        if (info)
            docVocHyperLink(info->ikData);
    };
    WordList = new QScrollArea(layoutList);
    WordList->setFrameShape(QFrame::NoFrame);
    WordList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    WordList->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The card box is sized by ArrangeCards from the rows it needs; the scroll area must not
    // stretch it to the viewport.
    WordList->setWidgetResizable(false);
    WordList->viewport()->setAutoFillBackground(false);
    FCardBox = new QWidget();
    WordList->setWidget(FCardBox);
    // The scroll area fills its widget's background; the page's own shows through instead.
    FCardBox->setAutoFillBackground(false);
    // Both widgets are watched because the card box covers the viewport once it is laid out, while
    // the viewport takes the mouse wherever the box does not reach.
    WordList->viewport()->installEventFilter(this);
    FCardBox->installEventFilter(this);
    Speaker = new TBassSoundPlayer(this);
    // Has to come before LoadPictures, which puts glyphs on the task buttons made here.
    BuildGamePage();
    LoadPictures();
    FContext.ShowReferences(false);
}

TKyABCVocFrm::~TKyABCVocFrm()
{
    // The timer and the game are stopped while the members of the page still exist. The cards
    // belong to FCardBox and are deleted with it; FCards only lists them.
    Waiting->SetEnabled(false);
    Player->Close();
    FCards.clear();
}

void TKyABCVocFrm::LoadPictures()
{
    TKyDataObj* data = FContext.Data;
    const std::unique_ptr<TOrvResourceFile> pack = data ? data->OpenResourceFile() : nullptr;
    // Without the resource file the pictures stay null, and painting falls back to plain colours.
    if (!pack)
        return;
    FBackgroundDib = pack->GetDibObject(91);
    FTitleDib = pack->GetDibObject(118);
    FCardDib = pack->GetDibObject(119);
    FPanelDib = pack->GetDibObject(120);
    const std::pair<TDexButton*, int> glyphs[] = { { cmdWordList, 121 }, { cmdLearn, 114 }, { cmdMatch, 115 },
        { cmdRetype, 116 } };
    for (const auto& [button, number] : glyphs)
        LoadButtonGlyph(*button, *pack, number);
}

// Takes ownership of the picture; the cards only borrow the pointer.
void TKyABCVocFrm::SetCardPicture(std::unique_ptr<TDibObject> ADib)
{
    FCardDib = std::move(ADib);
    // The assignment above has already freed the old picture, so each card needs the new pointer
    // before it paints again.
    for (TKyVocCard* card : FCards)
        card->SetCardImage(FCardDib.get());
}

void TKyABCVocFrm::SetupWith(TODFObj* ALessons, TODFObj* ASents, int ALessonIndex)
{
    // Painting is held back until the cards and notes are both in place, so no half-built page
    // shows. It must be turned on again on every path.
    setUpdatesEnabled(false);
    LessonIndex = ALessonIndex;
    lbLesTitle->SetText(QStringLiteral("~BLESSON ") + QString::number(ALessonIndex));
    odfLessons = ALessons;
    odfSents = ASents;
    FNotesAvailable = false;
    bool opened = false;
    if (odfLessons) {
        odfLessons->SetActive(true);
        opened = odfLessons->Active();
    }
    if (opened) {
        const QString list = ReadPackedMemoText(odfLessons, ALessonIndex, QStringLiteral("VocList"));
        if (!list.trimmed().isEmpty())
            BuildCards(list);
        TODFFile* t = odfLessons->ODF();
        std::uint32_t size = 0;
        // Records are numbered from 1. The lower bound is tested first, because a negative index
        // cast to unsigned would become a huge number.
        if (ALessonIndex >= 1 && std::uint32_t(ALessonIndex) <= t->Reccount()) {
            t->Go(std::uint32_t(ALessonIndex));
            // Only whether the memo holds a document is wanted here; one that does not read has size 0.
            static_cast<void>(t->ReadFromMemo(u"Vocabulary", size));
        }
        if (size > 0) {
            LoadEditorFromMemo(odfLessons, ALessonIndex, docVoc, QStringLiteral("Vocabulary"));
            FNotesAvailable = true;
        }
    }
    // Keeps the notes view from showing an earlier document when this lesson has none.
    if (!FNotesAvailable)
        docVoc->Clear();
    setUpdatesEnabled(true);
    // Needed even though BuildCards has arranged the cards: only now is it known whether notes
    // take part of the width.
    LayoutPage();
}

// Each card adds one element to FCards and one to FCardLines, so the same index in both means the
// same card. The game line carries the same line number.
void TKyABCVocFrm::BuildCards(const QString& AText)
{
    FCardBox->setUpdatesEnabled(false);
    FWordText.clear();
    TDictManager* dm = WordsDictionary(FContext);
    const bool pictures = dm && dm->PicturesAvailable();
    for (const auto& [i, v] : ParseVocList(AText)) {
        auto* card = new TKyVocCard(FCardBox, FContext);
        card->setObjectName(QStringLiteral("card_") + IntToStrZeroPad(i + 1, 2));
        // A picture card needs both a picture number and a dictionary that has its pictures;
        // otherwise the meaning is shown as text.
        if (v.Picture > 0 && pictures)
            card->SetPictureParams(v.Word, v.Kind, v.Picture, FCardDib.get());
        else
            card->SetTextParams(v.Word, v.Kind, v.Meaning, FCardDib.get());
        card->show();
        FCards.push_back(card);
        FCardLines.push_back(i);
        FWordText += GameWordLine(v.Word, v.Meaning, i) + QStringLiteral("\r\n");
    }
    FCardBox->setUpdatesEnabled(true);
    ArrangeCards();
}

void TKyABCVocFrm::ArrangeCards()
{
    if (FCards.empty())
        return;
    // The viewport takes its size only when the scroll area is shown; the area's own is already
    // set, and it has no frame and no scroll bars.
    const QSize box = WordList->maximumViewportSize();
    // The first card's size stands for all of them, and setGeometry below gives every card that
    // size.
    const QSize card = FCards.front()->size();
    const std::vector<QRectF> places = CardPlaces(int(FCards.size()), float(card.width()), float(card.height()),
        float(box.width()), float(box.height()));
    // When not even one column fits, the cards keep their old places until the page grows.
    if (places.empty())
        return;
    float bottom = 0;
    for (std::size_t i = 0; i < FCards.size(); ++i) {
        FCards[i]->setGeometry(places[i].toRect());
        bottom = std::max(bottom, float(places[i].bottom()));
    }
    // At least as high as the visible area, otherwise the last row plus a margin of 8. Five rows
    // of 150 in a box 536 high start at 8 and end at 758, so the card box becomes 766 high and can
    // be scrolled.
    FCardBox->resize(box.width(), std::max(box.height(), int(std::ceil(bottom)) + 8));
}

void TKyABCVocFrm::LayoutPage()
{
    const int W = width();
    picTitle->setGeometry(0, 0, W, kTitleHeight);
    cmdBack->move(8, 6);
    // The buttons are placed first because the title gets what they leave: with buttons from x =
    // 500 it is 428 wide and runs from 64 to 492.
    const int buttonsLeft = ArrangeTaskButtons();
    lbLesTitle->setGeometry(64, 10, std::max(0, buttonsLeft - 72), 36);
    const QRect below(0, kTitleHeight, W, std::max(0, height() - kTitleHeight));
    layoutList->setGeometry(below);
    layoutLearning->setGeometry(below);
    panLoading->setGeometry(below);
    // Must be settled before layoutListResize, which reads this visibility to divide the width.
    panNotes->setVisible(W >= kNarrowPage && FNotesAvailable);
    layoutListResize();
}

void TKyABCVocFrm::layoutListResize()
{
    const int W = layoutList->width();
    const int H = layoutList->height();
    // Asks about visibility relative to the list page, so the answer holds even while that page
    // itself is hidden.
    const bool notes = panNotes->isVisibleTo(layoutList);
    if (notes) {
        panNotes->setGeometry(8, 8, kNotesWidth, std::max(0, H - 16));
        docVoc->setGeometry(12, 12, kNotesWidth - 24, std::max(0, H - 40));
    }
    // With notes on a page 840 wide the cards get 840 - 424 = 416, starting at 416 + 4 = 420.
    // Without notes on a page 1200 wide they get the full 960, centred at x = 120.
    const int boxWidth = std::min(kMaxWordBox, W - (notes ? kNotesWidth + 24 : 0));
    const int left = notes ? kNotesWidth + 16 : 0;
    WordList->setGeometry(left + std::max(0, (W - left - boxWidth) / 2), 0, std::max(0, boxWidth), H);
    ArrangeCards();
}

void TKyABCVocFrm::resizeEvent(QResizeEvent*)
{
    LayoutPage();
}

void TKyABCVocFrm::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The background is the fill bitmap repeated; the title strip is dark under its picture.
    if (FBackgroundDib && FBackgroundDib->Image() && !FBackgroundDib->Image()->isNull()) {
        QImage tile = *FBackgroundDib->Image();
        // The ratio of 2 draws the bitmap at half its pixel size, like the title picture below. It
        // is set on a copy, which leaves the stored image unchanged.
        tile.setDevicePixelRatio(2);
        p.fillRect(rect(), QBrush(tile));
    } else {
        p.fillRect(rect(), theme::words::LessonGround.Q());
    }
    const QRect strip(0, 0, width(), kTitleHeight);
    p.fillRect(strip, theme::words::LessonTitleBar.Q());
    if (FTitleDib && !FTitleDib->IsEmpty()) {
        // Left of the task buttons, where the title leaves room for it.
        const double w = FTitleDib->Width() / 2.0;
        const double right = cmdWordList->x() - 8;
        // The picture is left out rather than pushed over the title: 300 pixels wide it takes 150,
        // and with the buttons at x = 600 it starts at 442, well past 220.
        if (right - w > 220)
            FTitleDib->Draw(p, QPointF(right - w, (kTitleHeight - FTitleDib->Height() / 2.0) / 2), 2, 1);
    }
}

void TKyABCVocFrm::cmdBackClick()
{
    // The game is closed before the owner is told, and nothing of the page is used after the
    // callback, which should stay the last step.
    Player->Close();
    if (FOnClose)
        FOnClose(this);
}

// The link's number is a record of odfSents, counted from 1; numbers outside the table are
// ignored.
void TKyABCVocFrm::docVocHyperLink(int AData)
{
    if (AData <= 0 || !odfSents)
        return;
    odfSents->SetActive(true);
    TODFFile* t = odfSents->Active() ? odfSents->ODF() : nullptr;
    if (!t || std::uint32_t(AData) > t->Reccount())
        return;
    // The player is given no record number, so the table has to stand on the right record before
    // the sound is loaded.
    t->Go(std::uint32_t(AData));
    if (Speaker->LoadFromODFMemo(odfSents, QStringLiteral("Sound")))
        Speaker->Play();
}

bool TKyABCVocFrm::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != WordList->viewport() && watched != FCardBox)
        return QWidget::eventFilter(watched, event);
    auto* w = static_cast<QWidget*>(watched);
    // All points are turned into viewport coordinates. The card box moves as it scrolls, so a drag
    // measured in its own coordinates would change with the scrolling it causes.
    const auto viewportPoint = [&](QMouseEvent* e) { return QPointF(w->mapTo(WordList->viewport(), e->position().toPoint())); };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        WordListMouseDown(viewportPoint(static_cast<QMouseEvent*>(event)));
        return true;
    case QEvent::MouseMove:
        // Moves without the left button are swallowed but do not scroll, as no press has set a
        // starting point for them.
        if (static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)
            WordListMouseMove(viewportPoint(static_cast<QMouseEvent*>(event)));
        return true;
    case QEvent::MouseButtonRelease:
        WordListMouseUp(viewportPoint(static_cast<QMouseEvent*>(event)));
        return true;
    default:
        return QWidget::eventFilter(watched, event);
    }
}

void TKyABCVocFrm::WordListMouseDown(const QPointF& APoint)
{
    FContext.Gestures->MouseDown(float(APoint.x()), float(APoint.y()));
    FPressPoint = APoint;
    // Together with FPressPoint this is the fixed start of a drag. Each move is worked out from
    // it, so rounding does not add up: pressed at y = 300 with scroll 100, a move to y = 260 gives
    // 140.
    FPressScroll = float(WordList->verticalScrollBar()->value());
}

void TKyABCVocFrm::WordListMouseMove(const QPointF& APoint)
{
    FContext.Gestures->MouseMove(float(APoint.x()), float(APoint.y()));
    // Dragging scrolls the cards; the scroll box shows no bars.
    WordList->verticalScrollBar()->setValue(int(std::lround(FPressScroll - (APoint.y() - FPressPoint.y()))));
}

void TKyABCVocFrm::WordListMouseUp(const QPointF& APoint)
{
    TGestureRecognizer& g = *FContext.Gestures;
    // The recognizer has to see the release before it is asked about a tap.
    g.MouseUp(float(APoint.x()), float(APoint.y()));
    if (!g.JustTapped())
        return;
    // Card positions are relative to the card box, so the scroll offset is added: a tap at y = 50
    // with the list scrolled by 200 looks for a card at y = 250. A tap between cards finds none
    // and does nothing.
    const QPointF content = APoint + QPointF(WordList->horizontalScrollBar()->value(), WordList->verticalScrollBar()->value());
    for (TKyVocCard* card : FCards) {
        if (card->geometry().contains(content.toPoint())) {
            card->Speak(*Speaker);
            return;
        }
    }
}
