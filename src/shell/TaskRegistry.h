#pragma once
// What the main window reaches of the modules above the shell: the screen of each task, the
// installed listening courses, the references panel, the settings frame, the table popups, the
// start screen's listening box, the dictionary manager and the grammar unit opener. The program's
// main fills it before the splash runs; the shell itself never names a module.

#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class QPointF;
class TDocumentView;
class TKyChildFrm;
class TObjectItem;
class TOrvResourceFile;
class TScreenContext;

// The references side panel's frame: the dictionaries and the reference tables.
class TKyReferencePanel : public QWidget {
public:
    using QWidget::QWidget;
    // Makes the dictionary page the panel opens with.
    virtual void CreateDefaultDict() = 0;
    // Looks a word up: opens the dictionary page, speaks the word when asked and forces the
    // panel open when asked. The result is always empty.
    virtual QString SearchEDic(const QString& AWord, int ID, bool Inform, bool AAutoSpeak, bool AForceShow) = 0;
    // The frame shows a dictionary; AOpen asks for the panel to be slid in.
    std::function<void(QObject* Sender, bool AOpen)> OnShowDict;
};

// The illustration window: one picture of an entry, larger and zoomable, with its word and sound.
class TKyIllustrationWindow : public QWidget {
public:
    using QWidget::QWidget;
    // The picture of a picture object; anything else clears it.
    virtual void SetPicture(TObjectItem* obj) = 0;
    virtual void SetWord(const QString& AWord, std::int32_t ASound) = 0;
};

// The settings frame, shown in the references panel.
class TKySettingsPanel : public QWidget {
public:
    using QWidget::QWidget;
    // Reads the settings again before the frame is shown.
    virtual void CheckData() = 0;
    // Selects a part (tab) of the frame.
    virtual void ShowPart(int APart) = 0;
    // The user leaves the frame.
    std::function<void(QObject* Sender)> OnGoBack;
};

// The listening-course library on the start screen.
class TKyListeningBox : public QWidget {
public:
    using QWidget::QWidget;
    // Its pictures from the open GUI resource file.
    virtual void LoadResources(TOrvResourceFile& APack) = 0;
    // Shows the installed courses and those the server offers.
    virtual void GetListeningsOnServer() = 0;
    // 0 in the start screen's landscape arrangement, 1 in portrait.
    virtual void ArrangeOrient(std::uint8_t AOrient) = 0;
    // 7000 + the index of the course the user chose, set before OnOpenEvent.
    int SelectedListeningID { 0 };
    std::function<void(QObject* Sender)> OnOpenEvent;
};

// One installed listening course.
struct TKyListeningInfo {
    QString lisName;
    QString lisFolder;
    QString lisCommand;
};

// The installed listening courses.
class TKyListeningCourses {
public:
    virtual ~TKyListeningCourses() = default;
    virtual int GetListeningCount() const = 0;
    // Empty outside the range.
    virtual QString GetListeningNames(int Index) const = 0;
    virtual std::optional<TKyListeningInfo> GetListenings(int Index) const = 0;
};

enum class TKyTablePopup { IrregularVerbs, Measurements, ChemicalElements };

// What the settings frame reaches of the dictionary manager: whether each downloadable file (the
// six sound volumes, the illustrations database) is present, the size it must have, and closing
// its table so that the file can be deleted or replaced.
class TKyDictFiles {
public:
    virtual ~TKyDictFiles() = default;
    // Looks at the files again.
    virtual void CheckDataAvailable() = 0;
    // Volume Index (1 ... 6); false outside.
    virtual bool GetSoundAvailable(int Index) const = 0;
    virtual bool PicturesAvailable() const = 0;
    // The size a present file has; 0 when it is not known.
    virtual qint64 SoundFileSizes(int Index) const = 0;
    virtual qint64 PicturesFileSize() const = 0;
    virtual void CloseSound(int Index) = 0;
    virtual void ClosePictures() = 0;
};

// The dictionary the references panel prefers for the rest of the run, chosen on the settings
// frame and never stored: non-zero the English-English one.
struct TDictPreference {
    std::int32_t EEDicIsDefault { 0 };
};

struct TShellModules {
    // Every screen is made on the window's context, which it keeps for its life.
    using TScreenFactory = std::function<TKyChildFrm*(QWidget* AOwner, TScreenContext& AContext)>;

    // The screen class of each task ID of the task table (the start screen is the shell's own).
    std::map<int, TScreenFactory> Screens;
    // The listening screen of an installed course; the window gives it the course's folder.
    std::function<TKyChildFrm*(QWidget* AOwner, TScreenContext& AContext, const TKyListeningInfo& ACourse)> ListeningScreen;
    // The single listening-course manager; none means no course is installed.
    std::function<TKyListeningCourses*(TScreenContext& AContext)> ListeningManager;
    std::function<TKyReferencePanel*(QWidget* AOwner, TScreenContext& AContext)> ReferencePanel;
    std::function<TKySettingsPanel*(QWidget* AOwner, TScreenContext& AContext)> SettingsPanel;
    std::function<QWidget*(QWidget* AOwner, TScreenContext& AContext, TKyTablePopup AKind)> TablePopup;
    std::function<TKyListeningBox*(QWidget* AOwner, TScreenContext& AContext)> ListeningBox;
    // Creates the dictionary manager, which lives until the program ends; it shows its popup
    // dictionary frame through AShowSubDict.
    std::function<void(QObject* AOwner, std::function<void(QWidget* ASubDict)> AShowSubDict)> DictManager;
    // The illustration window, made once by the main window, its owner.
    std::function<TKyIllustrationWindow*(QWidget* AOwner, TScreenContext& AContext)> IllustrationWindow;
    // Opens unit UnitNum of the advanced grammar screen (task 3) at item AItem.
    std::function<void(TKyChildFrm* AScreen, int UnitNum, int AItem, bool AShow)> LoadGrammarUnit;
    // Speaks the English-Vietnamese dictionary's sound of the word under a point of a document, for
    // the screens beside the dictionaries; empty until the dictionaries are installed.
    std::function<void(TDocumentView& ADoc, const QPointF& APoint)> ClickSpeakWord;
    // Adds the modules' hooks to the context the main window made for its screens.
    std::function<void(TScreenContext& AContext)> FillContext;
};

// The one registry of the running program.
TShellModules& ShellModules();
