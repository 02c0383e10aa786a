#pragma once
// One entry of a document's character-format table: the stored format, what it was when the
// entry was made, its text form and descriptions, and the state its drawing uses.

#include "richtext/engine/CharFormat.h"

#include <QString>
#include <QStringView>

#include <cstdint>
#include <functional>
#include <memory>

class QIODevice;
class QObject;
class TByteWriter;
class TEditorInfo;
class TFontItem;

// Called before each font build with the document control, the format (which the handler may
// change) and the entry.
using TFEFontCreateFontEvent = std::function<void(QObject* Sender, TCharFormat* AFormat, TFontItem* AFontItem)>;

class TFontItem {
public:
    // The shadow colour a format gets when it has no shadow.
    static constexpr std::uint32_t NoShadowColor = 0xC0C0C0;

    static std::unique_ptr<TFontItem> InitFrom(const TCharFormat& AF);
    // The next 84 bytes of the stream; null when it ends first.
    static std::unique_ptr<TFontItem> Read(QIODevice& f);
    static std::unique_ptr<TFontItem> Create(const TFontTypeEx& Lf);
    // From the text form "Font(Fontname:...;Height:...)"; unknown keys are skipped.
    static std::unique_ptr<TFontItem> InitFromText(QStringView AText);

    explicit TFontItem(const TCharFormat& AF);

    QString ToText() const;
    void Write(TByteWriter& w) const;
    bool Write(QIODevice& f) const;
    void GetAttr(TCharFormat& AF) const { AF = FAttributes; }
    void GetAttrToStdType(TFontTypeEx& f) const;
    bool CompareWith(const TFontItem& Font) const { return SameCharFormat(FAttributes, Font.FAttributes); }
    bool CompareWithAttr(const TCharFormat& Font) const { return SameCharFormat(FAttributes, Font); }

    // Replaces the format (a format without shadow gets the grey shadow colour) and rebuilds.
    void ResetFont(const TCharFormat& NewFormat);
    // Runs the font-creation handler, which may change the format; measuring comes with the
    // layout.
    void ReCreateFont();
    void ChangeFontSize(int OldSize, int NewSize);
    void EnlargeReduceSize(int AInc);
    void ChangeFontName(const TChangeFont& Rec);
    // Each colour becomes white when its luminance is 128 or more, else black; no rebuild.
    void Monochrome();

    std::uint32_t Color() const { return FAttributes.ftColor; }
    void SetColor(std::uint32_t AColor) { FAttributes.ftColor = AColor; }
    // The colour of the next drawing, leaving the format's own.
    void SetTextColor(std::uint32_t AColor) { FTextColor = AColor; }
    float FontHeight() const { return FFontHeight + FAttributes.ftShadow; }
    const TCharFormat& Format() const { return FAttributes; }
    // The format itself, for the table that renumbers or repositions it.
    TCharFormat& MutableFormat() { return FAttributes; }
    float Baseline() const { return FBaseline; }
    float Position() const { return ftPosition; }
    std::int32_t EmSize() const { return FEmSize; }
    const QString& EmFontname() const { return FEmFontname; }
    std::uint32_t EmColor() const { return FEmColor; }

    QString EnglishDescription() const;
    QString Description() const;

    std::uint16_t FOpacity { 100 };
    bool FBackgroundOpaque { false };
    std::uint32_t FBackgroundColor { 0xFFFFFF };
    std::uint32_t FTextColor { 0 };
    TFEFontCreateFontEvent FOnCreateFont;
    TEditorInfo* EditorInfo { nullptr };
    std::uint8_t CurrentUnderline { 0 };
    std::uint32_t CurrentUnderlineColor { 0 };

    // Measured by the layout when it builds the font.
    float ftPosition { 0 };
    float FFontHeight { 0 };
    float FBaseline { 0 };
    float FOffsetY { 0 };
    float FSpaceWidth { 0 };
    float FAWidth { 0 };

private:
    struct TDescriptionTexts;
    QString Describe(const TDescriptionTexts& t) const;

    TCharFormat FAttributes;
    std::int32_t FEmSize { 0 };
    QString FEmFontname;
    std::uint32_t FEmColor { 0 };
};
