/*
 * Keeps a register of the fonts held in package files and hands out loaded fonts on request,
 * counting their uses. Registering a package reads just its header and fills attribute records; a
 * font's bytes are read when CreateFont first needs them. The path of a request is name to
 * package, package to nearest size and style, attribute to loaded item, with Arial as the fallback
 * name. The manager owns packages, attributes, loaded items and scaled copies, which refer to each
 * other by raw pointers, so they are released in step. Each font obtained from it goes back
 * through DeleteFont. The free functions at the end keep one process-wide manager and load single
 * fonts without any manager.
 */
#include "imaging/DibFontManager.h"

#include "imaging/DibFont.h"
#include "imaging/DibFontPackage.h"

#include "foundation/ByteStream.h"
#include "platform/SaveFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

std::unique_ptr<TDibFontManager> gGlobalManager;

// The parameter is taken by value, so replace works on a copy and the caller's string keeps its
// backslashes.
QString PlatformPath(QString path) { return path.replace(QLatin1Char('\\'), QLatin1Char('/')); }

// Reads exactly n bytes at pos; false when f has fewer.
bool ReadExactly(QIODevice& f, std::int64_t pos, std::uint32_t n, QByteArray& out)
{
    if (!f.seek(pos))
        return false;
    out = f.read(qint64(n));
    // A seek past the end can succeed and the read then comes back short, so the byte count is
    // what proves the range exists.
    return out.size() == qsizetype(n);
}

// Reads the font of the entry's bytes only, so a damaged font cannot run on into its neighbours.
Result<std::unique_ptr<TDibFont>> ReadFontAt(QIODevice& f, std::int64_t pos, std::uint32_t length)
{
    QByteArray bytes;
    if (!ReadExactly(f, pos, length, bytes))
        return Result<std::unique_ptr<TDibFont>>::Fail(TReadError::Truncated, pos,
            QStringLiteral("the font's %1 bytes pass the end of the package").arg(length));
    // QBuffer works on bytes in place, so bytes has to outlive it. The font sees a stream that
    // starts at 0, whatever pos was in the package.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    auto font = std::make_unique<TDibFont>();
    KY_TRY(font->LoadFromStream(buffer));
    return font;
}

// The "*.dfp" files of a folder, in name order, whatever their attributes.
QStringList PackageFiles(const QDir& dir)
{
    return dir.entryList({ QStringLiteral("*.dfp") }, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TDibFontPackageFileItem

TDibFontPackageFileItem::TDibFontPackageFileItem(const QString& AFontnames) : FFontnames(AFontnames) { }

// Stores a plain pointer; the attribute belongs to the manager's FFontList. Null is ignored.
// BuildSizeList must run after the last AddItem, because FindFont searches the size list and not
// the items alone.
void TDibFontPackageFileItem::AddItem(TDibFontAttributes* AItem)
{
    if (AItem)
        FItems.push_back(AItem);
}

// Sorts the items by size, then regular, italic, bold, bold italic, and derives both size lists
// from that order. FSizeValues ends up ascending without repeats, which the binary search in
// FindFont depends on.
void TDibFontPackageFileItem::BuildSizeList()
{
    // Sizes are sorted as numbers; the original's 4-digit texts sort the same below 10000.
    std::stable_sort(FItems.begin(), FItems.end(), [](const TDibFontAttributes* a, const TDibFontAttributes* b) {
        if (a->FontSize != b->FontSize)
            return a->FontSize < b->FontSize;
        if (a->FontBold != b->FontBold)
            return !a->FontBold;
        return !a->FontItalic && b->FontItalic;
    });
    FSizes.clear();
    FSizeValues.clear();
    for (const TDibFontAttributes* item : FItems) {
        // Equal sizes are neighbours after the sort, so comparing with the last kept value is
        // enough to drop repeats. Items of 8, 8 and 12 give the values 8 and 12 and the text
        // "0008,0012,".
        if (!FSizeValues.empty() && FSizeValues.back() == item->FontSize)
            continue;
        FSizeValues.push_back(item->FontSize);
        FSizes += QStringLiteral("%1,").arg(item->FontSize, 4, 10, QLatin1Char('0'));
    }
}

// Ignores case. The added semicolon ties the match to the end of a listed name, so "Arial" is not
// found in "Arial Black;". The last name of a list is found only when a semicolon follows it too.
bool TDibFontPackageFileItem::Matchname(const QString& AName) const
{
    const QLocale locale = QLocale::system();
    return locale.toLower(FFontnames).contains(locale.toLower(AName) + QLatin1Char(';'));
}

// Size takes precedence over style: the size is settled first, then a style is looked for within
// it. The result is null only when the package has no sizes.
TDibFontAttributes* TDibFontPackageFileItem::FindFont(std::int32_t ASize, bool ABold, bool AItalic) const
{
    if (FSizeValues.empty())
        return nullptr;
    // The largest size not above the request, or the smallest when every size is above it.
    auto above = std::upper_bound(FSizeValues.begin(), FSizeValues.end(), ASize);
    // With sizes 8, 10 and 12, a request for 11 stops at 12 and steps back to 10, a request for 20
    // gives 12, and a request for 6 gives 8. The test for begin keeps the step back inside the
    // list.
    const std::int32_t size = above == FSizeValues.begin() ? FSizeValues.front() : *(above - 1);

    TDibFontAttributes* anyStyle = nullptr;
    for (TDibFontAttributes* item : FItems) {
        if (item->FontSize != size)
            continue;
        if (item->FontBold == ABold && item->FontItalic == AItalic)
            return item;
        // The first item of the size stands in when the exact style is absent. By the sort order
        // that is the plainest one, so a missing bold italic yields the regular face if there is
        // one.
        if (!anyStyle)
            anyStyle = item;
    }
    return anyStyle;
}

void TDibFontPackageFileItem::SetFontListTo(QStringList& AList) const
{
    // A list that ends in a semicolon yields an empty last part, which is dropped: "Arial;Arial
    // Narrow;" appends two names. The list is added to, not replaced.
    for (const QString& part : FFontnames.split(QLatin1Char(';'))) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            AList.append(name);
    }
}

void TDibFontPackageFileItem::SetFontSizeListTo(QStringList& AList) const
{
    for (std::int32_t size : FSizeValues)
        AList.append(QString::number(size));
}

// ---------------------------------------------------------------------------------------------
// TDFManFontItem

TDFManFontItem::TDFManFontItem() = default;
TDFManFontItem::~TDFManFontItem() = default;

// Loads a font that fills a file of its own. FPosition and FSize keep their initial values, and
// the error text gets the file name in front so that it can be understood away from this call.
Result<std::unique_ptr<TDFManFontItem>> TDFManFontItem::Create(const QString& AFullFilename)
{
    const QString file = PlatformPath(AFullFilename);
    auto font = std::make_unique<TDibFont>();
    if (const Result<void> loaded = font->LoadFromFile(file); !loaded)
        return TError { loaded.error().Code, loaded.error().Offset, file + QStringLiteral(": ") + loaded.error().Text };
    std::unique_ptr<TDFManFontItem> item(new TDFManFontItem);
    item->FFontFile = QFileInfo(file).fileName();
    item->FFontObj = std::move(font);
    return item;
}

// Loads a font that lies inside a larger file. Position and size are kept so that Reload can find
// the same bytes again; f is used during the call and not stored.
Result<std::unique_ptr<TDFManFontItem>> TDFManFontItem::Create(QIODevice& f, const QString& APackageFile,
                                                               std::uint32_t APos, std::uint32_t ASize)
{
    auto font = ReadFontAt(f, APos, ASize);
    if (!font)
        return TError { font.error().Code, font.error().Offset,
            APackageFile + QStringLiteral(" at %1: ").arg(APos) + font.error().Text };
    std::unique_ptr<TDFManFontItem> item(new TDFManFontItem);
    item->FFontFile = APackageFile;
    item->FFontObj = std::move(font).value();
    item->FPosition = APos;
    item->FSize = ASize;
    return item;
}

void TDFManFontItem::Clear() { FFontObj->ClearCaches(); }

bool TDFManFontItem::Reload(QIODevice& f)
{
    QByteArray bytes;
    // A size of 0 means no known length: the stream is just positioned and the font reads from it
    // directly. Otherwise the exact range is copied first, so a range that is cut short fails
    // before the font is touched.
    if (FSize == 0 ? !f.seek(FPosition) : !ReadExactly(f, FPosition, FSize, bytes))
        return false;
    if (FSize == 0)
        return FFontObj->ReloadFromStream(f).ok();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return FFontObj->ReloadFromStream(buffer).ok();
}

void TDFManFontItem::SaveCache(const QString& APath) { FFontObj->SaveCaches(APath); }

void TDFManFontItem::ReloadCache(const QString& APath) { FFontObj->LoadCaches(APath); }

// ---------------------------------------------------------------------------------------------
// TDibFontManager

TDibFontManager::TDibFontManager() = default;

TDibFontManager::~TDibFontManager() { ClearLists(); }

// The lists go together because packages point at attributes, attributes at loaded items, and
// scaled copies at their source fonts. Every font pointer handed out earlier is dead afterwards,
// whatever its use count. FontPath stays as it is.
void TDibFontManager::ClearLists()
{
    FScaledList.clear();
    FFontList.clear();
    FObjList.clear();
    FPackageList.clear();
}

QString TDibFontManager::FullName(const QString& AFilename) const
{
    const QString name = PlatformPath(AFilename);
    if (FontPath.isEmpty() || QDir::isAbsolutePath(name))
        return name;
    // Joined without a separator, so FontPath has to end in a slash; AutoRegisterPackages adds one
    // when it is missing.
    return FontPath + name;
}

// Reads the package header at APos and adds one attribute per entry plus the package that groups
// them. Everything that can be refused is checked before the lists change, so a false result
// leaves no half-registered package. A package registered twice is listed twice.
bool TDibFontManager::RegisterPackageAt(QIODevice& f, const QString& AFontFile, std::int64_t APos, std::int64_t ALimit)
{
    const auto header = ReadDibFontPackageHeader(f, APos, ALimit);
    if (!header)
        return false;
    // Font positions are kept as u32 from the start of the file.
    if (std::any_of(header->Entries.begin(), header->Entries.end(), [APos](const TDibFontPackageEntry& e) {
               return APos + std::int64_t(e.Position) > std::int64_t(std::numeric_limits<std::uint32_t>::max());
           }))
        return false;

    auto package = std::make_unique<TDibFontPackageFileItem>(header->Fontnames);
    for (const TDibFontPackageEntry& e : header->Entries) {
        auto attr = std::make_unique<TDibFontAttributes>();
        attr->FontFile = AFontFile;
        attr->FontSize = e.FontSize;
        attr->FontBold = e.Bold;
        attr->FontItalic = e.Italic;
        // Entry positions count from the start of the package, while the attribute needs one from
        // the start of the file: a package at 1000 with a font at 64 gives 1064. The range check
        // above keeps the cast from cutting the sum.
        attr->FilePosition = std::uint32_t(APos + e.Position);
        attr->FileSize = e.Length;
        package->AddItem(attr.get());
        // Moving the owning pointer leaves the attribute at the same address, so the pointer given
        // to the package stays valid as FFontList grows.
        FFontList.push_back(std::move(attr));
    }
    package->BuildSizeList();
    FPackageList.push_back(std::move(package));
    return true;
}

bool TDibFontManager::RegisterFontPackage(const QString& AFilename)
{
    QFile f(FullName(AFilename));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return false;
    // The name is stored as given, not as a full path, and LoadItem resolves it again through
    // FullName. A relative name therefore needs FontPath to remain the same until its fonts have
    // been loaded.
    return RegisterPackageAt(f, AFilename, 0, -1);
}

// Replaces all registrations with the packages of one folder. The lists are cleared before
// FontPath changes, since relative names in them would otherwise resolve to the new folder. Files
// are registered in name order, which decides which package wins when two match a name; those that
// cannot be read are passed over.
void TDibFontManager::AutoRegisterPackages(const QString& APath)
{
    TDibFont::DecideTintMode();
    // An empty path keeps the packages and the folder they are read from.
    if (APath.isEmpty())
        return;
    ClearLists();
    FontPath = PlatformPath(APath);
    if (!FontPath.endsWith(QLatin1Char('/')))
        FontPath += QLatin1Char('/');
    for (const QString& name : PackageFiles(QDir(FontPath)))
        RegisterFontPackage(name);
}

// Adds to what is already registered and returns how many packages were accepted. One refused
// package does not stop the rest, while an unreadable container gives 0.
int TDibFontManager::RegisterFromContainer(const QString& AFilename)
{
    QFile f(FullName(AFilename));
    if (!f.exists())
        return 0;
    TDibFont::DecideTintMode();
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const auto entries = ReadDibFontContainer(f);
    if (!entries)
        return 0;
    int registered = 0;
    for (const TDibFontPackageFileInfo& e : *entries) {
        if (RegisterPackageAt(f, AFilename, e.Position, e.Size))
            ++registered;
    }
    return registered;
}

// Writes a table of positions and sizes followed by the packages' bytes, in list order. Names are
// taken as given, without FontPath. An empty list still produces a container with a count of 0.
bool TDibFontManager::CreateContainer(const QString& AFilename, const QStringList& AFileList)
{
    // The count is written as 16 bits and each size as 32 bits, so larger values are refused here,
    // before the output is opened.
    if (AFileList.size() > 0xFFFF)
        return false;
    std::vector<std::uint32_t> sizes;
    for (const QString& name : AFileList) {
        const QFileInfo info(PlatformPath(name));
        if (!info.isFile() || info.size() > qint64(std::numeric_limits<std::uint32_t>::max()))
            return false;
        sizes.push_back(std::uint32_t(info.size()));
    }

    TSaveFile out(PlatformPath(AFilename));
    if (!out.Open())
        return false;
    TByteWriter w;
    w.u32(kDibFontContainerMagic);
    w.u16(std::uint16_t(AFileList.size()));
    // The data begins right after the table, so the two constants must equal the bytes written
    // here: 4 + 2 for the header and 8 + 4 per entry. Files of 100 and 50 bytes then start at 30
    // and 130.
    std::int64_t position = std::int64_t(kDibFontContainerHeaderSize + kDibFontContainerEntrySize * sizes.size());
    for (std::uint32_t size : sizes) {
        w.i64(position);
        w.u32(size);
        position += size;
    }
    if (out.write(w.data()) != w.data().size())
        return false;

    constexpr qint64 kChunk = 1 << 20;
    for (qsizetype i = 0; i < AFileList.size(); ++i) {
        QFile in(PlatformPath(AFileList[i]));
        if (!in.open(QIODevice::ReadOnly))
            return false;
        qint64 copied = 0;
        while (copied < sizes[std::size_t(i)]) {
            // Reading stops at the measured size, so a file that has grown since is cut there and
            // the table still holds. The chunk limit keeps memory use at about 1 MiB however large
            // the package is.
            const QByteArray chunk = in.read(std::min<qint64>(kChunk, sizes[std::size_t(i)] - copied));
            // A file that shrank since it was measured would shift every later package.
            if (chunk.isEmpty() || out.write(chunk) != chunk.size())
                return false;
            copied += chunk.size();
        }
    }
    // Commit is reached only after every byte was written; each earlier failure returns without
    // it.
    return out.Commit();
}

bool TDibFontManager::CreateContainerFromPath(const QString& APath, const QString& AFilename)
{
    if (APath.isEmpty())
        return false;
    QString path = PlatformPath(APath);
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    QStringList files;
    for (const QString& name : PackageFiles(QDir(path)))
        files.append(path + name);
    return CreateContainer(AFilename, files);
}

// The first package that matches the name decides, even if a later one has a closer size. Arial is
// tried when no package matches or the matching one has no fonts. Null means that neither search
// found anything.
TDibFontAttributes* TDibFontManager::FindAttributes(const QString& AName, std::int32_t ASize, bool ABold,
                                                    bool AItalic) const
{
    for (const auto& package : FPackageList) {
        if (package->Matchname(AName)) {
            if (TDibFontAttributes* attr = package->FindFont(ASize, ABold, AItalic))
                return attr;
            break;
        }
    }
    for (const auto& package : FPackageList) {
        if (package->Matchname(QStringLiteral("Arial")))
            return package->FindFont(ASize, ABold, AItalic);
    }
    return nullptr;
}

TDFManFontItem* TDibFontManager::LoadItem(const TDibFontAttributes& AAttr)
{
    auto item = [&]() -> Result<std::unique_ptr<TDFManFontItem>> {
        // Position 0 stands for a font that is the whole file; a font in a package lies behind its
        // header and so has a higher position. The lambda brings all the outcomes into one Result,
        // so the error is stored in a single place.
        if (AAttr.FilePosition == 0)
            return TDFManFontItem::Create(FullName(AAttr.FontFile));
        QFile f(FullName(AAttr.FontFile));
        if (!f.open(QIODevice::ReadOnly))
            return TError { TReadError::Io, 0, f.fileName() + QStringLiteral(": ") + f.errorString() };
        return TDFManFontItem::Create(f, AAttr.FontFile, AAttr.FilePosition, AAttr.FileSize);
    }();
    // The caller falls back to another face; the reason stays for whoever asks.
    if (!item) {
        FLastError = item.error();
        return nullptr;
    }
    FObjList.push_back(std::move(item).value());
    return FObjList.back().get();
}

// Returns a font owned by the manager and counts one more use, to be ended by DeleteFont. A font
// already loaded is reused, first through the attribute and then through any item with the same
// file and position. A failed load leaves FontObj null, so the next request tries again.
TDibFont* TDibFontManager::CreateFont(const QString& AName, std::int32_t ASize, bool ABold, bool AItalic)
{
    TDibFontAttributes* attr = FindAttributes(AName, ASize, ABold, AItalic);
    if (!attr)
        return nullptr;
    if (attr->FontObj) {
        ++attr->FontObj->UsedCount;
    } else {
        // Two attributes can describe the same bytes, for instance after a package was registered
        // twice. Sharing the item keeps one loaded font and one use count for both.
        auto shared = std::find_if(FObjList.begin(), FObjList.end(), [attr](const auto& item) {
            return item->Position() == attr->FilePosition
                && item->FontFile().compare(attr->FontFile, Qt::CaseInsensitive) == 0;
        });
        if (shared != FObjList.end()) {
            attr->FontObj = shared->get();
            ++attr->FontObj->UsedCount;
        } else {
            attr->FontObj = LoadItem(*attr);
            if (!attr->FontObj)
                return nullptr;
        }
    }

    TDibFont* font = attr->FontObj->FontObj();
    // The info records what was asked for, not what was found: a request for 11 served by a font
    // of 10 says 11. As the font is shared, the latest request overwrites the info that earlier
    // callers see.
    font->FontInfo.dfiName = AName.left(255);
    font->FontInfo.dfiSize = ASize;
    font->FontInfo.dfiBold = ABold ? 1 : 0;
    font->FontInfo.dfiItalic = AItalic ? 1 : 0;
    font->FontInfo.dfiInfoIsValid = 1;
    return font;
}

// True when the lookup lands on exactly this size. The style is not checked, and the Arial
// fallback counts as well.
bool TDibFontManager::HasSize(const QString& AName, std::int32_t ASize, bool ABold, bool AItalic) const
{
    const TDibFontAttributes* attr = FindAttributes(AName, ASize, ABold, AItalic);
    return attr && attr->FontSize == ASize;
}

// Prefers a real font of the scaled size and builds a scaled copy only when that size is missing
// while the unscaled one exists. In all other cases CreateFont picks the nearest size. Either kind
// of result is given back through DeleteFont.
TDibFont* TDibFontManager::CreateFontForScale(const QString& AName, double ASize, double AScale, bool ABold,
    bool AItalic)
{
    // The product is cut to a whole number: 12 at 1.3 is 15.6 and becomes 15. The copy is later
    // scaled by 15 / 12 = 1.25, not 1.3, so it agrees with the size it is listed under.
    const auto want = std::int32_t(ASize * AScale);
    const auto size = std::int32_t(ASize);
    if (!(AScale > 0) || size <= 0 || want == size || HasSize(AName, want, ABold, AItalic)
        || !HasSize(AName, size, ABold, AItalic))
        return CreateFont(AName, want, ABold, AItalic);
    TDibFont* font = CreateFont(AName, size, ABold, AItalic);
    if (!font)
        return nullptr;
    for (TScaledFont& scaled : FScaledList) {
        if (scaled.Source == font && scaled.Size == want) {
            // The copy already holds the source.
            DeleteFont(font);
            ++scaled.UsedCount;
            return scaled.Font.get();
        }
    }
    std::unique_ptr<TDibFont> copy = font->CreateScaledCopy(float(want) / float(size));
    // Without a copy the caller gets the unscaled source, together with the use already counted
    // for it.
    if (!copy)
        return font;
    copy->FontInfo = font->FontInfo;
    copy->FontInfo.dfiSize = want;
    // The use of the source taken above passes to this entry and ends when DeleteFont removes it.
    // The copy is held by pointer, so the address returned survives growth of the list.
    FScaledList.push_back({ font, want, std::move(copy), 1 });
    return FScaledList.back().Font.get();
}

// Ends one use of a font from CreateFont or CreateFontForScale. Null and pointers found in neither
// list are ignored.
void TDibFontManager::DeleteFont(TDibFont* AFont)
{
    if (!AFont)
        return;
    auto scaled = std::find_if(FScaledList.begin(), FScaledList.end(),
        [AFont](const TScaledFont& item) { return item.Font.get() == AFont; });
    if (scaled != FScaledList.end()) {
        if (--scaled->UsedCount > 0)
            return;
        // The source is read before the erase, which destroys the entry that scaled points to. The
        // copy goes first and the source is released after it, so a copy never outlives the font
        // it was made from.
        TDibFont* source = scaled->Source;
        FScaledList.erase(scaled);
        DeleteFont(source);
        return;
    }
    auto it = std::find_if(FObjList.begin(), FObjList.end(),
                           [AFont](const auto& item) { return item->FontObj() == AFont; });
    if (it == FObjList.end())
        return;
    TDFManFontItem* item = it->get();
    if (--item->UsedCount > 0) {
        AFont->Clean();
        return;
    }
    // More than one attribute may point at this item, so the whole list is searched. A pointer
    // left behind would make the next CreateFont use a destroyed item.
    for (const auto& attr : FFontList) {
        if (attr->FontObj == item)
            attr->FontObj = nullptr;
    }
    FObjList.erase(it);
}

// Appends the names of every package in turn, so a name that occurs in two packages appears twice.
void TDibFontManager::GetFontList(QStringList& List) const
{
    for (const auto& package : FPackageList)
        package->SetFontListTo(List);
}

// Collects sizes from every matching package, unlike FindAttributes, which stops at the first, and
// does not fall back to Arial. The sizes ascend within a package but may repeat or drop back
// between packages.
void TDibFontManager::GetSizeListOfFont(const QString& AFontname, QStringList& List) const
{
    for (const auto& package : FPackageList) {
        if (package->Matchname(AFontname))
            package->SetFontSizeListTo(List);
    }
}

// Reaches the loaded fonts in FObjList; the scaled copies in FScaledList are not visited. Use
// counts do not change.
void TDibFontManager::ClearCaches()
{
    for (const auto& item : FObjList)
        item->Clear();
}

void TDibFontManager::SaveCaches(const QString& APath)
{
    for (const auto& item : FObjList)
        item->SaveCache(APath);
}

void TDibFontManager::ReloadCaches(const QString& APath)
{
    for (const auto& item : FObjList)
        item->ReloadCache(APath);
}

// ---------------------------------------------------------------------------------------------
// The process-wide manager and the free functions

TDibFontManager* GlobalDibFontManager() { return gGlobalManager.get(); }

// The old manager is destroyed before the new one is built, so its fonts and the pointers to them
// end here. The new one starts with nothing registered.
TDibFontManager& CreateGlobalDibFontManager()
{
    gGlobalManager.reset();
    gGlobalManager = std::make_unique<TDibFontManager>();
    return *gGlobalManager;
}

void FreeGlobalDibFontManager() { gGlobalManager.reset(); }

// Loads one font straight from a package file, and the caller owns it. Unlike CreateFont it
// accepts no near match: the style must be equal and so must the size, except that 0 takes the
// first entry of the style in the package's own order.
Result<std::unique_ptr<TDibFont>> LoadDibFontFromPackage(const QString& AFile, std::int32_t ASize, bool ABold, bool AItalic)
{
    using R = Result<std::unique_ptr<TDibFont>>;
    if (ASize < 0)
        return R::Fail(TReadError::Refused, 0, QStringLiteral("no font has size %1").arg(ASize));
    QFile f(PlatformPath(AFile));
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return R::Fail(TReadError::Io, 0, QStringLiteral("cannot open %1").arg(AFile));
    const TDibFontPackageHeader header = KY_TRY(ReadDibFontPackageHeader(f));
    for (const TDibFontPackageEntry& e : header.Entries) {
        if (e.Bold == ABold && e.Italic == AItalic && (ASize == 0 || e.FontSize == ASize))
            return ReadFontAt(f, e.Position, e.Length);
    }
    return R::Fail(TReadError::Refused, 0, QStringLiteral("%1 holds no font of that size and style").arg(AFile));
}

// Takes size and style from one short text: "12BI" is size 12, bold and italic. Every digit counts
// wherever it stands, so "1B2" is also size 12. A text with no digits means any size, and one with
// neither letter asks for the regular style.
Result<std::unique_ptr<TDibFont>> LoadDibFontFromPackageSpec(const QString& AFile, const QString& ASpec)
{
    const QString spec = QLocale::system().toUpper(ASpec.trimmed());
    QString digits;
    for (QChar c : spec) {
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits += c;
    }
    std::int32_t size = 0;
    if (!digits.isEmpty()) {
        bool ok = false;
        size = digits.toInt(&ok);
        // Digits alone can still fail to convert when the number is too large for an int, as with
        // 99999999999.
        if (!ok)
            return Result<std::unique_ptr<TDibFont>>::Fail(TReadError::Refused, 0,
                QStringLiteral("the font size %1 is no number").arg(digits));
    }
    return LoadDibFontFromPackage(AFile, size, spec.contains(QLatin1Char('B')), spec.contains(QLatin1Char('I')));
}
