#pragma once
// The common errors page: the errors of "CErrors.oda" by group in the sliding list, the chosen
// error's document with its key words in a strip beside it, and a word index (the last record)
// that leads from a word to its error. The row shown is kept in the settings key "CommonErrors".

#include "modules/courses/writing/WritingListPage.h"

#include <QImage>

class TScreenContext;
class TAdvPanel;
class TDEXImage;
class TDocumentView;
class TFxLabel;
class TODFObj;
class TOrvListControl;

class TWritingErrorFrm : public TWritingListPage {
public:
    TWritingErrorFrm(QWidget* AOwner, TScreenContext& AContext);
    // Writes the selected row under "CommonErrors".
    ~TWritingErrorFrm() override;

    void FillErrorContents();
    void FillErrorSearch();
    void RestoreErrorRow();
    void RowSelected(int AIndex);
    void SearchRowSelected(int AIndex);
    void cmdShowSearchClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void ListDockedChanged() override;

private:
    void MainPanelResized() override;
    void PlaceTitle();
    void PlaceWords();

    QImage FBackground;
    TODFObj* odfErrors { nullptr };
    TAdvPanel* panMain { nullptr };
    QWidget* layoutTop { nullptr };
    TFxLabel* lbTitle { nullptr };
    QWidget* lineTop { nullptr };
    TDexButton* cmdShowSearch { nullptr };
    QWidget* layoutContent { nullptr };
    TDocumentView* docContent { nullptr };
    QWidget* layoutWords { nullptr };
    TOrvListControl* listWords { nullptr };
    QWidget* lineWords { nullptr };
    TAdvPanel* panSearch { nullptr };
    TOrvListControl* listSearch { nullptr };
    TOrvListControl* listContent { nullptr };
    TDEXImage* dexIcons { nullptr };
};
