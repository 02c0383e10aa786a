#pragma once
// The hub's sub-screen 2, "LEARNING BY SUBJECTS": the shipped lexicon as 14 category buttons,
// each category's subjects as a row of tiles or as two lists, a group's words with meanings and
// thumbnails, a selection of words that goes into the working notebook, and an index of every
// subject.

#include "modules/words/LexiconText.h"
#include "modules/words/VocChildFrm.h"
#include "modules/words/VocLexGroup.h"

#include <QImage>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <vector>

class QScrollArea;
class TAdvPanel;
class TDibCanvas;
class TODFFile;
class TOrvListItem;
class TDEXImage;
class TDexButton;
class TDexPicture;
class TDibObject;
class TDictManager;
class TFloatAnimation;
class TFxLabel;
class TKyVocLexGroupItem;
class TODFObj;
class TOrvListControl;

// What the lexicon keeps for the rest of the run (never in the settings file).
struct TLexRunState {
    int Page { 0 }; // 0 categories, 1 content, 2 subject index
    bool UseContainer { true };
    int Category { 0 };
    int SubjectID { 0 };
    int Group { 0 };
    int SearchIndex { 0 };
    int ListSearchIndex { -1 };
    QString YourWords;
};

class TKyVocLexiconFrm : public TKyVocChildFrm {
public:
    TKyVocLexiconFrm(QWidget* AOwner, TScreenContext& AContext);
    // Keeps the run state.
    ~TKyVocLexiconFrm() override;

    void Setup() override;

    void LayoutCategories();
    void OpenCategory(int cat, int s, int g);
    void ShowCategory(int cat, int s, int g);
    void ShowCategoryTiles(int cat, int s, int g);
    void ShowCategoryLists(int cat, int s, int g);
    void ClearContent();
    void GroupClicked(TKyVocLexGroupItem* Sender);
    void SubjectIconClicked(TKyVocLexGroupItem* Sender);
    void SetCurrentTile(int AIndex);
    void ShowSubjectIcon(int N);
    std::unique_ptr<TDibObject> LoadRecordIcon(int N);
    void LoadSubjectGroups(int N);
    void ShowGroupWords(int N);
    void AddGroupWords(const QString& AText, int AIcon);
    std::unique_ptr<QImage> MakeWordPicture(int b);
    void SelectWord(int i);
    void ShowSubjectIndex();
    void FillSubjectIndex();
    void AddSelectionToNotebook();

    void cmdCatClick(int ATag);
    void cmdLayoutClick();
    void cmdCategoryClick();
    void cmdCategory2Click();
    void listSubjectsChanged();
    void listGroupsChanged();
    void listWordsChanged();
    void listWordsMouseClicked();
    void listWordsDblClick();
    void cmdAddClick();
    void cmdAddAllClick();
    void cmdRemoveClick();
    void cmdClearClick();
    void cmdAddToVocsClick();
    void listSearchChanged();
    void cmdShowSearchedClick();

    // For the tests.
    int CurrentCategory { 0 };
    int CurrentSubject { 0 };
    int CurrentSubjectID { 0 };
    int CurrentGroup { 0 };
    int CurrentSearchIndex { 0 };
    int CurrentListSearchIndex { -1 };
    bool UseContainer { true };
    TODFObj* Table() const { return odfLexicon; }
    const TLexCategoryGrid& Grid() const { return FGrid; }
    TDexButton* CategoryButton(int i) const { return FButtons[std::size_t(i)]; }
    const std::vector<TKyVocLexGroupItem*>& GroupItems() const { return FGroupItems; }
    QScrollArea* TileBox() const { return Container; }
    // Where the tile row is scrolled to, or is being scrolled to.
    int TileScrollTarget() const { return FScrollTarget; }
    QWidget* CategoryPage() const { return layoutCategory; }
    QWidget* ContentPage() const { return layoutContent; }
    QWidget* SearchPage() const { return layoutSearch; }
    TOrvListControl* SubjectList() const { return listSubjects; }
    TOrvListControl* GroupList() const { return listGroups; }
    TOrvListControl* WordList() const { return listWords; }
    TOrvListControl* YourWords() const { return listYourWords; }
    TOrvListControl* SearchList() const { return listSearch; }
    TOrvListControl* SearchGroupList() const { return listSearchGroup; }
    TFxLabel* SubjectLabel() const { return lbSubject; }
    TFxLabel* GroupLabel() const { return lbGroup; }
    TDexButton* AddButton() const { return cmdAdd; }
    TDexButton* RemoveButton() const { return cmdRemove; }
    TDexButton* AddAllButton() const { return cmdAddAll; }
    TDexButton* ClearButton() const { return cmdClear; }
    TDexButton* ShowSearchedButton() const { return cmdShowSearched; }
    TDexButton* LayoutButton() const { return cmdLayout; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    // The tile row's viewport shrinks when its scroll bar comes up: the tiles follow it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildCategoryPage();
    void BuildContentPage();
    void BuildSearchPage();
    void LoadPictures();
    void panMainResize();
    void layoutContentResize();
    void layoutSearchResized();
    void ShowContentPage();
    // The content page in one view, the old tiles gone, the category's title and description
    // shown; its first and last subject. False when the table has no record cat.
    bool ShowCategoryHeader(int cat, bool ATiles, int& AFrom, int& ATo);
    void UpdateSelectionButtons();
    void SizeSubjectList();
    void ScrollTilesTo(int x);
    // The tiles and their row take the viewport's height, so the scroll bar covers none of them.
    void FitTilesToView();
    // The tiles in view are shown and reached: a realized one reads its new subject, a painted one
    // becomes a stop of the Tab key.
    void RealizeVisibleTiles();
    // The shown tiles let go of their controls and are kept for the next category.
    void RecycleTiles();
    void LoadSubjectPicture(TDEXImage& AImage, int N);
    QString SubjectTitle(int N);
    TODFFile* GoTo(int N);
    void listWordsDrawItem(TOrvListItem* p, TDibCanvas& ACanvas, bool ASelected);
    void listWordsMeasureItem(TOrvListItem* p, int& h);
    // A word's picture that the server sends later goes into the rows waiting for it.
    void WatchWordPictures();
    void WordPictureArrived(int AIndex);

    TODFObj* odfLexicon { nullptr };
    TLexCategoryGrid FGrid;

    TAdvPanel* panMain { nullptr };
    std::unique_ptr<TDibObject> FBackground;
    TDEXImage* dexCategory { nullptr };
    TDEXImage* dexKinds { nullptr };
    TDEXImage* dexSubjIcon { nullptr };
    TDEXImage* dexSearchIcon { nullptr };

    QWidget* layoutCategory { nullptr };
    TFxLabel* lbChoose { nullptr };
    std::array<TDexButton*, LexCategoryCount> FButtons {};
    TDexButton* cmdSearch { nullptr };

    QWidget* layoutContent { nullptr };
    TAdvPanel* panSetOf { nullptr };
    TFxLabel* lbSetOf { nullptr };
    TFxLabel* lbSetDesc { nullptr };
    QWidget* AniIndicator1 { nullptr };
    TDexButton* cmdLayout { nullptr };
    TDexButton* cmdCategory { nullptr };
    TDexButton* cmdGroupSearch { nullptr };
    QWidget* layoutGroup { nullptr };
    QWidget* panContainer { nullptr };
    QScrollArea* Container { nullptr };
    QWidget* FTiles { nullptr };
    std::unique_ptr<TFloatAnimation> FTileScroll;
    int FScrollTarget { 0 };
    QWidget* panSingle { nullptr };
    TOrvListControl* listSubjects { nullptr };
    TOrvListControl* listGroups { nullptr };
    TAdvPanel* panWords { nullptr };
    TDexPicture* SubjectIcon { nullptr };
    TFxLabel* lbSubject { nullptr };
    TFxLabel* lbGroup { nullptr };
    TOrvListControl* listWords { nullptr };
    TFxLabel* lbYourWords { nullptr };
    TDexButton* cmdAdd { nullptr };
    TDexButton* cmdRemove { nullptr };
    TDexButton* cmdAddAll { nullptr };
    TDexButton* cmdClear { nullptr };
    TOrvListControl* listYourWords { nullptr };
    TDexButton* cmdAddToVocs { nullptr };

    QWidget* layoutSearch { nullptr };
    TDexButton* cmdCategory2 { nullptr };
    TFxLabel* lbSearch { nullptr };
    TOrvListControl* listSearch { nullptr };
    TDexPicture* DexPicture1 { nullptr };
    TFxLabel* lbSearchGroup { nullptr };
    TOrvListControl* listSearchGroup { nullptr };
    TDexButton* cmdShowSearched { nullptr };

    std::vector<TKyVocLexGroupItem*> FGroupItems;
    TLexSubjects FSubjects;
    // Made after FSubjects, which it borrows.
    std::unique_ptr<TLexTilePictures> FTilePictures;
    // Tiles of an earlier category for the next one (children of FTiles); those it leaves over are
    // hidden.
    std::vector<TKyVocLexGroupItem*> FTilePool;
    std::vector<std::unique_ptr<TDibObject>> FGroupIcons;
    std::vector<std::unique_ptr<QImage>> FPics;
    QPointer<TDictManager> FPictureSource;
    int FPictureWatch { 0 };
    std::vector<std::unique_ptr<TDibObject>> FSetIcons;
};
