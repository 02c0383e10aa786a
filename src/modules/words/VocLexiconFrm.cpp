/*
 * Runs the lexicon screen, which moves between a grid of categories, a content page with one
 * category's subjects, and an index of subjects. Categories, subjects and groups are records of
 * one table, and a category or subject names its children by a "From" ... "To" range of record
 * numbers. The content page shows subjects as tiles or as two lists, and both ways end in
 * AddGroupWords, which fills the word list; chosen words gather in a second list and go from there
 * to the notebook. GoTo moves the table's one current record, so a field has to be read before
 * anything moves it on. List rows point at pictures the form owns, so rows are cleared before
 * pictures. The destructor stores page, position and chosen words in TLexRunState, and Setup takes
 * them up again.
 */
#include "modules/words/WordsContext.h"
#include "modules/words/VocLexiconFrm.h"

#include "controls/AdvPanel.h"
#include "controls/DEXImage.h"
#include "controls/DexButton.h"
#include "controls/DexPicture.h"
#include "controls/FormParts.h"
#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "exercises/ExerciseKinds.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DibCanvas.h"
#include "imaging/DibObject.h"
#include "imaging/MemoTexts.h"
#include "imaging/OrvResourceFile.h"
#include "imaging/ReadMemoDibObject.h"
#include "modules/words/DictManager.h"
#include "modules/words/VocLexGroup.h"
#include "modules/words/VocNotebook.h"
#include "modules/words/VocUserFrm.h"
#include "platform/ui/FloatAnimation.h"
#include "shell/Common.h"
#include "shell/DataObj.h"
#include "shell/MessageFrm.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMetaObject>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

namespace {

constexpr int kTileWidth = 300;
constexpr int kTileStart = 8;
constexpr int kSetOfHeight = 56;
constexpr int kThumb = 90;

const QString kConfirmAdd = QStringLiteral("Bạn thực sự muốn đưa các từ hiện thời vào danh sách học từ vựng?");
const QString kAdded = QStringLiteral("Các từ đã được đưa vào danh sách học từ vựng!");

} // namespace

// Stores where the user was, for the next Setup. The pages are asked with isVisibleTo(this)
// because the form itself may be hidden by now, which would make isVisible false for all of them.
// Page 1 is the content page, 2 the subject index, 0 the category grid.
TKyVocLexiconFrm::~TKyVocLexiconFrm()
{
    TLexRunState& s = FContext.Entry<TLexRunState>();
    s.Page = layoutContent->isVisibleTo(this) ? 1 : layoutSearch->isVisibleTo(this) ? 2 : 0;
    s.UseContainer = UseContainer;
    s.Category = CurrentCategory;
    s.SubjectID = CurrentSubjectID;
    s.Group = CurrentGroup;
    s.SearchIndex = CurrentSearchIndex;
    s.ListSearchIndex = CurrentListSearchIndex;
    s.YourWords = listYourWords->Text();
    // The watch's callback holds this form's pointer, so the watch has to end before the form
    // does.
    if (FPictureSource)
        FPictureSource->UnwatchPictures(FPictureWatch);
    // The lists lend the pictures; they go first.
    listWords->Clear();
    FTileScroll->Stop();
}

// Makes record N the table's current one and returns the table, or null when the table is inactive
// or N lies outside 1 ... Reccount. Successive calls hand out the same table, so a pointer from an
// earlier call reads the record of the latest one.
TODFFile* TKyVocLexiconFrm::GoTo(int N)
{
    TODFFile* t = odfLexicon->Active() ? odfLexicon->ODF() : nullptr;
    if (!t || N < 1 || std::uint32_t(N) > t->Reccount())
        return nullptr;
    t->Go(std::uint32_t(N));
    return t;
}

// Empty when there is no record N. The table stays on N afterwards, so a caller in the middle of
// another record has to go back to it.
QString TKyVocLexiconFrm::SubjectTitle(int N)
{
    TODFFile* t = GoTo(N);
    return t ? t->GetStringValue(u"SetOf") : QString();
}

// Brings the form to the category grid first, with painting held back, and then reopens the stored
// page if there was one.
void TKyVocLexiconFrm::Setup()
{
    setUpdatesEnabled(false);
    LoadPictures();
    const TLexRunState& s = FContext.Entry<TLexRunState>();
    UseContainer = s.UseContainer;
    CurrentSubjectID = s.SubjectID;
    CurrentGroup = s.Group;
    CurrentSearchIndex = s.SearchIndex;
    CurrentListSearchIndex = s.ListSearchIndex;
    // The category and subject start at 0 and not at their stored values: OpenCategory sets the
    // category below, and a subject of 0 makes ShowSubjectIcon load the first icon it is asked
    // for.
    CurrentCategory = 0;
    CurrentSubject = 0;
    layoutContent->hide();
    layoutSearch->hide();
    layoutCategory->show();
    panMainResize();
    setUpdatesEnabled(true);

    // A stored category outside 1 ... LexCategoryCount opens nothing and leaves the grid on view.
    if (s.Page == 1 && s.Category >= 1 && s.Category <= LexCategoryCount)
        OpenCategory(s.Category, CurrentSubjectID, CurrentGroup);
    else if (s.Page == 2)
        ShowSubjectIndex();
    // The pressed button stands for the list view, so it is the reverse of UseContainer.
    cmdLayout->SetIsPressed(!UseContainer);
    if (!s.YourWords.isEmpty()) {
        listYourWords->SetText(s.YourWords);
        // The stored words are handed over once: the list owns them from here, and the destructor
        // writes them back.
        FContext.Entry<TLexRunState>().YourWords.clear();
        UpdateSelectionButtons();
    }
    FContext.ShowReferences(true);
}

// Pictures are optional: without the data object or its resource pack the method returns early and
// the screen goes on without loading them.
void TKyVocLexiconFrm::LoadPictures()
{
    TKyDataObj* data = FContext.Data;
    if (!data)
        return;
    const std::unique_ptr<TOrvResourceFile> pack = data->OpenResourceFile();
    if (!pack)
        return;
    FBackground = pack->GetDibObject(68);
    LoadImageList(*dexCategory, *pack, 67);
    LoadImageList(*dexKinds, *pack, 69);
    const std::pair<TDexButton*, int> glyphs[] = { { cmdSearch, 35 }, { cmdLayout, 70 }, { cmdGroupSearch, 72 },
        { cmdCategory, 71 }, { cmdCategory2, 71 }, { cmdAdd, 73 }, { cmdRemove, 74 }, { cmdAddAll, 75 },
        { cmdClear, 76 } };
    for (const auto& [button, id] : glyphs)
        LoadButtonGlyph(*button, *pack, id);
}

// The top 44 pixels stay free above panMain, so a form 600 high gives it 556. The pages are laid
// out afterwards because they take their size from panMain.
void TKyVocLexiconFrm::resizeEvent(QResizeEvent* event)
{
    TKyVocChildFrm::resizeEvent(event);
    panMain->setGeometry(0, 44, width(), std::max(0, height() - 44));
    panMainResize();
}

// The content and index pages are sized even while hidden, so they already fit when they are
// shown.
void TKyVocLexiconFrm::panMainResize()
{
    LayoutCategories();
    layoutContent->setGeometry(panMain->rect());
    layoutSearch->setGeometry(panMain->rect());
    layoutContentResize();
    layoutSearchResized();
}

void TKyVocLexiconFrm::LayoutCategories()
{
    FGrid = LayoutCategoryGrid(float(panMain->width()), float(panMain->height()));
    layoutCategory->setGeometry(FGrid.Bounds.toRect());
    // The title ends 48 pixels before the right edge and the 40 pixel button begins 44 before it.
    // In a grid 500 wide the title ends at 452 and the button covers 456 to 496. The lower bound
    // of 0 keeps a very narrow window from giving negative sizes.
    lbChoose->setGeometry(0, 0, std::max(0, layoutCategory->width() - 48), 44);
    cmdSearch->setGeometry(std::max(0, layoutCategory->width() - 44), 2, 40, 40);
    for (int i = 0; i < LexCategoryCount; ++i)
        FButtons[std::size_t(i)]->SetBounds(FGrid.Buttons[std::size_t(i)]);
}

// ---- Content page

void TKyVocLexiconFrm::cmdCatClick(int ATag)
{
    // A category opened from the grid starts at its first subject and first group; ATag is the
    // category's record number.
    OpenCategory(ATag, 0, 0);
}

void TKyVocLexiconFrm::OpenCategory(int cat, int s, int g)
{
    layoutCategory->hide();
    ClearContent();
    // Lets the page change be painted before the slower filling starts. User input stays queued
    // meanwhile, so a second click cannot open another category halfway through this one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ShowCategory(cat, s, g);
}

// Expects the old content to be cleared already. s is the subject's place in the category and g
// the group's row, both from 0, and neither is a record number.
void TKyVocLexiconFrm::ShowCategory(int cat, int s, int g)
{
    CurrentCategory = cat;
    if (UseContainer)
        ShowCategoryTiles(cat, s, g);
    else
        ShowCategoryLists(cat, s, g);
}

// The word rows hold bare pointers into FPics and the subject rows hold positions in their icon
// vectors, so each list is emptied before the vector behind it.
void TKyVocLexiconFrm::ClearContent()
{
    listWords->Clear();
    FPics.clear();
    listSubjects->Clear();
    FGroupIcons.clear();
    listSearch->Clear();
    FSetIcons.clear();
    RecycleTiles();
}

void TKyVocLexiconFrm::RecycleTiles()
{
    // Made once, a tile serves the next category's subject in its place. A kept tile stays shown:
    // the next tile view shows it again in its place, and the list view hides the whole row. Its
    // controls go, so the next category makes only those of the tiles the user reaches for.
    for (TKyVocLexGroupItem* tile : FGroupItems) {
        // The handlers go before Unrealize, so nothing that happens while the controls are let go
        // can reach the form as a click.
        tile->FGroupClick = nullptr;
        tile->FIconClick = nullptr;
        tile->Unrealize();
        FTilePool.push_back(tile);
    }
    FGroupItems.clear();
}

void TKyVocLexiconFrm::ShowContentPage()
{
    layoutContent->setGeometry(panMain->rect());
    layoutContent->show();
    layoutContentResize();
}

// The part both views share: shows the page with the right panel, fills the header and reads the
// range of subjects. It returns false when the category has no record; AFrom and ATo are then
// untouched and the caller must stop.
bool TKyVocLexiconFrm::ShowCategoryHeader(int cat, bool ATiles, int& AFrom, int& ATo)
{
    ShowContentPage();
    panSingle->setVisible(!ATiles);
    panContainer->setVisible(ATiles);
    layoutContentResize();
    RecycleTiles();
    // GoTo finds nothing in an inactive table, so this has to come first.
    odfLexicon->SetActive(true);
    TODFFile* t = GoTo(cat);
    if (!t)
        return false;
    lbSetOf->SetText(QStringLiteral("~B") + t->GetStringValue(u"SetOf"));
    lbSetDesc->SetText(QStringLiteral("~I") + ReadMemoUnicodeText(odfLexicon, cat, QStringLiteral("Desc")));
    // The memo was read through the same table object, so the category is made current again
    // before its range is read. The result needs no test, as the same record was found above.
    t = GoTo(cat);
    AFrom = t->GetFl(u"From");
    ATo = t->GetFl(u"To");
    return true;
}

void TKyVocLexiconFrm::ShowCategoryTiles(int cat, int s, int g)
{
    listSubjects->Clear();
    FGroupIcons.clear();
    int from = 0, to = 0;
    if (!ShowCategoryHeader(cat, true, from, to))
        return;
    AniIndicator1->show();
    for (TDexButton* b : { cmdLayout, cmdGroupSearch, cmdCategory })
        b->hide();
    // Gives the indicator a chance to appear before the loop below keeps the thread busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

    FTiles->setUpdatesEnabled(false);
    const int h = Container->viewport()->height();
    const int viewWidth = Container->viewport()->width();
    // Hiding the focused widget would make Qt move the focus elsewhere, so a tile of this row that
    // holds it stays shown even out of view.
    const QWidget* focus = QApplication::focusWidget();
    // The kept tiles in their old order, so that a tile keeps its place and name.
    std::vector<TKyVocLexGroupItem*> pool;
    pool.swap(FTilePool);
    std::size_t reused = 0;
    int i = 0;
    // n is the subject's record and i its place in the row: a range of 15 to 17 gives places 0, 1
    // and 2. A range starting at 0 begins with record 1, and one that ends before it starts gives
    // no tiles.
    for (int n = std::max(from, 1); n <= to; ++n, ++i) {
        TKyVocLexGroupItem* tile = reused < pool.size() ? pool[reused++] : nullptr;
        // Only a new tile needs its name and the things lent by the screen; a kept one still has
        // them.
        if (!tile) {
            tile = new TKyVocLexGroupItem(FTiles);
            tile->setObjectName(QStringLiteral("GroupItem_%1").arg(i));
            tile->SetDexKinds(dexKinds);
            tile->SetSubjects(&FSubjects);
            tile->SetPictures(FTilePictures.get());
        }
        tile->FGroupClick = [this](TKyVocLexGroupItem* sender) { GroupClicked(sender); };
        tile->FIconClick = [this](TKyVocLexGroupItem* sender) { SubjectIconClicked(sender); };
        // The place in the row, by which SetCurrentTile finds the tile in FGroupItems; the record
        // number goes to SetGroup.
        tile->SubjectID = i;
        // A kept tile mostly stands where it stood: placing it again would only queue its move
        // and resize events once more.
        if (const QRect place(kTileStart + kTileWidth * i, 0, kTileWidth, h); tile->geometry() != place)
            tile->setGeometry(place);
        // A tile is shown once it comes into view (the row starts at its beginning): each one
        // hidden till then is a widget fewer for every paint and layout pass to walk.
        const bool shown = tile->x() < viewWidth || (focus && (tile == focus || tile->isAncestorOf(focus)));
        // The two being equal means that the tile's state is the wrong one, so setVisible is
        // called just for tiles that have to change.
        if (tile->isHidden() == shown)
            tile->setVisible(shown);
        tile->SetGroup(odfLexicon, n);
        FGroupItems.push_back(tile);
    }
    // Tiles this category has no subject for return to the pool and are hidden, or they would
    // still stand in the row.
    FTilePool.assign(pool.begin() + std::ptrdiff_t(reused), pool.end());
    for (TKyVocLexGroupItem* tile : FTilePool)
        tile->hide();
    // The margin counts on both sides: three tiles make 8 + 900 + 8 = 916.
    FTiles->resize(kTileStart * 2 + kTileWidth * i, h);
    FTiles->setUpdatesEnabled(true);
    // A scroll to the last category's subject would carry this one's row along.
    FTileScroll->StopAtCurrent();
    // The bar goes back to the start before FitTilesToView, which reads its value to decide which
    // tiles are in view.
    Container->horizontalScrollBar()->setValue(0);
    FScrollTarget = 0;
    FitTilesToView();

    // A place outside the row, as in an empty category, selects nothing and leaves the word list
    // as it is.
    if (s >= 0 && s < int(FGroupItems.size())) {
        TKyVocLexGroupItem* tile = FGroupItems[std::size_t(s)];
        // The wanted tile may lie out of view and still be hidden, and a hidden widget cannot take
        // the focus.
        tile->show();
        tile->SetGroupIndex(g);
        tile->setFocus();
        // SetGroupIndex does not fire FGroupClick, so the words are brought up by calling the
        // handler directly.
        GroupClicked(tile);
        // The tiles stand 300 apart, so subject s starts at 8 + 300 s.
        if (s > 0)
            ScrollTilesTo(kTileStart + kTileWidth * s);
    }
    AniIndicator1->hide();
    for (TDexButton* b : { cmdLayout, cmdGroupSearch, cmdCategory })
        b->show();
}

void TKyVocLexiconFrm::RealizeVisibleTiles()
{
    // The scroll bar's change comes before the paint, so a tile scrolled into view is ready in time.
    const int left = Container->horizontalScrollBar()->value();
    const int right = left + Container->viewport()->width();
    // A tile counts as in view when any part of it is. Scrolled to 300 in a view 600 wide, the
    // first tile (8 to 308) still counts, while the fourth, starting at 908, does not. Tiles that
    // leave the view are not hidden again.
    for (TKyVocLexGroupItem* tile : FGroupItems) {
        if (tile->x() + tile->width() > left && tile->x() < right) {
            if (tile->isHidden())
                tile->show();
            tile->Reach();
        }
    }
}

// Tiles and row take the viewport's height, and just those that differ are resized, which spares
// needless resize events. Visibility is checked last, as a wider viewport uncovers more tiles.
void TKyVocLexiconFrm::FitTilesToView()
{
    const int h = Container->viewport()->height();
    for (TKyVocLexGroupItem* tile : FGroupItems) {
        if (tile->height() != h)
            tile->resize(tile->width(), h);
    }
    if (FTiles->height() != h)
        FTiles->resize(FTiles->width(), h);
    RealizeVisibleTiles();
}

bool TKyVocLexiconFrm::eventFilter(QObject* watched, QEvent* event)
{
    // The viewport is watched and not the form, since it also changes size when a scroll bar comes
    // or goes. The event is still passed on, so the viewport handles it as usual.
    if (watched == Container->viewport() && event->type() == QEvent::Resize)
        FitTilesToView();
    return TKyVocChildFrm::eventFilter(watched, event);
}

void TKyVocLexiconFrm::ScrollTilesTo(int x)
{
    QScrollBar* bar = Container->horizontalScrollBar();
    // Near the row's end a tile cannot reach the left edge. Ten tiles make a row of 3016; in a
    // view 900 wide the bar ends at 2116, so the tenth tile, at 2708, is scrolled to 2116.
    FScrollTarget = std::clamp(x, bar->minimum(), bar->maximum());
    FTileScroll->StopValue = float(FScrollTarget);
    FTileScroll->Start();
}

void TKyVocLexiconFrm::SetCurrentTile(int AIndex)
{
    if (AIndex != CurrentSubjectID) {
        // The old place can come from a longer category or from the last run, so it may lie past
        // this row's end.
        if (CurrentSubjectID >= 0 && CurrentSubjectID < int(FGroupItems.size()))
            FGroupItems[std::size_t(CurrentSubjectID)]->ClearGroupSelection();
        CurrentSubjectID = AIndex;
    }
}

// A subject without an icon empties the image, so the previous subject's icon does not stay beside
// the new title.
void TKyVocLexiconFrm::LoadSubjectPicture(TDEXImage& AImage, int N)
{
    // The icon the tiles decoded already.
    const TDEXBitmap* icon = FSubjects.Icon(odfLexicon, N);
    if (icon && !icon->Empty())
        AImage.SetDEXBitmap(icon);
    else
        AImage.SetCount(0);
}

void TKyVocLexiconFrm::ShowSubjectIcon(int N)
{
    // Clicks on several groups of one subject load its icon once.
    if (N == CurrentSubject)
        return;
    CurrentSubject = N;
    LoadSubjectPicture(*dexSubjIcon, N);
    SubjectIcon->update();
}

// Follows a selection in a tile. Without a selected row it still updates the subject's icon and
// title, but leaves group and words alone.
void TKyVocLexiconFrm::GroupClicked(TKyVocLexGroupItem* Sender)
{
    SetCurrentTile(Sender->SubjectID);
    ShowSubjectIcon(Sender->SubjectIndex);
    lbSubject->SetText(QStringLiteral("~B") + SubjectTitle(Sender->SubjectIndex));
    const int row = Sender->GroupIndex();
    if (row < 0)
        return;
    CurrentGroup = row;
    // The row is what the next view or run selects again; the record is what the table is read by.
    const int record = Sender->GroupRecord(row);
    if (TODFFile* t = GoTo(record))
        lbGroup->SetText(t->GetStringValue(u"SetOf"));
    ShowGroupWords(record);
}

void TKyVocLexiconFrm::SubjectIconClicked(TKyVocLexGroupItem* Sender)
{
    LoadSubjectPicture(*dexSubjIcon, Sender->SubjectIndex);
    SubjectIcon->update();
    CurrentSubjectID = Sender->SubjectID;
    CurrentSubject = Sender->SubjectIndex;
    lbSubject->SetText(QStringLiteral("~B") + SubjectTitle(CurrentSubject));
    // Updates stay off until the words of all the groups are in, so the list is not brought up to
    // date for each row.
    listWords->ListModel()->SetEnableUpdated(false);
    listWords->Clear();
    FPics.clear();
    if (TODFFile* t = GoTo(CurrentSubject)) {
        // Both ends are read before the loop, because GoTo(j) moves this same table away from the
        // subject.
        const int from = t->GetFl(u"From");
        const int to = t->GetFl(u"To");
        for (int j = std::max(from, 1); j <= to; ++j) {
            TODFFile* g = GoTo(j);
            if (!g)
                break;
            const int icon = g->GetFl(u"PicID");
            AddGroupWords(ReadMemoUnicodeText(odfLexicon, j, QStringLiteral("Words")), icon);
        }
    }
    listWords->ListModel()->SetEnableUpdated(true);
    lbGroup->SetText(QStringLiteral("All"));
}

// For a subject the "Words" memo holds its icon, while for a group it holds the word lines. Null
// stands for a missing or empty picture, and callers then give the row number 0.
std::unique_ptr<TDibObject> TKyVocLexiconFrm::LoadRecordIcon(int N)
{
    std::unique_ptr<TDibObject> dib = ReadMemoDibObject(odfLexicon, N, QStringLiteral("Words"));
    if (!dib || dib->IsEmpty() || !dib->Image())
        return nullptr;
    return dib;
}

void TKyVocLexiconFrm::ShowCategoryLists(int cat, int s, int g)
{
    int from = 0, to = 0;
    if (!ShowCategoryHeader(cat, false, from, to))
        return;
    listSubjects->ListModel()->SetEnableUpdated(false);
    listSubjects->Clear();
    FGroupIcons.clear();
    listSubjects->resize(450, listSubjects->height());
    listSubjects->SetColumnWidth(220);
    for (int n = std::max(from, 1); n <= to; ++n) {
        TOrvListItem* item = listSubjects->AddItemData(QStringLiteral("~M") + SubjectTitle(n) + QStringLiteral("~m"), n);
        if (std::unique_ptr<TDibObject> icon = LoadRecordIcon(n)) {
            FGroupIcons.push_back(std::move(icon));
            // Icons are numbered from 1, as 0 means none: the first one stored makes the size 1,
            // which is its number.
            item->Number = int(FGroupIcons.size());
        } else {
            item->Number = 0;
        }
    }
    listSubjects->ListModel()->SetEnableUpdated(true);
    SizeSubjectList();
    // The subject is selected before the group, because the group list is filled by
    // listSubjectsChanged and the second index refers to its rows.
    listSubjects->SetItemIndex(s);
    listGroups->SetItemIndex(g);
}

// The subject list is as wide as its columns need, but at most half the panel, and the groups take
// the rest after a gap of 8. With 3 columns of 220 and a spacing of 6 it needs 692; in a panel
// 1000 wide it gets 500 and the groups get 492 from 508 on.
void TKyVocLexiconFrm::SizeSubjectList()
{
    const int w = listSubjects->ColumnCount() * (listSubjects->ColumnWidth() + listSubjects->ColumnSpacing()) + 14;
    listSubjects->resize(std::min(w, std::max(0, panSingle->width() / 2)), panSingle->height());
    listGroups->setGeometry(listSubjects->width() + 8, 0, std::max(0, panSingle->width() - listSubjects->width() - 8),
        panSingle->height());
}

void TKyVocLexiconFrm::listSubjectsChanged()
{
    const int row = listSubjects->ItemIndex();
    if (row < 0)
        return;
    // Rows are added in the order of the subject records, so a row number equals the tile's place
    // and either view can take it over.
    CurrentSubjectID = row;
    CurrentSubject = listSubjects->GetItemData(row);
    LoadSubjectGroups(CurrentSubject);
}

void TKyVocLexiconFrm::LoadSubjectGroups(int N)
{
    FillLexGroupList(*listGroups, odfLexicon, N);
}

// Icon and title follow the subject even when no group row is selected; the words then stay as
// they are.
void TKyVocLexiconFrm::listGroupsChanged()
{
    LoadSubjectPicture(*dexSubjIcon, CurrentSubject);
    SubjectIcon->update();
    lbSubject->SetText(QStringLiteral("~B") + SubjectTitle(CurrentSubject));
    const int row = listGroups->ItemIndex();
    if (row < 0)
        return;
    const int record = listGroups->GetItemData(row);
    if (TODFFile* t = GoTo(record))
        lbGroup->SetText(t->GetStringValue(u"SetOf"));
    ShowGroupWords(record);
    CurrentGroup = row;
}

void TKyVocLexiconFrm::cmdLayoutClick()
{
    UseContainer = !UseContainer;
    cmdLayout->SetIsPressed(!UseContainer);
    // With no category open only the setting changes, and the next category opened uses it.
    // Otherwise the other view opens on the same subject and group, as both count them alike.
    if (CurrentCategory > 0) {
        ClearContent();
        ShowCategory(CurrentCategory, CurrentSubjectID, CurrentGroup);
    }
}

// ---- Words and the selection

void TKyVocLexiconFrm::ShowGroupWords(int N)
{
    listWords->ListModel()->SetEnableUpdated(false);
    listWords->Clear();
    FPics.clear();
    // A number without a record leaves the word list empty.
    if (TODFFile* t = GoTo(N)) {
        // Read while the table is known to stand on the group, before the memo is read.
        const int icon = t->GetFl(u"PicID");
        AddGroupWords(ReadMemoUnicodeText(odfLexicon, N, QStringLiteral("Words")), icon);
    }
    listWords->ListModel()->SetEnableUpdated(true);
}

// Adds to the rows already there, so a subject's groups can be put in one after another; clearing
// is the caller's task. Blank lines make no row.
void TKyVocLexiconFrm::AddGroupWords(const QString& AText, int AIcon)
{
    for (const QString& line : exercises::SplitLines(AText)) {
        if (line.trimmed().isEmpty())
            continue;
        const TLexWordLine w = ParseLexWordLine(line);
        void* picture = nullptr;
        if (w.Picture > 0) {
            if (std::unique_ptr<QImage> thumb = MakeWordPicture(w.Picture)) {
                // The row keeps a bare pointer. It stays good when the owner moves into FPics and
                // when that vector grows, since only the unique_ptr moves and not the image.
                picture = thumb.get();
                FPics.push_back(std::move(thumb));
            }
        }
        TOrvListItem* item = listWords->AddItemObject(LexWordRowText(w), picture);
        item->Number = AIcon;
        // The row remembers its picture, which may still come from the server.
        item->Data = w.Picture;
        // A picture that cannot be made yet leaves the row without one, to be filled in by
        // WordPictureArrived.
        if (w.Picture > 0 && !picture)
            WatchWordPictures();
    }
    // The refilled list starts with no word to add; listWordsChanged enables the button once a row
    // is selected.
    cmdAdd->setEnabled(false);
    UpdateSelectionButtons();
    cmdAddAll->setEnabled(listWords->Count() > 0);
}

// Null when the line names no picture, when there is no dictionary, or when the picture is
// missing, empty or not there yet.
std::unique_ptr<QImage> TKyVocLexiconFrm::MakeWordPicture(int b)
{
    TDictManager* dm = WordsDictionary(FContext);
    if (b <= 0 || !dm)
        return nullptr;
    const std::unique_ptr<TDibObject> picture = dm->LoadDicPicture(b);
    if (!picture || picture->IsEmpty() || picture->Width() < 1 || picture->Height() < 1)
        return nullptr;
    // The smaller ratio makes the picture fit a 90 x 90 square with its proportions kept: 180 x
    // 120 becomes 90 x 60, and 45 x 30 is enlarged to the same size.
    const double scale = std::min(double(kThumb) / picture->Width(), double(kThumb) / picture->Height());
    // A very flat picture would round to nothing: 900 x 4 scales to 90 x 0.4, and the height is
    // kept at 1.
    const int w = std::max(1, int(std::lround(picture->Width() * scale)));
    const int h = std::max(1, int(std::lround(picture->Height() * scale)));
    QImage thumb = picture->CreateThumbnail(w, h);
    if (thumb.isNull())
        return nullptr;
    return std::make_unique<QImage>(std::move(thumb));
}

void TKyVocLexiconFrm::WatchWordPictures()
{
    TDictManager* dm = WordsDictionary(FContext);
    // This is called once per row that lacks its picture, so a dictionary already watched is not
    // watched again.
    if (!dm || (FPictureSource == dm && FPictureWatch != 0))
        return;
    FPictureSource = dm;
    FPictureWatch = dm->WatchPictures([this](std::int32_t AIndex) { WordPictureArrived(AIndex); });
}

// Gives an arrived picture to the rows still waiting for it. It is made at the first such row and
// shared by the others, so nothing is decoded when the list has moved on to other words.
void TKyVocLexiconFrm::WordPictureArrived(int AIndex)
{
    QImage* thumb = nullptr;
    bool changed = false;
    for (int i = 0; i < listWords->Count(); ++i) {
        TOrvListItem* p = listWords->GetListItem(i);
        if (p->Data != AIndex || p->ObjectData)
            continue;
        if (!thumb) {
            std::unique_ptr<QImage> made = MakeWordPicture(AIndex);
            if (!made)
                return;
            thumb = made.get();
            FPics.push_back(std::move(made));
        }
        p->ObjectData = thumb;
        changed = true;
    }
    // The rows grow to their pictures: the list is laid out again.
    if (changed)
        listWords->ListModel()->UpdateControl();
}

void TKyVocLexiconFrm::listWordsMeasureItem(TOrvListItem* p, int& h)
{
    TDibCanvas* dc = listWords->ListModel()->DibCanvas();
    const auto* thumb = static_cast<const QImage*>(p->ObjectData);
    // The text's left as the row draws it, so that it wraps alike.
    const float left = thumb ? float(thumb->width() + 8) : 40.0f;
    if (!dc)
        return;
    // The width has to match listWordsDrawItem. In a column of 300 a picture 90 wide puts the text
    // at 98 and leaves it 200, both here and when drawn.
    const QRectF r(left, 0, std::max(1.0f, float(listWords->ColumnWidth() > 0 ? listWords->ColumnWidth() : listWords->width()) - 2 - left), 2);
    const float text = listWords->ListModel()->MeasureText(*dc, r, p->Content, {}, true);
    // The taller of text and picture decides: text 40 high beside a picture 60 high makes a row of
    // 62.
    h = std::max(int(std::ceil(text)), thumb ? thumb->height() + 2 : 0);
}

void TKyVocLexiconFrm::listWordsDrawItem(TOrvListItem* p, TDibCanvas& ACanvas, bool ASelected)
{
    TOrvListModel* m = listWords->ListModel();
    const float width = m->ItemWidth();
    const QRectF row(p->x, p->y, width, p->Height);
    TColor text = listWords->TextColor();
    if (ASelected) {
        ACanvas.FillRect(row, listWords->HighlightBarColor(), 1.0f);
        text = listWords->HighTextColor();
    }
    const auto* thumb = static_cast<const QImage*>(p->ObjectData);
    // Centres the text in a row that its picture made taller: a row of 62 with text 40 high starts
    // the text 11 down.
    const float c = p->y + (p->Height - p->TextHeight) / 2.0f;
    // The word's own picture takes the place of the kind icon. Kind numbers start at 1 and the
    // image's frames at 0, hence the subtraction.
    if (thumb)
        ACanvas.DrawBitmap(*thumb, QRectF(p->x + 2, p->y + (p->Height - thumb->height()) / 2.0f, thumb->width(), thumb->height()), 1.0f);
    else if (dexKinds && p->Number > 0)
        m->DrawDexBitmap(ACanvas, p->x + 2, c, *dexKinds, p->Number - 1, 100);
    const float left = p->x + (thumb ? thumb->width() + 8 : 40);
    m->SetSpecialTextColor(ACanvas, ASelected ? listWords->SpecialNHighColor() : listWords->SpecialNColor(),
        ASelected ? listWords->SpecialMHighColor() : listWords->SpecialMColor());
    m->DrawText(ACanvas, QRectF(left, c, width - (left - p->x) - 2, p->Height), p->Content, {}, RGBToAlphaColor(text),
        TTextAlign::Leading, true, true);
    // No line under the selected row, nor under the last one, where there is nothing to separate.
    if (!ASelected && p->Index != listWords->Count() - 1) {
        const float ly = p->y + p->Height - 1;
        ACanvas.Line(p->x + 2, ly, p->x + width - 2, ly, listWords->LineColor(), 1.0f, 1.0f);
    }
}

void TKyVocLexiconFrm::listWordsChanged()
{
    const int row = listWords->ItemIndex();
    cmdAdd->setEnabled(row >= 0);
    if (row < 0)
        return;
    // Just the row's first line is looked up, without its marks: "~Mhouse~m" followed by a line
    // break and more text becomes "house".
    QString word = listWords->GetItem(row).section(QStringLiteral("\r\n"), 0, 0);
    word.remove(QStringLiteral("~M")).remove(QStringLiteral("~m"));
    FContext.SearchEDic(word, 0, false, true, false);
}

void TKyVocLexiconFrm::listWordsMouseClicked()
{
    const int row = listWords->ItemIndex();
    if (row < 0)
        return;
    const QString word = StripFormatMarks(listWords->GetItem(row)).section(u'\r', 0, 0).section(u'\n', 0, 0);
    // After the click has been handled, so the list has drawn its new row first.
    QMetaObject::invokeMethod(
        this,
        [this, word] {
            if (TDictManager* dm = WordsDictionary(FContext))
                dm->SpeakWord(word, true);
        },
        Qt::QueuedConnection);
}

// A row that yields no selection text is passed over. Bringing the list up to date is left to the
// callers: cmdAddClick refreshes it, and cmdAddAllClick turns its updates back on after the last
// word.
void TKyVocLexiconFrm::SelectWord(int i)
{
    const QString row = LexSelectionRow(listWords->GetItem(i));
    if (!row.isEmpty())
        listYourWords->AddItem(row, false);
    cmdClear->setEnabled(listYourWords->Count() > 0);
}

void TKyVocLexiconFrm::listWordsDblClick()
{
    cmdAddClick();
}

void TKyVocLexiconFrm::cmdAddClick()
{
    if (listWords->ItemIndex() < 0)
        return;
    SelectWord(listWords->ItemIndex());
    listYourWords->Refresh();
}

void TKyVocLexiconFrm::cmdAddAllClick()
{
    listYourWords->ListModel()->SetEnableUpdated(false);
    for (int i = 0; i < listWords->Count(); ++i)
        SelectWord(i);
    listYourWords->ListModel()->SetEnableUpdated(true);
}

void TKyVocLexiconFrm::UpdateSelectionButtons()
{
    cmdRemove->setEnabled(listYourWords->ItemIndex() >= 0);
    cmdClear->setEnabled(listYourWords->Count() > 0);
}

void TKyVocLexiconFrm::cmdRemoveClick()
{
    if (listYourWords->ItemIndex() >= 0)
        listYourWords->DeleteItem(listYourWords->ItemIndex());
    // After the deletion, as both the selected row and the count may have changed.
    UpdateSelectionButtons();
}

void TKyVocLexiconFrm::cmdClearClick()
{
    listYourWords->Clear();
    UpdateSelectionButtons();
}

void TKyVocLexiconFrm::cmdAddToVocsClick()
{
    // The answer comes to the callback, so whatever depends on it has to happen there.
    FContext.MessageDialog(kConfirmAdd, mtConfirmation, mbYes | mbNo, [this](int result) {
        if (result == mrYes)
            AddSelectionToNotebook();
    });
}

// Writes the chosen words to the notebook, which this method owns and closes. Without a notebook
// it returns and the selection stays.
void TKyVocLexiconFrm::AddSelectionToNotebook()
{
    const std::unique_ptr<TODFObj> notebook(TKyVocUserFrm::PrepareAddVocabulary(FContext));
    if (!notebook)
        return;
    TODFFile* table = notebook->ODF();
    // Taken once, so all words of one selection carry the same date even around midnight.
    const TODFDate today = TodayODFDate();
    bool stored = true;
    // Stops at the first word that cannot be stored.
    for (int i = 0; i < listYourWords->Count() && stored; ++i) {
        QString word, meaning;
        SplitLexSelection(listYourWords->GetItem(i), word, meaning);
        stored = AppendVocabularyWord(*table, today, word, meaning);
    }
    // The commit stands first so that it runs even when a word failed; the other way round the &&
    // would skip it.
    stored = CommitNotebook(*table) && stored;
    notebook->SetActive(false);
    if (!stored) {
        // What could not be stored stays selected, so the user can try again.
        FContext.MessageDialog(QStringLiteral("Không lưu được từ vào sổ từ vựng!"), mtError, mbOK);
        return;
    }
    listYourWords->Clear();
    UpdateSelectionButtons();
    FContext.ShowMessage(kAdded);
}

// ---- Subject index

void TKyVocLexiconFrm::ShowSubjectIndex()
{
    layoutContent->hide();
    layoutCategory->hide();
    layoutSearch->setGeometry(panMain->rect());
    layoutSearch->show();
    layoutSearchResized();
    FillSubjectIndex();
    // Selected after the filling, since the row has to exist; the row number itself is not touched
    // by FillSubjectIndex.
    listSearch->SetItemIndex(CurrentListSearchIndex);
}

void TKyVocLexiconFrm::FillSubjectIndex()
{
    odfLexicon->SetActive(true);
    listSearch->ListModel()->SetEnableUpdated(false);
    listSearch->Clear();
    FSetIcons.clear();
    // Subjects of all categories stand in one unbroken run of records, so no category's range is
    // needed here.
    for (int n = LexFirstSubject; n <= LexLastSubject; ++n) {
        TODFFile* t = GoTo(n);
        if (!t)
            break;
        // Title before description: the memo read uses the same table, so the plain field is taken
        // while record n is known to be current.
        const QString title = t->GetStringValue(u"SetOf");
        const QString desc = ReadMemoUnicodeText(odfLexicon, n, QStringLiteral("Desc"));
        TOrvListItem* item = listSearch->AddItemData(QStringLiteral("~M%1~m (%2)").arg(title, desc), n);
        if (std::unique_ptr<TDibObject> icon = LoadRecordIcon(n)) {
            FSetIcons.push_back(std::move(icon));
            item->Number = int(FSetIcons.size());
        } else {
            item->Number = 0;
        }
    }
    listSearch->ListModel()->SetEnableUpdated(true);
    // No subject is chosen yet; listSearchChanged sets the record again when a row is selected.
    CurrentSearchIndex = 0;
}

void TKyVocLexiconFrm::listSearchChanged()
{
    const int row = listSearch->ItemIndex();
    if (row < 0)
        return;
    CurrentListSearchIndex = row;
    CurrentSearchIndex = listSearch->GetItemData(row);
    LoadSubjectPicture(*dexSearchIcon, CurrentSearchIndex);
    DexPicture1->update();
    if (TODFFile* t = GoTo(CurrentSearchIndex)) {
        const QString title = t->GetStringValue(u"SetOf");
        lbSearchGroup->SetText(QStringLiteral("~M%1~m (%2)").arg(title,
            ReadMemoUnicodeText(odfLexicon, CurrentSearchIndex, QStringLiteral("Desc"))));
    }
    FillLexGroupList(*listSearchGroup, odfLexicon, CurrentSearchIndex);
    cmdShowSearched->setEnabled(true);
}

void TKyVocLexiconFrm::cmdShowSearchedClick()
{
    // 0 means that no subject of the index has been chosen.
    const int N = CurrentSearchIndex;
    if (N <= 0)
        return;
    TODFFile* t = GoTo(N);
    if (!t)
        return;
    const QString code = t->GetStringValue(u"Code");
    // The code's first letter gives the category: "A" is character 65 and gives 1, "C" gives 3. An
    // empty code gives 0, which the test below turns away.
    const int C = code.isEmpty() ? 0 : code.front().unicode() - 64;
    // A code outside "A" ... "N" names no category: nothing is opened.
    if (C < 1 || C > LexCategoryCount || !(t = GoTo(C)))
        return;
    const int F = t->GetFl(u"From");
    // Without a selected group the first one is opened. Both values are read before ClearContent
    // empties the lists.
    const int G = std::max(0, listSearchGroup->ItemIndex());
    ClearContent();
    layoutSearch->hide();
    // The subject's place is its distance from the category's first record: subject 20 in a
    // category starting at 15 has place 5.
    ShowCategory(C, N - F, G);
}

void TKyVocLexiconFrm::cmdCategoryClick()
{
    layoutSearch->hide();
    layoutContent->hide();
    ClearContent();
    layoutCategory->show();
    // With no category open, cmdLayoutClick changes the setting without building a view behind the
    // grid.
    CurrentCategory = 0;
}

// Leaves the content page alone, as ShowSubjectIndex hid it when the index was opened.
void TKyVocLexiconFrm::cmdCategory2Click()
{
    layoutSearch->hide();
    ClearContent();
    layoutCategory->show();
}
