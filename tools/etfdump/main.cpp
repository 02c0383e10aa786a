// etfdump FILE | TABLE RECORD FIELD: prints a document stream, one item a line, for people and
// for tests. FILE is a document (".etf"), a template (".itf") or any file holding a stream;
// with three arguments the stream is the memo FIELD of record RECORD (from 1) of a table, as
// lessons keep it (style 2 as it is, styles 4 and 10 compressed).
//
//   stream id=0x0701 kind=document layout=current text=24 section=70 fonts=2 paras=2 offset=1635 objects=6 links=1
//   font N TEXT-FORM                   (one per character format)
//   para N DESCRIPTION                 (one per paragraph format)
//   text TAGGED-FORM                   (CR, LF, tab and backslash escaped)
//   object N style=S KIND id=I name=NAME size=WxH below=B data=D linked=0|1 floated=0|1 ...
//   link N start=S end=E data=D target=TARGET [comment=TEXT]
//
// A damaged stream gets one line on stderr saying why, and exit status 1.
#include "foundation/ByteStream.h"
#include "foundation/GeneralTypes.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFFormat.h"
#include "richtext/engine/DocumentStream.h"
#include "richtext/engine/EditorBuffer.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EditorParagraphs.h"
#include "richtext/engine/EditorProcessor.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ObjectKinds.h"
#include "richtext/engine/TextObject.h"

#include "EscapedText.h"

#include <QFile>
#include <QGuiApplication>
#include <QRectF>

#include <cstdio>

namespace {

int Usage()
{
    std::fprintf(stderr, "usage: etfdump FILE | TABLE RECORD FIELD\n");
    return 2;
}

int Fail(const QString& what, const QString& why)
{
    std::fprintf(stderr, "etfdump: %s: %s\n", qPrintable(what), qPrintable(why));
    return 1;
}


const char* KindName(std::uint16_t style)
{
    switch (style) {
    case osPicture: case osPictureOld: case osPictureOld2: return "picture";
    case osSound: return "sound";
    case osCaption: return "caption";
    case osDrawing: return "drawing";
    case osTextBox: return "textbox";
    case osEquation: return "equation";
    default: return "unknown";
    }
}

void PrintHeader(const TDocumentHeader& h, const TStreamKind& kind)
{
    const char* names[] = { "document", "uses-template", "template" };
    std::printf("stream id=0x%04x kind=%s layout=%s text=%u section=%u fonts=%u paras=%u offset=%u objects=%u links=%u\n",
        h.Identifier, names[kind.Identifier - StreamNormal], kind.OldLayout ? "older" : "current", h.TextBytes,
        h.SectionBytes, h.CharFormats, h.ParaFormats, h.TextOffset, h.ObjectCount, h.HasLinks);
}

void PrintObject(int n, const TObjectItem& obj)
{
    const TObjectInfo& i = obj.ObjectInfo();
    const TObjectMargins& m = i.oiMargins;
    std::printf("object %d style=%u %s id=%u name=%s size=%ux%u below=%u data=%u linked=%d floated=%d layout=%u "
                "position=%d anchor=%u wrap=%d scale=%u margins=%g,%g,%g,%g",
        n, i.oiStyle, KindName(i.oiStyle), i.oiID, EscapedText(i.IDText()).constData(), i.oiWidth, i.oiHeight,
        i.oiBelowHeight, i.oiSize, i.oiLink, i.oiFloated, i.oiLayout, i.oiPosition, i.oiAnchorAt, i.oiWrapText,
        i.oiScale, m.omLeft, m.omTop, m.omRight, m.omBottom);
    if (i.oiStyle == osTextBox)
        std::printf(" text=%s", EscapedText(static_cast<const TTextObject&>(obj).Text()).constData());
    std::printf("\n");
}

int Dump(const QString& what, const QByteArray& data)
{
    if (data.size() < qsizetype(TDocumentHeader::Size))
        return Fail(what, QStringLiteral("shorter than a stream's 23-byte header"));
    TByteReader r(data);
    const TDocumentHeader h = TDocumentHeader::Read(r);
    const Result<TStreamKind> kind = StreamKindOf(h.Identifier);
    if (!kind)
        return Fail(what, kind.error().Text);
    TEditorInfo doc(nullptr, QRectF(0, 0, 600, 800));
    if (const Result<void> loaded = doc.LoadData(std::as_bytes(std::span(data.constData(), std::size_t(data.size()))));
        !loaded) {
        const TError& e = loaded.error();
        return Fail(what, QStringLiteral("%1 (offset %2)").arg(e.Text).arg(e.Offset));
    }
    PrintHeader(h, *kind);
    if (kind->Identifier != StreamUseTemplate) {
        for (int i = 0; i < doc.Fonts().Count(); ++i)
            std::printf("font %d %s\n", i, EscapedText(doc.Fonts().GetFormatItem(i)->ToText()).constData());
        for (int i = 0; i < doc.Paragraphs().Count(); ++i)
            std::printf("para %d %s\n", i, EscapedText(doc.Paragraphs().GetFormatItem(i)->EnglishDescription()).constData());
    }
    if (kind->Identifier == StreamTemplate)
        return 0;
    std::printf("text %s\n", EscapedText(doc.EditorBuffer().TaggedText()).constData());
    for (int i = 0; i < doc.Objects().Count(); ++i)
        PrintObject(i, *doc.Objects().GetObject(i));
    for (int i = 0; i < doc.Links().Count(); ++i) {
        const TLinkItem& link = *doc.Links().Items(i);
        std::printf("link %d start=%d end=%d data=%d target=%s", i, link.Info.ikStart, link.Info.ikEnd, link.Info.ikData,
            EscapedText(link.Info.Text()).constData());
        if (link.IsComment())
            std::printf(" comment=%s", EscapedText(link.FText).constData());
        std::printf("\n");
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Captions and equations measure their text, which needs a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 1) {
        QFile file(args[0]);
        if (!file.open(QIODevice::ReadOnly))
            return Fail(args[0], file.errorString());
        return Dump(args[0], file.readAll());
    }
    if (args.size() != 3)
        return Usage();
    bool ok = false;
    const std::uint32_t record = args[1].toUInt(&ok);
    if (!ok)
        return Usage();
    auto table = TODFFile::Create(args[0], odfReadOnly);
    if (table->State() != 0)
        return Fail(args[0], QStringLiteral("not a readable table"));
    if (record < 1 || record > table->Reccount())
        return Fail(args[0], QStringLiteral("no record %1 (the table has %2)").arg(record).arg(table->Reccount()));
    table->Go(record);
    const TMemoField memo = table->GetFm(args[2]);
    std::uint32_t size = 0;
    QByteArray bytes = table->ReadFromMemo(args[2], size);
    const QString what = QStringLiteral("%1 record %2 %3").arg(args[0], args[1], args[2]);
    if (bytes.isEmpty())
        return Fail(what, QStringLiteral("the memo is empty"));
    switch (memo.mfStyle) {
    case msFmtText:
        break;
    case msData:
    case msCFText:
        bytes = ZDecompressBuffer(bytes);
        if (bytes.isEmpty())
            return Fail(what, QStringLiteral("the memo does not inflate"));
        break;
    default:
        return Fail(what, QStringLiteral("memo style %1 %2 holds no document").arg(memo.mfStyle).arg(MemoStyleName(memo.mfStyle)));
    }
    return Dump(what, bytes);
}
