// contentgen SOURCE DATA [SERVER]: writes the demo Data folder from the sources in content/, and
// the content server's folder when SERVER is given.
// contentgen --editor-glyphs FOLDER: redraws the editor form's built-in pictures (content/gui/editor).
#include "BitmapFonts.h"
#include "DataFiles.h"
#include "DemoDocument.h"
#include "DemoEquations.h"
#include "DemoExercises.h"
#include "DemoPictures.h"
#include "DemoSounds.h"
#include "DemoTables.h"
#include "EditorGlyphs.h"
#include "Dictionaries.h"
#include "GrammarLessons.h"
#include "GuiResources.h"
#include "ServerFolder.h"
#include "SymbolTable.h"
#include "UpdateArchive.h"

#include "equations/InstallEquations.h"

#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    // The GUI pictures draw text, which needs a GUI application; it never shows a window.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc == 3 && qstrcmp(argv[1], "--editor-glyphs") == 0) {
        QString error;
        if (WriteEditorGlyphs(QString::fromLocal8Bit(argv[2]), error))
            return 0;
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: contentgen SOURCE-FOLDER DATA-FOLDER [SERVER-FOLDER]\n");
        return 2;
    }
    const QString source = QString::fromLocal8Bit(argv[1]);
    const QString data = QString::fromLocal8Bit(argv[2]);
    if (!QDir().mkpath(data)) {
        std::fprintf(stderr, "contentgen: cannot create %s\n", argv[2]);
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
    InstallEquations(data);
    if (!WriteGuiResources(source, data, made, error)) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    if (!WriteBitmapFonts(data, made, error)) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    if (!WriteDemoPictures(data, made, error) || !WriteDemoDocument(data, made, error)
        || !WriteDemoExercises(data, made, error) || !WriteDemoPackages(source, data, made, error)) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    if (!WriteDataFiles(source, data, made, error) || !WriteDictionaries(source, data, made, error)
        || !WriteDemoSounds(data, made, error) || !WriteGrammarLessons(data, made, error)
        || (argc == 4 && !WriteServerFolder(QString::fromLocal8Bit(argv[3]), made, error))
        || (argc == 4 && !WriteUpdateArchive(source, QString::fromLocal8Bit(argv[3]), made, error))) {
        std::fprintf(stderr, "contentgen: %s\n", qPrintable(error));
        return 1;
    }
    for (const QString& file : made)
        std::printf("%10lld  %s\n", QFileInfo(file).size(), qPrintable(QDir(data).relativeFilePath(file)));
    return 0;
}
