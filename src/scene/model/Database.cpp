/*
 * Ties a scene object to one ODF table file that is held open only while the object is active.
 * SetActive calls Open, which looks for the file and its index in the object's own folder, the
 * scene's and the data folder, checks whether writing is allowed and keeps the table in FODF only
 * if it opened. Record access goes through that pointer, so without an open table reads give 0 or
 * nothing and writes do nothing. Since scripts choose names and folders, a file is checked against
 * the scene's and the user's folder before it is opened for writing or created.
 */
#include "scene/model/Database.h"

#include "foundation/Cp1252.h"
#include "foundation/ODFField.h"
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "foundation/PathAlias.h"
#include "platform/Rounding.h"
#include "scene/model/PropertyTable.h"
#include "scene/model/Scene.h"

#include <QDir>
#include <QFileInfo>

namespace {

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

// Brings different spellings of a folder to one form, so that they can be compared as texts:
// "/a/b/../c/" becomes "/a/c". The empty path stays empty.
QString folderOf(const QString& path)
{
    if (path.isEmpty())
        return {};
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

TDGObjODF::TDGObjODF()
{
    SetStyle(38);
    SetDibID(-1);
    StoreActive(false);
}

TDGObjODF::~TDGObjODF() = default;

// A copy starts closed, whatever the state of the source, and does not share its open table.
// CopyRows brings over the settings; the copy has to be activated on its own.
void TDGObjODF::CopyFrom(const TDGObjBase& Source)
{
    TDGObjBase::CopyFrom(Source);
    SetStyle(38);
    StoreActive(false);
    FODF.reset();
    if (const auto* odf = dynamic_cast<const TDGObjODF*>(&Source))
        TDGObjODF::Properties().CopyRows(*this, *odf);
}

Result<bool> TDGObjODF::ReadFromStream(TByteReader& f, std::int32_t Version)
{
    Result<bool> read = TDGObjBase::ReadFromStream(f, Version);
    // Set after the base has read the record, so that values it took from the stream do not stand.
    // This happens on a failed read too, and the caller still gets the base's result.
    SetDibID(-1);
    SetStyle(38);
    return read;
}

// The table's file and index, where to find them and how to open them are the record's lines; the
// record itself is reached by code while the table is open.
const TPropertyTable& TDGObjODF::Properties() const
{
    using D = TDGObjODF;
    using F = TAttrFormat;
    using V = const TScriptValue&;
    static const TPropertyTable table(
        {
            Field<&D::FODFPath>(pODFPath, u"Path", F::Text).Listed(2),
            Field<&D::FFileName>(pFilename, u"Filename", F::Text).Listed(3),
            Field<&D::FIndexPath>(pIndexPath, u"IdxPath", F::Text).Listed(4),
            Field<&D::FIdxFile>(pIndexFilename, u"IdxFile", F::Text).Listed(5),
            Field<&D::FReadOnly>(pReadOnly, u"ReadOnly", F::Bool)
                .Listed(7)
                .OnSet<D, [](D& o, V v) { o.FReadOnly = RoundHalfEven(v.Value) != 0; }>(),
            Custom(pRecno, nullptr, F::Int)
                .Listed(0)
                .OnGet<D, [](const D& o) {
                    const TODFFile* t = o.Table();
                    return TScriptValue::OfNumber(t ? t->RecNo() : 0);
                }>()
                .OnSet<D, [](D& o, V v) {
                    // Negative numbers are raised to 0 before the cast, as -3 would turn into
                    // record 4294967293.
                    if (TODFFile* t = o.Table())
                        t->Go(std::uint32_t(std::max(0, RoundHalfEven(v.Value))));
                }>(),
            Custom(pReccount, nullptr, F::Int).Listed(1).OnGet<D, [](const D& o) {
                const TODFFile* t = o.Table();
                return TScriptValue::OfNumber(t ? t->Reccount() : 0);
            }>(),
            Custom(pDeleted, nullptr, F::Bool)
                .Listed(6)
                .OnGet<D, [](const D& o) {
                    const TODFFile* t = o.Table();
                    return TScriptValue::OfNumber(t && t->Deleted() ? 1 : 0);
                }>()
                .OnSet<D, [](D& o, V v) {
                    // The value is rounded before the test, half to even, so 0.5 counts as false.
                    if (TODFFile* t = o.Table())
                        t->setDeleted(RoundHalfEven(v.Value) != 0);
                }>(),
        },
        &TDGObjBase::BaseProperties());
    return table;
}

// Null while no table is open; callers have to test it each time, as SetActive may have closed the
// table in between.
TODFFile* TDGObjODF::Table() const { return FODF ? FODF->ODF() : nullptr; }

void TDGObjODF::SetActive(bool Value)
{
    if (Value == Active())
        return;
    // The flag is set before Open because Open takes it back when the table cannot be opened; the
    // other way round a failure would be overwritten. Callers learn the outcome from Active().
    StoreActive(Value);
    if (Value)
        Open();
    else
        FODF.reset();
}

// Joins "C:\data" and "t.odf" to "C:/data/t.odf". Without a folder the bare name is returned,
// which file access then resolves against the working directory.
QString TDGObjODF::Candidate(const QString& name, const QString& folder) const
{
    if (folder.isEmpty())
        return name;
    QString f = QString(folder).replace(u'\\', u'/');
    if (!f.endsWith(u'/'))
        f += u'/';
    return f + name;
}

// The file must lie directly in the scene's or the user's folder; a subfolder does not match. An
// empty folder setting matches nothing, and MayWriteFile must agree as well.
bool TDGObjODF::Writable(const QString& file) const
{
    if (!Scene() || !IsPlainName(QFileInfo(file).fileName()))
        return false;
    const QString folder = folderOf(QFileInfo(file).absolutePath());
    const QString scene = Scene()->ScenePath().isEmpty() ? QString() : folderOf(Scene()->ScenePath());
    const QString user = Scene()->UserPath().isEmpty() ? QString() : folderOf(Scene()->UserPath());
    // The folders a script may have moved, and the roots the host fixed, which it cannot move.
    return ((!scene.isEmpty() && folder == scene) || (!user.isEmpty() && folder == user)) && Scene()->MayWriteFile(file);
}

void TDGObjODF::Open()
{
    FODF.reset();
    auto table = std::make_unique<TODFObj>();
    table->SetOpenMode(FReadOnly ? omRead : omReadWrite);
    const QString scenePath = Scene() ? Scene()->ScenePath() : QString();
    const QString dataPath = Scene() ? Scene()->DataPath() : QString();
    const auto find = [&](const QString& rawName, const QString& own) {
        // Backslashes are turned first, so that FileNamePart meets only one kind of separator.
        const QString name = FileNamePart(QString(rawName).replace(u'\\', u'/'));
        QString candidate = Candidate(name, own);
        if (!QFileInfo::exists(candidate))
            candidate = Candidate(name, scenePath);
        if (!QFileInfo::exists(candidate))
            candidate = Candidate(name, dataPath);
        // The data folder's candidate is returned even if no such file exists, so a result from
        // here is not proof of a file.
        return candidate;
    };
    const QString file = find(FFileName, FODFPath);
    // A table that the scene may change must lie in the scene's folder or the user's: scripts
    // set the path and clear ReadOnly.
    if (!FReadOnly && !Writable(file)) {
        // FODF is already empty at this point, so only the flag has to go back.
        StoreActive(false);
        return;
    }
    table->SetFilename(file);
    if (!FIdxFile.isEmpty()) {
        const QString index = find(FIdxFile, FIndexPath);
        // An index that is not found is left out and the table opens without it.
        if (QFileInfo::exists(index))
            table->SetIndexFilename(index);
    }
    table->SetActive(true);
    // The table moves into FODF only once it has opened; otherwise the local pointer frees it on
    // return and the object is inactive again.
    if (table->Active())
        FODF = std::move(table);
    else
        StoreActive(false);
}

// Returns the kind of value and fills the output that belongs to it; the other stays 0 or empty.
// Kind 0 means no open table, no such field or a field type not handled here, and only the missing
// field is logged.
std::uint8_t TDGObjODF::GetField(const QString& AName, double& Value, QString& SValue) const
{
    Value = 0;
    SValue.clear();
    TODFFile* table = FODF ? FODF->ODF() : nullptr;
    if (!table)
        return 0;
    TStructItem* field = table->GetStructOfName(AName);
    if (!field) {
        MacroLog(Scene(), QStringLiteral("Field not found: ") + AName);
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
    // A memo gives its size, not its contents.
    case ftMemo: Value = field->fm().mfSize; return vtNumber;
    case ftDouble: Value = field->fe(); return vtNumber;
    case ftUnicode: SValue = field->fu(); return vtText;
    default: return 0;
    }
}

void TDGObjODF::SetField(const QString& AName, std::int32_t IValue, const QString& SValue)
{
    TODFFile* table = FODF ? FODF->ODF() : nullptr;
    if (!table)
        return;
    TStructItem* field = table->GetStructOfName(AName);
    if (!field) {
        MacroLog(Scene(), QStringLiteral("Field not found: ") + AName);
        return;
    }
    // Integers are narrowed to the field's width and wrap: 300 in a byte field is stored as 44,
    // 40000 in a 16-bit integer field as -25536. Real and double fields get whole numbers only, as
    // IValue is an integer.
    switch (field->FieldType()) {
    // Cut to 255 characters before encoding; the rest of a longer text is dropped.
    case ftString: field->setFs(EncodeCp1252(SValue.left(255))); break;
    case ftChar: field->setFc(SValue.isEmpty() ? 0 : std::uint8_t(SValue[0].unicode() & 0xFF)); break;
    case ftByte: field->setFb(std::uint8_t(IValue)); break;
    case ftWord: field->setFw(std::uint16_t(IValue)); break;
    case ftInteger: field->setFi(std::int16_t(IValue)); break;
    case ftLongInt: field->setFl(IValue); break;
    case ftReal: field->setFr(IValue); break;
    case ftLogical: field->setFlog(IValue != 0); break;
    case ftDouble: field->setFe(IValue); break;
    case ftUnicode: field->setFu(SValue); break;
    // Other types, memos among them, are left unchanged without a log line.
    default: break;
    }
}

// Needs an open table, whose structure the new file takes over.
bool TDGObjODF::CreateNewODF(const QString& AFilename)
{
    TODFFile* table = FODF ? FODF->ODF() : nullptr;
    if (!table || AFilename.isEmpty())
        return false;
    // The name comes from a script: a plain name goes into the scene's folder, a full path must
    // lie in the scene's or the user's folder.
    QString file = QString(AFilename).replace(u'\\', u'/');
    if (!QFileInfo(file).isAbsolute()) {
        if (!IsPlainName(file) || !Scene() || Scene()->ScenePath().isEmpty())
            return false;
        file = Candidate(file, Scene()->ScenePath());
    }
    // Checked for both kinds of name, once the full path is known.
    if (!Writable(file))
        return false;
    return table->CopyStructureTo(file);
}

bool TDGObjODF::AppendBlank()
{
    TODFFile* table = Table();
    // The table is tested first, so a closed object gives false without a call.
    return table && Active() && table->AppendBlank();
}

bool TDGObjODF::InsertBlank()
{
    TODFFile* table = Table();
    return table && Active() && table->InsertBlank();
}

bool TDGObjODF::Flush()
{
    TODFFile* table = Table();
    return table && table->Flush();
}
