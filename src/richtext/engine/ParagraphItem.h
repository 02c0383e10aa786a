#pragma once
// One entry of a document's paragraph-format table: the format, what it was when the entry was
// made (for callers that rescale or recolour a document), its comparisons and descriptions.

#include "equations/SymbolObject.h"
#include "foundation/IntRect.h"
#include "platform/Result.h"
#include "richtext/engine/LineInfo.h"
#include "richtext/engine/ParaFormat.h"

#include <QString>

#include <cstdint>
#include <memory>

class QIODevice;
class QPainter;
class TByteWriter;
class TEditorInfo;

class TParagraphItem {
public:
    // These values, otherwise the default format; OriginFormat all zero, no border noted.
    static std::unique_ptr<TParagraphItem> Create(const TIndent& Indent, std::uint8_t Align, const TBorder& Border,
                                                  std::uint32_t Shading);
    static TParaFormat DefaultFormat() { return DefaultParaFormat(); }
    // A copy of the document's default paragraph format.
    static std::unique_ptr<TParagraphItem> CreateDefaultPara(const TEditorInfo& AInfo);
    static std::unique_ptr<TParagraphItem> InitFrom(const TParaFormat& Para);
    // The next 722 bytes of the stream; null when it ends first.
    static Result<std::unique_ptr<TParagraphItem>> Read(QIODevice& Stream);

    void Write(TByteWriter& w) const { FAttributes.Write(w); }
    bool Write(QIODevice& Stream) const;

    const TParaFormat& Format() const { return FAttributes; }
    // Copies a whole format and notes whether it has a border; OriginFormat and the Em copies
    // stay.
    void SetFormat(const TParaFormat& Value);
    const TParaFormat& OriginFormat() const { return FOriginAttributes; }
    bool HasBorder() const { return FHasBorder; }
    // A side marked as part of a box or a shadowed box.
    bool HasBoxBorder() const;

    // All of the format but ptAlign; indents within 0.009 inch.
    bool CompareWith(const TParagraphItem& Para) const;
    // As CompareWith, but the distance and colour of a side without a line, and the details of
    // an absent bullet, are not compared.
    bool SameAs(const TParaFormat& Para) const;

    void EnlargeReduceSize(int AInc);
    void Monochrome();
    void GrayScale();
    // Multiplies the left and first-line indents and the set tab stops.
    void Scale(float Value);
    void ScaleTabs(float Value);

    std::uint32_t Shading() const { return FAttributes.ptShading; }
    void SetShading(std::uint32_t Value) { FAttributes.ptShading = Value; }
    const TBorder& Border() const { return FAttributes.ptBorder; }
    void SetBorder(const TBorder& Value);
    const TIndent& Indent() const { return FAttributes.ptIndent; }
    void SetIndent(const TIndent& Value) { FAttributes.ptIndent = Value; }
    std::uint8_t Alignment() const { return FAttributes.ptAlign; }
    void SetAlignment(std::uint8_t Value) { FAttributes.ptAlign = Value; }

    std::uint32_t EmShading() const { return FEmShading; }
    std::uint32_t EmBulletColor() const { return FEmBulletColor; }
    const TBorder& EmBorder() const { return FEmBorder; }
    std::uint32_t EmLineSpacing() const { return FEmLineSpacing; }

    QString EnglishDescription() const;
    QString Description() const;

    // Drawing (ParagraphDraw.cpp), at the document's scale.
    // The bullet of a laid-out first line whose top is at Y.
    void DrawBullet(QPainter& Canvas, float Y, const TLineInfo& Line);
    // The bullet of a sample paragraph whose text starts at X.
    void DrawBullet(QPainter& Canvas, float X, float Y, int LineHeight);
    // The border round the document's current line, joined with its neighbours of one box.
    void DrawParaBorder(QPainter& Canvas);
    // A miniature of the paragraph in Rt, Width document pixels standing for its width.
    void PreviewPara(QPainter& Canvas, const TIntRect& Rt, int Width);

    TEditorInfo* EditorInfo { nullptr };

private:
    struct TDescriptionTexts;
    QString Describe(const TDescriptionTexts& t) const;

    // The bullet's glyph from the symbol table, made on first use.
    const TSymbolObject* BulletGlyph();

    TParaFormat FAttributes;
    TParaFormat FOriginAttributes {};
    std::unique_ptr<TSymbolObject> FBullet;
    // What the glyph was made for: a changed character, size or scale makes it again.
    std::uint8_t FBulletChar { 0 };
    std::int16_t FBulletSize { 0 };
    float FBulletScale { 0 };
    bool FHasBorder { false };
    std::uint32_t FEmShading { 0 };
    std::uint32_t FEmBulletColor { 0 };
    TBorder FEmBorder;
    std::uint32_t FEmLineSpacing { 0 };
};
