#pragma once
// One subject tile of the lexicon's tile view: the subject's icon, its title and description,
// and the list of its groups. A category has a hundred tiles or more and only a few are in
// view, so a tile makes its controls and reads its subject when it is first shown (Realize) or
// its group list is first asked for; until then it is an empty frame of its size. The screen
// keeps its tiles for the next category, so a tile given another subject reads it when next
// realized.

#include <QWidget>

#include <functional>
#include <memory>
#include <unordered_map>

class TAdvPanel;
class TDEXBitmap;
class TDEXImage;
class TDexButton;
class TFxLabel;
class TODFObj;
class TOrvListControl;

// The subjects' icons, each decoded once for the screen's life: the lexicon is shipped data
// the program never changes, and a category is opened again and again.
class TLexSubjectIcons {
public:
    TLexSubjectIcons();
    ~TLexSubjectIcons();
    // Subject record N's icon from its "Words" memo; null when it has none.
    const TDEXBitmap* Icon(TODFObj* ATable, int N);

private:
    TODFObj* FTable { nullptr };
    // Null for a subject without an icon.
    std::unordered_map<int, std::unique_ptr<TDEXBitmap>> FIcons;
};

class TKyVocLexGroupItem : public QWidget {
public:
    explicit TKyVocLexGroupItem(QWidget* AOwner = nullptr);
    // Lets go of the kind icons and the table.
    ~TKyVocLexGroupItem() override;

    // The tile shows subject record N of the table: title, description, icon and groups, read
    // when the tile is next realized.
    void SetGroup(TODFObj* ATable, int N);
    void LoadGroups(int N);
    void PlaceDescription();

    // Makes the controls when they do not exist, and fills them when the subject is not read
    // yet. On the desktop the group list's rows take their text's height.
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
    // Lent by the screen; without it the tile decodes its icon itself.
    void SetSubjectIcons(TLexSubjectIcons* Value) { FIcons = Value; }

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
    // Reads the subject into the controls.
    void Fill();
    void FillControls();

    TODFObj* odfLexicon { nullptr };
    TDEXImage* FDexKinds { nullptr };
    TLexSubjectIcons* FIcons { nullptr };
    // The controls do not show SubjectIndex yet.
    bool FStale { true };
};

// The rows of a subject's groups in a group list: "From" ... "To" of subject record N, each
// row its group's title and description, its data the group's record, its icon "PicID".
void FillLexGroupList(TOrvListControl& AList, TODFObj* ATable, int N);
// The look every group list shares: format text, kind icons in a column of 38, no numbers.
void PrepareLexGroupList(TOrvListControl& AList, TDEXImage* AKinds);
