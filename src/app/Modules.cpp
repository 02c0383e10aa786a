/*
 * Fills the shell's table of factories and hooks, so that the shell can make screens, panels and
 * popups and reach the dictionary without naming their classes. InstallModules only stores
 * callbacks there; the widgets and the dictionary module are built when the shell calls them. The
 * dictionary is shared through one guarded pointer, which the DictManager hook sets and the other
 * callbacks look up at the moment of use, so they may be installed before it exists. FillContext
 * does the same work for a single screen context, hanging the services that screens ask of each
 * other on its entries.
 */
#include "Modules.h"

#include "foundation/ODFObj.h"
#include "modules/courses/conversation/ConversationFrm.h"
#include "modules/courses/grammar/ABCGramFrm.h"
#include "modules/courses/grammar/ABCVocabularyHost.h"
#include "modules/courses/grammar/GrammarFrm.h"
#include "modules/courses/listening/LisCommon.h"
#include "modules/courses/listening/ListeningBox.h"
#include "modules/courses/listening/ListeningFrm.h"
#include "modules/courses/pronunciation/PronunciationFrm.h"
#include "modules/courses/speaking/SpeakingFrm.h"
#include "modules/courses/writing/WritingFrm.h"
#include "modules/exams/QAFunnyFrm.h"
#include "modules/exams/QANormalFrm.h"
#include "modules/exams/QASpelling.h"
#include "modules/exams/QATestFrm.h"
#include "modules/movies/MoviesFrm.h"
#include "modules/words/ABCVocFrm.h"
#include "modules/reading/ReadingFrm.h"
#include "modules/words/ChemicalFrm.h"
#include "modules/words/DictFilesLink.h"
#include "modules/words/DictManager.h"
#include "modules/words/IrrVerbsFrm.h"
#include "modules/words/MeasuresFrm.h"
#include "modules/words/ReferenceFrm.h"
#include "modules/words/ShowPicFrm.h"
#include "modules/words/SubDictFrm.h"
#include "modules/words/VocUserFrm.h"
#include "modules/words/VocabularyFrm.h"
#include "modules/words/WordsContext.h"
#include "scene/objects/SceneObjects.h"
#include "shell/DataObj.h"
#include "shell/Placeholders.h"
#include "shell/ScreenContext.h"
#include "shell/SettingsFrm.h"
#include "shell/TaskRegistry.h"

#include <QPointer>

namespace {

struct TTaskTitle {
    int ID;
    const char16_t* Title;
};

// The screens of the task table, by the titles they show.
constexpr TTaskTitle kScreens[] = {
    { 2, u"Vocabulary Study" },
    { 3, u"Grammar for Advancers" },
    { 4, u"Reading Books" },
    { 5, u"Writing Assistant" },
    { 6, u"Advanced Conversations" },
    { 8, u"Design Q&A Exams" },
    { 9, u"Create Q&A Library" },
    { 12, u"Crossword Puzzle" },
    { 14, u"Grammar for Beginners" },
    { 15, u"Pronunciations" },
    { 16, u"Basic Conversations" },
    { 17, u"English Movies" },
};

// The dictionary module of the running program, made by the main window's start-up.
QPointer<TDictManager> ProgramDictionary;

} // namespace

// Gives null until the DictManager hook has run, and again once the manager is destroyed, because
// a QPointer clears itself. Callers should ask anew each time and test the result instead of
// keeping it.
TDictManager* DictManager()
{
    return ProgramDictionary;
}

// The order inside matters: the placeholder loop comes first and the real screens then overwrite
// its entries by number. An assignment moved above the loop would be lost to a placeholder if its
// number is in kScreens.
void InstallModules()
{
    // The scenes of the games and lessons show their texts on labels.
    RegisterSceneObjectKinds();
    TShellModules& modules = ShellModules();
    // After the assignments below, only 8, 9 and 12 still open a placeholder. Screen 10 is not in
    // the table and gets its factory only from its own line.
    for (const TTaskTitle& screen : kScreens) {
        const QString title = QString::fromUtf16(screen.Title);
        // The title is captured by value, since the factory runs long after the loop's string is
        // gone.
        modules.Screens[screen.ID] = [title](QWidget* owner, TScreenContext&) { return new TKyPlaceholderFrm(owner, title); };
    }
    modules.Screens[5] = [](QWidget* owner, TScreenContext& context) { return new TKyWritingFrm(owner, context); };
    modules.Screens[6] = [](QWidget* owner, TScreenContext& context) { return new TKyConversationFrm(owner, context); };
    modules.Screens[10] = [](QWidget* owner, TScreenContext& context) { return new TKyQATestFrm(owner, context); };
    modules.Screens[2] = [](QWidget* owner, TScreenContext& context) { return new TKyVocabularyFrm(owner, context); };
    modules.Screens[15] = [](QWidget* owner, TScreenContext& context) { return new TKyPronunciationFrm(owner, context); };
    modules.Screens[16] = [](QWidget* owner, TScreenContext& context) { return new TKySpeakingFrm(owner, context); };
    modules.Screens[17] = [](QWidget* owner, TScreenContext& context) { return new TKyMoviesFrm(owner, context); };
    modules.Screens[3] = [](QWidget* owner, TScreenContext& context) { return new TKyGrammarFrm(owner, context); };
    modules.LoadGrammarUnit = [](TKyChildFrm* screen, int unit, int item, bool show) {
        // A null screen or one of another class fails the cast, and the request is dropped
        // silently.
        if (auto* grammar = dynamic_cast<TKyGrammarFrm*>(screen))
            grammar->LoadUnitNum(unit, item, show);
    };
    modules.Screens[14] = [](QWidget* owner, TScreenContext& context) { return new TKyABCGramFrm(owner, context); };
    modules.Screens[4] = [](QWidget* owner, TScreenContext& context) { return new TKyReadingFrm(owner, context); };
    // A word of a passage is spoken from the English-Vietnamese dictionary.
    modules.ClickSpeakWord = [](TDocumentView& doc, const QPointF& at) {
        if (TDictManager* dict = DictManager()) {
            // The dictionary is chosen before the click is handled, whichever one was in use;
            // nothing here switches back afterwards.
            dict->SetDicDatabase(dict->odfEVDic);
            dict->ClickSpeakWord(doc, at, true);
        }
    };
    // A unit's word list goes into the learner's working notebook.
    modules.ListeningScreen = [](QWidget* owner, TScreenContext& context, const TKyListeningInfo& course) {
        auto* screen = new TKyListeningFrm(owner, context);
        screen->SetPathname(course.lisFolder);
        return screen;
    };
    modules.ReferencePanel = [](QWidget* owner, TScreenContext& context) -> TKyReferencePanel* { return new TKyReferenceFrm(owner, context); };
    modules.SettingsPanel = [](QWidget* owner, TScreenContext& context) -> TKySettingsPanel* {
        // One link serves all settings panels and lives until the program ends. It is given the
        // function, not its present result, so it can be made while there is no dictionary yet.
        static TDictFilesLink files(&DictManager);
        return new TSettingsFrm(owner, context, &files);
    };
    // The return type is spelled out because the branches return different classes, which a lambda
    // cannot deduce.
    modules.TablePopup = [](QWidget* owner, TScreenContext& context, TKyTablePopup kind) -> QWidget* {
        switch (kind) {
        case TKyTablePopup::IrregularVerbs:
            return new TIrrVerbsFrm(owner, context);
        case TKyTablePopup::Measurements:
            return new TKyMeasuresFrm(owner, context);
        // Leaves the switch for the return below it, so a value outside the enumeration would also
        // open the chemical table.
        case TKyTablePopup::ChemicalElements:
            break;
        }
        return new TKyChemicalFrm(owner, context);
    };
    modules.ListeningManager = [](TScreenContext& context) -> TKyListeningCourses* { return &ListeningCourses(context); };
    modules.ListeningBox = [](QWidget* owner, TScreenContext& context) { return new TListeningBox(owner, context, ListeningCourses(context)); };
    modules.IllustrationWindow = [](QWidget* owner, TScreenContext& context) -> TKyIllustrationWindow* { return new TShowPicFrm(owner, context); };
    modules.FillContext = [](TScreenContext& context) {
        // The words screens reach the dictionary module, made later in the start-up, through the context.
        context.Entry<TWordsDictionary>().Manager = [] { return DictManager(); };
        // The dictionary module's popup is the dictionary screens' sub-dictionary.
        InstallSubDictionary(context);
        // Word lists go into the learner's notebook; words are spoken from the dictionary.
        context.OnOpenNotebook = [&context] { return std::unique_ptr<TODFObj>(TKyVocUserFrm::PrepareAddVocabulary(context)); };
        context.OnSpeakWord = [](const QString& word) {
            if (TDictManager* dict = DictManager())
                dict->SpeakWord(word, false);
        };
        // The beginners' grammar hosts the vocabulary module's page of a lesson's words.
        TABCVocabularyHost& abc = context.Entry<TABCVocabularyHost>();
        // Holds the context by reference, so it must not be called after that context is gone.
        abc.Open = [&context](QWidget* owner, TODFObj* lessons, TODFObj* sents, int lesson, std::function<void()> onClose) {
            auto* page = new TKyABCVocFrm(owner, context);
            page->SetupWith(lessons, sents, lesson);
            // The sender is dropped, as the host's callback takes no argument. That callback must
            // not be empty: calling an empty std::function throws.
            page->FOnClose = [onClose](QObject*) { onClose(); };
            // The host sees a plain QWidget, which ActiveChanged below casts back to the page's
            // class.
            return static_cast<QWidget*>(page);
        };
        abc.ActiveChanged = [](QWidget* page, bool on) {
            if (auto* voc = dynamic_cast<TKyABCVocFrm*>(page))
                voc->ActiveChanged(on);
        };
        // The Q&A editors check spelling in the dictionary module's English-Vietnamese dictionary.
        TQASpellingHooks& spelling = context.Entry<TQASpellingHooks>();
        spelling.WordExist = [](const QString& word) {
            TDictManager* dict = DictManager();
            // With no dictionary any word counts as existing, so "teh" gives true and is not
            // reported as an error merely because there is nothing to look it up in.
            return !dict || dict->WordExist(word);
        };
        spelling.CheckSpelling = [](TFormatEditor& doc, TProgressBar* progress) {
            if (TDictManager* dict = DictManager())
                dict->CheckSpelling(doc, progress);
        };
        TQARunMakers& runs = context.Entry<TQARunMakers>();
        // Uses the context passed at the call, not the one being filled here.
        runs.Normal = [](QWidget* owner, TScreenContext& c) { return new TKyQANormalFrm(owner, c); };
        runs.Funny = [](QWidget* owner, TScreenContext& c) { return new TKyQAFunnyFrm(owner, c); };
    };
    modules.DictManager = [](QObject* owner, std::function<void(QWidget*)> showSubDict) {
        // KyDataObj() is dereferenced at once, so the program's data object must exist before the
        // shell calls this.
        auto* manager = new TDictManager(owner, *KyDataObj());
        // Published for DictManager() without taking ownership. A second call would make the newer
        // manager the one that is found.
        ProgramDictionary = manager;
        // The sub-dictionary is fetched when the event fires, not now. The raw manager pointer is
        // held by a handler stored in that same manager.
        manager->OnShowSubDict = [manager, showSubDict](QObject*) { showSubDict(manager->SubDict()); };
    };
}
