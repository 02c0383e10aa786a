#pragma once
// The measurements table of the tables menu: a list of measurement titles on the left and the
// chosen table, a tracker picture with its hot regions shown as bars, filling the rest.

#include "modules/words/TablePopupFrm.h"

class TODFObj;
class TScreenContext;
class TOrvListControl;
class TTrackerControl;

class TKyMeasuresFrm : public TKyTablePopupFrm {
public:
    // The frame, LoadTitles, then row 0 selected, which shows the first table.
    TKyMeasuresFrm(QWidget* AOwner, TScreenContext& AContext);

    void LoadTitles();
    void ListChanged();

protected:
    void Arrange() override;
private:

    TODFObj* odfTables { nullptr };
    TOrvListControl* List { nullptr };
    TTrackerControl* Content { nullptr };
};
