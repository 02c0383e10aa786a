#include "scene/objects/DibFontObj.h"

#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"
#include "scene/model/PropertyTable.h"
#include "scene/model/Scene.h"

#include <QDir>
#include <QFileInfo>

namespace {

enum : int {
    pFontName = 92,
    pBold = 93,
    pItalic = 94,
    pSize = 96,
    pFontColor = 137,
    pOutlineColor = 138,
    pShadowColor = 139,
    pFilename = 153,
    pShadow = 179,
    pOutline = 180,
    pPath = 181,
    pKerning = 250,
    pUseSystem = 379,
};

bool isFile(const QString& name) { return !name.isEmpty() && QFileInfo(name).isFile(); }

} // namespace

TDGObjDibFont::TDGObjDibFont()
{
    SetStyle(40);
    SetDibID(-1);
    StoreActive(false);
}

TDGObjDibFont::~TDGObjDibFont() { FreeFont(); }

void TDGObjDibFont::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    SetStyle(40);
    SetDibID(-1);
    StoreDib(nullptr);
    StoreActive(false);
    FreeFont();
    // A copy is made from a zeroed instance: the system-mode settings are not among those taken,
    // and from another kind only those zeroed rows apply.
    const auto* src = dynamic_cast<const TDGObjDibFont*>(&Source);
    TDGObjDibFont::Properties().CopyRows(*this, src ? *src : *this);
}

Result<bool> TDGObjDibFont::ReadFromStream(TByteReader& f, std::int32_t Version)
{
    Result<bool> read = TDGObjBase::ReadFromStream(f, Version);
    if (!read)
        return read;
    SetStyle(40);
    // The reader tells the scene's objects of their fonts once the whole scene is read.
    StoreActive(true);
    ReloadFont(false);
    return true;
}

// The rows stand in the order of the object's lines in the record, after the base's.
const TPropertyTable& TDGObjDibFont::Properties() const
{
    using D = TDGObjDibFont;
    using F = TAttrFormat;
    constexpr auto Zero = TPropCopy::Zero;
    static const TPropertyTable table(
        {
            Field<&D::FFileName>(pFilename, u"Filename", F::Text).Listed(1).Via<&D::SetFileName>(),
            Field<&D::FFontColor>(pFontColor, u"FontColor", F::Color).Listed(2),
            Field<&D::FOutline>(pOutline, u"Outline", F::Bool).Listed(6),
            Field<&D::FOutColor>(pOutlineColor, u"OColor", F::Color).Listed(3),
            Field<&D::FShadow>(pShadow, u"Shadow", F::Bool).Listed(5),
            Field<&D::FShadColor>(pShadowColor, u"SColor", F::Color).Listed(4),
            Field<&D::FKerning>(pKerning, u"Kerning", F::Int).Via<&D::SetKerning>(),
            Field<&D::FUseSystem>(pUseSystem, u"UseSystem", F::Bool, 0, Zero).Listed(7).Via<&D::SetUseSystem>(),
            Field<&D::FFontname>(pFontName, u"FontName", F::Text, 0, Zero).Listed(8).Via<&D::SetFontname>(),
            Field<&D::FFontSize>(pSize, u"Size", F::Int, 10, Zero).Listed(11).Via<&D::SetFontSize>(),
            Field<&D::FFontBold>(pBold, u"Bold", F::Bool, 0, Zero).Listed(9).Via<&D::SetFontBold>(),
            Field<&D::FFontItalic>(pItalic, u"Italic", F::Bool, 0, Zero).Listed(10).Via<&D::SetFontItalic>(),
            // Where the file is looked for first; set by the scene's reader, not kept in the record.
            Field<&D::FPath>(pPath, nullptr, F::Text).Listed(0).Via<&D::SetPath>(),
        },
        &TDGObjBase::BaseProperties());
    return table;
}

void TDGObjDibFont::SetActive(bool Value)
{
    if (Value == Active())
        return;
    StoreActive(Value);
    ReloadFont();
}

void TDGObjDibFont::SetInfo(const QString& Text)
{
    if (Text == Info())
        return;
    TDGObjBase::SetInfo(Text);
    ReloadFont();
}

void TDGObjDibFont::BeforePlay()
{
    TDGObjBase::BeforePlay();
    if (!FFont)
        ReloadFont();
}

void TDGObjDibFont::BeforeFree()
{
    TDGObjBase::BeforeFree();
    // Released while the scene's lists are whole, so that the objects that borrowed the font
    // can look theirs up again; nothing is loaded from now on.
    FFreed = true;
    const bool held = FFont != nullptr;
    FreeFont();
    if (held)
        TellScene();
}

void TDGObjDibFont::Update()
{
    if (FFont)
        FFont->Kerning = FKerning;
}

void TDGObjDibFont::SetKerning(int Value)
{
    FKerning = std::int16_t(Value);
    if (FFont)
        FFont->Kerning = FKerning;
}

void TDGObjDibFont::SetUseSystem(bool Value)
{
    if (Value == FUseSystem)
        return;
    FUseSystem = Value;
    ReloadFont();
}

void TDGObjDibFont::SetFontname(const QString& Value)
{
    if (Value == FFontname)
        return;
    FFontname = Value;
    if (FUseSystem)
        ReloadFont();
}

void TDGObjDibFont::SetFontSize(int Value)
{
    if (Value == FFontSize)
        return;
    FFontSize = Value;
    if (FUseSystem)
        ReloadFont();
}

void TDGObjDibFont::SetFontBold(bool Value)
{
    if (Value == FFontBold)
        return;
    FFontBold = Value;
    if (FUseSystem)
        ReloadFont();
}

void TDGObjDibFont::SetFontItalic(bool Value)
{
    if (Value == FFontItalic)
        return;
    FFontItalic = Value;
    if (FUseSystem)
        ReloadFont();
}

void TDGObjDibFont::SetFileName(const QString& Value)
{
    if (Value.compare(FFileName, Qt::CaseInsensitive) == 0)
        return;
    // The scene is told once the new font is in, never between the two steps.
    StoreActive(false);
    ReloadFont(false);
    FFileName = Value;
    StoreActive(true);
    ReloadFont(false);
    TellScene();
}

void TDGObjDibFont::SetPath(const QString& Value)
{
    StoreActive(false);
    ReloadFont(false);
    FPath = Value;
    if (!FPath.isEmpty() && !FPath.endsWith(u'/') && !FPath.endsWith(u'\\'))
        FPath += u'/';
    StoreActive(true);
    ReloadFont(false);
    TellScene();
}

void TDGObjDibFont::FreeFont()
{
    if (FFont) {
        if (FFromFile) {
            FOwnedFont.reset();
        } else if (TDibFontManager* manager = GlobalDibFontManager()) {
            manager->DeleteFont(FFont);
        }
        ++FFontSerial;
    }
    FFont = nullptr;
    FOwnedFont.reset();
    FFromFile = true;
}

void TDGObjDibFont::ReloadFont(bool Notify)
{
    const bool held = FFont != nullptr;
    FreeFont();
    if (Active() && !FFreed) {
        if (FUseSystem) {
            TDibFontManager* manager = GlobalDibFontManager();
            FFont = manager ? manager->CreateFont(FFontname, FFontSize, FFontBold, FFontItalic) : nullptr;
            FFromFile = false;
        } else {
            LoadFontFile();
        }
    }
    if (Notify && held)
        TellScene();
}

void TDGObjDibFont::LoadFontFile()
{
    const QString name = QString(FFileName).replace(u'\\', u'/');
    const QString fileName = QFileInfo(name).fileName();
    QString found;
    if (Scene() && !fileName.isEmpty() && isFile(Scene()->ScenePath() + fileName))
        found = Scene()->ScenePath() + fileName;
    else if (Scene() && !fileName.isEmpty() && isFile(Scene()->DataPath() + fileName))
        found = Scene()->DataPath() + fileName;
    else if (isFile(name))
        found = name;
    if (found.isEmpty())
        return;
    if (QFileInfo(found).suffix().toUpper() == u"DFP") {
        // A package without a readable font of that size leaves the object without one, as a
        // damaged font file does below.
        auto font = LoadDibFontFromPackageSpec(found, Info());
        if (font)
            FOwnedFont = std::move(font).value();
    } else {
        auto font = std::make_unique<TDibFont>();
        if (font->LoadFromFile(found))
            FOwnedFont = std::move(font);
    }
    FFont = FOwnedFont.get();
    FFromFile = true;
    if (FFont)
        FFont->Kerning = FKerning;
}

void TDGObjDibFont::TellScene()
{
    if (Scene())
        Scene()->DibFontChanged();
}
