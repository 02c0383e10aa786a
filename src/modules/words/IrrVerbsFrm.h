#pragma once
// The irregular verbs table of the tables menu: one row a verb with its past and past
// participle, an alphabet strip that scrolls to a letter, and a double click that looks the base
// form up in the references panel.

#include "modules/words/TablePopupFrm.h"

#include <QString>

class TDibCanvas;
class TFxLabel;
class TODFObj;
class TScreenContext;
class TOrvListControl;
class TOrvListItem;

// The format text of one verb row ("base\tpast\tparticiple"): bold columns, a raised plain
// remark in brackets after the base form, plain grey-green alternatives in brackets after the
// other forms, and orange asterisks.
QString FormatVerbRow(const QString& AText);

// The in-window message when "IrrVerbs.oda" cannot be opened.
extern const QString IrrVerbsOpenError;

class TIrrVerbsFrm : public TKyTablePopupFrm {
public:
    // The frame, then LoadVerbs.
    TIrrVerbsFrm(QWidget* AOwner, TScreenContext& AContext);

    void LoadVerbs();
    void BuildAlphabet();
    void VerbListDblClick();
    void ListABCMouseClicked();

protected:
    void Arrange() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void VerbListDrawItem(TDibCanvas& ACanvas, int Index, TOrvListItem* p, bool ASelected);

    TODFObj* odfIrrVerbs { nullptr };
    QWidget* panVerb { nullptr };
    QWidget* panPast { nullptr };
    QWidget* panPP { nullptr };
    TOrvListControl* VerbList { nullptr };
    TOrvListControl* ListABC { nullptr };
};
