#pragma once
// The Vietnamese-English dictionary of the references panel: the Vietnamese headwords with a
// search box and a Vietnamese alphabet strip, the entry of the selected headword, and after a
// look-up the list of every headword that holds the typed text as a whole word, filled by a
// finder while the user goes on working.

#include <QString>
#include <QStringList>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

class QTimer;
class TABCSelector;
class TAnimateButton;
class TDEXImage;
class TDexButton;
class TDictManager;
class TDocumentView;
class TFoundWordWidths;
class TFxLabel;
class TKyVEDicFrm;
class TODFFile;
class TODFList;
class TODFObj;
class TOrvListControl;
class TScreenContext;
class TSearchEdit;
class TStructItem;

// The order of the finder's list: Vietnamese alphabetical order of the words, a headword that
// opens with a bracketed word filed under the words after it.
bool FoundWordBefore(QStringView A, QStringView B);

// The whole-word finder. It walks the records in batches from a zero-interval timer on the GUI
// thread, so that every record access and list change happens there, and it is a child of its
// frame: freeing the frame ends it, and no step can run on a frame that is gone.
class TFindWordThread : public QObject {
public:
    // Stores them, FindingIndex := 1, and starts at once. AWord is " " + the text + " ".
    TFindWordThread(TKyVEDicFrm* AVEDic, const QString& AWord, const bool* AContinue);
    ~TFindWordThread() override;

    // Records examined each timer round; the rest of the events run between rounds. A round of
    // this many takes well under a millisecond, and fewer rounds spare the event loop's turns.
    static constexpr int BatchSize = 1000;

    // Runs up to ACount steps; false once the finder has ended (every record examined or the
    // continue flag cleared), and then its end event has fired.
    bool Steps(int ACount);
    bool Finished() const { return FFinished; }
    // Whether " " + AText + " " holds " " + AWord + " " (case-sensitive).
    static bool HoldsWholeWord(QStringView AText, QStringView AWord);

    QString WordToFind;
    std::uint32_t FindingIndex { 1 };
    // Fired once, when the finder ends by itself or by its flag.
    std::function<void(TFindWordThread* Sender)> OnTerminate;

private:
    // One record: its headword, in spaces, holding the word (case-sensitive) joins the list.
    // AField is the headword's bytes in the table's record buffer, AUnits its width.
    void CheckRecord(TODFFile& ATable, const std::uint8_t* AField, std::size_t AUnits);
    // The words found since the list was last laid out join it.
    void FlushFound();
    void Finish();

    // WordToFind without its spaces.
    QString FCore;
    TKyVEDicFrm* FVEDic { nullptr };
    const bool* FContinue { nullptr };
    QTimer* FTimer { nullptr };
    QStringList FPending;
    QString FWord;
    qint64 FFlushedAt { 0 };
    std::uint32_t FCount { 0 };
    bool FFinished { false };
};

class TKyVEDicFrm : public QWidget {
public:
    TKyVEDicFrm(QWidget* AOwner, TScreenContext& AContext);
    // Writes "VEDic"; a running finder ends with the frame, before its controls go.
    ~TKyVEDicFrm() override;

    // The look-up of the search box's text: its entry when it is a headword, and the finder.
    void cmdVietGoClick();
    void cmdFindingClick() { ContFinding = false; }
    // Shows record r of the table (1-based) in the entry view.
    void ShowEntry(std::int32_t r);

    std::uint16_t DicVersion() const { return FDicVersion; }
    bool LargeList() const { return FLargeList; }
    // The finder under way; null when none runs.
    TFindWordThread* Finder() const { return FFinder.get(); }
    // The record whose entry is shown, 0 for none.
    std::int32_t ShownRecord() const { return FShown; }
    TODFObj* Table() const;

    // The finder's continue flag.
    bool ContFinding { false };

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    friend class TFindWordThread;

    void CreateControls();
    void LoadResources();
    void LoadData();
    void FrameResize();
    void ShowLargeList();
    void ShowSmallList();
    void SelectRow(std::int32_t ARow);
    void StartFinding(const QString& AText);
    void StopFinder();
    void FindingDone(TFindWordThread* Sender);
    void SetSearchVisible(bool AVisible);

    // Events.
    void VEListClick();
    void edVietChange();
    void edVietChanged();
    void VietFindListChanged();
    void VEListKeyDown(int& key, QChar& keyChar);
    void docVDicKeyDown(int& key, QChar& keyChar);
    void TypeIntoEdit(QChar c);
    void docVDicHyperLink(const QString& ALink);
    void docVDicTextClick();
    void docVDicMouseDown(Qt::MouseButton Button, bool ctrl, float X, float Y);
    void docVDicLongPressed();
    void ABCSelector1CharClick(const QString& AText);
    void ABCSelector1Extent();

    // The English-Vietnamese dictionary that speaks and looks up English words; may be null.
    TDictManager* EnglishDictionary() const;

    TScreenContext& FContext;
    // The data module's table, taken when the frame is made.
    TODFObj* FTable { nullptr };
    std::uint16_t FDicVersion { 0 };
    bool FLargeList { false };
    std::int32_t FShown { 0 };
    std::unique_ptr<TFindWordThread> FFinder;
    // A found word the frame selects itself raises no look-up of its own.
    bool FFillingFound { false };
    // Measures the found-words list's rows in its font.
    std::unique_ptr<TFoundWordWidths> FWidths;

    QWidget* ltLists { nullptr };
    QWidget* Layout2 { nullptr };
    TDexButton* iconSearch { nullptr };
    TSearchEdit* edViet { nullptr };
    TDexButton* cmdVietGo { nullptr };
    QWidget* panWords { nullptr };
    TODFList* VEList { nullptr };
    TABCSelector* ABCSelector1 { nullptr };
    QWidget* panSearch { nullptr };
    TFxLabel* lbFind { nullptr };
    TAnimateButton* cmdFinding { nullptr };
    TOrvListControl* VietFindList { nullptr };
    QWidget* ltDoc { nullptr };
    QWidget* Layout4 { nullptr };
    TFxLabel* lbWord { nullptr };
    TDocumentView* docVDic { nullptr };
    TDEXImage* dexFinding { nullptr };
};
