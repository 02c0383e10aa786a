/*
 * Gives a scene object access to an ODF table: it keeps the folder, file, index and read-only
 * settings, and activating it finds the files and opens the table. The settings arrive as
 * attribute text or as numbered properties and are only stored, so a change takes effect the next
 * time Open runs. FODF owns the open table, and the field, record and copy methods work through
 * it; without one they do nothing or answer zero, empty or false. An open that fails puts FActive
 * back to false, so activation can be tried again.
 */
#include "scene/core/Database.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "platform/Rounding.h"
#include "scene/core/AttrText.h"
#include "scene/core/Scene.h"

#include <QDir>
#include <QFileInfo>

namespace {

// SetValue and GetValue switch on these names, but GetPropsToList repeats them as plain numbers,
// so a new code has to be added there as well.
enum : int {
    pRecno = 150,
    pReccount = 151,
    pODFPath = 152,
    pFilename = 153,
    pIndexPath = 154,
    pIndexFilename = 155,
    pReadOnly = 174,
    pDeleted = 185,
};

// Brings two spellings of a folder to one form so that Writable can compare them as strings:
// "/a/b/../c" and "/a/c/" both give "/a/c". An empty path stays empty.
QString folderOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

TDGObjODF::TDGObjODF()
{
    // The number under which CoreKinds.cpp registers this type; CopyFrom and ReadFromStream set it
    // again after the base class has run.
    FStyle = 38;
    FID = -1;
    FActive = false;
}

TDGObjODF::~TDGObjODF() = default;

// Copies the settings but not the open table: the copy starts inactive and must be activated to
// open its own. A source of another kind leaves the five settings here as they were.
void TDGObjODF::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    FStyle = 38;
    FActive = false;
    FODF.reset();
    if (const auto* odf = dynamic_cast<const TDGObjODF*>(&Source)) {
        FODFPath = odf->FODFPath;
        FIndexPath = odf->FIndexPath;
        FFileName = odf->FFileName;
        FIdxFile = odf->FIdxFile;
        FReadOnly = odf->FReadOnly;
    }
}

Result<bool> TDGObjODF::ReadFromStream(TByteReader& f, std::int32_t Version)
{
    Result<bool> read = TDGObjBase::ReadFromStream(f, Version);
    // Set after the base has read, so the stream's values for these two do not stay. The base's
    // result is passed on unchanged, a failed one too.
    FID = -1;
    FStyle = 38;
    return read;
}

// Adds "Name:value" entries, each ended by a carriage return, to the base's text. The names must
// stay the same as those SetAttribute compares with, or a written setting is not read back.
QString TDGObjODF::GetAttributesText() const
{
    return TDGObjBase::GetAttributesText() + QStringLiteral("Path:") + FODFPath + QStringLiteral("\rFilename:") + FFileName
        + QStringLiteral("\rIdxPath:") + FIndexPath + QStringLiteral("\rIdxFile:") + FIdxFile + QStringLiteral("\rReadOnly:")
        + BoolToAttr(FReadOnly) + u'\r';
}

void TDGObjODF::SetAttribute(QStringView Name, const QString& Value)
{
    if (Name == u"Path")
        FODFPath = Value;
    else if (Name == u"Filename")
        FFileName = Value;
    else if (Name == u"IdxPath")
        FIndexPath = Value;
    else if (Name == u"IdxFile")
        FIdxFile = Value;
    else if (Name == u"ReadOnly")
        FReadOnly = AttrToBool(Value);
    else
        TDGObjBase::SetAttribute(Name, Value);
}

void TDGObjODF::SetActive(bool Value)
{
    // Setting true on an active object does not open it again: after a change of path it has to be
    // set to false and then to true.
    if (Value == FActive)
        return;
    // Must come before Open, which sets the flag back to false when the table cannot be opened.
    FActive = Value;
    if (Value)
        Open();
    else
        FODF.reset();
}

// Joins folder and name with forward slashes: "C:\data" and "a.odf" give "C:/data/a.odf". With no
// folder the bare name is returned.
QString TDGObjODF::Candidate(const QString& name, const QString& folder) const
{
    if (folder.isEmpty())
        return name;
    QString f = QString(folder).replace(u'\\', u'/');
    if (!f.endsWith(u'/'))
        f += u'/';
    return f + name;
}

// True only for a file directly in the scene's or the user's folder that the parent also lets be
// written. With the scene in "/s", "/s/a.odf" passes the folder test and "/s/sub/a.odf" does not.
// An object without a parent may write nothing.
bool TDGObjODF::Writable(const QString& file) const
{
    if (!FParent || !IsPlainName(QFileInfo(file).fileName()))
        return false;
    const QString folder = folderOf(QFileInfo(file).absolutePath());
    const QString scene = FParent->ScenePath.isEmpty() ? QString() : folderOf(FParent->ScenePath);
    const QString user = FParent->UserPath.isEmpty() ? QString() : folderOf(FParent->UserPath);
    // The folders a script may have moved, and the roots the host fixed, which it cannot move.
    return ((!scene.isEmpty() && folder == scene) || (!user.isEmpty() && folder == user)) && FParent->MayWriteFile(file);
}

// Builds the table in a local pointer and hands it to FODF only once it is active, so FODF never
// holds a table that failed to open.
void TDGObjODF::Open()
{
    FODF.reset();
    auto table = std::make_unique<TODFObj>();
    table->SetOpenMode(FReadOnly ? omRead : omReadWrite);
    const QString scenePath = FParent ? FParent->ScenePath : QString();
    const QString dataPath = FParent ? FParent->DataPath : QString();
    const auto find = [&](const QString& rawName, const QString& own) {
        const QString name = FileNamePart(QString(rawName).replace(u'\\', u'/'));
        // The search order is the object's own folder, the scene's, then the data folder. The last
        // candidate is returned without a check, so the result may name a file that does not
        // exist.
        QString candidate = Candidate(name, own);
        if (!QFileInfo::exists(candidate))
            candidate = Candidate(name, scenePath);
        if (!QFileInfo::exists(candidate))
            candidate = Candidate(name, dataPath);
        return candidate;
    };
    const QString file = find(FFileName, FODFPath);
    // A table that the scene may change must lie in the scene's folder or the user's: scripts
    // set the path and clear ReadOnly.
    if (!FReadOnly && !Writable(file)) {
        // SetActive has already set the flag to true, so a refusal has to take it back.
        FActive = false;
        return;
    }
    table->SetFilename(file);
    if (!FIdxFile.isEmpty()) {
        const QString index = find(FIdxFile, FIndexPath);
        // An index that is not found is left out, and the table is opened without it.
        if (QFileInfo::exists(index))
            table->SetIndexFilename(index);
    }
    table->SetActive(true);
    if (table->Active())
        FODF = std::move(table);
    else
        FActive = false;
}

// Returns the kind of value: text goes to SValue, numbers and logicals to Value, and the other one
// stays cleared. The result is 0 with no open table, an unknown field or a type not listed; only
// the unknown field is logged.
std::uint8_t TDGObjODF::GetField(const QString& AName, double& Value, QString& SValue) const
{
    Value = 0;
    SValue.clear();
    TODFFile* table = FODF ? FODF->ODF() : nullptr;
    if (!table)
        return 0;
    TStructItem* field = table->GetStructOfName(AName);
    if (!field) {
        MacroLog(FParent, QStringLiteral("Field not found: ") + AName);
        return 0;
    }
    switch (field->FieldType()) {
    case ftString: {
        const QByteArray bytes = field->fs();
        SValue = QString::fromLatin1(bytes);
        return vtText;
    }
    case ftChar: SValue = QString(QChar(field->fc())); return vtText;
    case ftByte: Value = field->fb(); return vtNumber;
    case ftWord: Value = field->fw(); return vtNumber;
    case ftInteger: Value = field->fi(); return vtNumber;
    case ftLongInt: Value = field->fl(); return vtNumber;
    case ftReal: Value = field->GetDataValue(); return vtNumber;
    case ftLogical: Value = field->flog() ? 1 : 0; return vtLogical;
    // A memo answers with its size, not its contents.
    case ftMemo: Value = field->fm().mfSize; return vtNumber;
    case ftDouble: Value = field->fe(); return vtNumber;
    case ftUnicode: SValue = field->fu(); return vtText;
    default: return 0;
    }
}

// Text types take SValue, the others IValue. As IValue is a whole number, real and double fields
// receive no fraction through here.
void TDGObjODF::SetField(const QString& AName, std::int32_t IValue, const QString& SValue)
{
    TODFFile* table = FODF ? FODF->ODF() : nullptr;
    if (!table)
        return;
    TStructItem* field = table->GetStructOfName(AName);
    if (!field) {
        MacroLog(FParent, QStringLiteral("Field not found: ") + AName);
        return;
    }
    switch (field->FieldType()) {
    // Cut to 255 characters before encoding.
    case ftString: field->setFs(EncodeCp1252(SValue.left(255))); break;
    case ftChar: field->setFc(SValue.isEmpty() ? 0 : std::uint8_t(SValue[0].unicode() & 0xFF)); break;
    // The narrower types keep only the low bits: 300 is stored in a byte field as 44.
    case ftByte: field->setFb(std::uint8_t(IValue)); break;
    case ftWord: field->setFw(std::uint16_t(IValue)); break;
    case ftInteger: field->setFi(std::int16_t(IValue)); break;
    case ftLongInt: field->setFl(IValue); break;
    case ftReal: field->setFr(IValue); break;
    case ftLogical: field->setFlog(IValue != 0); break;
    case ftDouble: field->setFe(IValue); break;
    case ftUnicode: field->setFu(SValue); break;
    // Memo fields end here too and stay unchanged.
    default: break;
    }
}

// Needs an open table, since the new file takes its structure from it. Relative and absolute names
// both end at the Writable test, so neither form gets round the folder rule.
bool TDGObjODF::CreateNewODF(const QString& AFilename)
{
    TODFFile* table = FODF ? FODF->ODF() : nullptr;
    if (!table || AFilename.isEmpty())
        return false;
    // The name comes from a script: a plain name goes into the scene's folder, a full path must
    // lie in the scene's or the user's folder.
    QString file = QString(AFilename).replace(u'\\', u'/');
    if (!QFileInfo(file).isAbsolute()) {
        if (!IsPlainName(file) || !FParent || FParent->ScenePath.isEmpty())
            return false;
        file = Candidate(file, FParent->ScenePath);
    }
    if (!Writable(file))
        return false;
    return table->CopyStructureTo(file);
}

bool TDGObjODF::AppendBlank()
{
    TODFFile* table = FODF ? FODF->ODF() : nullptr;
    return table && table->AppendBlank();
}

void TDGObjODF::SetValue(int Code, double Number, const QString& Text, TDGObjBase* Obj)
{
    TODFFile* table = FODF ? FODF->ODF() : nullptr;
    switch (Code) {
    case pRecno:
        // Rounds half to even and raises negatives to 0: 2.5 goes to record 2, -3 to 0.
        if (table)
            table->Go(std::uint32_t(std::max(0, RoundHalfEven(Number))));
        break;
    case pODFPath: FODFPath = Text; break;
    case pFilename: FFileName = Text; break;
    case pIndexPath: FIndexPath = Text; break;
    case pIndexFilename: FIdxFile = Text; break;
    // Does not change the mode of a table already open; Open reads the flag.
    case pReadOnly: FReadOnly = RoundHalfEven(Number) != 0; break;
    case pDeleted:
        if (table)
            table->setDeleted(RoundHalfEven(Number) != 0);
        break;
    // pReccount has no case here and reaches the base, which ignores it, so the count can only be
    // read.
    default: TDGObjBase::SetValue(Code, Number, Text, Obj); break;
    }
}

std::uint8_t TDGObjODF::GetValue(int Code, double& Number, QString& Text, TDGObjBase*& Obj) const
{
    TODFFile* table = FODF ? FODF->ODF() : nullptr;
    Number = 0;
    Text.clear();
    switch (Code) {
    // With no open table the record number, the count and the deleted flag read as 0, while the
    // paths and names still give the stored settings.
    case pRecno: Number = table ? table->RecNo() : 0; return vtNumber;
    case pReccount: Number = table ? table->Reccount() : 0; return vtNumber;
    case pODFPath: Text = FODFPath; return vtText;
    case pFilename: Text = FFileName; return vtText;
    case pIndexPath: Text = FIndexPath; return vtText;
    case pIndexFilename: Text = FIdxFile; return vtText;
    case pReadOnly: Number = FReadOnly ? 1 : 0; return vtNumber;
    case pDeleted: Number = table && table->Deleted() ? 1 : 0; return vtNumber;
    default: return TDGObjBase::GetValue(Code, Number, Text, Obj);
    }
}

void TDGObjODF::GetPropsToList(TPropList& List) const
{
    TDGObjBase::GetPropsToList(List);
    for (const int code : { 150, 151, 152, 153, 154, 155, 185, 174 })
        AddPropName(List, code);
}
