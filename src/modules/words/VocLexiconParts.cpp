// The lexicon's pages: the category buttons, the content page with its tiles, lists and
// selection, and the subject index; where each part stands at a size.
#include "controls/Theme.h"
#include "modules/words/VocLexiconFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "modules/words/VocPageParts.h"
#include "modules/words/VocLexGroup.h"
#include "platform/ui/FloatAnimation.h"
#include "shell/ScreenContext.h"
#include "shell/DataObj.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

// Height of the content page's header strip. layoutContentResize also starts the groups area at
// this offset and halves what is left below it, so both follow a change here.
constexpr int kSetOfHeight = 56;
// The most the selection column may take; on a narrow words panel layoutContentResize gives it a
// third of the panel instead.
constexpr int kSelectionWidth = 300;

// The handler is copied into the button and drops the sender, so callers pass a plain lambda. It
// must be callable: an empty std::function would throw at the click.
TDexButton* ToolButton(QWidget* parent, std::function<void()> click)
{
    TDexButton* b = NewGlyphButton(parent, QString(), nullptr, 0, theme::words::SmallToolSize);
    b->OnClick = [click](TControl*) { click(); };
    return b;
}

// The common base of the page's lists; what differs, such as numbering, indent and handlers, is
// set by the caller afterwards.
TOrvListControl* List(QWidget* parent, const QString& family, float points)
{
    auto* l = new TOrvListControl(parent);
    QFont f(family);
    f.setPointSizeF(points);
    l->SetFont(f);
    l->SetTextColor(theme::words::TextInk.Stored());
    l->SetUseFormatText(true);
    l->SetCanFocus(true);
    return l;
}

// A row's icon as a square of side at the row's left.
void DrawRowIcon(TDibCanvas& ACanvas, const std::vector<std::unique_ptr<TDibObject>>& icons, const TOrvListItem& p,
    float side, float x, float y)
{
    // Number counts from 1 and icons from 0, so row 1 takes icons[0]. A number outside the vector
    // draws nothing. An entry in range must not be null, though its image may be null or empty.
    if (p.Number < 1 || p.Number > int(icons.size()))
        return;
    const QImage* image = icons[std::size_t(p.Number - 1)]->Image();
    if (image && !image->isNull())
        ACanvas.DrawBitmap(*image, QRectF(x, y, side, side), 1.0f);
    (void)side;
}

} // namespace

// The order matters: the table and the four image sets come first because the page builders hand
// those pointers to their controls, and panMain comes before the pages because it is their parent.
TKyVocLexiconFrm::TKyVocLexiconFrm(QWidget* AOwner, TScreenContext& AContext)
    : TKyVocChildFrm(AOwner, AContext)
{
    lbTitle->SetText(QStringLiteral("LEARNING BY ~BSUBJECTS~b"));
    odfLexicon = new TODFObj(this);
    if (TKyDataObj* data = FContext.Data)
        odfLexicon->SetAlias(data->AppAlias);
    odfLexicon->SetFilename(QStringLiteral("Lexicon.oda"));
    dexCategory = new TDEXImage(this);
    dexKinds = new TDEXImage(this);
    dexSubjIcon = new TDEXImage(this);
    dexSearchIcon = new TDEXImage(this);
    // Borrows dexKinds and the address of FSubjects, so dexKinds must already exist here.
    FTilePictures = std::make_unique<TLexTilePictures>(dexKinds, &FSubjects);

    panMain = NewRoundPanel(this, theme::words::LexiconGround.Argb(), 0);
    // FBackground is looked up at each paint, so the picture may be loaded or replaced after this
    // handler is set. While it is null or empty the handler adds nothing.
    panMain->OnPainting = [this](TControl* sender, QPainter& painter, const QRectF& rect) {
        if (FBackground && !FBackground->IsEmpty())
            FBackground->Draw9Patches(painter, rect, 2, sender->AbsoluteOpacity());
    };
    // The content page needs dexSubjIcon and dexKinds, the search page dexSearchIcon and dexKinds.
    // Built earlier, they would pass on null pointers.
    BuildCategoryPage();
    BuildContentPage();
    BuildSearchPage();
}

void TKyVocLexiconFrm::BuildCategoryPage()
{
    layoutCategory = new QWidget(panMain);
    lbChoose = NewPageLabel(layoutCategory, QStringLiteral("MyriadProCond"), 16, theme::words::LexHeadingInk.Stored(),
        QStringLiteral("Choose the category you are interested in:"));
    cmdSearch = ToolButton(layoutCategory, [this] { ShowSubjectIndex(); });
    cmdSearch->setToolTip(QStringLiteral("Search"));
    for (int i = 0; i < LexCategoryCount; ++i) {
        auto* b = new TDexButton(layoutCategory);
        // Names run from cmdCat_01 with two digits. Name and Tag count from 1, while FButtons and
        // the pictures in dexCategory count from 0.
        b->setObjectName(QStringLiteral("cmdCat_%1").arg(i + 1, 2, 10, QChar(u'0')));
        b->setProperty("Tag", i + 1);
        b->SetOutline(false);
        b->SetFill(false);
        b->SetHotTrack(true);
        b->Colors()->SetBackColor(theme::words::CategoryHover.Argb(0x40));
        b->Colors()->SetHighlightColor(theme::words::CategoryPressed.Argb(0x60));
        // i is captured by value, since the loop variable is gone by the time of a click.
        // FButtons[0] opens category 1.
        b->OnClick = [this, i](TControl*) { cmdCatClick(i + 1); };
        // The state's colour goes down first and the category picture over it. A pressed button is
        // usually hovered as well, so the pressed test has to come first.
        b->OnPaint = [this, i](TControl* sender, QPainter& painter, const QRectF& rect) {
            auto* button = static_cast<TDexButton*>(sender);
            if (button->IsTouchedDown())
                painter.fillRect(rect, QColor::fromRgba(button->Colors()->HighlightColor()));
            else if (button->IsMouseOver())
                painter.fillRect(rect, QColor::fromRgba(button->Colors()->BackColor()));
            // Without a picture for this index the button still shows its hover and pressed
            // colours. The opacity is passed on as a percentage: 0.5 becomes 50.
            if (dexCategory->Count() > i)
                dexCategory->DrawInRect(painter, rect, std::uint16_t(100 * button->AbsoluteOpacity()), i, 1, 1);
        };
        FButtons[std::size_t(i)] = b;
    }
}

void TKyVocLexiconFrm::BuildContentPage()
{
    layoutContent = new QWidget(panMain);
    // This page and the search page start hidden, which leaves the categories as the page first
    // seen.
    layoutContent->hide();
    panSetOf = NewRoundPanel(layoutContent, theme::words::SetOfPanel.Argb(), 0);
    lbSetOf = NewPageLabel(panSetOf, QStringLiteral("MyriadProCond"), 16, theme::words::PageTitleInk.Stored());
    lbSetDesc = NewPageLabel(panSetOf, QStringLiteral("Segoe UI"), 10, theme::words::SetDescInk.Stored());
    AniIndicator1 = NewPageLabel(panSetOf, QStringLiteral("Segoe UI"), 12, theme::words::PageTitleInk.Stored(),
        QStringLiteral(". . ."));
    AniIndicator1->hide();
    cmdLayout = ToolButton(panSetOf, [this] { cmdLayoutClick(); });
    cmdLayout->SetStaysPressed(true);
    cmdLayout->setToolTip(QStringLiteral("Tiles or lists"));
    cmdGroupSearch = ToolButton(panSetOf, [this] { ShowSubjectIndex(); });
    cmdGroupSearch->setToolTip(QStringLiteral("Search"));
    cmdCategory = ToolButton(panSetOf, [this] { cmdCategoryClick(); });
    cmdCategory->setToolTip(QStringLiteral("Categories"));

    layoutGroup = new QWidget(layoutContent);
    panContainer = new QWidget(layoutGroup);
    Container = new QScrollArea(panContainer);
    Container->setFrameShape(QFrame::NoFrame);
    // The row keeps the size the code gives it instead of being fitted to the viewport; that is
    // what lets it grow wider than the view and scroll sideways.
    Container->setWidgetResizable(false);
    Container->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Container->viewport()->setAutoFillBackground(false);
    // The filter sits on the viewport, not on Container: a scroll bar coming up changes the
    // viewport's size while Container keeps its own.
    Container->viewport()->installEventFilter(this);
    FTiles = new QWidget();
    // setWidget makes the scroll area the owner of FTiles, hence no parent above. It also switches
    // the widget's background filling on, so the call that switches it off has to stay after this
    // one.
    Container->setWidget(FTiles);
    // The scroll area fills its widget's background; the page's own shows through instead.
    FTiles->setAutoFillBackground(false);
    // The animation works in floats and the scroll bar in whole pixels, so each step is rounded.
    // The second lambda reports where the row stands now.
    FTileScroll = std::make_unique<TFloatAnimation>(
        this, [this](float v) { Container->horizontalScrollBar()->setValue(int(std::lround(v))); },
        [this] { return float(Container->horizontalScrollBar()->value()); });
    FTileScroll->Duration = 0.3f;
    // Catches the animation's steps as well as the user's own scrolling. The signal comes when the
    // value changes, so a resize that leaves the value alone does not arrive here.
    connect(Container->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { RealizeVisibleTiles(); });
    FTileScroll->StartFromCurrent = true;
    panSingle = new QWidget(layoutGroup);
    panSingle->hide();
    listSubjects = List(panSingle, QStringLiteral("MyriadProCond"), 14);
    listSubjects->SetShowNumber(true);
    // Number is not a running count here but the row's place in FGroupIcons, counted from 1, so
    // the list must not number the rows itself.
    listSubjects->SetAutoNumbering(false);
    listSubjects->SetIndent(40);
    // The 32 pixel icon starts 2 pixels in and ends at 34, inside the indent of 40. It is centred
    // in height: a row of 44 leaves 6 above it. The row counts as handled even when it has no
    // icon, so no number appears in its place.
    listSubjects->SetOnDrawNumber([this](QObject*, TDibCanvas& c, TOrvListItem* p, bool& handled) {
        DrawRowIcon(c, FGroupIcons, *p, 32, p->x + 2, p->y + (p->Height - 32) / 2.0f);
        handled = true;
    });
    listSubjects->SetOnChanged([this](QObject*) { listSubjectsChanged(); });
    listSubjects->SetOnColumnChanged([this](QObject*) { SizeSubjectList(); });
    listGroups = List(panSingle, QStringLiteral("Segoe UI"), 12.1f);
    PrepareLexGroupList(*listGroups, dexKinds);
    listGroups->SetOnChanged([this](QObject*) { listGroupsChanged(); });
    listGroups->OnResize = [this](TControl*) {
        // A list wider than 500 gets columns of 300, a narrower one 0: 640 gives 300, 500 gives 0.
        // The width is set on a change alone, which spares the list needless work while it is
        // being resized.
        const int w = listGroups->width() > 500 ? 300 : 0;
        if (listGroups->ColumnWidth() != w)
            listGroups->SetColumnWidth(w);
    };

    panWords = NewRoundPanel(layoutContent, theme::words::PanelPaper.Argb(0xF0), 8);
    SubjectIcon = new TDexPicture(panWords);
    SubjectIcon->SetPicture(dexSubjIcon);
    SubjectIcon->SetCenter(true);
    SubjectIcon->SetStretch(true);
    lbSubject = NewPageLabel(panWords, QStringLiteral("MyriadProCond"), 15, theme::words::SubjectInk.Stored());
    lbGroup = NewPageLabel(panWords, QStringLiteral("Segoe UI"), 10.5f, theme::words::NoteInk.Stored());
    listWords = List(panWords, QStringLiteral("Merriweather"), 14);
    // Row heights come from listWordsMeasureItem, paired with listWordsDrawItem; a change to what
    // one draws needs the same change in the other.
    listWords->SetAutoLineHeight(false);
    listWords->SetShowNumber(false);
    listWords->SetShowLines(true);
    listWords->SetOnMeasureItem([this](QObject*, int, TOrvListItem* p, int& h) { listWordsMeasureItem(p, h); });
    listWords->SetOnDrawItem(
        [this](QObject*, TDibCanvas& c, int, TOrvListItem* p, bool selected) { listWordsDrawItem(p, c, selected); });
    listWords->SetOnChanged([this](QObject*) { listWordsChanged(); });
    listWords->OnMouseClicked = [this](QObject*, float, float, TShiftState) { listWordsMouseClicked(); };
    listWords->OnDblClick = [this](TControl*) { listWordsDblClick(); };
    listWords->OnResize = [this](TControl*) { listWords->SetColumnWidth(300); };

    lbYourWords = NewPageLabel(panWords, QStringLiteral("Segoe UI"), 11, theme::words::LabelInk.Stored(),
        QStringLiteral("~BYour selected words:"));
    cmdAdd = ToolButton(panWords, [this] { cmdAddClick(); });
    cmdAdd->setToolTip(QStringLiteral("Add"));
    cmdRemove = ToolButton(panWords, [this] { cmdRemoveClick(); });
    cmdRemove->setToolTip(QStringLiteral("Remove"));
    cmdAddAll = ToolButton(panWords, [this] { cmdAddAllClick(); });
    cmdAddAll->setToolTip(QStringLiteral("Add all"));
    cmdClear = ToolButton(panWords, [this] { cmdClearClick(); });
    cmdClear->setToolTip(QStringLiteral("Clear"));
    // Nothing is listed or selected yet, so there is nothing for these four to act on.
    for (TDexButton* b : { cmdAdd, cmdRemove, cmdAddAll, cmdClear })
        b->setEnabled(false);
    listYourWords = List(panWords, QStringLiteral("Merriweather"), 14);
    listYourWords->SetShowNumber(false);
    // An index below 0 means no row is selected, and then there is nothing to remove.
    listYourWords->SetOnChanged([this](QObject*) { cmdRemove->setEnabled(listYourWords->ItemIndex() >= 0); });
    cmdAddToVocs = NewPillButton(panWords, QString(), QStringLiteral("ADD TO YOUR VOCABULARY"), theme::words::GoPill);
    cmdAddToVocs->OnClick = [this](TControl*) { cmdAddToVocsClick(); };
}

void TKyVocLexiconFrm::BuildSearchPage()
{
    layoutSearch = new QWidget(panMain);
    layoutSearch->hide();
    cmdCategory2 = ToolButton(layoutSearch, [this] { cmdCategory2Click(); });
    cmdCategory2->setToolTip(QStringLiteral("Categories"));
    lbSearch = NewPageLabel(layoutSearch, QStringLiteral("MyriadProCond"), 16, theme::words::LexHeadingInk.Stored(), QStringLiteral("Search"));
    listSearch = List(layoutSearch, QStringLiteral("MyriadProCond"), 13);
    listSearch->SetShowNumber(true);
    listSearch->SetAutoNumbering(false);
    listSearch->SetIndent(40);
    listSearch->SetOnDrawNumber([this](QObject*, TDibCanvas& c, TOrvListItem* p, bool& handled) {
        // The range is checked here as well as in DrawRowIcon, because the icon is read for its
        // width before that call.
        if (p->Number >= 1 && p->Number <= int(FSetIcons.size())) {
            const TDibObject& icon = *FSetIcons[std::size_t(p->Number - 1)];
            // The icon is drawn at half its pixel width, as a square: one 64 pixels wide takes 32
            // by 32.
            DrawRowIcon(c, FSetIcons, *p, icon.Width() / 2.0f, p->x + 2, p->y + 2);
        }
        handled = true;
    });
    listSearch->SetOnChanged([this](QObject*) { listSearchChanged(); });
    DexPicture1 = new TDexPicture(layoutSearch);
    DexPicture1->SetPicture(dexSearchIcon);
    DexPicture1->SetCenter(true);
    lbSearchGroup = NewPageLabel(layoutSearch, QStringLiteral("Segoe UI"), 11, theme::words::LabelInk.Stored());
    lbSearchGroup->SetWordWrap(true);
    listSearchGroup = List(layoutSearch, QStringLiteral("Segoe UI"), 12.1f);
    // The same preparation as listGroups gets, so a subject's groups look alike in the index and
    // on the content page.
    PrepareLexGroupList(*listSearchGroup, dexKinds);
    cmdShowSearched = NewPillButton(layoutSearch, QString(), QStringLiteral("Show this"), theme::words::ShowPill);
    cmdShowSearched->setEnabled(false);
    cmdShowSearched->OnClick = [this](TControl*) { cmdShowSearchedClick(); };
}

// Works from the outside in, since the inner parts are measured from panels placed just before.
// Sizes are clamped at 0, so a very small page gives empty parts, not negative ones.
void TKyVocLexiconFrm::layoutContentResize()
{
    const int W = layoutContent->width();
    const int H = layoutContent->height();
    panSetOf->setGeometry(0, 0, W, kSetOfHeight);
    // The 150 pixels kept free hold the three tool buttons, the leftmost of which starts at W -
    // 132.
    lbSetOf->setGeometry(10, 2, std::max(0, W - 150), 28);
    lbSetDesc->setGeometry(10, 30, std::max(0, W - 150), 22);
    AniIndicator1->setGeometry(std::max(0, W - 170), 16, 40, 24);
    cmdCategory->move(W - 44, 10);
    cmdGroupSearch->move(W - 88, 10);
    cmdLayout->move(W - 132, 10);
    // With H = 656 the groups get (656 - 56) / 2 = 300 and end at 356; the words panel then starts
    // at 362 and is 288 high, leaving 6 below it.
    const int groupHeight = (H - kSetOfHeight) / 2;
    layoutGroup->setGeometry(0, kSetOfHeight, W, std::max(0, groupHeight));
    panContainer->setGeometry(layoutGroup->rect());
    Container->setGeometry(panContainer->rect());
    // Has to follow Container's new geometry, because the tiles take their height from its
    // viewport.
    FitTilesToView();
    panSingle->setGeometry(layoutGroup->rect().adjusted(6, 6, -6, -6));
    SizeSubjectList();

    const int top = kSetOfHeight + groupHeight + 6;
    panWords->setGeometry(6, top, std::max(0, W - 12), std::max(0, H - top - 6));
    const int pw = panWords->width();
    const int ph = panWords->height();
    // A panel 1000 wide gives the full 300 and left = 692, so the word list ends at 684. A panel
    // 600 wide gives 200 and left = 392.
    const int selection = std::min(kSelectionWidth, pw / 3);
    const int left = pw - selection - 8;
    SubjectIcon->setGeometry(8, 6, 48, 48);
    lbSubject->setGeometry(64, 6, std::max(0, left - 72), 26);
    lbGroup->setGeometry(64, 32, std::max(0, left - 72), 22);
    listWords->setGeometry(8, 60, std::max(0, left - 16), std::max(0, ph - 66));
    lbYourWords->setGeometry(left, 6, selection, 22);
    int x = left;
    for (TDexButton* b : { cmdAdd, cmdRemove, cmdAddAll, cmdClear }) {
        b->move(x, 30);
        x += 40;
    }
    // Ends 48 above the panel's bottom. The button below starts at ph - 42 and is 36 high, which
    // leaves 6 between them and 6 under it.
    listYourWords->setGeometry(left, 70, selection, std::max(0, ph - 70 - 48));
    cmdAddToVocs->setGeometry(left, std::max(0, ph - 42), selection, 36);
}

void TKyVocLexiconFrm::layoutSearchResized()
{
    const int W = layoutSearch->width();
    const int H = layoutSearch->height();
    cmdCategory2->move(8, 6);
    lbSearch->setGeometry(52, 8, 200, 30);
    // The index takes three fifths of the width: W = 1000 gives a list of 588 ending at 596, right
    // = 608 and 384 for the groups beside it.
    const int listWidth = std::max(0, W * 3 / 5 - 12);
    listSearch->setGeometry(8, 48, listWidth, std::max(0, H - 56));
    listSearch->SetColumnWidth(250);
    const int right = listWidth + 20;
    const int rw = std::max(0, W - right - 8);
    DexPicture1->setGeometry(right, 48, 64, 64);
    lbSearchGroup->setGeometry(right + 72, 48, std::max(0, rw - 72), 64);
    // Stops 56 above the bottom, where the button, 40 high from H - 48, keeps 8 pixels above and
    // below.
    listSearchGroup->setGeometry(right, 120, rw, std::max(0, H - 120 - 56));
    cmdShowSearched->setGeometry(right, std::max(0, H - 48), std::min(rw, 200), 40);
}
