// The lexicon by subject: its grid and texts alone, then the screen on contentgen's lexicon: tiles
// (painted until reached for), lists, words, the selection into the notebook, the subject index and
// what the run keeps.
#include "../ChildOf.h"
#include "DownloadTestSupport.h"
#include "Illustrations.h"
#include "VocScreenFixture.h"

#include "controls/FxLabel.h"
#include "controls/OrvListControl.h"
#include "controls/OrvListModel.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFObj.h"
#include "imaging/MemoTexts.h"
#include "modules/words/LexiconText.h"
#include "modules/words/SoundPositions.h"
#include "modules/words/VocLexGroup.h"
#include "modules/words/VocLexiconFrm.h"

#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>

#include <algorithm>
#include <cmath>
#include <map>
#include <cstdlib>

TEST(LexiconGrid, FourColumnsOnlyFromAWidthOf960)
{
    struct Case {
        const char* name;
        float W, H;
        int columns, w, h;
    } cases[] = {
        { "wide and tall enough", 960, 534, 4, 230, 116 },
        // 3 columns need 605 + 50 in height for full buttons: (534 - 50) div 5 - 5 = 91 high.
        { "one unit narrower", 959, 534, 3, 180, 91 },
        { "three columns, tall enough", 800, 700, 3, 230, 116 },
        // 4 rows of 116 need 484 + 50: (500 - 50) div 4 - 5 = 107.
        { "four columns, short", 1000, 500, 4, 212, 107 },
        // Too narrow for 3 x 235: (500 - 20) div 3 - 5 = 155 wide.
        { "narrow", 500, 800, 3, 155, 78 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TLexCategoryGrid g = LayoutCategoryGrid(c.W, c.H);
        EXPECT_EQ(g.Columns, c.columns);
        EXPECT_EQ(g.ButtonWidth, c.w);
        EXPECT_EQ(g.ButtonHeight, c.h);
        const QRectF last = g.Buttons[13];
        EXPECT_EQ(last.x(), (c.w + 5) * (13 % c.columns));
        EXPECT_EQ(last.y(), (c.h + 5) * (13 / c.columns) + 50);
        EXPECT_LE(g.Bounds.width(), c.W);
    }
}

TEST(LexiconText, AGroupTitleSplitsIntoItsNameAndDescription)
{
    EXPECT_EQ(LexGroupRowText(QStringLiteral("songbird: a bird with a musical call"), QStringLiteral("12 kinds")),
        QStringLiteral("~Msongbird:~m~N a bird with a musical call~n\r\n12 kinds"));
    EXPECT_EQ(LexGroupRowText(QStringLiteral("More birds"), QStringLiteral("other words")),
        QStringLiteral("~MMore birds~m\r\nother words"));
}

TEST(LexiconText, WordLines)
{
    struct Case {
        const char* line;
        const char* word;
        const char* meaning;
        int picture;
    } cases[] = {
        { "cat: (n) con mèo\\4", "cat", "~I(n)~i con mèo", 4 },
        { "dog:con chó\\x7", "dog", "con chó", 0 },
        { "  lone word  ", "lone word", "", 0 },
        { "tabby:(n) a cat: striped", "tabby", "~I(n)~i a cat: striped", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const TLexWordLine w = ParseLexWordLine(QString::fromUtf8(c.line));
        EXPECT_EQ(w.Word, QString::fromUtf8(c.word));
        EXPECT_EQ(w.Meaning, QString::fromUtf8(c.meaning));
        EXPECT_EQ(w.Picture, c.picture);
    }
    const QString row = LexWordRowText(ParseLexWordLine(QStringLiteral("cat:(n) con mèo")));
    EXPECT_EQ(row, QStringLiteral("~Mcat~m\r\n~I(n)~i con mèo"));
    EXPECT_EQ(LexSelectionRow(row), QStringLiteral("~Mcat~m: ~I(n)~i con mèo"));
    EXPECT_EQ(LexSelectionRow(QStringLiteral("no break")), QString());
}

TEST(LexiconText, ASelectionRowKeepsAllOfItsMeaningAndDropsTheColours)
{
    struct Case {
        const char* row;
        const char* word;
        const char* meaning;
    } cases[] = {
        // The meaning starts right after the colon, not a character later.
        { "cat:mèo", "cat", "mèo" },
        { "~Mcat~m: ~I(n)~i con mèo", "cat", "(n) con mèo" },
        { "~C00A000apple~C000000: quả táo", "apple", "quả táo" },
        { "no meaning", "no meaning", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        QString word, meaning;
        SplitLexSelection(QString::fromUtf8(c.row), word, meaning);
        EXPECT_EQ(word, QString::fromUtf8(c.word));
        EXPECT_EQ(meaning, QString::fromUtf8(c.meaning));
    }
}

namespace {

class LexiconScreen : public VocScreen {
protected:
    void SetUp() override
    {
        VocScreen::SetUp();
        runState<TLexRunState>() = TLexRunState();
    }
    TKyVocLexiconFrm* openLexicon(QSize size = QSize(1280, 800))
    {
        runState<TVocHubRunState>().LastChild = 2;
        open(size);
        auto* screen = dynamic_cast<TKyVocLexiconFrm*>(Vocab->CurrentChild());
        EXPECT_NE(screen, nullptr);
        return screen;
    }
    // The record of the subject whose code begins with letter, and its place in its category.
    static int subjectOf(TKyVocLexiconFrm* s, QChar letter, int& place)
    {
        s->Table()->SetActive(true);
        TODFFile* t = s->Table()->ODF();
        for (int n = LexFirstSubject; n <= LexLastSubject; ++n) {
            t->Go(std::uint32_t(n));
            const QString code = t->GetStringValue(u"Code");
            if (code.startsWith(letter)) {
                place = code.mid(1).toInt() - 1;
                if (place >= 2)
                    return n;
            }
        }
        return 0;
    }
    std::vector<QString> notebookWords(std::vector<QString>* meanings = nullptr)
    {
        std::vector<QString> words;
        TODFObj table;
        table.SetAlias(Data->UserAlias);
        table.SetFilename(QStringLiteral("user.odf"));
        table.SetActive(true);
        if (!table.Active())
            return words;
        TODFFile* t = table.ODF();
        for (std::uint32_t n = 1; n <= t->Reccount(); ++n) {
            t->Go(n);
            EXPECT_EQ(t->GetFd(VocFieldDate).Day, TodayODFDate().Day);
            words.push_back(t->GetStringValue(VocFieldWord));
            if (meanings)
                meanings->push_back(ReadMemoUnicodeText(&table, int(n), VocFieldMeaning));
        }
        return words;
    }
};

} // namespace

TEST_F(LexiconScreen, OpensOnTheCategoriesWithFourColumnsWhenWideEnough)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->CategoryPage()->isVisible());
    EXPECT_FALSE(s->ContentPage()->isVisible());
    EXPECT_EQ(s->Grid().Columns, 4);
    EXPECT_EQ(s->CategoryButton(13)->width(), 230);
    s->Table()->SetActive(true);
    EXPECT_GT(s->Table()->ODF()->Reccount(), std::uint32_t(LexLastSubject));
}

TEST_F(LexiconScreen, TilesStand300ApartAndARestoredSubjectIsScrolledToItsTile)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    click(s->CategoryButton(1));
    ASSERT_TRUE(s->ContentPage()->isVisible());
    EXPECT_EQ(s->CurrentCategory, 2);
    ASSERT_GE(s->GroupItems().size(), 5u);
    for (std::size_t i = 0; i < s->GroupItems().size(); ++i)
        EXPECT_EQ(s->GroupItems()[i]->x(), int(8 + 300 * i)) << i;
    // Subject 0, group 0: its words are listed.
    EXPECT_EQ(s->CurrentSubjectID, 0);
    EXPECT_GT(s->WordList()->Count(), 0);
    EXPECT_EQ(s->TileBox()->horizontalScrollBar()->value(), 0);
    // A tile is shown once it comes into view, and then stays shown.
    TKyVocLexGroupItem* last = s->GroupItems().back();
    ASSERT_GE(last->x(), s->TileBox()->viewport()->width());
    EXPECT_TRUE(last->isHidden());
    EXPECT_FALSE(s->GroupItems()[0]->isHidden());
    QScrollBar* bar = s->TileBox()->horizontalScrollBar();
    bar->setValue(bar->maximum());
    EXPECT_FALSE(last->isHidden());
    bar->setValue(0);
    EXPECT_FALSE(last->isHidden());

    s->OpenCategory(2, 3, 1);
    advance(400);
    EXPECT_EQ(s->TileScrollTarget(), 8 + 300 * 3);
    EXPECT_EQ(s->TileBox()->horizontalScrollBar()->value(), 908);
    EXPECT_EQ(s->GroupItems()[3]->x() - s->TileBox()->horizontalScrollBar()->value(), 0)
        << "the tile starts at the box's left edge";
    EXPECT_EQ(s->GroupItems()[3]->ListGroup()->ItemIndex(), 1);
    EXPECT_EQ(s->CurrentGroup, 1);

    // Another category opened while the row still scrolls to the last one's subject starts at its
    // first tile.
    s->OpenCategory(2, 4, 0);
    advance(50);
    s->OpenCategory(3, 0, 0);
    advance(400);
    EXPECT_EQ(s->TileBox()->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(s->TileScrollTarget(), 0);
}

TEST_F(LexiconScreen, ASecondGroupOfTheShownSubjectKeepsTheSubjectsTitle)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->OpenCategory(2, 0, 0);
    TKyVocLexGroupItem* tile = s->GroupItems()[0];
    ASSERT_GE(tile->ListGroup()->Count(), 2);
    const QString subject = s->SubjectLabel()->Text();
    EXPECT_TRUE(subject.startsWith(QStringLiteral("~B")));
    tile->ListGroup()->SetItemIndex(1);
    settle();
    EXPECT_EQ(s->SubjectLabel()->Text(), subject);
    EXPECT_EQ(s->CurrentGroup, 1);
    // The icon of the tile lists every group's words.
    const int one = s->WordList()->Count();
    s->SubjectIconClicked(tile);
    EXPECT_GT(s->WordList()->Count(), one);
    EXPECT_EQ(s->GroupLabel()->Text(), QStringLiteral("All"));
}

TEST_F(LexiconScreen, AWordSelectedTwiceIsStoredTwiceDatedToday)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->OpenCategory(2, 0, 0);
    ASSERT_GT(s->WordList()->Count(), 1);
    EXPECT_FALSE(s->AddButton()->isEnabled());
    s->WordList()->SetItemIndex(0);
    settle();
    EXPECT_TRUE(s->AddButton()->isEnabled());
    s->cmdAddClick();
    s->cmdAddClick();
    ASSERT_EQ(s->YourWords()->Count(), 2);
    EXPECT_EQ(s->YourWords()->GetItem(0), s->YourWords()->GetItem(1));
    EXPECT_TRUE(s->ClearButton()->isEnabled());
    QString word, meaning;
    SplitLexSelection(s->YourWords()->GetItem(0), word, meaning);

    s->cmdAddToVocsClick();
    EXPECT_EQ(message(), QStringLiteral("Bạn thực sự muốn đưa các từ hiện thời vào danh sách học từ vựng?"));
    answer(mrYes);
    EXPECT_EQ(message(), QStringLiteral("Các từ đã được đưa vào danh sách học từ vựng!"));
    answer(mrOk);
    EXPECT_EQ(s->YourWords()->Count(), 0);
    std::vector<QString> meanings;
    const std::vector<QString> words = notebookWords(&meanings);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0], word);
    EXPECT_EQ(words[1], word);
    EXPECT_EQ(meanings[0], meaning);
    EXPECT_FALSE(meaning.isEmpty());
}

TEST_F(LexiconScreen, AnEmptySelectionStillAsksAndStoresNothing)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->cmdAddToVocsClick();
    answer(mrYes);
    EXPECT_EQ(message(), QStringLiteral("Các từ đã được đưa vào danh sách học từ vựng!"));
    answer(mrOk);
    EXPECT_TRUE(notebookWords().empty());
    // NO stores nothing either.
    s->OpenCategory(1, 0, 0);
    s->cmdAddAllClick();
    ASSERT_GT(s->YourWords()->Count(), 0);
    s->cmdAddToVocsClick();
    answer(mrNo);
    EXPECT_TRUE(notebookWords().empty());
    EXPECT_GT(s->YourWords()->Count(), 0);
}

TEST_F(LexiconScreen, ShowThisOnASubjectCodedCOpensCategory3WithTheSubjectAndGroup)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    int place = 0;
    const int subject = subjectOf(s, u'C', place);
    ASSERT_GT(subject, 0);
    s->ShowSubjectIndex();
    ASSERT_TRUE(s->SearchPage()->isVisible());
    EXPECT_EQ(s->SearchList()->Count(), LexLastSubject - LexFirstSubject + 1);
    EXPECT_FALSE(s->ShowSearchedButton()->isEnabled());
    s->SearchList()->SetItemIndex(subject - LexFirstSubject);
    settle();
    EXPECT_EQ(s->CurrentSearchIndex, subject);
    ASSERT_GE(s->SearchGroupList()->Count(), 1);
    const int group = s->SearchGroupList()->Count() > 1 ? 1 : 0;
    s->SearchGroupList()->SetItemIndex(group);
    click(s->ShowSearchedButton());
    EXPECT_FALSE(s->SearchPage()->isVisible());
    ASSERT_TRUE(s->ContentPage()->isVisible());
    EXPECT_EQ(s->CurrentCategory, 3);
    EXPECT_EQ(s->CurrentSubjectID, place);
    EXPECT_EQ(s->GroupItems()[std::size_t(place)]->ListGroup()->ItemIndex(), group);
}

TEST_F(LexiconScreen, TheListViewFillsBothListsAndTheLayoutButtonSwitchesBack)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->OpenCategory(4, 1, 0);
    s->cmdLayoutClick();
    EXPECT_FALSE(s->UseContainer);
    EXPECT_TRUE(s->LayoutButton()->IsPressed());
    EXPECT_TRUE(s->GroupItems().empty());
    EXPECT_GT(s->SubjectList()->Count(), 2);
    EXPECT_EQ(s->SubjectList()->ItemIndex(), 1);
    EXPECT_GT(s->GroupList()->Count(), 0);
    EXPECT_EQ(s->GroupList()->ItemIndex(), 0);
    EXPECT_GT(s->WordList()->Count(), 0);
    s->cmdLayoutClick();
    EXPECT_TRUE(s->UseContainer);
    EXPECT_FALSE(s->GroupItems().empty());
}

TEST_F(LexiconScreen, LeavingAndComingBackRestoresPageViewSubjectGroupAndSelection)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->OpenCategory(5, 2, 1);
    s->cmdLayoutClick();
    s->cmdAddAllClick();
    const QString selection = s->YourWords()->Text();
    ASSERT_FALSE(selection.isEmpty());
    click(Vocab->ToolButton(6), QPoint(30, 36));
    advance(1500);
    click(Vocab->ToolButton(2), QPoint(30, 36));
    advance(1500);
    s = dynamic_cast<TKyVocLexiconFrm*>(Vocab->CurrentChild());
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->ContentPage()->isVisible());
    EXPECT_FALSE(s->UseContainer);
    EXPECT_EQ(s->CurrentCategory, 5);
    EXPECT_EQ(s->SubjectList()->ItemIndex(), 2);
    EXPECT_EQ(s->GroupList()->ItemIndex(), 1);
    EXPECT_EQ(s->YourWords()->Text(), selection);
}

// Tiles are kept from one category for the next: each shows its new subject, with no group
// selected but the one asked for, and still reports its clicks.
TEST_F(LexiconScreen, TilesKeptFromAnotherCategoryShowTheirNewSubjects)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->OpenCategory(2, 1, 1);
    ASSERT_GE(s->GroupItems().size(), 3u);
    s->OpenCategory(3, 0, 0);
    TODFFile* t = s->Table()->ODF();
    t->Go(3);
    const int from = t->GetFl(u"From");
    ASSERT_EQ(int(s->GroupItems().size()), t->GetFl(u"To") - from + 1);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        TKyVocLexGroupItem* tile = s->GroupItems()[std::size_t(i)];
        TOrvListControl* list = tile->ListGroup();
        EXPECT_EQ(tile->objectName(), QStringLiteral("GroupItem_%1").arg(i));
        EXPECT_EQ(tile->SubjectIndex, from + i);
        t->Go(std::uint32_t(from + i));
        const QString title = QStringLiteral("~B") + t->GetStringValue(u"SetOf").trimmed() + QStringLiteral("~b");
        EXPECT_EQ(ChildOf<TFxLabel>(*tile, "lbTitle")->Text(), title);
        EXPECT_EQ(list->Count(), t->GetFl(u"To") - t->GetFl(u"From") + 1);
        EXPECT_EQ(list->ItemIndex(), i == 0 ? 0 : -1);
    }
    s->GroupItems()[1]->ListGroup()->SetItemIndex(0);
    settle();
    EXPECT_EQ(s->CurrentSubjectID, 1);
}

namespace {

// The largest difference of one colour channel between two pictures of the same size.
int LargestChannelDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return 256;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int largest = 0;
    for (int r = 0; r < x.height(); ++r) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
        for (int c = 0; c < x.width(); ++c) {
            largest = std::max({ largest, std::abs(qRed(p[c]) - qRed(q[c])), std::abs(qGreen(p[c]) - qGreen(q[c])),
                std::abs(qBlue(p[c]) - qBlue(q[c])), std::abs(qAlpha(p[c]) - qAlpha(q[c])) });
        }
    }
    return largest;
}

} // namespace

// What the window shows of ARect of AWidget, in device pixels, cut to what the screen hands back
// (at a scale of 2 the offscreen screen gives only part of the window).
static QImage Shown(QWidget* AWidget, QRect ARect, QRect& AGrabbed)
{
    QWidget* window = AWidget->window();
    const QImage all = window->screen()->grabWindow(window->winId()).toImage();
    const qreal dpr = window->devicePixelRatioF();
    const QRect r(AWidget->mapTo(window, ARect.topLeft()) * dpr, ARect.size() * dpr);
    AGrabbed = r.intersected(all.rect());
    return all.copy(AGrabbed);
}

// Only a tile the user reaches for makes its controls; until then it paints what they will show:
// the opened tile with its group selected and the focus, the others plain. The window's first
// paint draws each tile straight, later ones from its picture.
TEST_F(LexiconScreen, APaintedTileLooksAsItWillOnceItsControlsAreMade)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->OpenCategory(2, 0, 0);
    advance(400);
    const std::vector<TKyVocLexGroupItem*>& tiles = s->GroupItems();
    ASSERT_GE(tiles.size(), 3u);
    for (TKyVocLexGroupItem* tile : tiles)
        EXPECT_TRUE(tile->findChildren<QWidget*>().isEmpty()) << tile->objectName().toStdString();
    EXPECT_TRUE(tiles[0]->hasFocus());
    EXPECT_EQ(tiles[0]->GroupIndex(), 0);
    // The row's scroll bar came up after the tiles were placed: they still stand above it.
    EXPECT_GT(s->TileBox()->horizontalScrollBar()->maximum(), 0);
    EXPECT_EQ(tiles[0]->height(), s->TileBox()->viewport()->height());
    const int inset = int(12 * tiles[0]->devicePixelRatioF());
    std::vector<QImage> straight;
    std::vector<QRect> grabbed(2);
    for (const int i : { 0, 1 })
        straight.push_back(Shown(tiles[std::size_t(i)], tiles[std::size_t(i)]->rect(), grabbed[std::size_t(i)]));
    SaveShot(s->TileBox()->grab().toImage(), QStringLiteral("lexicon-tiles@%1x").arg(ExpectedScale()));
    for (const int i : { 0, 1 }) {
        SCOPED_TRACE(i);
        TKyVocLexGroupItem* tile = tiles[std::size_t(i)];
        const QImage painted = tile->grab().toImage();
        ASSERT_NE(tile->ListGroup(), nullptr);
        settle();
        const QImage made = tile->grab().toImage();
        SaveShot(painted, QStringLiteral("lexicon-tile-%1-painted@%2x").arg(i).arg(ExpectedScale()));
        SaveShot(made, QStringLiteral("lexicon-tile-%1-made@%2x").arg(i).arg(ExpectedScale()));
        EXPECT_LE(LargestChannelDifference(painted, made), 2);
        QRect again;
        const QImage shown = Shown(tile, tile->rect(), again);
        ASSERT_EQ(again, grabbed[std::size_t(i)]);
        ASSERT_GT(again.width(), 2 * inset);
        ASSERT_GT(again.height(), 2 * inset);
        const QRect inner = QRect(QPoint(), again.size()).adjusted(inset, inset, -inset, -inset);
        EXPECT_LE(LargestChannelDifference(straight[std::size_t(i)].copy(inner), shown.copy(inner)), 2);
    }
    EXPECT_TRUE(tiles[0]->ListGroup()->hasFocus());
    EXPECT_EQ(tiles[0]->ListGroup()->ItemIndex(), 0);
    EXPECT_EQ(tiles[1]->ListGroup()->ItemIndex(), -1);
    // Taken back for the next category, the tiles let go of their controls.
    s->OpenCategory(3, 0, 0);
    for (TKyVocLexGroupItem* tile : s->GroupItems())
        EXPECT_FALSE(tile->Realized());
}

namespace {

// A widget whose paint hands itself to the tile pictures, as a painted tile does.
class TPicturePainter : public QWidget {
public:
    TPicturePainter(TLexTilePictures& APictures, TODFObj* ATable)
        : FPictures(APictures)
        , FTable(ATable)
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }
    TLexTilePictures::TLook Look;
    qreal Opacity { 1 };

protected:
    void paintEvent(QPaintEvent*) override { FPictures.Paint(*this, Opacity, FTable, Look); }

private:
    TLexTilePictures& FPictures;
    TODFObj* FTable;
};

} // namespace

// Drawn straight the first time, a look is kept from its second paint on; a picture that went to
// make room before it was painted again is not made again; a fading tile is painted from its picture
// at once.
TEST_F(LexiconScreen, ATileDrawsStraightFirstAndKeepsAPictureWorthKeeping)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->Table()->SetActive(true);
    TLexTilePictures pictures(nullptr, nullptr);
    TPicturePainter host(pictures, s->Table());
    host.resize(300, 260);
    host.Look = { LexFirstSubject, host.size(), host.devicePixelRatioF(), 1, true, false };
    const QImage first = host.grab().toImage();
    SaveShot(first, QStringLiteral("lexicon-straight@%1x").arg(ExpectedScale()));
    EXPECT_FALSE(pictures.Keeps(host.Look));
    const QImage second = host.grab().toImage();
    EXPECT_TRUE(pictures.Keeps(host.Look));
    EXPECT_LE(LargestChannelDifference(first, second), 2);
    TLexTilePictures fresh(nullptr, nullptr);
    QImage picture = fresh.Picture(s->Table(), host.Look);
    picture.setDevicePixelRatio(second.devicePixelRatio());
    EXPECT_LE(LargestChannelDifference(second, picture), 2);

    // The budget fills with pictures made after it: the one never painted again goes first.
    const QSize big(1000, 1000);
    for (int n = LexFirstSubject + 1; pictures.Keeps(host.Look); ++n)
        pictures.Picture(s->Table(), { n, big, 1, -1, false, false });
    for (int i = 0; i < 3; ++i) {
        const QImage again = host.grab().toImage();
        EXPECT_FALSE(pictures.Keeps(host.Look));
        EXPECT_LE(LargestChannelDifference(first, again), 2);
    }

    host.Look.Row = 0;
    host.Opacity = 0.5;
    host.grab();
    EXPECT_TRUE(pictures.Keeps(host.Look));
}

namespace {

double Luminance(QColor c)
{
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double x = Luminance(a), y = Luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The colour most of a picture is painted in.
QColor MostCommon(const QImage& AImage)
{
    std::map<QRgb, int> counts;
    const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    return QColor(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) { return a.second < b.second; })->first);
}

} // namespace

// Every text of a tile reads on its panel, slate without the focus and green with it.
TEST_F(LexiconScreen, ATilesTextsReadOnItsPanelWithAndWithoutTheFocus)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->OpenCategory(2, 0, 0);
    advance(400);
    const std::vector<TKyVocLexGroupItem*>& tiles = s->GroupItems();
    ASSERT_GE(tiles.size(), 2u);
    for (const int i : { 0, 1 }) {
        TKyVocLexGroupItem* tile = tiles[std::size_t(i)];
        TOrvListControl* list = tile->ListGroup();
        settle();
        EXPECT_EQ(list->hasFocus(), i == 0);
        const QColor panel = MostCommon(tile->grab().toImage());
        const struct {
            const char* text;
            std::uint32_t colour;
        } texts[] = { { "title", ChildOf<TFxLabel>(*tile, "lbTitle")->FontColor() }, { "description", ChildOf<TFxLabel>(*tile, "lbDesc")->FontColor() },
            { "rows", list->TextColor() }, { "group names", list->SpecialMColor() },
            { "rest of the titles", list->SpecialNColor() } };
        for (const auto& t : texts)
            EXPECT_GE(Contrast(QColor::fromRgba(RGBToAlphaColor(t.colour)), panel), 3.5)
                << "tile " << i << ", " << t.text << " on " << panel.name().toStdString();
    }
    // The focus moves: both tiles change their colours with their panels.
    tiles[1]->ListGroup()->setFocus();
    settle();
    EXPECT_EQ(MostCommon(tiles[0]->grab().toImage()), MostCommon(tiles[2]->grab().toImage()));
    EXPECT_EQ(tiles[0]->ListGroup()->SpecialMColor(), tiles[2]->ListGroup()->SpecialMColor());
    EXPECT_NE(tiles[1]->ListGroup()->SpecialMColor(), tiles[0]->ListGroup()->SpecialMColor());
}

TEST_F(LexiconScreen, PaintedTilesTakeKeysAndClicksAsTheirControlsDo)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->OpenCategory(2, 0, 0);
    advance(400);
    const std::vector<TKyVocLexGroupItem*>& tiles = s->GroupItems();
    ASSERT_GE(tiles.size(), 3u);
    ASSERT_GE(tiles[0]->GroupRecord(1), 1);

    // A key on the focused tile moves its group, as the list does.
    ASSERT_TRUE(tiles[0]->hasFocus());
    QTest::keyClick(tiles[0], Qt::Key_Down);
    settle();
    EXPECT_TRUE(tiles[0]->Realized());
    EXPECT_EQ(s->CurrentGroup, 1);
    EXPECT_EQ(tiles[0]->ListGroup()->ItemIndex(), 1);

    // A press on the first group row of the next tile selects that group and clears the other.
    const int record = tiles[1]->GroupRecord(0);
    click(tiles[1], QPoint(150, 96));
    EXPECT_TRUE(tiles[1]->Realized());
    EXPECT_EQ(s->CurrentSubjectID, 1);
    EXPECT_EQ(s->CurrentGroup, 0);
    EXPECT_EQ(tiles[1]->ListGroup()->GetItemData(0), record);
    EXPECT_EQ(tiles[1]->ListGroup()->ItemIndex(), 0);
    EXPECT_FALSE(tiles[0]->ListGroup()->GetListItem(1)->Selected());
    EXPECT_GT(s->WordList()->Count(), 0);

    // The icon of a third lists all its subject's words.
    click(tiles[2], QPoint(44, 40));
    EXPECT_EQ(s->CurrentSubjectID, 2);
    EXPECT_EQ(s->GroupLabel()->Text(), QStringLiteral("All"));
    EXPECT_TRUE(tiles[2]->ListGroup()->hasFocus());
}

// As the lists of the tiles in view were, the painted tiles in view are stops of the Tab key; the
// focus that reaches one goes on to its list once the tile is made.
TEST_F(LexiconScreen, TabGoesFromTileToTileInView)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->OpenCategory(2, 0, 0);
    advance(400);
    const std::vector<TKyVocLexGroupItem*>& tiles = s->GroupItems();
    ASSERT_GE(tiles.size(), 8u);
    ASSERT_TRUE(tiles[0]->hasFocus());
    QTest::keyClick(tiles[0], Qt::Key_Tab);
    EXPECT_TRUE(tiles[1]->hasFocus());
    EXPECT_FALSE(tiles[1]->Realized());
    EXPECT_EQ(tiles.back()->focusPolicy(), Qt::NoFocus);
    QTest::keyClick(tiles[1], Qt::Key_Down);
    EXPECT_TRUE(tiles[1]->ListGroup()->hasFocus());
    EXPECT_EQ(s->CurrentSubjectID, 1);
}

TEST_F(LexiconScreen, TilePicturesStayWithinTheirBudget)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    s->Table()->SetActive(true);
    TLexTilePictures pictures(nullptr, nullptr);
    const QSize big(1000, 1000);
    const qint64 first = pictures.Picture(s->Table(), { LexFirstSubject, big, 1, -1, false, false }).cacheKey();
    EXPECT_EQ(pictures.Picture(s->Table(), { LexFirstSubject, big, 1, -1, false, false }).cacheKey(), first);
    // Focused and not in turn, so a buffer taken over from the picture that went holds other corners.
    const int last = LexFirstSubject + 19;
    for (int n = LexFirstSubject + 1; n <= last; ++n) {
        pictures.Picture(s->Table(), { n, big, 1, -1, false, n % 2 == 0 });
        EXPECT_LE(pictures.Bytes(), TLexTilePictures::Budget);
    }
    TLexTilePictures fresh(nullptr, nullptr);
    EXPECT_EQ(LargestChannelDifference(pictures.Picture(s->Table(), { last, big, 1, -1, false, last % 2 == 0 }),
                  fresh.Picture(s->Table(), { last, big, 1, -1, false, last % 2 == 0 })),
        0);
    // The first went to make room, and is drawn again.
    EXPECT_NE(pictures.Picture(s->Table(), { LexFirstSubject, big, 1, -1, false, false }).cacheKey(), first);
    // One larger than the whole budget is drawn but not kept.
    const QImage& huge = pictures.Picture(s->Table(), { LexFirstSubject, QSize(300, 60000), 1, -1, false, false });
    EXPECT_EQ(huge.height(), 60000);
    EXPECT_LE(pictures.Bytes(), TLexTilePictures::Budget);
}

// Without the picture database the words' pictures come from the server: a row shows its picture
// once it has come, grown to it, without the group being filled again.
TEST_F(LexiconScreen, AWordPictureThatComesLaterShowsInItsRow)
{
    TKyVocLexiconFrm* s = openLexicon();
    ASSERT_NE(s, nullptr);
    ASSERT_FALSE(QFile::exists(programFile(QStringLiteral("Data/Illustrations.oda"))));
    // Every picture the lexicon's words name is served, and held until released.
    const std::vector<TIllustration> drawn = DrawIllustrations();
    TContentServer server;
    s->Table()->SetActive(true);
    int group = 0;
    for (int n = LexLastSubject + 1; n <= int(s->Table()->ODF()->Reccount()); ++n)
        for (const QString& line : ReadMemoUnicodeText(s->Table(), n, QStringLiteral("Words")).split(u'\n'))
            if (const int pic = ParseLexWordLine(line.trimmed()).Picture; pic > 0) {
                server.Put(ServerPicturePath(pic).toStdString(), drawn[std::size_t(pic) % drawn.size()].Picture);
                group = group > 0 ? group : n;
            }
    ASSERT_GT(group, 0) << "a group has a word with a picture";
    server.FHold = true;
    click(s->CategoryButton(1));
    s->ShowGroupWords(group);
    settle();
    TOrvListControl* list = s->WordList();
    int row = -1;
    for (int i = 0; i < list->Count() && row < 0; ++i)
        if (list->GetListItem(i)->Data > 0)
            row = i;
    ASSERT_GE(row, 0);
    list->ListModel()->SetItemIndex(row);
    settle();
    const TOrvListItem* item = list->GetListItem(row);
    EXPECT_EQ(item->ObjectData, nullptr);
    const int before = item->Height;
    const QImage waiting = list->grab().toImage();

    server.FHold = false;
    ASSERT_TRUE(WaitUntil([&] { return list->GetListItem(row)->ObjectData != nullptr; }));
    settle();
    item = list->GetListItem(row);
    const auto* thumb = static_cast<const QImage*>(item->ObjectData);
    EXPECT_GE(item->Height, thumb->height() + 2);
    EXPECT_GT(item->Height, before);
    // The picture is drawn at the row's left, where the kind's icon stood.
    const QImage shown = list->grab().toImage();
    SaveShot(waiting, QStringLiteral("lexicon-picture-waiting"));
    SaveShot(shown, QStringLiteral("lexicon-picture-arrived"));
    const QRectF at = list->ListModel()->GetItemRect(row);
    const QRect picture(int(at.x()) + 4, int(at.y() + (at.height() - thumb->height()) / 2) + 2, thumb->width() - 8,
        thumb->height() - 4);
    const QColor bar = LogicalPixel(shown, at.right() - 4, at.y() + 2);
    EXPECT_GT(InkIn(shown, picture, bar), picture.width() * picture.height() / 4);
}
