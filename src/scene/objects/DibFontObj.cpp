#include "scene/objects/DibFontObj.h"

#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"
#include "platform/Rounding.h"
#include "scene/core/AttrText.h"
#include "scene/core/Scene.h"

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
    FStyle = 40;
    FID = -1;
    FActive = false;
}

TDGObjDibFont::~TDGObjDibFont() { FreeFont(); }

void TDGObjDibFont::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    FStyle = 40;
    FID = -1;
    FDib = nullptr;
    FActive = false;
    FreeFont();
    // A copy is made from a zeroed instance: the system-mode settings are not among those taken.
    FUseSystem = false;
    FFontname.clear();
    FFontSize = 0;
    FFontBold = false;
    FFontItalic = false;
    if (const auto* src = dynamic_cast<const TDGObjDibFont*>(&Source)) {
        FPath = src->FPath;
        FFileName = src->FFileName;
        FFontColor = src->FFontColor;
        FOutline = src->FOutline;
        FOutColor = src->FOutColor;
        FShadow = src->FShadow;
        FShadColor = src->FShadColor;
        FKerning = src->FKerning;
    }
}

Result<bool> TDGObjDibFont::ReadFromStream(TByteReader& f, std::int32_t Version)
{
    Result<bool> read = TDGObjBase::ReadFromStream(f, Version);
    if (!read)
        return read;
    FStyle = 40;
    // The reader tells the scene's objects of their fonts once the whole scene is read.
    FActive = true;
    ReloadFont(false);
    return true;
}

QString TDGObjDibFont::GetAttributesText() const
{
    QString t = TDGObjBase::GetAttributesText();
    AppendAttrLine(t, u"Filename", FFileName);
    AppendAttrLine(t, u"FontColor", ColorToAttr(FFontColor));
    AppendAttrLine(t, u"Outline", BoolToAttr(FOutline));
    AppendAttrLine(t, u"OColor", ColorToAttr(FOutColor));
    AppendAttrLine(t, u"Shadow", BoolToAttr(FShadow));
    AppendAttrLine(t, u"SColor", ColorToAttr(FShadColor));
    AppendAttrLine(t, u"Kerning", QString::number(FKerning));
    AppendAttrLine(t, u"UseSystem", BoolToAttr(FUseSystem));
    AppendAttrLine(t, u"FontName", FFontname);
    AppendAttrLine(t, u"Size", QString::number(FFontSize));
    AppendAttrLine(t, u"Bold", BoolToAttr(FFontBold));
    AppendAttrLine(t, u"Italic", BoolToAttr(FFontItalic));
    return t;
}

void TDGObjDibFont::SetAttribute(QStringView Name, const QString& Value)
{
    if (Name == u"Filename")
        FFileName = Value;
    else if (Name == u"FontName")
        FFontname = Value;
    else if (Name == u"FontColor")
        FFontColor = AttrToColor(Value);
    else if (Name == u"OColor")
        FOutColor = AttrToColor(Value);
    else if (Name == u"SColor")
        FShadColor = AttrToColor(Value);
    else if (Name == u"Outline")
        FOutline = AttrToBool(Value);
    else if (Name == u"Shadow")
        FShadow = AttrToBool(Value);
    else if (Name == u"UseSystem")
        FUseSystem = AttrToBool(Value);
    else if (Name == u"Bold")
        FFontBold = AttrToBool(Value);
    else if (Name == u"Italic")
        FFontItalic = AttrToBool(Value);
    else if (Name == u"Kerning")
        FKerning = std::int16_t(AttrToIntDef(Value, 0));
    else if (Name == u"Size")
        FFontSize = AttrToIntDef(Value, 10);
    else
        TDGObjBase::SetAttribute(Name, Value);
}

void TDGObjDibFont::SetValue(int Code, double Number, const QString& Text, TDGObjBase* Obj)
{
    const bool on = Number != 0;
    const int rounded = RoundHalfEven(Number);
    switch (Code) {
    case pFontName: SetFontname(Text); break;
    case pBold: SetFontBold(on); break;
    case pItalic: SetFontItalic(on); break;
    case pSize: SetFontSize(rounded); break;
    case pFontColor: FFontColor = std::uint32_t(rounded); break;
    case pOutlineColor: FOutColor = std::uint32_t(rounded); break;
    case pShadowColor: FShadColor = std::uint32_t(rounded); break;
    case pFilename: SetFileName(Text); break;
    case pShadow: FShadow = on; break;
    case pOutline: FOutline = on; break;
    case pPath: SetPath(Text); break;
    case pKerning: SetKerning(rounded); break;
    case pUseSystem: SetUseSystem(on); break;
    default: TDGObjBase::SetValue(Code, Number, Text, Obj); break;
    }
}

std::uint8_t TDGObjDibFont::GetValue(int Code, double& Number, QString& Text, TDGObjBase*& Obj) const
{
    switch (Code) {
    case pFontName: Text = FFontname; return vtText;
    case pFilename: Text = FFileName; return vtText;
    case pPath: Text = FPath; return vtText;
    case pBold: Number = FFontBold; break;
    case pItalic: Number = FFontItalic; break;
    case pSize: Number = FFontSize; break;
    case pFontColor: Number = FFontColor; break;
    case pOutlineColor: Number = FOutColor; break;
    case pShadowColor: Number = FShadColor; break;
    case pShadow: Number = FShadow; break;
    case pOutline: Number = FOutline; break;
    case pKerning: Number = FKerning; break;
    case pUseSystem: Number = FUseSystem; break;
    default: return TDGObjBase::GetValue(Code, Number, Text, Obj);
    }
    Text.clear();
    return vtNumber;
}

void TDGObjDibFont::GetPropsToList(TPropList& List) const
{
    TDGObjBase::GetPropsToList(List);
    for (const int code : { 181, 153, 137, 138, 139, 179, 180, 379, 92, 93, 94, 96 })
        AddPropName(List, code);
}

void TDGObjDibFont::SetActive(bool Value)
{
    if (Value == FActive)
        return;
    FActive = Value;
    ReloadFont();
}

void TDGObjDibFont::SetInfo(const QString& Text)
{
    if (Text == FTextID)
        return;
    FTextID = Text;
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
    FActive = false;
    ReloadFont(false);
    FFileName = Value;
    FActive = true;
    ReloadFont(false);
    TellScene();
}

void TDGObjDibFont::SetPath(const QString& Value)
{
    FActive = false;
    ReloadFont(false);
    FPath = Value;
    if (!FPath.isEmpty() && !FPath.endsWith(u'/') && !FPath.endsWith(u'\\'))
        FPath += u'/';
    FActive = true;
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
    if (FActive && !FFreed) {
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
    if (FParent && !fileName.isEmpty() && isFile(FParent->ScenePath + fileName))
        found = FParent->ScenePath + fileName;
    else if (FParent && !fileName.isEmpty() && isFile(FParent->DataPath + fileName))
        found = FParent->DataPath + fileName;
    else if (isFile(name))
        found = name;
    if (found.isEmpty())
        return;
    if (QFileInfo(found).suffix().toUpper() == u"DFP") {
        // A package without a readable font of that size leaves the object without one, as a
        // damaged font file does below.
        auto font = LoadDibFontFromPackageSpec(found, FTextID);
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
    if (FParent)
        FParent->DibFontChanged();
}
