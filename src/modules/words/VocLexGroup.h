#pragma once
// One subject tile of the lexicon's tile view: the subject's icon, its title and description, and
// the list of its groups. A category has a hundred tiles or more and only a few are in view, so a
// tile makes its controls only when the user reaches for it: when the pointer comes onto it or
// presses it, when a key reaches it, or when code asks for its group list (Realize). Until then it
// paints a picture of itself that one hidden tile of the same look drew (TLexTilePictures), and
// keeps its selected group and focus itself. The screen keeps its tiles for the next category; a
// tile it takes back lets go of its controls (Unrealize).

#include <QImage>
#include <QPointer>
#include <QString>
#include <QSize>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class TAdvPanel;
class TDEXBitmap;
class TDEXImage;
class TDexButton;
class TFxLabel;
class TODFObj;
class TLexTilePictures;
class TOrvListControl;

// A group list's row: its text, the group's record and its kind icon.
struct TLexGroupRow {
    QString Text;
    int Record { 0 };
    int Pic { 0 };
};

// A subject's title and description as its tile shows them, and its group rows.
struct TLexSubjectText {
    QString Title;
    QString Desc;
    std::vector<TLexGroupRow> Rows;
};

// The subjects' icons and texts, each read once for the screen's life: the lexicon is shipped
// data the program never changes, and a category is opened again and again.
class TLexSubjects {
public:
    TLexSubjects();
    ~TLexSubjects();
    // Subject record N's icon from its "Words" memo; null when it has none.
    const TDEXBitmap* Icon(TODFObj* ATable, int N);
    // Subject record N's texts; empty when the table has no such record.
    const TLexSubjectText& Text(TODFObj* ATable, int N);

private:
    void Use(TODFObj* ATable);

    TODFObj* FTable { nullptr };
    // Null for a subject without an icon.
    std::unordered_map<int, std::unique_ptr<TDEXBitmap>> FIcons;
    std::unordered_map<int, TLexSubjectText> FTexts;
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
    // The tile came into view: a realized one that does not show its subject yet reads it, a
    // painted one becomes a stop of the focus by key.
    void Reach();
    // Back to a painted tile: the controls go, the selected group stays.
    void Unrealize();

    // The selected group's row, -1 for none; the group list's once the tile is realized.
    int GroupIndex() const;
    // Selects row ARow as the group list does (a row past the last changes nothing), without firing
    // FGroupClick.
    void SetGroupIndex(int ARow);
    // The group record of row ARow, 0 for none.
    int GroupRecord(int ARow) const;
    // The row stops showing as selected; GroupIndex stays, as the list's current row does.
    void ClearGroupSelection();
    bool Realized() const { return listGroup != nullptr; }
    // Off for the pictures' stamp, which is filled again for every tile it draws: its labels
    // and rows are drawn straight at each paint, with no pictures of their own in between.
    void SetKeepPictures(bool Value);
    // The group list, made first when needed.
    TOrvListControl* ListGroup()
    {
        Realize();
        return listGroup;
    }

    TDEXImage* dexKinds() const { return FDexKinds; }
    void SetDexKinds(TDEXImage* Value);
    // Lent by the screen; without it the tile reads its subject itself.
    void SetSubjects(TLexSubjects* Value) { FSubjects = Value; }
    // Lent by the screen: the pictures a tile that is not realized paints. Without them the tile
    // realizes itself when it is shown.
    void SetPictures(TLexTilePictures* Value) { FPictures = Value; }

    int SubjectIndex { 0 };
    int SubjectID { 0 };
    std::function<void(TKyVocLexGroupItem* Sender)> FGroupClick;
    std::function<void(TKyVocLexGroupItem* Sender)> FIconClick;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // Until the tile is realized, its presses, moves, releases and wheel turns go to the control
    // they fall on once it is.
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    friend class TLexTilePictures;
    TOrvListControl* listGroup { nullptr };

    // Realizes the tile and hands event to the control under it; false when there is none.
    bool ForwardToControl(QMouseEvent* event);

    void listGroupEnter();
    void listGroupExit();
    // Reads the subject into the controls.
    void Fill();
    void FillControls();
    // The number of groups of the subject, read from the table.
    int GroupCount() const;
    // The stamp's look: row ARow current, shown selected or not, the panel as when focused.
    void ShowAs(int ARow, bool ASelected, bool AFocused);
    // The panel's fill and the texts' colours of a tile with the focus or without it; every path
    // that moves the focus shows it here.
    void ShowFocusColours(bool AFocused);

    TODFObj* odfLexicon { nullptr };
    TDEXImage* FDexKinds { nullptr };
    TLexSubjects* FSubjects { nullptr };
    TLexTilePictures* FPictures { nullptr };
    // The control that took the press a realizing tile passed on.
    QPointer<QWidget> FPressTarget;
    // The group list's current row and whether it shows as selected, while there is no list.
    int FGroupIndex { -1 };
    bool FGroupSelected { false };
    // The controls do not show SubjectIndex yet.
    bool FStale { true };

    TAdvPanel* panBackground { nullptr };
    TDexButton* cmdIcon { nullptr };
    TFxLabel* lbTitle { nullptr };
    TFxLabel* lbDesc { nullptr };
};

// The pictures of tiles that are not realized, each drawn by one hidden realized tile, so a painted
// tile looks as it will once realized. A look is drawn straight onto the tile the first time, and
// kept as a picture from its second paint on: most tiles of a category are never painted, and of
// those in view many are painted once. The pictures are kept for the screen's life within a memory
// budget, the least recently used going first: the lexicon is shipped data the program never
// changes, and a category is opened again and again. A look whose picture went unused is drawn
// straight from then on.
class TLexTilePictures {
public:
    // Subject record N as a tile of Size logical pixels at Dpr device pixels each, group row Row
    // current (-1 none) and shown selected or not, focused or not.
    struct TLook {
        int N { 0 };
        QSize Size;
        qreal Dpr { 1 };
        int Row { -1 };
        bool Selected { false };
        bool Focused { false };
        bool operator==(const TLook&) const = default;
    };
    struct TLookHash {
        std::size_t operator()(const TLook& ALook) const;
    };

    TLexTilePictures(TDEXImage* AKinds, TLexSubjects* ASubjects);
    ~TLexTilePictures();
    // Paints ALook of a subject of ATable onto ATile, which is in its paint event, at AOpacity.
    void Paint(QWidget& ATile, qreal AOpacity, TODFObj* ATable, const TLook& ALook);
    // The picture of ALook, made and kept when it is not kept yet.
    const QImage& Picture(TODFObj* ATable, const TLook& ALook);
    bool Keeps(const TLook& ALook) const;
    // The bytes the pictures may take together, and take now.
    static constexpr qsizetype Budget = qsizetype(48) << 20;
    qsizetype Bytes() const { return FBytes; }
    // The looks remembered as drawn once or as not worth a picture, each set at most.
    static constexpr std::size_t LooksRemembered = 4096;

private:
    struct TEntry {
        TLook Look;
        std::uint64_t Used { 0 };
        // Painted from the picture after the paint that made it.
        bool DrawnAgain { false };
        QImage Image;
    };
    // The stamp shows ALook of ATable.
    TKyVocLexGroupItem& Stamp(TODFObj* ATable, const TLook& ALook);
    void Use(TODFObj* ATable);
    // The kept picture of ALook, marked as used and drawn again; null when none is kept.
    const QImage* Reuse(const TLook& ALook);
    // The least recently used picture; there must be one.
    std::vector<TEntry>::iterator Oldest();
    // The picture of ALook drawn and kept, the least recently used ones going to make room.
    const QImage& Make(TODFObj* ATable, const TLook& ALook);
    // A picture goes, its buffer handed back; a look never drawn again from it is drawn straight.
    QImage Retire(std::vector<TEntry>::iterator AEntry);
    // A picture of ASize at ADpr, cleared; the buffer of the least recently used one when the
    // pictures would go over the budget.
    QImage Blank(QSize ASize, qreal ADpr);
    static void Remember(std::unordered_set<TLook, TLookHash>& ASet, const TLook& ALook);

    std::unique_ptr<TKyVocLexGroupItem> FStamp;
    TODFObj* FTable { nullptr };
    std::vector<TEntry> FEntries;
    std::unordered_set<TLook, TLookHash> FDrawnOnce;
    std::unordered_set<TLook, TLookHash> FNotWorthKeeping;
    // The last picture too large to keep.
    QImage FUnkept;
    std::uint64_t FClock { 0 };
    qsizetype FBytes { 0 };
};

// The rows of a subject's groups in a group list: "From" ... "To" of subject record N, each row its
// group's title and description, its data the group's record, its icon "PicID".
void FillLexGroupList(TOrvListControl& AList, TODFObj* ATable, int N);
// The group rows of subject record N, read from the table.
std::vector<TLexGroupRow> ReadLexGroupRows(TODFObj* ATable, int N);
void FillLexGroupList(TOrvListControl& AList, const std::vector<TLexGroupRow>& ARows);
// The look every group list shares: format text, kind icons in a column of 38, no numbers.
void PrepareLexGroupList(TOrvListControl& AList, TDEXImage* AKinds);
