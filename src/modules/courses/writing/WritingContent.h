#pragma once
// The writing lessons page: the tree of "Writings.oda" in the sliding list, and the chosen
// lesson's document on a sheet of paper with its breadcrumb title. The row shown is kept in the
// settings key "Writing" (its record number).

#include "modules/courses/writing/WritingData.h"
#include "modules/courses/writing/WritingListPage.h"

#include <QImage>

#include <memory>
#include <vector>

class TScreenContext;
class TAdvPanel;
class TDEXImage;
class TDexPicture;
class TDibObject;
class TDocumentView;
class TFxLabel;
class TODFObj;
class TOrvListControl;

class TWritingContentFrm : public TWritingListPage {
public:
    TWritingContentFrm(QWidget* AOwner, TScreenContext& AContext);
    // Writes the selected record under "Writing".
    ~TWritingContentFrm() override;

    void FillWritingContents();
    void RestoreWritingRow();
    void RowSelected(int AIndex);

    TODFObj* Table() const { return odfWriting; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void MainPanelResized() override;
    void PaintMainPanel(QPainter& APainter, const QRectF& ARect);

    QImage FBackground;
    std::unique_ptr<TDibObject> FPaper;
    std::vector<TWritingRow> FRows;
    TODFObj* odfWriting { nullptr };
    TAdvPanel* panMain { nullptr };
    TDexPicture* picDeco { nullptr };
    TDEXImage* dexDeco { nullptr };
    QWidget* layoutPaper { nullptr };
    QWidget* layoutTitle { nullptr };
    TFxLabel* lbTitle { nullptr };
    QWidget* lineTitle { nullptr };
    TDocumentView* docContent { nullptr };
    TOrvListControl* listContent { nullptr };
    TDEXImage* dexIcons { nullptr };
};
