// contentgen [--dictionary=full|demo] SOURCE DATA [SERVER]: writes the demo Data folder from the
// sources in content/, and the content server's folder when SERVER is given.
// contentgen --editor-glyphs FOLDER: redraws the editor form's built-in pictures (content/gui/editor).
#include "BitmapFonts.h"
#include "DataFiles.h"
#include "DemoBooks.h"
#include "DemoDocument.h"
#include "DemoEquations.h"
#include "DemoExams.h"
#include "DemoExercises.h"
#include "DemoGames.h"
#include "DemoMovie.h"
#include "DemoNotebook.h"
#include "DemoPictures.h"
#include "DemoScenes.h"
#include "DemoScripts.h"
#include "DemoSounds.h"
#include "DemoTables.h"
#include "EditorGlyphs.h"
#include "Dictionaries.h"
#include "EverydayHints.h"
#include "GrammarContent.h"
#include "GrammarLessons.h"
#include "GuiResources.h"
#include "LexiconContent.h"
#include "ListeningCourses.h"
#include "PictureSubjects.h"
#include "PronunciationUnits.h"
#include "ReferenceTables.h"
#include "Conversations.h"
#include "ServerFolder.h"
#include "SpeakingDialogues.h"
#include "PhraseContent.h"
#include "SymbolTable.h"
#include "UpdateArchive.h"
#include "WordReferences.h"
#include "WritingLessons.h"

#include "equations/InstallEquations.h"

#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

// Runs the writers one after another. They share two variables: made gathers the files written,
// and error holds the message of the writer that failed. The first failure ends the run with
// status 1 and leaves the files written so far in place; a wrong number of folders gives status 2.
int main(int argc, char** argv)
{
    // The GUI pictures draw text, which needs a GUI application; it never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin while this object is constructed, so the variable has to be set
    // before it. A platform already chosen in the environment is kept.
    QGuiApplication app(argc, argv);
    // Tested ahead of the general parsing, which would take the option and its folder for SOURCE
    // and DATA.
    if (argc == 3 && qstrcmp(argv[1], "--editor-glyphs") == 0) {
        QString error;
        if (WriteEditorGlyphs(QString::fromLocal8Bit(argv[2]), error))
            return 0;
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    QStringList args;
    TDictionarySize dictionary = DefaultDictionarySize();
    // The dictionary option may stand anywhere among the folders, and when it is repeated the last
    // one counts.
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == u"--dictionary=full")
            dictionary = TDictionarySize::Full;
        else if (arg == u"--dictionary=demo")
            dictionary = TDictionarySize::Demo;
        else
            args << arg;
    }
    if (args.size() != 2 && args.size() != 3) {
        std::fprintf(stderr, "usage: contentgen [--dictionary=full|demo] SOURCE-FOLDER DATA-FOLDER [SERVER-FOLDER]\n");
        return 2;
    }
    const QString source = args[0];
    const QString data = args[1];
    // With two folders value(2) gives an empty string, and that is how the rest of the function
    // knows that no server folder was asked for.
    const QString server = args.value(2);
    // mkpath also creates missing parent folders, and it succeeds when the folder is already
    // there.
    if (!QDir().mkpath(data)) {
        std::fprintf(stderr, "contentgen: cannot create %s\n", qPrintable(data));
        return 1;
    }

    QStringList made;
    QString error;
    if (!WriteDemoTables(source, data, made, error)) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    // The glyph table first, so that whatever is drawn with equations after it has its glyphs.
    if (!WriteSymbolTable(source, data, made, error) || !WriteDemoEquations(source, data, made, error)) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    // Has to stay between the glyph table, which is in the data folder by now, and the writers
    // below that may draw equations.
    InstallEquations(data);
    if (!WriteGuiResources(source, data, made, error)) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    if (!WriteBitmapFonts(data, made, error)) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    // The || chain stops at the first writer that returns false, so error still holds that
    // writer's message when it is printed.
    if (!WriteDemoPictures(data, made, error) || !WriteDemoDocument(data, made, error)
        || !WriteDemoExercises(data, made, error) || !WriteDemoPackages(source, data, made, error)) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    // Writers run from left to right, so their place in the chain is the order in which the files
    // are made. Those that only serve the server folder are guarded by !server.isEmpty(): without
    // a server the guarded term is false and the chain goes on to the next. Others are handed the
    // server path even when it is empty. The notebook goes into a User folder beside the data
    // folder: for /out/Data it is /out/User.
    if (!WriteDataFiles(source, data, made, error) || !WriteDictionaries(source, data, server, dictionary, made, error)
        || !WriteWordReferences(source, data, dictionary, made, error) || !WriteEverydayHints(source, data, made, error)
        || !WritePhraseContent(source, data, made, error)
        || !WriteDemoSounds(data, made, error) || !WriteGrammarLessons(data, made, error)
        || !WriteDemoScenes(source, data, made, error)
        || !WriteGameScenes(source, data, made, error)
        || !WriteScriptsScene(source, data, made, error)
        || (!server.isEmpty() && !WriteServerFolder(server, made, error))
        || (!server.isEmpty() && !WriteSpeakingDialogues(source, server, made, error))
        || !WriteDemoExams(source, data, server, made, error)
        || (!server.isEmpty() && !WriteListeningCourses(source, server, made, error))
        || (!server.isEmpty() && !WriteUpdateArchive(source, server, made, error))
        || !WriteDemoBooks(source, data, server, made, error)
        || !WriteDemoNotebook(source, QFileInfo(data).absolutePath() + QStringLiteral("/User"), made, error)
        || !WritePronunciationUnits(source, data, server, made, error)
        || !WriteWritingLessons(source, data, made, error)
        || !WriteConversations(source, data, server, made, error)
        || !WriteDemoMovie(source, data, made, error)
        || !WriteReferenceTables(source, data, made, error)
        || !WritePictureSubjects(source, data, server, made, error)
        || !WriteDemoABCVoc(source, data, made, error)
        || !WriteGrammarContent(source, data, server, made, error)) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    // Sizes are read from disk only now, after the last writer has finished. Paths are relative to
    // DATA, so a file outside it, such as one in the User folder, is listed with a leading "../".
    for (const QString& file : made)
        std::printf("%10lld  %s\n", QFileInfo(file).size(), qPrintable(QDir(data).relativeFilePath(file)));
    return 0;
}
