#pragma once
// One subject tile of the lexicon's tile view: the subject's icon, its title and description,
// and the list of its groups.

#include <QWidget>

#include <functional>

class TAdvPanel;
class TDEXImage;
class TDexButton;
class TFxLabel;
class TODFObj;
class TOrvListControl;

class TKyVocLexGroupItem : public QWidget {
public:
    // On the desktop the group list's rows take their text's height.
    explicit TKyVocLexGroupItem(QWidget* AOwner = nullptr);
    // Lets go of the kind icons and the table.
    ~TKyVocLexGroupItem() override;

    // Fills the tile from subject record N of the table: title, description, icon and groups.
    void SetGroup(TODFObj* ATable, int N);
    void LoadGroups(int N);
    void PlaceDescription();

    TDEXImage* dexKinds() const { return FDexKinds; }
    void SetDexKinds(TDEXImage* Value);

    int SubjectIndex { 0 };
    int SubjectID { 0 };
    std::function<void(TKyVocLexGroupItem* Sender)> FGroupClick;
    std::function<void(TKyVocLexGroupItem* Sender)> FIconClick;

    TAdvPanel* panBackground { nullptr };
    TDexButton* cmdIcon { nullptr };
    TOrvListControl* listGroup { nullptr };
    TFxLabel* lbTitle { nullptr };
    TFxLabel* lbDesc { nullptr };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void listGroupEnter();
    void listGroupExit();

    TODFObj* odfLexicon { nullptr };
    TDEXImage* FDexKinds { nullptr };
};

// The rows of a subject's groups in a group list: "From" ... "To" of subject record N, each
// row its group's title and description, its data the group's record, its icon "PicID".
void FillLexGroupList(TOrvListControl& AList, TODFObj* ATable, int N);
// The look every group list shares: format text, kind icons in a column of 38, no numbers.
void PrepareLexGroupList(TOrvListControl& AList, TDEXImage* AKinds);
