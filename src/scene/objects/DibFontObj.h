#pragma once
// The bitmap-font object (style 40): an invisible object holding one bitmap font for the scene's
// text objects, loaded from a font file or package in the scene's folders, or borrowed from the
// bitmap-font manager ("system" mode). Users find it by name, activate it and borrow its font;
// FontSerial changes whenever the font is released, so a borrower can tell that its pointer went
// stale.

#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"

#include <memory>

class TDibFont;

class TDGObjDibFont : public TDGObjBase, public IDGDibFontObject {
public:
    TDGObjDibFont();
    ~TDGObjDibFont() override;

    void CopyFrom(const TDGObjBase& Source) override;
    [[nodiscard]] Result<bool> ReadFromStream(TByteReader& f, std::int32_t Version) override;
    const TPropertyTable& Properties() const override;
    void SetActive(bool Value) override;
    void SetInfo(const QString& Text) override;
    void Draw(TDGDibContext*) override { }
    void BeforePlay() override;
    void BeforeFree() override;
    void DibFontChanged() override { }

    // IDGDibFontObject.
    TDibFont* DibFont() const override { return FFont; }
    std::uint32_t FontColor() const override { return FFontColor; }
    bool Outline() const override { return FOutline; }
    std::uint32_t OutColor() const override { return FOutColor; }
    bool Shadow() const override { return FShadow; }
    std::uint32_t ShadColor() const override { return FShadColor; }

    // The font takes the object's kerning.
    void Update() override;
    std::uint32_t FontSerial() const { return FFontSerial; }
    bool FromFile() const { return FFromFile; }

    std::int16_t Kerning() const { return FKerning; }
    void SetKerning(int Value);
    bool UseSystem() const { return FUseSystem; }
    void SetUseSystem(bool Value);
    const QString& Fontname() const { return FFontname; }
    void SetFontname(const QString& Value);
    int FontSize() const { return FFontSize; }
    void SetFontSize(int Value);
    bool FontBold() const { return FFontBold; }
    void SetFontBold(bool Value);
    bool FontItalic() const { return FFontItalic; }
    void SetFontItalic(bool Value);
    const QString& FileName() const { return FFileName; }
    void SetFileName(const QString& Value);
    const QString& DataPath() const { return FPath; }
    void SetPath(const QString& Value);

private:
    void FreeFont();
    // Releases the font and loads it again while active; the scene hears of it when a font that
    // users may hold was released, unless the caller tells it itself.
    void ReloadFont(bool Notify = true);
    void LoadFontFile();
    void TellScene();

    bool FFromFile { true };
    TDibFont* FFont { nullptr };
    std::unique_ptr<TDibFont> FOwnedFont;
    std::uint32_t FFontSerial { 0 };
    bool FFreed { false };
    QString FPath;
    QString FFileName;
    std::uint32_t FFontColor { 0 };
    bool FOutline { false };
    std::uint32_t FOutColor { 0xFFFFFF };
    bool FShadow { false };
    std::uint32_t FShadColor { 0 };
    std::int16_t FKerning { 0 };
    bool FUseSystem { false };
    QString FFontname { QStringLiteral("Arial") };
    std::int32_t FFontSize { 12 };
    bool FFontBold { false };
    bool FFontItalic { false };
};
