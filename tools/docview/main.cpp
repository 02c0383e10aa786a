// docview TABLE RECORD FIELD | FILE [--data FOLDER] [--png OUT] [--size WxH]: shows a document
// kept in a memo field of a table (a lesson, a help page) or a document file (.etf) in a document
// view window; with --png it draws the window's first screen into OUT instead. A document that
// does not load is refused with why, exit status 1; with --png the view, which shows why over what
// it kept, is drawn all the same. Bullets and
// equations take their glyphs from the symbol table in FOLDER (by default the program's data
// folder). In the window a tap prints the word under it, a double tap or a long press and drag
// selects (with handles), Ctrl+C copies the selection.

#include "equations/InstallEquations.h"
#include "equations/SymbolObject.h"
#include "foundation/ODFObj.h"
#include "richtext/editor/DocumentMemo.h"
#include "richtext/view/DocumentView.h"
#include "richtext/engine/EditorLines.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"

#include <QApplication>
#include <QFileInfo>
#include <QPixmap>
#include <QScrollBar>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: docview TABLE RECORD FIELD | FILE [--data FOLDER] [--png OUT] [--size WxH]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString data, png;
    QSize size(600, 800);
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if ((a == u"--data" || a == u"--png" || a == u"--size") && i + 1 >= args.size())
            return Usage();
        if (a == u"--data") {
            data = args[++i];
        } else if (a == u"--png") {
            png = args[++i];
        } else if (a == u"--size") {
            const QStringList wh = args[++i].split(u'x');
            if (wh.size() != 2 || wh[0].toInt() < 100 || wh[1].toInt() < 100)
                return Usage();
            size = QSize(wh[0].toInt(), wh[1].toInt());
        } else {
            positional << a;
        }
    }
    if (positional.size() != 1 && positional.size() != 3)
        return Usage();
    if (!data.isEmpty())
        SetSymbolTableFolder(data);
    InstallEquations(data);

    TDocumentView view;
    view.resize(size);
    // Nothing lies behind the window: the view fills its own background, so its chunks are copied.
    view.setAutoFillBackground(true);
    int status = 0;
    const auto refused = [&](const QString& what, const TError& e) {
        std::fprintf(stderr, "docview: %s does not load: %s (offset %lld)\n", qPrintable(what), qPrintable(e.Text),
            static_cast<long long>(e.Offset));
        status = 1;
    };
    if (positional.size() == 1) {
        if (const Result<void> loaded = view.LoadDocument(positional[0]); !loaded)
            refused(positional[0], loaded.error());
    } else {
        bool ok = false;
        const int record = positional[1].toInt(&ok);
        TODFObj table;
        table.SetOpenMode(omRead);
        table.SetFilename(positional[0]);
        table.SetActive(true);
        if (!ok || !table.Active()) {
            std::fprintf(stderr, "docview: cannot open %s\n", qPrintable(positional[0]));
            return 1;
        }
        if (!LoadEditorFromMemo(&table, record, &view, positional[2])) {
            // The view holds why a memo did not read; a record outside the table it does not.
            const QString why = view.LoadMessage().section(u'\n', 1);
            refused(QStringLiteral("record %1 of %2 (%3)").arg(record).arg(positional[0], positional[2]),
                TError { TReadError::Refused, 0, why.isEmpty() ? QStringLiteral("no such record") : why });
        }
        else if (view.TextLength() == 0) {
            std::fprintf(stderr, "docview: record %d of %s holds no document in %s\n", record,
                qPrintable(positional[0]), qPrintable(positional[2]));
            return 1;
        }
    }
    view.setWindowTitle(QStringLiteral("docview – %1").arg(QFileInfo(positional[0]).fileName()));
    if (!png.isEmpty()) {
        view.show();
        if (!view.grab().save(png)) {
            std::fprintf(stderr, "docview: cannot write %s\n", qPrintable(png));
            return 1;
        }
        if (status == 0)
            std::printf("%d lines, %d pixels high, %d characters\n", view.Engine().Lines().Count(),
                view.GetDocumentHeight(), view.TextLength());
        return status;
    }
    if (status != 0)
        return status;
    view.SetAutoShowSelectors(true);
    view.OnDocTap = [&view](QObject*, const QPointF& p) {
        std::printf("tap: %s\n", qPrintable(view.WordAtPos(p)));
        std::fflush(stdout);
    };
    view.OnTextClick = [&view](QObject*) {
        std::printf("word: %s\n", qPrintable(view.SelText()));
        std::fflush(stdout);
    };
    view.OnHyperLink = [](QObject*, THyperTextInfo* info) {
        std::printf("link: %s\n", qPrintable(info->Text()));
        std::fflush(stdout);
    };
    view.show();
    return app.exec();
}
