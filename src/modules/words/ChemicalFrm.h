#pragma once
// The chemical elements table of the tables menu: one striped row an element (name, symbol,
// atomic number), and a click that looks the element's name up in the references panel.

#include "modules/words/TablePopupFrm.h"

class TDibCanvas;
class TFxLabel;
class TODFObj;
class TScreenContext;
class TOrvListControl;
class TOrvListItem;

class TKyChemicalFrm : public TKyTablePopupFrm {
public:
    // The frame, then LoadElements.
    TKyChemicalFrm(QWidget* AOwner, TScreenContext& AContext);

    void LoadElements();
    void ListMouseClicked();

protected:
    void Arrange() override;

private:
    void ListDrawItem(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected);

    TODFObj* odfTables { nullptr };
    TFxLabel* lbElement { nullptr };
    TFxLabel* lbSymbol { nullptr };
    TFxLabel* lbNumber { nullptr };
    TOrvListControl* List { nullptr };
};
