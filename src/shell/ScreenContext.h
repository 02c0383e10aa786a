#pragma once
// What a module screen or panel is given of the program at construction: the data module, the
// window's message boxes, the dictionary look-up and speaking, the references panel, the pointer
// gestures, the learner's notebook, and typed entries that hold the hooks between modules and the
// state a screen keeps for the rest of the run. The main window builds one and the program's main
// adds the modules' hooks; a test fills only the pieces its screen uses.
//
// Every call is a small piece that is called only when set, so an unset piece does nothing and
// returns an empty value.

#include "shell/MessageFrm.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <typeindex>

class QPointF;
class TDocumentView;
class TGestureRecognizer;
class TKyDataObj;
class TODFObj;
class TObjectItem;

class TScreenContext {
public:
    // The gestures are the recogniser every control feeds.
    TScreenContext();
    TScreenContext(const TScreenContext&) = delete;
    TScreenContext& operator=(const TScreenContext&) = delete;

    // The data module: its path aliases, settings file name, tables, pictures and GUI resource
    // file. Null where a test gives none; screens then show their empty state.
    TKyDataObj* Data { nullptr };
    // The recogniser the controls feed; a screen that reads taps and swipes asks the same one.
    TGestureRecognizer* Gestures { nullptr };

    // The window's in-window message box; ShowMessage is an information box with OK.
    void MessageDialog(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons,
        TCloseDialogProc ACloseDialogProc = {}) const;
    void ShowMessage(const QString& AMsg) const;
    std::function<void(const QString& AMessage, int ADialogType, TMsgDlgButtons AButtons, TCloseDialogProc AClose)>
        OnMessageDialog;

    // The references panel: a word looked up (the result is always empty), the panel slid in or
    // out, the settings frame at a part, and the illustration window.
    QString SearchEDic(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow) const;
    void ShowReferences(bool AShow) const;
    void ShowSettings(int APart) const;
    void ShowIllustration(TObjectItem* AObj, const QString& AWord, std::int32_t ASound) const;
    std::function<QString(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow)> OnSearchEDic;
    std::function<void(bool AShow)> OnShowReferences;
    std::function<void(int APart)> OnShowSettings;
    std::function<void(TObjectItem* AObj, const QString& AWord, std::int32_t ASound)> OnShowIllustration;

    // The window: focus taken from the screen's controls, the listening courses changed, the
    // advanced grammar screen opened at unit UnitNum, item "A" = 0, "B" = 1, ...
    void KillFocus() const;
    void ListeningsChanged() const;
    void LoadGrammarUnit(int UnitNum, const QString& Part) const;
    std::function<void()> OnKillFocus;
    std::function<void()> OnListeningsChanged;
    std::function<void(int UnitNum, const QString& Part)> OnLoadGrammarUnit;

    // Speaking from the English-Vietnamese dictionary: a word, or the word under a point of a
    // document. Unset until the dictionaries are installed.
    void SpeakWord(const QString& AWord) const;
    void ClickSpeakWord(TDocumentView& ADoc, const QPointF& APoint) const;
    std::function<void(const QString& AWord)> OnSpeakWord;
    std::function<void(TDocumentView& ADoc, const QPointF& APoint)> OnClickSpeakWord;

    // The learner's working vocabulary notebook ("Date", "Word", memo "Meaning") opened for
    // adding words; inactive or null when it cannot be opened, after the opener said why.
    std::unique_ptr<TODFObj> OpenNotebook() const;
    std::function<std::unique_ptr<TODFObj>()> OnOpenNotebook;

    // The one entry of type T, made on first use and owned by the context: the hooks one module
    // offers another (filled by the program's main) and the state a screen keeps for the rest of
    // the run (never in the settings file). T needs a default constructor.
    template <class T>
    T& Entry()
    {
        std::shared_ptr<void>& slot = FEntries[std::type_index(typeid(T))];
        if (!slot)
            slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

private:
    std::map<std::type_index, std::shared_ptr<void>> FEntries;
};
