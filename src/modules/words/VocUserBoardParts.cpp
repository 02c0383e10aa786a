// The notebook screen's boards as controls: the calendar sheet, the sticker board, the word board
// with its flying paper, and the popup layer with the calendar and the kind filter; and where
// their parts lie.
#include "modules/words/VocUserFrm.h"

#include "controls/DEXImage.h"
#include "foundation/ODFDate.h"
#include "controls/DexPicture.h"
#include "controls/DialogLook.h"
#include "controls/DibEdit.h"
#include "controls/MultilineDibEdit.h"
#include "controls/OnScreenKeyboard.h"
#include "controls/OrvListControl.h"
#include "controls/Theme.h"
#include "modules/words/VocSticker.h"
#include "modules/words/VocTransformEffect.h"
#include "modules/words/VocUserFrm_p.h"
#include "platform/ui/Popup.h"
#include "shell/ScreenContext.h"
#include "platform/ui/Timer.h"

#include <QCalendarWidget>
#include <QDate>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QVariantAnimation>
#include <qdrawutil.h>

using namespace vocuser;

namespace {

// Where the word board's parts lie; the sheet that tears off is the torn-paper picture, and the
// two fields lie on it where the flying paper draws them.
constexpr QPointF kSheetOrigin(96, 40);
// Relative to the sheet: with the sheet at (96, 40), the word field starts at (177, 52) on the
// board.
constexpr QPointF kWordOnSheet(81, 12);
constexpr QPointF kMeaningOnSheet(81, 40);
// The word field ends 38 below the sheet's top and the meaning field starts at 40, which leaves a
// gap of two.
constexpr QSizeF kWordSize(224, 26);
constexpr QSizeF kMeaningSize(224, 96);
// The paper turns about this point of its own as it tears.
constexpr QPointF kTearCentre(288, 6);
// Where the stickers' layout stands in the board: in from its edges, below its title picture.
constexpr int kStickerMargin = 8;
// ArrangeBoard takes this and the bottom strip of 58 off the height, so a board 400 high leaves
// 312 for the stickers.
constexpr int kStickerTop = 30;

// Runs a handler for the keys a control would take for itself first.
class TKeyFilter : public QObject {
public:
    // The parent owns the filter. The handler may capture the screen, so the control it is
    // installed on must not outlive the screen.
    TKeyFilter(QObject* parent, std::function<bool(QKeyEvent*)> handler)
        : QObject(parent)
        , FHandler(std::move(handler))
    {
    }
    bool eventFilter(QObject*, QEvent* event) override
    {
        // The type is tested first, which makes the cast to QKeyEvent valid. When the handler
        // returns true the control never gets the key; false passes it on.
        return event->type() == QEvent::KeyPress && FHandler(static_cast<QKeyEvent*>(event));
    }

private:
    std::function<bool(QKeyEvent*)> FHandler;
};

TPanelFill NoFill()
{
    TPanelFill f;
    f.Kind = TBrushKind::None;
    return f;
}

void PlainField(TDibEditBase& edit)
{
    // The common style comes first because the fill, stroke and colours set below replace parts of
    // it.
    dialoglook::StyleField(edit);
    // The paper's lines show through.
    edit.SetFill(NoFill());
    TPanelStroke none;
    none.Kind = TBrushKind::None;
    edit.SetStroke(none);
    // Dark ink on the cream sheet, the prompt in a grey that still reads on it.
    edit.SetTextColor(theme::words::PaperInk.Stored());
    edit.SetPromptColor(theme::words::PromptInk.Stored());
}

} // namespace

void TKyVocUserFrm::BuildCalendar()
{
    Calendar = Panel(layoutInput, 0, 0);
    Calendar->SetFill(NoFill());
    Calendar->setCursor(Qt::PointingHandCursor);
    // The picture is read at each painting, so the sheet can be built before FCalendarDib exists
    // and shows nothing of its own until then.
    Calendar->OnPainting = [this](TControl* sender, QPainter& p, const QRectF&) {
        if (!FCalendarDib.isNull())
            p.drawImage(QPointF(0, 0), FCalendarDib);
        (void)sender;
    };
    Calendar->OnClick = [this](TControl*) { CalendarClick(); };
    lbMonth = Label(Calendar, QString(), 16, theme::TextOnDark.Stored());
    lbMonth->SetFont(Font(QStringLiteral("MyriadProCond"), 12));
    lbMonth->SetTextAlign(TTextAlign::Center);
    lbMonth->SetWordWrap(false);
    lbDay = Label(Calendar, QString(), 48, theme::words::TextInk.Stored());
    lbDay->SetFont(Font(QStringLiteral("Arial"), 48));
    lbDay->SetTextAlign(TTextAlign::Center);
    lbDay->SetWordWrap(false);
    lbDOW = Label(Calendar, QString(), 10, theme::words::CalendarRed.Stored());
    lbDOW->SetFont(Font(QStringLiteral("Arial"), 10));
    lbDOW->SetTextAlign(TTextAlign::Center);
    lbDOW->SetWordWrap(false);
    // The three texts have fixed places on the sheet, in the sheet's own coordinates, whatever
    // size the panel is given.
    lbMonth->setGeometry(2, 12, 106, 28);
    lbDay->setGeometry(0, 52, 112, 80);
    lbDOW->setGeometry(4, 136, 104, 24);
    // The labels let the mouse through, so that a click on a number or a day name still reaches
    // the sheet and opens the calendar.
    for (TFxLabel* l : { lbMonth, lbDay, lbDOW })
        l->SetHitTest(false);
}

void TKyVocUserFrm::BuildStickerBoard()
{
    StickerBoard = Panel(layoutInput, theme::words::StickerBoard.Argb(), 8);
    StickerBoard->OnPainting = [this](TControl* sender, QPainter& p, const QRectF& r) {
        if (FDarkBoard.isNull())
            return;
        // The nine-patch: its margins keep their size, the middle stretches.
        const QMargins source = FDarkBoardInsets;
        // The insets are in pixels of the picture, which has two to a unit on the board: an inset
        // of 24 pixels makes a border 12 wide.
        const QMargins target(source.left() / 2, source.top() / 2, source.right() / 2, source.bottom() / 2);
        QImage image = FDarkBoard;
        // The ratio is set to 1 so that the source rectangle and insets are plain pixels. Only the
        // local copy changes; FDarkBoard keeps its own ratio.
        image.setDevicePixelRatio(1);
        qDrawBorderPixmap(&p, r.toRect(), target, QPixmap::fromImage(image), image.rect(), source);
        (void)sender;
    };
    DexPicture1 = new TDexPicture(StickerBoard);
    DexPicture1->SetPicture(dexStickyboard);
    DexPicture1->SetHitTest(false);
    layoutStickers = new QWidget(StickerBoard);
    layoutBottom = new QWidget(StickerBoard);
    HelpRemove = Label(layoutBottom, QStringLiteral("~BĐể gỡ bỏ sticker:~B bấm vào kim ghim hay băng dán."), 10,
        theme::words::StickerHelpInk.Stored());
    cmdTidy = dialoglook::MakeButton(layoutBottom, QStringLiteral("TIDY UP"), QRectF(0, 0, 90, 30));
    cmdTidy->OnClick = [this](TControl*) { RemoveAllStickers(); };
    cmdArrange = dialoglook::MakeButton(layoutBottom, QStringLiteral("ARRANGE"), QRectF(0, 0, 90, 30));
    cmdArrange->OnClick = [this](TControl*) { ArrangeStickers(); };
    // There are no stickers yet. UpdateStickerButtons shows these as soon as there is one.
    cmdTidy->hide();
    cmdArrange->hide();
    HelpRemove->hide();

    timeIdle = new TTimer(this);
    // One tick a second, which timeIdleTimer counts up to the next reading.
    timeIdle->SetInterval(1000);
    timeIdle->SetEnabled(false);
    timeIdle->OnTimer = [this] { timeIdleTimer(); };
    showStickerAni = new QVariantAnimation(this);
    // The animated value is the sticker's scale, from a fifth to full size. SetStickPhase works
    // out the position from the elapsed time, so the duration governs both.
    showStickerAni->setStartValue(0.2);
    showStickerAni->setEndValue(1.0);
    showStickerAni->setDuration(200);
    QObject::connect(showStickerAni, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& v) { SetStickPhase(v.toFloat()); });
    QObject::connect(showStickerAni, &QVariantAnimation::finished, this, [this] {
        // FNewSticker is null when the sticker was removed on its way. Otherwise it is put exactly
        // on its target at full size.
        if (FNewSticker) {
            FNewSticker->SetPosition(FStickTarget);
            FNewSticker->SetRatioScale(1);
        }
        // Released before the next flight; from here on SetStickPhase leaves the sticker alone.
        FNewSticker = nullptr;
        UpdateIdleTimer();
    });
}

void TKyVocUserFrm::ArrangeBoard()
{
    const int W = StickerBoard->width();
    const int H = StickerBoard->height();
    DexPicture1->setGeometry(14, 8, 120, 30);
    layoutBottom->setGeometry(0, std::max(0, H - 58), W, 58);
    // Laid out from right to left, each part from the one before. With W = 600 and buttons 90
    // wide, ARRANGE stands at 498 and TIDY UP at 400, and the hint gets a width of 376. This order
    // must be kept.
    cmdArrange->move(std::max(0, W - 12 - cmdArrange->width()), 14);
    cmdTidy->move(std::max(0, cmdArrange->x() - 8 - cmdTidy->width()), 14);
    HelpRemove->setGeometry(14, 14, std::max(0, cmdTidy->x() - 24), 30);
    // The old size is kept for comparison, so that the stickers are checked against the edges only
    // when their layout has really changed.
    const QSize before = layoutStickers->size();
    // Inside the board's rounded edge and below its title picture, so that no sticker is cut by
    // the edge or covers the title.
    layoutStickers->setGeometry(kStickerMargin, kStickerTop, std::max(0, W - 2 * kStickerMargin),
        std::max(0, H - 58 - kStickerTop));
    if (layoutStickers->size() != before)
        layoutStickersResize();
}

void TKyVocUserFrm::BuildWordBoard()
{
    WordBoard = Panel(layoutInput, 0, 0);
    WordBoard->SetFill(NoFill());
    WordBoard->OnPainting = [this](TControl*, QPainter& p, const QRectF&) {
        if (!FWordBoardDib.isNull())
            p.drawImage(QPointF(0, 0), FWordBoardDib);
    };
    lbBoardTitle = Label(WordBoard, QStringLiteral("~BNew word"), 13, theme::words::PageTitleInk.Stored());
    lbBoardTitle->setGeometry(14, 6, 200, 28);
    edWord = new TDibEdit(WordBoard);
    PlainField(*edWord);
    edWord->SetFont(Font(QStringLiteral("Merriweather"), 13));
    edWord->SetPromptText(QStringLiteral("input word here"));
    edWord->OnChange = [this](TControl*) { edWordChange(); };
    edWord->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState shift) {
        // Enter on a blank word is left alone. Otherwise plain Enter moves on to the meaning, and
        // Ctrl+Enter looks the word up and brings the focus back to this field.
        if ((key != Qt::Key_Return && key != Qt::Key_Enter) || edWord->Text().trimmed().isEmpty())
            return;
        key = 0;
        keyChar = QChar();
        if (shift.testFlag(TShiftFlag::Ctrl)) {
            cmdSearchClick();
            edWord->setFocus();
        } else {
            edMeanings->setFocus();
        }
    };
    edMeanings = new TMultilineDibEdit(WordBoard);
    PlainField(*edMeanings);
    edMeanings->SetFont(Font(QStringLiteral("Merriweather"), 12));
    edMeanings->SetPromptText(QStringLiteral("(nhập nghĩa vào đây)"));
    edMeanings->OnChange = [this](TControl*) { edMeaningsChange(); };
    edMeanings->OnKeyDown = [this](TControl*, int& key, QChar& keyChar, TShiftState) {
        // Enter does not break the line here but acts as the button now shown, Add before Modify.
        // With neither of them visible and enabled it is swallowed and nothing happens.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return;
        key = 0;
        keyChar = QChar();
        if (cmdAdd->isVisible() && cmdAdd->isEnabled())
            cmdAddClick();
        else if (cmdModify->isVisible() && cmdModify->isEnabled())
            cmdModifyClick();
    };
    // The on-screen keyboard offers Vietnamese vowels only while the meaning is being edited, so
    // entering and leaving must stay a pair.
    edMeanings->OnEnter = [this](TControl*) {
        edMeaningsChange();
        SetKeyboardVietnameseVowels(true);
    };
    edMeanings->OnExit = [this](TControl*) {
        edMeaningsChange();
        SetKeyboardVietnameseVowels(false);
    };
    // The handler is copied into OnClick, so it stays valid after this local helper is gone. The
    // first parameter is a reference because the helper fills in the member itself.
    const auto button = [this](TDexButton*& b, const char* tip, std::function<void()> click) {
        b = IconButton(WordBoard, 36);
        b->setToolTip(QString::fromLatin1(tip));
        b->OnClick = [click](TControl*) { click(); };
    };
    button(cmdFilter, "Kind of proposed words", [this] { cmdFilterClick(); });
    button(cmdAuto, "Propose a word", [this] { cmdAutoClick(); });
    button(cmdSearch, "Look the word up", [this] { cmdSearchClick(); });
    button(cmdNew, "New word", [this] { StartNewWord(); });
    button(cmdAdd, "Add", [this] { cmdAddClick(); });
    button(cmdModify, "Modify", [this] { cmdModifyClick(); });
    // Add and Modify share one place on the board, see ArrangeWordBoard, so just one of them
    // should be visible at a time.
    cmdModify->hide();
    cmdNew->hide();

    // The flying paper lies over the whole input page while it flies.
    panPaper = new TControl(panBackground);
    panPaper->SetHitTest(false);
    panPaper->OnPaint = [this](TControl*, QPainter& p, const QRectF&) {
        // The picture has two pixels a unit: 632 pixels are drawn 316 wide.
        if (!FPaperContent.isNull())
            p.drawImage(QRectF(0, 0, FPaperContent.width() / 2.0, FPaperContent.height() / 2.0), FPaperContent);
    };
    FPaperEffect = new TTransformEffect(panPaper);
    // The widget takes ownership of the effect. FPaperEffect stays valid only as long as panPaper
    // lives and is given no other effect.
    panPaper->setGraphicsEffect(FPaperEffect);
    tornAni = new QVariantAnimation(this);
    tornAni->setStartValue(0.0);
    // A negative angle turns the paper counter-clockwise. The easing starts slowly and ends fast,
    // so the sheet seems to hold before it gives way.
    tornAni->setEndValue(-10.0);
    tornAni->setDuration(200);
    tornAni->setEasingCurve(QEasingCurve::InExpo);
    QObject::connect(tornAni, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& v) { FPaperEffect->SetAngle(v.toFloat()); });
    // The flight follows the tear. Its ends are set only now, from the origin and target valid at
    // this moment, so FPaperTarget must be set before the tear ends.
    QObject::connect(tornAni, &QVariantAnimation::finished, this, [this] {
        moveAni->setStartValue(FTornOrigin.y());
        moveAni->setEndValue(FPaperTarget.y());
        moveAni->start();
    });
    moveAni = new QVariantAnimation(this);
    moveAni->setDuration(200);
    QObject::connect(moveAni, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        // Setting the start or end value can make Qt emit valueChanged while the animation stands
        // still; without this test the paper would jump before its flight.
        if (moveAni->state() != QAbstractAnimation::Running)
            return;
        // The animated value is y alone; x follows from the clock. After 50 of 200 ms, t is 0.25,
        // so a flight from x = 96 to 496 has come to 196.
        const double t = moveAni->currentTime() / double(std::max(1, moveAni->duration()));
        panPaper->move(int(std::lround(FTornOrigin.x() + (FPaperTarget.x() - FTornOrigin.x()) * t)), int(std::lround(v.toDouble())));
    });
    QObject::connect(moveAni, &QVariantAnimation::finished, this, [this] { PaperFlightFinished(); });
    panPaper->hide();
}

void TKyVocUserFrm::ArrangeWordBoard()
{
    // The fields lie where the flying paper shows the same texts, so changing one of these
    // constants means changing the drawing of the paper too.
    edWord->SetBounds(QRectF(kSheetOrigin + kWordOnSheet, kWordSize));
    edMeanings->SetBounds(QRectF(kSheetOrigin + kMeaningOnSheet, kMeaningSize));
    cmdFilter->move(12, 48);
    cmdAuto->move(52, 48);
    cmdSearch->move(12, 92);
    cmdNew->move(52, 92);
    cmdAdd->move(30, 142);
    cmdModify->move(30, 142);
    // The paper starts where the sheet lies on the board.
    FTornOrigin = QPointF(WordBoard->mapTo(panBackground, kSheetOrigin.toPoint()));
    // Without a torn-paper picture a fixed size stands in, so that the geometry and the reach are
    // still usable.
    const QSizeF paper = FTornPaper.isNull() ? QSizeF(316, 150) : QSizeF(FTornPaper.width() / 2.0, FTornPaper.height() / 2.0);
    // A paper on its way is not put back to its start by a resize.
    if (!PaperFlying()) {
        panPaper->setGeometry(QRectF(FTornOrigin, paper).toRect());
        FPaperEffect->SetCentre(kTearCentre);
        // A width of 316 gives a reach of 63. The corner farthest from the tearing point, at (0,
        // 150), is 322 away and moves about 56 in a turn of 10 degrees, so it is still drawn.
        FPaperEffect->SetReach(float(paper.width()) * 0.2f);
    }
}

bool TKyVocUserFrm::PaperFlying() const
{
    // The tear and the flight are two animations, and the paper counts as flying in either. Both
    // must have been created, so BuildWordBoard comes first.
    return tornAni->state() == QAbstractAnimation::Running || moveAni->state() == QAbstractAnimation::Running;
}

void TKyVocUserFrm::BuildPopups()
{
    // The layer covers the screen behind the filter panel, so that a click beside the panel lands
    // here and closes it.
    auto* layer = Panel(this, theme::words::ClickCatcher.Argb(0x01));
    layer->OnClick = [this](TControl*) { HidePopups(); };
    ltPopups = layer;
    ltPopups->hide();

    popDate = new TPopup(this);
    // Calendar and ListVocs are used here and must already exist.
    popDate->SetPlacementTarget(Calendar);
    popDate->resize(300, 240);
    TheDate = new QCalendarWidget(popDate);
    TheDate->setGridVisible(false);
    TheDate->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    TheDate->setHorizontalHeaderFormat(QCalendarWidget::ShortDayNames);
    TheDate->setLocale(QLocale(QLocale::English));
    // After the locale, which brings its own first day.
    TheDate->setFirstDayOfWeek(Qt::Monday);
    TheDate->resize(300, 240);
    // The program's colours: the board's wood, the calendar sheet's red, dark ink on paper.
    using namespace theme::words;
    TheDate->setStyleSheet(
        QStringLiteral("QCalendarWidget QWidget#qt_calendar_navigationbar { background-color: %1; }"
                       "QCalendarWidget QToolButton { color: %2; background: transparent; font-weight: bold; }"
                       "QCalendarWidget QMenu { background-color: %3; color: %4; }"
                       "QCalendarWidget QSpinBox { color: %4; background: %3; }"
                       "QCalendarWidget QAbstractItemView { background-color: %5; color: %4;"
                       " selection-background-color: %6; selection-color: %2; }"
                       "QCalendarWidget QAbstractItemView:disabled { color: %7; }")
            .arg(CalendarRed.Q().name(), theme::TextOnDark.Q().name(), PanelPaper.Q().name(), PaperInk.Q().name(),
                PopupPaper.Q().name(), CalendarChosen.Q().name(), PopupLine.Q().name()));
    QTextCharFormat weekend;
    weekend.setForeground(theme::words::WeekendInk.Q());
    TheDate->setWeekdayTextFormat(Qt::Saturday, weekend);
    TheDate->setWeekdayTextFormat(Qt::Sunday, weekend);
    QObject::connect(TheDate, &QCalendarWidget::clicked, this, [this](QDate d) {
        // Only a mouse click on a day comes this way. A date that cannot be encoded is ignored,
        // and a valid one is handed on as the number that the notebook uses.
        double v = 0;
        if (EncodeDate(d.year(), d.month(), d.day(), v))
            TheDateDayClick(v);
    });

    panFilters = Panel(ltPopups, theme::words::PopupPaper.Argb(), 8);
    TPanelStroke line;
    line.Kind = TBrushKind::Solid;
    line.Color = theme::words::PopupLine.Argb();
    panFilters->SetStroke(line);
    // The height is 456. The list below starts at 42 and is 48 shorter than the panel, so it ends
    // at 450 and leaves a margin of 6.
    panFilters->resize(250, 16 * 26 + 40);
    lbFilters = Label(panFilters, QStringLiteral("When auto get words, gets word of kind:"), 10, theme::words::FiltersInk.Stored(), true);
    lbFilters->setGeometry(10, 4, 230, 36);
    ListFilter = new TOrvListControl(panFilters);
    ListFilter->SetFont(Font(QStringLiteral("Seravek"), 12.1f));
    ListFilter->SetTextColor(theme::words::TextInk.Stored());
    ListFilter->SetFill(NoFill());
    ListFilter->SetShowLines(false);
    ListFilter->SetShowNumber(false);
    ListFilter->SetAutoLineHeight(false);
    ListFilter->SetMinimumHeight(0);
    ListFilter->SetIndent(10);
    ListFilter->SetLineColor(theme::words::FilterRowLine.Stored());
    ListFilter->SetOnMeasureItem([](QObject*, int, TOrvListItem* p, int& h) {
        // Separator rows are only 8 high; the other rows keep the height passed in.
        if (p && p->Content == u"---")
            h = 8;
    });
    ListFilter->SetOnChanged([this](QObject*) { ListFilterChanged(); });
    ListFilter->setGeometry(6, 42, 238, panFilters->height() - 48);
    panFilters->hide();

    // Enter in the word list edits the word, Delete removes it; the list would take Enter itself.
    ListVocs->installEventFilter(new TKeyFilter(ListVocs, [this](QKeyEvent* e) {
        // True keeps the key from the list. Other keys return false, so the arrows go on moving
        // the selection.
        if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
            ListVocsDblClick();
            return true;
        }
        if (e->key() == Qt::Key_Delete) {
            DeleteCurrentWord();
            return true;
        }
        return false;
    }));
    ListVocs->OnDblClick = [this](TControl*) { ListVocsDblClick(); };
    ListVocs->SetOnChanged([this](QObject*) { ListVocsChanged(); });
    // Scrolling shifts the selected row as well, so it runs the same handler as a change of
    // selection.
    ListVocs->OnOriginChanged = [this](QObject*) { ListVocsChanged(); };
    ListVocs->OnMouseClicked = [this](QObject*, float X, float, TShiftState) {
        const int row = ListVocs->ItemIndex();
        // Only a click in the indent, left of the text, speaks the word; with an indent of 30 that
        // is X from 0 to just below 30.
        if (row >= 0 && X >= 0 && X < ListVocs->Indent())
            SpeakWordAt(row);
    };
    ListVocs->OnSwiping = [this](QObject*, float X, float Y, bool SwipeX, float VelocityX, bool, float) {
        // Only a sideways swipe to the right that is fast enough counts. The row is the one at the
        // swipe's point, which need not be the selected one.
        if (!SwipeX || VelocityX <= 44)
            return;
        const int row = ListVocs->GetItemAt(X, Y);
        if (row >= 0)
            StickWord(row, true);
    };
}

void TKyVocUserFrm::ShowPopup(QWidget* APopup, QPoint ATopLeft)
{
    FContext.KillFocus();
    // The panel lives in the layer, so it is switched on or off before the layer itself is shown.
    panFilters->setVisible(panFilters == APopup);
    // The layer takes the whole screen, which makes its coordinates equal to the screen's;
    // ATopLeft can be used as it is.
    ltPopups->setGeometry(rect());
    // Kept on the screen when the anchor lies near its edge.
    const int x = std::clamp(ATopLeft.x(), 0, std::max(0, width() - APopup->width()));
    // The inner limit of 0 keeps the range valid when the popup is higher than the screen; it then
    // starts at the top. Across, a popup 250 wide asked for at 700 on a screen 800 wide lands at
    // 550.
    const int y = std::clamp(ATopLeft.y(), 0, std::max(0, height() - APopup->height()));
    APopup->move(x, y);
    ltPopups->show();
    ltPopups->raise();
}

void TKyVocUserFrm::HidePopups()
{
    // Closes both kinds of popup, whichever is open. The tests allow a call before BuildPopups has
    // created them, provided the pointers start as null.
    if (ltPopups)
        ltPopups->hide();
    if (popDate)
        popDate->ClosePopup();
}
