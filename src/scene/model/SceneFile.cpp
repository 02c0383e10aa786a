// The scene file (".gmf"), versions 0x80000 (read) and 0x90000 (read and written).
//
// Signature block, 45 bytes:
//   offset  size  field
//   0       41    8-bit text "orvantellopo Animation", zero-padded
//   41      4     int32 version
// Header, 152 bytes (0x80000: the first 28, the rest read as zero):
//   0       4     int32 object records
//   4       4     int32 image entries
//   8       4     int32 sound entries
//   12      4     uint32 script blocks (the low 16 bits count)
//   16      4     uint32 magic 2008
//   20      1     EnableSizeX
//   21      1     EnableSizeY
//   22      2     uint16 notes size
//   24      2     uint16 import list size
//   26      2     uint16 DisableAutoDrawing
//   28      51    8-bit MD5 hex of the file's base name, zero-terminated (0x90000)
//   79      51    zero
//   130     2     uint16 image quality, written 100, not read
//   132     20    zero
// Then the notes, the import list (UTF-16 scene names joined by ";", zero-terminated, written in a
// 160-byte field), int32 scene width, height, view width, height, the image entries, the sound
// entries, the script blocks (a kind byte, then a counted 8-bit script text, or for kind 254 a
// procedure record) and the object records, which carry no length of their own.
#include "scene/model/Scene.h"

#include "foundation/ByteStream.h"
#include "foundation/PathAlias.h"
#include "imaging/DibObject.h"
#include "platform/SaveFile.h"
#include "scene/model/AttrText.h"
#include "scene/model/DibEntry.h"
#include "scene/model/KindInterfaces.h"
#include "scene/model/ObjBase.h"
#include "scene/model/ObjectKinds.h"
#include "scene/model/SceneFileReader.h"
#include "scene/model/SoundEntry.h"

#include <QFileInfo>

#include <algorithm>
#include <cstring>
#include <tuple>

namespace {

constexpr char kSignature[] = "orvantellopo Animation";
constexpr int kSignatureText = 41;
constexpr std::uint32_t kMagic = 2008;
// Far above any screen, and far below where sizes and their sums overflow.
constexpr std::int32_t kMaxSceneViewSide = 1 << 16;
constexpr int kHeader9 = 152;
constexpr int kHeader8 = 28;
constexpr int kImportField = 160;

// Both file versions fill this one struct. With the 28-byte header the digest stays empty, because
// the bytes it is taken from are padded with zeros.
struct THeader {
    std::int32_t Objects { 0 };
    std::int32_t Images { 0 };
    std::int32_t Sounds { 0 };
    std::uint16_t Scripts { 0 };
    std::uint32_t Magic { 0 };
    bool EnableSizeX { false };
    bool EnableSizeY { false };
    std::uint16_t NotesSize { 0 };
    std::uint16_t ImportSize { 0 };
    bool DisableAutoDrawing { false };
    QString Digest;
};

TError fail(TReadError code, qint64 offset, const QString& text) { return TError { code, offset, text }; }

// The signature block; the version, or an error.
Result<std::int32_t> readSignature(TSceneFileReader& f)
{
    // Both fields are read before the one check for failure, so a file shorter than the block is
    // reported as truncated and not as a wrong signature.
    const QByteArray text = f.bytes(kSignatureText);
    const std::int32_t version = f.i32();
    if (f.failed())
        return fail(TReadError::Truncated, 0, QStringLiteral("no signature block"));
    // The text is compared up to its first zero, so bytes behind that zero are ignored. Without a
    // zero the whole 41 bytes must match, which the shorter signature cannot do.
    const qsizetype end = text.indexOf('\0');
    if (text.left(end < 0 ? text.size() : end) != QByteArray(kSignature))
        return fail(TReadError::BadMagic, 0, QStringLiteral("not a scene file"));
    if (version != SceneVersion8 && version != SceneVersion9)
        return fail(TReadError::BadMagic, kSignatureText, QStringLiteral("scene file version %1 unknown").arg(version, 0, 16));
    return version;
}

// Expects the reader to stand right behind the signature block. The header is taken as one run of
// bytes and parsed in memory, so one length check covers every field.
Result<THeader> readHeader(TSceneFileReader& f, std::int32_t version)
{
    const qint64 start = f.position();
    const QByteArray bytes = f.bytes(version == SceneVersion9 ? kHeader9 : kHeader8);
    if (f.failed())
        return fail(TReadError::Truncated, start, QStringLiteral("scene header past the end of the file"));
    QByteArray full = bytes;
    // Padding the short header to the full size lets both versions share the parsing below. For
    // 0x90000 the size already fits and nothing changes.
    full.resize(kHeader9, '\0');
    TByteReader r(full);
    THeader h;
    h.Objects = r.i32();
    h.Images = r.i32();
    h.Sounds = r.i32();
    h.Scripts = std::uint16_t(r.u32());
    h.Magic = r.u32();
    h.EnableSizeX = r.u8() != 0;
    h.EnableSizeY = r.u8() != 0;
    h.NotesSize = r.u16();
    h.ImportSize = r.u16();
    h.DisableAutoDrawing = r.u16() != 0;
    const QByteArray digest = full.mid(28, 51);
    const qsizetype zero = digest.indexOf('\0');
    // At most 50 characters are taken, which leaves the last of the 51 bytes for the terminating
    // zero. A field that starts with a zero gives an empty digest.
    h.Digest = QString::fromLatin1(digest.left(zero < 0 ? 50 : std::min<qsizetype>(zero, 50)));
    // The offset reported is that of the magic itself: the header starts at 45 behind the
    // signature block, so a mismatch is reported at 45 + 16 = 61.
    if (h.Magic != kMagic)
        return fail(TReadError::BadMagic, start + 16, QStringLiteral("scene header magic %1, not 2008").arg(h.Magic));
    // The counts bound the reading loops and the progress range, so a negative one is refused
    // here. The script count is unsigned and needs no such check.
    if (h.Objects < 0 || h.Images < 0 || h.Sounds < 0)
        return fail(TReadError::BadHeader, start, QStringLiteral("negative count in the scene header"));
    return h;
}

// Joins byte pairs, low byte first, up to the first zero character. The bytes 41 00 3B 00 00 00
// give "A;". A single byte left over at the end is dropped.
QString readImportList(const QByteArray& bytes)
{
    QString text;
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2) {
        const char16_t c = char16_t(std::uint8_t(bytes[i]) | (std::uint8_t(bytes[i + 1]) << 8));
        if (c == 0)
            break;
        text += QChar(c);
    }
    return text;
}

// Just the last suffix is cut: "a.b.gmf" gives "a.b". Saving and loading both take the digest over
// this name, so a file renamed outside SaveToFile no longer matches the digest it holds.
QString baseName(const QString& file) { return QFileInfo(file).completeBaseName(); }

} // namespace

// ---- Opening ------------------------------------------------------------------------------------

void TDGScene::RaiseError(const QString& Msg)
{
    // The handler gets no sender, but a code: 2 when this scene is a sub-scene, 1 otherwise.
    if (FEvents.OnError)
        FEvents.OnError(nullptr, FThisIsSubScene ? 2 : 1, Msg);
}

// Drops the old handle first, so after a failure FFileHandle is null, and callers test that in
// place of a return value. The failure is both stored in FLastError and raised as an event.
void TDGScene::OpenSceneFile()
{
    FFileHandle.reset();
    auto file = std::make_unique<QFile>(FSceneFilename);
    if (QFileInfo(FSceneFilename).isFile() && file->open(QIODevice::ReadOnly)) {
        FFileHandle = std::move(file);
        return;
    }
    FErrorInfo = FSceneFilename;
    FLastError = fail(TReadError::Io, 0, QStringLiteral("cannot open %1").arg(FSceneFilename));
    RaiseError(FSceneFilename);
}

// Opens the scene file again on demand, for instance after SaveToFile has closed it. The scene
// keeps ownership of the device. The result is null when there is no file name or the file cannot
// be opened, and in the second case each call tries again and raises the error again.
QIODevice* TDGScene::GetFileHandle()
{
    if (!FFileHandle || !FFileHandle->isOpen()) {
        if (FSceneFilename.isEmpty())
            return nullptr;
        OpenSceneFile();
    }
    return FFileHandle.get();
}

void TDGScene::Progress(int Max, int Position)
{
    if (FEvents.OnProgress)
        FEvents.OnProgress(this, Max, Position);
}

// ---- Loading ------------------------------------------------------------------------------------

bool TDGScene::LoadFromFile(const QString& Filename)
{
    // The scene counts as not ready from here until the whole file is read, so a failed load
    // leaves it not ready.
    FSceneReady = false;
    FFileHandle.reset();
    FSubSceneBelow = false;
    FSceneFilename = QString(Filename).replace(u'\\', u'/');
    FRealSceneFilename = FSceneFilename;
    OpenSceneFile();
    // FSceneFilename already names the new file, so the old content is cleared and does not stay
    // behind under that name.
    if (!FFileHandle) {
        Empty();
        ResetState();
        return false;
    }
    // A path set beforehand is kept. Otherwise it is the folder of the scene file with a closing
    // slash, which ImportListedScenes relies on when it appends a file name directly.
    if (FScenePath.isEmpty()) {
        FScenePath = QFileInfo(FSceneFilename).absolutePath() + u'/';
        if (FEvents.OnGetScenePath)
            FEvents.OnGetScenePath(this, FScenePath);
    }
    // Comes after the scene path is settled, because that path is the default here.
    if (FDataPath.isEmpty())
        FDataPath = FScenePath;
    FixRoots();
    if (LoadFromStream(*FFileHandle)) {
        FSceneReady = true;
        // The resize script runs last, when the objects, images and view size are in place and the
        // scene is already marked ready.
        RunSceneScript(FScriptHost.Script(sevResize), sevResize);
        return true;
    }
    // A body that fails halfway has already added entries to the lists, so the partial scene is
    // cleared. The error names the file as the caller wrote it, before the slashes were changed.
    Empty();
    ResetState();
    FErrorInfo = Filename;
    RaiseError(Filename);
    return false;
}

bool TDGScene::LoadFromStream(QIODevice& f)
{
    TSceneFileReader reader(f);
    Result<std::int32_t> version = readSignature(reader);
    if (!version) {
        // A stream that is no scene file leaves the scene as it was.
        FLastError = version.error();
        return false;
    }
    // Clearing has to come before the body is read, because ReadSceneBody appends to the image,
    // sound and object lists.
    Empty();
    ResetState();
    Result<bool> body = ReadSceneBody(reader, *version);
    if (!body)
        FLastError = body.error();
    // Runs after a failed body too, with whatever view size is set by then.
    SetViewTo(FViewWidth, FViewHeight);
    return body.ok();
}

// Reads the parts strictly in file order, since each one starts where the one before it ends. A
// failure up to the scripts fails the load, while a failure among the object records just ends
// that section.
Result<bool> TDGScene::ReadSceneBody(TSceneFileReader& f, std::int32_t Version)
{
    const THeader h = KY_TRY(readHeader(f, Version));
    FNotes = h.NotesSize ? f.bytes(h.NotesSize) : QByteArray();
    FSceneToImport = h.ImportSize ? readImportList(f.bytes(h.ImportSize)) : QString();
    FEnableSizeX = h.EnableSizeX;
    FEnableSizeY = h.EnableSizeY;
    const std::int32_t width = f.i32();
    const std::int32_t height = f.i32();
    SetDibAttr(width, height);
    // A view size is drawn and scaled by: one from a damaged file stays within what a screen holds.
    const auto viewSide = [](std::int32_t v) { return std::clamp<std::int32_t>(v, 0, kMaxSceneViewSide); };
    FViewWidth = viewSide(f.i32());
    FViewHeight = viewSide(f.i32());
    if (f.failed())
        return fail(TReadError::Truncated, f.position(), QStringLiteral("scene sizes past the end of the file"));

    // The sum is made in 64 bits, because a count near the int32 limit plus 2 would overflow. With
    // 3 images the range is 5: steps 1 to 3 for the images, 4 after the sounds and 5 after the
    // objects.
    const int max = int(std::min<std::int64_t>(std::int64_t(h.Images) + 2, INT32_MAX));
    Progress(max, 0);
    for (int i = 0; i < h.Images; ++i) {
        auto entry = std::make_unique<TDibEntry>(this);
        // An entry joins the list only after it was read in full. On an error the function returns
        // here and the unfinished entry is destroyed.
        KY_TRY(entry->LoadFromStream(f));
        FDibEntries.push_back(std::move(entry));
        Progress(max, i + 1);
    }
    for (int i = 0; i < h.Sounds; ++i) {
        auto entry = std::make_unique<TSoundEntry>(this);
        KY_TRY(entry->LoadFromStream(f));
        FSoundEntries.push_back(std::move(entry));
    }
    Progress(max, h.Images + 1);

    // Scripts and objects are parsed from one copy in memory.
    FObjectPositionInFile = f.position();
    const QByteArray rest = f.rest();
    TByteReader copy(rest);
    if (h.Scripts > 0) {
        Result<bool> scripts = ReadMacroBlocks(copy, h.Scripts, false);
        if (!scripts)
            return scripts;
    }
    FObjectSectionCut = false;
    for (int i = 1; i <= h.Objects && !FObjectSectionCut; ++i) {
        Result<std::unique_ptr<TDGObjBase>> obj = ReadAnObject(copy, Version, i);
        // A record no reader knows, or one cut short, ends the section: records carry no length,
        // so nothing after it can be found. The objects before it stay, a group with the members
        // read before it too.
        if (!obj) {
            FLastError = obj.error();
            break;
        }
        // A null pointer without an error means an unknown kind. ReadAnObject has then set
        // FObjectSectionCut, which ends the loop.
        if (*obj)
            FObjList.push_back(std::move(obj.value()));
    }
    Progress(max, max);
    FDisableAutoDrawing = h.DisableAutoDrawing;
    // Imports come before the font change and the updates below, so that imported objects are
    // updated together with the scene's own. ImportSceneBody updates objects itself just when
    // designing.
    ImportListedScenes();
    DibFontChanged();
    for (const auto& obj : FObjList)
        obj->Update();
    FVisibleBounds = QRect(0, 0, FViewWidth, FViewHeight);
    FValidFilename = true;
    // A mismatch does not fail the load, it is just recorded in FValidFilename. When the check is
    // on, a 0x80000 file never passes, as it has no digest.
    if (FAutoCheckFileSecurity)
        FValidFilename = Version == SceneVersion9 && !h.Digest.isEmpty()
            && h.Digest.compare(TextToMD5Hex(baseName(FSceneFilename)), Qt::CaseInsensitive) == 0;
    return true;
}

// Reads count blocks. With merge off, a block replaces what its slot holds. With merge on, what
// the scene already has takes precedence: a procedure whose name is known is dropped, and a script
// fills an empty slot or is joined for the init and app kinds. For other kinds the scene's own
// script stays.
Result<bool> TDGScene::ReadMacroBlocks(TByteReader& f, int count, bool merge)
{
    for (int i = 0; i < count; ++i) {
        const std::size_t start = f.position();
        const int kind = f.u8();
        if (f.failed())
            return fail(TReadError::Truncated, qint64(start), QStringLiteral("script block past the end of the file"));
        if (kind == 254) {
            auto proc = std::make_unique<TProcedureInfo>();
            // The record is read in full before the name is looked up, so a dropped procedure
            // still moves the reader on to the next block.
            Result<bool> read = proc->Read(f);
            if (!read)
                return read;
            if (!merge || !FScriptHost.Procedures().GetProc(proc->piName))
                FScriptHost.Procedures().Add(std::move(proc));
            continue;
        }
        // The text is read before the kind is looked up. A block of an unknown kind is thus
        // stepped over and the next block is still found.
        QString text = KY_TRY(ReadCountedText(f));
        std::unique_ptr<TMacroList>* slot = FScriptHost.ScriptSlot(kind);
        if (!slot)
            continue;
        // An empty text clears the slot, so a null slot means that there is no script of that
        // kind.
        if (!merge) {
            *slot = text.isEmpty() ? nullptr : ParseMacroText(text);
            continue;
        }
        std::unique_ptr<TMacroList> imported = text.isEmpty() ? nullptr : ParseMacroText(text);
        if (!imported)
            continue;
        if (!*slot) {
            *slot = std::move(imported);
        } else if (kind == sevInit || kind == sevApp) {
            // The imported part runs first, then the scene's own lines.
            *slot = imported->Joined(**slot);
        }
    }
    return true;
}

// Has three outcomes that callers must tell apart: an object, an error for a record that cannot be
// read, and a null pointer with FObjectSectionCut set for an unknown kind. The object is not yet
// in FObjList, so adding it is up to the caller.
Result<std::unique_ptr<TDGObjBase>> TDGScene::ReadAnObject(TByteReader& f, std::int32_t Version, int)
{
    const std::size_t start = f.position();
    std::int16_t id = f.i16();
    // During an import the file's image numbers are shifted past the images the scene had before.
    // With 5 images present, number 2 becomes 7, which is where that image was appended. Negative
    // numbers stay as they are.
    if (id >= 0)
        id = std::int16_t(id + FOffsetDibID);
    const std::uint8_t style = f.u8();
    if (f.failed())
        return fail(TReadError::Truncated, std::int64_t(start), QStringLiteral("object record past the end"));
    const TObjectKind* kind = ObjectKindOf(style);
    if (!kind || !kind->Read) {
        FObjectSectionCut = true;
        FLastError = fail(TReadError::Inconsistent, std::int64_t(start), QStringLiteral("object of kind %1, which no reader knows").arg(style));
        return std::unique_ptr<TDGObjBase>();
    }
    TDibEntry* entry = GetDibEntry(id);
    // An object can end up without an image: its kind takes none, no entry has this number, or the
    // entry gives none. The kind's reader therefore gets a null pointer in these cases.
    TDibObject* image = kind->TakesImage && entry ? entry->Dib() : nullptr;
    std::unique_ptr<TDGObjBase> read = KY_TRY(kind->Read(this, image, f, Version));
    TDGObjBase* obj = read.get();
    // Image number and style belong to the common start of the record, which the kind's reader is
    // not handed, so they are set here.
    obj->SetDibID(id);
    obj->SetParent(this);
    obj->SetStyle(style);
    // The shift above covers just the object's own image number. The button numbers of an imported
    // scrollbar are not shifted but set to -1. When the scene had no images before the import the
    // offset is 0, the numbers still fit and they are kept.
    if (FOffsetDibID > 0 && style == 33) {
        if (auto* bar = dynamic_cast<IDGScrollbar*>(obj)) {
            bar->SetBoxButtonID(-1);
            bar->SetUpButtonID(-1);
            bar->SetDownButtonID(-1);
            obj->SetValue(121, -1, QString(), nullptr);
            bar->SetSmallStyle(false);
        }
    }
    return read;
}

// ---- Importing ----------------------------------------------------------------------------------

bool TDGScene::ImportFromFile(const QString& Filename)
{
    // The file has its own local handle, so FFileHandle and the scene's file name are untouched by
    // an import.
    QFile file(QString(Filename).replace(u'\\', u'/'));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    TSceneFileReader reader(file);
    Result<std::int32_t> version = readSignature(reader);
    if (!version) {
        FLastError = version.error();
        return false;
    }
    Result<bool> body = ImportSceneBody(reader, *version);
    // ImportSceneBody can return early with the offsets still set. Left in place, they would shift
    // the image numbers of objects read later, for instance by ImportObjectFromStream.
    FOffsetDibID = 0;
    FOffsetSoundID = 0;
    if (!body)
        FLastError = body.error();
    return body.ok();
}

// Adds the content of another scene file to this scene. Entries are appended and never inserted,
// so numbers already in use keep their meaning. What was added before an error stays in the scene.
Result<bool> TDGScene::ImportSceneBody(TSceneFileReader& f, std::int32_t Version)
{
    const THeader h = KY_TRY(readHeader(f, Version));
    // Notes, import list and the four int32 sizes (16 bytes) are passed over, so the scene keeps
    // its own. It also means that the import list of an imported file is not followed, and imports
    // cannot run in a circle.
    f.skip(h.NotesSize);
    f.skip(h.ImportSize);
    f.skip(16);
    if (f.failed())
        return fail(TReadError::Truncated, f.position(), QStringLiteral("imported scene past the end of the file"));
    const int max = int(std::min<std::int64_t>(std::int64_t(h.Images) + 2, INT32_MAX));
    Progress(max, 0);
    // The imported file closes after the import: its images and sounds are read now and kept.
    FOffsetDibID = GetDibCount();
    for (int i = 0; i < h.Images; ++i) {
        auto entry = std::make_unique<TDibEntry>(this);
        KY_TRY(entry->LoadFromStream(f, true));
        FDibEntries.push_back(std::move(entry));
        Progress(max, i + 1);
    }
    FOffsetSoundID = GetSoundCount();
    for (int i = 0; i < h.Sounds; ++i) {
        auto entry = std::make_unique<TSoundEntry>(this);
        KY_TRY(entry->LoadFromStream(f, true));
        FSoundEntries.push_back(std::move(entry));
    }
    Progress(max, h.Images + 1);
    const QByteArray rest = f.rest();
    TByteReader copy(rest);
    if (h.Scripts > 0) {
        Result<bool> scripts = ReadMacroBlocks(copy, h.Scripts, true);
        if (!scripts)
            return scripts;
    }
    FObjectSectionCut = false;
    for (int i = 1; i <= h.Objects && !FObjectSectionCut; ++i) {
        Result<std::unique_ptr<TDGObjBase>> obj = ReadAnObject(copy, Version, i);
        // A record that cannot be read ends the section, but the import still succeeds with the
        // objects before it.
        if (!obj || !*obj)
            break;
        const QString name = (*obj)->ObjName();
        // Names are compared without regard to case, and the list already holds the objects added
        // earlier in this import. Of two imported objects called "Box" and "box" only the first
        // can stay. An object that is not taken is destroyed at the end of this pass.
        const bool taken = std::any_of(FObjList.begin(), FObjList.end(),
            [&name](const auto& o) { return o->ObjName().compare(name, Qt::CaseInsensitive) == 0; });
        if (!taken)
            FObjList.push_back(std::move(obj.value()));
    }
    FOffsetDibID = 0;
    FOffsetSoundID = 0;
    Progress(max, max);
    if (FDesigning)
        for (const auto& obj : FObjList)
            obj->Update();
    return true;
}

// Runs from ReadSceneBody after the scene's own objects are read, so on equal names these win over
// imported ones. While designing, the list is kept but not followed.
void TDGScene::ImportListedScenes()
{
    if (FDesigning || FSceneToImport.isEmpty())
        return;
    // The suffix comes from the scene's own file and replaces the one in the list. With "main.gmf"
    // open, both "menu" and "menu.old" lead to "menu.gmf".
    const QString extension = QFileInfo(FSceneFilename).suffix();
    for (const QString& part : FSceneToImport.split(u';')) {
        // Names come from the scene file: only a plain name is looked for, in the scene's folder.
        const QString name = FileNamePart(part.trimmed());
        if (!IsPlainName(name))
            continue;
        const QString file = FScenePath + QFileInfo(name).completeBaseName() + (extension.isEmpty() ? QString() : u'.' + extension);
        // A file that does not exist is passed over, and a failed import does not stop the names
        // after it.
        if (QFileInfo(file).isFile())
            ImportFromFile(file);
    }
}

// Reads one record in the 0x90000 form from the reader's current position. The scene owns the
// object, and the pointer returned is valid as long as it stays in FObjList. No check for an equal
// name is made here.
TDGObjBase* TDGScene::ImportObjectFromStream(TByteReader* f)
{
    if (!f)
        return nullptr;
    Result<std::unique_ptr<TDGObjBase>> obj = ReadAnObject(*f, SceneVersion9, 0);
    if (!obj || !*obj)
        return nullptr;
    // The plain pointer is taken first, because the next line moves the ownership out of the
    // result.
    TDGObjBase* raw = obj->get();
    FObjList.push_back(std::move(obj.value()));
    raw->UpdateParent();
    return raw;
}

// The file is expected to hold one bare object record, without signature or header.
TDGObjBase* TDGScene::ImportObject(const QString& AFile)
{
    QFile file(AFile);
    if (!file.open(QIODevice::ReadOnly)) {
        FLastError = fail(TReadError::Io, 0, file.errorString());
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    TByteReader reader(bytes);
    Result<std::unique_ptr<TDGObjBase>> obj = ReadAnObject(reader, SceneVersion9, 0);
    if (!obj || !*obj)
        return nullptr;
    TDGObjBase* raw = obj->get();
    FObjList.push_back(std::move(obj.value()));
    return raw;
}

void TDGScene::SaveObjectsTo(TByteWriter& f) const
{
    // The count has to come first, because the records have no end mark. LoadObjectsFrom reads
    // this same layout.
    f.u16(std::uint16_t(FObjList.size()));
    for (const auto& obj : FObjList)
        obj->Write(f);
}

// Replaces the object list with what SaveObjectsTo wrote. The list is cleared before anything is
// read, so on failure it holds just the objects read up to then. A count of zero also returns
// false, with an empty list.
bool TDGScene::LoadObjectsFrom(TByteReader& f)
{
    FObjList.clear();
    // Starting over from the beginning lets the same buffer be loaded more than once.
    f.seek(0);
    const std::uint16_t count = f.u16();
    if (f.failed() || count == 0)
        return false;
    for (int i = 1; i <= count; ++i) {
        Result<std::unique_ptr<TDGObjBase>> obj = ReadAnObject(f, SceneVersion9, i);
        if (!obj || !*obj)
            return false;
        FObjList.push_back(std::move(obj.value()));
    }
    return true;
}

// ---- Saving -------------------------------------------------------------------------------------

bool TDGScene::SaveToFile(const QString& Filename)
{
    // Refused names are found before anything is touched.
    for (const auto& entry : FDibEntries) {
        if (entry->StoredInFile && !IsPlainName(entry->Filename)) {
            FLastError = fail(TReadError::Refused, 0,
                QStringLiteral("image name \"%1\" is no plain file name").arg(entry->Filename));
            return false;
        }
    }
    // A script longer than its stored form holds would be cut.
    if (Result<void> fits = CheckStoredScripts(*this); !fits) {
        FLastError = fits.error();
        return false;
    }
    // Every image and sound is read from the old file while it is open, so the new one holds all.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> dibPlaces, soundPlaces;
    // These lists run parallel to the entry lists. They remember where each entry lay in the old
    // file and whether it was in memory before the save.
    std::vector<bool> dibLoaded, soundLoaded;
    for (const auto& entry : FDibEntries) {
        dibPlaces.emplace_back(entry->Position, entry->Size);
        // Must be noted before Reload, which brings the data into memory and would hide the
        // difference.
        dibLoaded.push_back(entry->Dib() != nullptr);
        entry->Reload();
    }
    for (const auto& entry : FSoundEntries) {
        soundPlaces.emplace_back(entry->Position, entry->Size);
        soundLoaded.push_back(!entry->Buffer.isNull());
        entry->Reload();
    }
    // The target may be the very file that is open. The contents were read above, and
    // GetFileHandle opens the file again when it is next needed.
    FFileHandle.reset();

    // The count goes into the header ahead of the blocks, so it must equal the number of blocks
    // written further down. The loader reads exactly that many and takes what follows as objects,
    // so a new script kind has to be added both here and to the writing below.
    int scripts = FScriptHost.Procedures().Count();
    for (int kind = 1; kind <= 62; ++kind)
        if (std::unique_ptr<TMacroList>* slot = FScriptHost.ScriptSlot(kind))
            scripts += *slot ? 1 : 0;

    TByteWriter w;
    QByteArray signature(kSignatureText, '\0');
    std::memcpy(signature.data(), kSignature, sizeof kSignature - 1);
    w.bytes(signature);
    // Saving always uses the newer form, so a scene read from a 0x80000 file becomes a 0x90000
    // file.
    w.i32(SceneVersion9);
    w.i32(GetObjectCount());
    w.i32(GetDibCount());
    w.i32(GetSoundCount());
    w.u32(std::uint32_t(scripts));
    w.u32(kMagic);
    w.u8(FEnableSizeX ? 1 : 0);
    w.u8(FEnableSizeY ? 1 : 0);
    // The size is capped at what 16 bits hold, and the notes below are cut at the same length. If
    // the two differed, the loader would look for the next part in the wrong place.
    w.u16(std::uint16_t(std::min<qsizetype>(FNotes.size(), 65535)));
    w.u16(FSceneToImport.isEmpty() ? 0 : kImportField);
    w.u16(FDisableAutoDrawing ? 1 : 0);
    QByteArray digest(51, '\0');
    // Taken over the new name, so that the saved file passes the check on loading. The 32 hex
    // characters leave 19 of the 51 bytes zero.
    const QByteArray hex = TextToMD5Hex(baseName(Filename)).toLatin1();
    std::memcpy(digest.data(), hex.constData(), std::size_t(hex.size()));
    w.bytes(digest);
    w.zeros(51);
    w.u16(100);
    w.zeros(20);

    // With 3 images the range is 6: 1 for the start, 2 to 4 for the images, 5 after the sounds and
    // 6 when the file is in place.
    const int max = GetDibCount() + 3;
    Progress(max, 1);
    w.bytes(FNotes.left(65535));
    if (!FSceneToImport.isEmpty()) {
        // The field holds 79 characters and the terminating zero.
        const QString list = FSceneToImport.left(kImportField / 2 - 1);
        for (const QChar c : list)
            w.u16(c.unicode());
        // Fills the field to its fixed 160 bytes. A list of 10 characters takes 20 bytes and gets
        // 140 zeros, and one of 79 still gets the 2 that end it.
        w.zeros(std::size_t(kImportField - 2 * list.size()));
    }
    w.i32(FWidth);
    w.i32(FHeight);
    w.i32(FViewWidth);
    w.i32(FViewHeight);
    for (int i = 0; i < GetDibCount(); ++i) {
        Result<bool> written = FDibEntries[std::size_t(i)]->SaveToStream(w);
        if (!written) {
            FLastError = written.error();
            return false;
        }
        Progress(max, i + 2);
    }
    if (GetSoundCount() > 0) {
        for (const auto& entry : FSoundEntries)
            entry->SaveToStream(w);
        Progress(max, GetDibCount() + 2);
    }
    if (scripts > 0) {
        // Empty slots write nothing, just as they were not counted above. The order of the blocks
        // does not matter to the loader, as each one starts with its kind.
        for (int n = 0; n < 10; ++n)
            if (TMacroList* down = FScriptHost.Script(n + 1))
                down->Write(w, std::uint8_t(n + 1));
        for (int n = 0; n < 10; ++n)
            if (TMacroList* up = FScriptHost.Script(n + 11))
                up->Write(w, std::uint8_t(n + 11));
        for (int kind : { int(sevInit), int(sevProc), int(sevScroll), int(sevFadeOut), int(sevApp), int(sevClose),
                 int(sevMouseDown), int(sevMouseMove), int(sevMouseUp), int(sevResize), int(sevKeyPressed), int(sevGoBack) })
            if (const auto& script = *FScriptHost.ScriptSlot(kind))
                script->Write(w, std::uint8_t(kind));
        FScriptHost.Procedures().Write(w);
    }
    for (const auto& obj : FObjList)
        obj->Write(w);

    TSaveFile out(Filename);
    // The steps stop at the first failure, so the new file is committed only after its full length
    // was written.
    const bool stored = !w.failed() && out.Open() && out.write(w.data()) == w.data().size() && out.Commit();
    if (!stored) {
        // The old file stands: its entries keep their places in it.
        FLastError = fail(TReadError::Io, 0, out.errorString());
        // Later reads use these places in the file named by FSceneFilename, which is still the old
        // one here.
        for (std::size_t i = 0; i < FDibEntries.size(); ++i)
            std::tie(FDibEntries[i]->Position, FDibEntries[i]->Size) = dibPlaces[i];
        for (std::size_t i = 0; i < FSoundEntries.size(); ++i)
            std::tie(FSoundEntries[i]->Position, FSoundEntries[i]->Size) = soundPlaces[i];
        return false;
    }
    Progress(max, max);
    // The names change before the data below is released, since GetFileHandle opens FSceneFilename
    // and the entries now have their places in the new file.
    FSceneFilename = Filename;
    FRealSceneFilename = Filename;
    FScenePath = QFileInfo(Filename).absolutePath() + u'/';
    // What was read only for the save is read again from the new file when needed.
    for (std::size_t i = 0; i < FDibEntries.size(); ++i)
        if (!dibLoaded[i])
            FDibEntries[i]->Remove();
    // A sound that is not marked to load when used keeps its data, even if the save was what
    // brought it into memory.
    for (std::size_t i = 0; i < FSoundEntries.size(); ++i)
        if (!soundLoaded[i] && FSoundEntries[i]->LoadWhenUsed)
            FSoundEntries[i]->Remove();
    return true;
}
