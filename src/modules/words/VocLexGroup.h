#pragma once
// One subject tile of the lexicon's tile view: the subject's icon, its title and description,
// and the list of its groups. A category has a hundred tiles or more and only a few are in
// view, so a tile makes its controls and reads its subject when it is first shown (Realize) or
// its group list is first asked for; until then it is an empty frame of its size.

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
    explicit TKyVocLexGroupItem(QWidget* AOwner = nullptr);
    // Lets go of the kind icons and the table.
    ~TKyVocLexGroupItem() override;

    // The tile shows subject record N of the table: title, description, icon and groups.
    void SetGroup(TODFObj* ATable, int N);
    void LoadGroups(int N);
    void PlaceDescription();

    // Makes the controls and fills them; nothing when they exist. On the desktop the group
    // list's rows take their text's height.
    void Realize();
    bool Realized() const { return listGroup != nullptr; }
    // The group list, made first when needed.
    TOrvListControl* ListGroup()
    {
        Realize();
        return listGroup;
    }

    TDEXImage* dexKinds() const { return FDexKinds; }
    void SetDexKinds(TDEXImage* Value);

    int SubjectIndex { 0 };
    int SubjectID { 0 };
    std::function<void(TKyVocLexGroupItem* Sender)> FGroupClick;
    std::function<void(TKyVocLexGroupItem* Sender)> FIconClick;

    TAdvPanel* panBackground { nullptr };
    TDexButton* cmdIcon { nullptr };
    TFxLabel* lbTitle { nullptr };
    TFxLabel* lbDesc { nullptr };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    TOrvListControl* listGroup { nullptr };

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
