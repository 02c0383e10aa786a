#pragma once
// The sample essays page: the topics of one level of "Essays.oda" in the sliding list, with a
// letter strip and a search over the listed topics; the essay in fixed columns when the page is
// wide, and a normal and a large text size that lasts for the run. The essay shown is kept in the
// settings key "Essays" (its record number).

#include "modules/courses/writing/WritingListPage.h"

#include <memory>

class TScreenContext;
class TABCSelector;
class TAdvPanel;
class TDEXImage;
class TDibEdit;
class TDibObject;
class TDocumentView;
class TFxLabel;
class TODFObj;
class TOrvListControl;

class TWritingEssaysFrm : public TWritingListPage {
public:
    TWritingEssaysFrm(QWidget* AOwner, TScreenContext& AContext);
    // Keeps the text size for the run and writes the essay shown under "Essays".
    ~TWritingEssaysFrm() override;

    void FillEssayTopics(int ALevel);
    void RestoreEssay();
    void ShowEssay(int ARecord);
    void cmdSearchClick();
    void cmdBackListClick();
    void SearchChanged();
    void StartSearch();
    void SetLargeFont(bool ALarge);

    int CurrentLevel() const { return FCurrentLevel; }
    int CurrentIndex() const { return FCurrentIndex; }
    bool LargeFont() const { return FLargeFont; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void ListDockedChanged() override;

private:
    void MainPanelResized() override;
    void FitTitle();
    void PlaceListParts();

    std::unique_ptr<TDibObject> FBackground;
    std::unique_ptr<TDibObject> FDeco;
    int FCurrentLevel { 0 };
    int FCurrentIndex { 0 };
    bool FLargeFont { false };
    int FFixColumnWidth { -1 };
    TODFObj* odfEssays { nullptr };
    TAdvPanel* panMain { nullptr };
    QWidget* layoutTop { nullptr };
    TFxLabel* lbTitle { nullptr };
    QWidget* lineTop { nullptr };
    TDocumentView* docContent { nullptr };
    QWidget* layoutBottom { nullptr };
    TDexButton* cmdNormal { nullptr };
    TDexButton* cmdLarge { nullptr };
    QWidget* layoutContents { nullptr };
    TAdvPanel* panTopics { nullptr };
    TDexButton* cmdSearch { nullptr };
    TOrvListControl* listContent { nullptr };
    TAdvPanel* panLevels { nullptr };
    TDexButton* FLevelButtons[3] {};
    TABCSelector* ABCSelector1 { nullptr };
    QWidget* layoutSearch { nullptr };
    TAdvPanel* panSearchTop { nullptr };
    TDibEdit* edSearch { nullptr };
    TDexButton* cmdStartSearch { nullptr };
    TDexButton* cmdBackList { nullptr };
    TOrvListControl* listSearch { nullptr };
    TDEXImage* dexLevels { nullptr };
};
