#pragma once
// Documents with objects for the object, stream and clipboard tests: pictures made in memory,
// one object of every kind in a document, and a host that keeps linked data by name.

#include "EngineTestSupport.h"

#include "SymbolTable.h"

#include "equations/Equation.h"
#include "equations/InstallEquations.h"
#include "richtext/engine/CaptionObject.h"
#include "richtext/engine/DrawingObj.h"
#include "richtext/engine/EditorFonts.h"
#include "richtext/engine/EditorObjects.h"
#include "richtext/engine/EquationObj.h"
#include "richtext/engine/HyperLinks.h"
#include "richtext/engine/ImageObj.h"
#include "richtext/engine/SoundObject.h"
#include "richtext/engine/TextObject.h"

#include <QBuffer>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

// a² + b² = c² in the equation text form.
inline const QString PythagorasText = QStringLiteral(
    "0018001100100010001a001800100010001100110011001000100012002100078404992001000243002160011001100100010001b00"
    "1800100010001100110011001000100012002100078404992001000261002160011001100100010001c0018001000100011001100110"
    "01000100012");

// A w x h picture in the given file format: left half red, right half blue.
inline QByteArray PictureFile(int w, int h, const char* format = "PNG")
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(200, 30, 30));
    QPainter(&image).fillRect(w / 2, 0, w - w / 2, h, QColor(30, 30, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

inline std::unique_ptr<TEquation> Pythagoras()
{
    auto row = std::make_unique<TEquation>();
    int index = 0;
    EXPECT_TRUE(row->ImportFrom(PythagorasText, index));
    return row;
}

// The folder of the glyph table contentgen writes, made once a run; empty when it failed.
inline QString GlyphTableFolder()
{
    static QTemporaryDir dir;
    static const bool written = [] {
        QStringList made;
        QString error;
        return WriteSymbolTable(QStringLiteral(CONTENT_DIR), dir.path(), made, error);
    }();
    return written ? dir.path() : QString();
}

// Installs the equation model on that glyph table.
inline void InstallGlyphTable()
{
    if (const QString folder = GlyphTableFolder(); !folder.isEmpty())
        InstallEquations(folder);
}

inline QFont EquationFont()
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPointSize(16);
    return font;
}

// A drawing standing in as a plain box: its head's size as given, the default margins, wrapping;
// floating ones at the document y top on a side.
inline std::unique_ptr<TDrawingObj> PlainBox(TEditorInfo* doc, int w, int h, bool floated, int top = 0,
    std::uint8_t side = 0)
{
    auto obj = std::make_unique<TDrawingObj>(doc, 1, TIntRect { 0, 0, w, h }, TDrawingInfo {}, TObjectInfo {});
    TObjectInfo info = obj->ObjectInfo();
    info.oiFloated = floated;
    info.oiWrapText = true;
    info.oiMargins = TObjectMargins {};
    info.oiPosition = top;
    info.oiLayout = side;
    obj->SetObjectInfo(info);
    return obj;
}

// A document state whose host keeps linked objects' data by name.
class THostDocument : public TEditorInfo {
public:
    THostDocument() : TEditorInfo(nullptr, QRectF(0, 0, 600, 800)) { }
    QByteArray ObjectGetData(const TObjectInfo& Info) override
    {
        ++Asked;
        return Linked.value(Info.IDText());
    }
    void ObjectClick(TObjectItem*, int, int) override { ++Clicks; }

    QHash<QString, QByteArray> Linked;
    int Asked { 0 };
    int Clicks { 0 };
};

// "Every kind: " with an inline picture, sound and equation, a floating caption, text box and
// drawing, and a link over "kind".
inline void AddEveryKind(TEditorInfo& doc)
{
    TEditorBuffer& buffer = BufferOf(doc);
    TEditorObjects& objects = doc.Objects();
    buffer.Clear();
    buffer.InsertChar(u"Every <kind>: \x01 \x01 \x01\r\nend", 0, 0);

    TObjectInfo rec;
    const QByteArray png = PictureFile(40, 30);
    objects.Add(std::make_unique<TImageObj>(&doc, 1, rec, BytesOf(png)));
    const QByteArray sound("RIFF....WAVEdata", 16);
    objects.Add(std::make_unique<TSoundObject>(&doc, 2, rec, BytesOf(sound)));
    objects.Add(std::make_unique<TFEEquationObj>(&doc, 3, Pythagoras(), EquationFont()));
    std::uint8_t* f = buffer.FormatBuffer();
    f[14] = 1;
    f[16] = 2;
    f[18] = 3;

    TCaptionInfo caption;
    caption.ciText = u'K';
    caption.ciFormat.SetFaceName(u"Times New Roman");
    caption.ciFormat.ftHeight = 36;
    caption.ciFormat.ftColor = 0x2060C0;
    caption.ciBackground = 0xF0F0F0;
    objects.Add(std::make_unique<TCaptionObject>(&doc, 4, rec, caption));
    TTextInfo box;
    box.tiFormat.SetFaceName(u"Arial");
    box.tiFormat.ftHeight = 10;
    box.tiFill = true;
    box.tiBackground = 0xE0FFFF;
    box.tiFrame = 1;
    box.tiFrameColor = 0x804000;
    TObjectInfo boxRec;
    boxRec.oiWidth = 160;
    boxRec.oiHeight = 60;
    boxRec.oiAnchorAt = 0;
    objects.Add(std::make_unique<TTextObject>(&doc, 5, boxRec, box, QStringLiteral("Học tiếng Anh")));
    TDrawingInfo line;
    line.diWidth = 2;
    line.diLineColor = 0x0000C0;
    objects.Add(std::make_unique<TDrawingObj>(&doc, 6, TIntRect { 300, 40, 100, 10 }, line, rec));

    doc.Links().SetHyperLinkAt(7, 11, u"https://example.org/kind", 3, u"");
}
