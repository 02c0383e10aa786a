#pragma once
// The two English dictionaries of the references panel: a word list with a search box and an
// alphabet strip above the entry of the selected word (heading with its sound, the entry, the
// closing lines), a bar with popups for derived words, idioms and word classes, and a back
// history. The English-English frame is the English-Vietnamese one with fewer features.
//
// EnglishDicFrm.cpp: the controls, their arrangement and events; EnglishDicEntry.cpp: look-ups,
// loading an entry and the popups' lists.

#include "modules/words/DictLookUp.h"
#include "modules/words/History.h"

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <cstdint>

class TABCSelector;
class TControl;
class TDexButton;
class TDictManager;
class TDocumentView;
class TFxLabel;
class TODFList;
class TODFObj;
class TObjectInfo;
class TOrvListControl;
class TScreenContext;
class TTimerDibEdit;

class TKyEnglishDicFrm : public QWidget {
public:
    ~TKyEnglishDicFrm() override;

    // Looks AWord up (ID: the homonym asked for, 0 for any) and shows its entry; false when it is
    // not found or, for a phrase found inside an entry, when that entry was not the one shown.
    bool SearchEDic(const QString& AWord, std::int32_t ID);
    // Speaks the entry shown when automatic speaking is on and it has a sound.
    void AutoSpeakWord();
    void ShowNotFound(const QString& AWord);
    void HideNotFound();
    // The headword shown.
    QString EWordDisplaying() const { return FEWordDisplaying; }
    std::int32_t CurrentWord() const { return FCurrentWord; }
    std::int32_t SoundPos() const { return FSoundPos; }
    TKyHistory& History() { return FHistory; }
    TDictLanguage Language() const { return FLanguage; }
    bool BriefView() const { return FBriefView; }
    bool IdiomView() const { return FIdiomView; }
    bool LargeList() const { return FLargeList; }
    // Hides the three popups.
    void HidePopups();

    // The button events, as a click runs them.
    void cmdEDicGoClick();
    void cmdBackClick();
    void cmdBriefClick();
    void cmdViewIdiomClick();
    void cmdSoundClick();
    // A click on the word list, from the list itself (Sender the list) or from the frame.
    void ListClick(bool AFromList);

protected:
    TKyEnglishDicFrm(QWidget* AOwner, TScreenContext& AContext, TDictLanguage ALanguage);

    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool EV() const { return FLanguage == TDictLanguage::EnglishVietnamese; }
    // The program's dictionary module; null where the context gives none.
    TDictManager* Manager() const;
    TODFObj* Dictionary() const;
    void UseDictionary() const;
    void CreateControls();
    TDexButton* NewBarButton(int APicture, const QString& AHint);
    QWidget* NewPopup(const QString& ATitle, TOrvListControl*& AList);
    void LoadResources();
    void LoadTemplates();
    void LoadData();
    void Arrange();
    void ArrangeHeader();
    void ShowLargeList();
    void ShowSmallList();
    void ShowPopup(QWidget* APopup, Qt::Alignment ASide);

    // EnglishDicEntry.cpp.
    std::int32_t SearchPhrase(const QString& AWord);
    // False when the entry has nothing to show and the one shown before stays.
    bool LoadEntry(std::int32_t Num);
    void ShowSames(std::int32_t Num);
    void FillKinds();
    void FillIdioms();
    void SelectRow(std::int32_t ARow);
    void SeekPrefix(const QString& AText);
    // Selects the headword nearest AText with its neighbours on both sides in view.
    void ShowNearWords(const QString& AText);
    std::uint8_t IdiomFormat() const;

    // Events.
    void EditKeyDown(int& key, QChar& keyChar);
    void ListKeyDown(int& key, QChar& keyChar);
    void DocKeyDown(int& key, QChar& keyChar, bool ctrl);
    void TypeIntoEdit(QChar c);
    void ShowInEdit(const QString& AText);
    void DocMouseDown(Qt::MouseButton Button, bool ctrl, float X, float Y);
    void DocTextClick();
    void ObjClick(TDocumentView& ADoc, TObjectInfo* AInfo);
    void ListIconIndex(int Row, int& Idx);
    void ListTrailIconIndex(int Row, int& Idx);
    void ListItemContent(qint64 ARecNo, QString& Content);
    void IdiomListChanged();
    void SameListChanged();
    void KindListChanged();

    TScreenContext& FContext;
    TDictLanguage FLanguage;
    std::int32_t FCurrentWord { 0 };
    std::int32_t FSoundPos { 0 };
    bool FBriefView { false };
    bool FIdiomView { true };
    TKyHistory FHistory;
    bool FLargeList { false };
    QString FEWordDisplaying;
    // A list filled in code raises no selection of its own.
    bool FFillingLists { false };
    QByteArray FLentPicture;

    QWidget* panWords { nullptr };
    QWidget* Layout1 { nullptr };
    TABCSelector* ABCSelector1 { nullptr };
    TDexButton* cmdEDicGo { nullptr };
    TDexButton* iconSearch { nullptr };
    QWidget* ltContent { nullptr };
    QWidget* panButtons { nullptr };
    TDexButton* cmdSames { nullptr };
    TDexButton* cmdIdioms { nullptr };
    TDexButton* cmdBrief { nullptr };
    TDexButton* cmdViewIdiom { nullptr };
    TDexButton* cmdKind { nullptr };
    TDexButton* cmdSearchImage { nullptr };
    QWidget* panHeader { nullptr };
    TDocumentView* docHeader { nullptr };
    TDocumentView* docEDic { nullptr };
    TDocumentView* docFooter { nullptr };
    TDexButton* cmdSound { nullptr };
    QWidget* ltNotFound { nullptr };
    TFxLabel* lbNotFound { nullptr };
    QWidget* panSames { nullptr };
    QWidget* panIdioms { nullptr };
    QWidget* panKinds { nullptr };
    TOrvListControl* SameList { nullptr };
    TOrvListControl* IdiomList { nullptr };
    TOrvListControl* KindList { nullptr };

protected:
    // The children the derived screens read.
    TODFList* WordList { nullptr };
    TDexButton* cmdBack { nullptr };
    TTimerDibEdit* edWord { nullptr };
};

// The English-Vietnamese dictionary ("EVDic").
class TKyEVDicFrm : public TKyEnglishDicFrm {
public:
    TKyEVDicFrm(QWidget* AOwner, TScreenContext& AContext);
    std::int32_t CurrentEVWord() const { return CurrentWord(); }
    TKyHistory& EVDicHistory() { return History(); }
    TODFList* EVList() const { return WordList; }
    TTimerDibEdit* edEVWord() const { return edWord; }
    TDexButton* cmdEVBack() const { return cmdBack; }
};

// The English-English dictionary ("EEDic"): no derived words, brief view or idiom view.
class TKyEEDicFrm : public TKyEnglishDicFrm {
public:
    TKyEEDicFrm(QWidget* AOwner, TScreenContext& AContext);
    std::int32_t CurrentEEWord() const { return CurrentWord(); }
    TKyHistory& EEDicHistory() { return History(); }
    TODFList* EEList() const { return WordList; }
    TTimerDibEdit* edEEWord() const { return edWord; }
    TDexButton* cmdEEBack() const { return cmdBack; }
};
