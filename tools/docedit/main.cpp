// docedit [FILE] [--data FOLDER]: opens the editor form on a document file (.etf; by default the
// data folder's demo document, Data/Demo.etf beside the program) and saves it back to FILE with the
// form's save button. Bullets and equations take their glyphs from the symbol table in FOLDER (by
// default the program's data folder).

#include "equations/InstallEquations.h"
#include "equations/SymbolObject.h"
#include "richtext/editor/FormatEditor.h"
#include "richtext/editor/FormatEditorForm.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    QString data, file;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--data" && i + 1 < args.size()) {
            data = args[++i];
        } else if (file.isEmpty() && !args[i].startsWith(u"--")) {
            file = args[i];
        } else {
            std::fprintf(stderr, "usage: docedit [FILE] [--data FOLDER]\n");
            return 2;
        }
    }
    if (file.isEmpty())
        file = QDir(data.isEmpty() ? QCoreApplication::applicationDirPath() + QStringLiteral("/Data") : data)
                   .filePath(QStringLiteral("Demo.etf"));
    if (!data.isEmpty())
        SetSymbolTableFolder(data);
    InstallEquations(data);

    TFormatEditorForm form;
    form.SetBounds(0, 0, 720, 820);
    form.setWindowTitle(QStringLiteral("docedit – %1").arg(QFileInfo(file).fileName()));
    if (QFileInfo::exists(file)) {
        if (const Result<void> loaded = form.Document()->LoadDocument(file); !loaded) {
            std::fprintf(stderr, "docedit: %s does not load: %s\n", qPrintable(file), qPrintable(loaded.error().Text));
            return 1;
        }
    }
    form.SetOnSave([&form, file](QObject*) {
        if (const Result<void> saved = form.Document()->SaveDocument(file); saved)
            std::printf("saved %s\n", qPrintable(file));
        else
            std::fprintf(stderr, "docedit: cannot save %s: %s\n", qPrintable(file), qPrintable(saved.error().Text));
        std::fflush(stdout);
    });
    form.show();
    return app.exec();
}
