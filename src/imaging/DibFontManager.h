#pragma once
// The bitmap-font manager: keeps the registered font packages, hands out shared fonts by face,
// size and style (falling back to the nearest smaller size, then to the face "Arial") and frees
// each font when its last user gives it back.

#include "foundation/Result.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class QIODevice;
class TDibFont;
class TDFManFontItem;

// One font entry of a registered package.
struct TDibFontAttributes {
    // The package's file name as registered (a container's name for its packages).
    QString FontFile;
    std::int32_t FontSize { 0 };
    bool FontBold { false };
    bool FontItalic { false };
    // The loaded font item, or null while nobody holds the font.
    TDFManFontItem* FontObj { nullptr };
    // Position of the font data in FontFile; 0 means FontFile itself is a bitmap-font file.
    std::uint32_t FilePosition { 0 };
    std::uint32_t FileSize { 0 };
};

// One registered package: its face names and its font entries, sorted by size and style.
class TDibFontPackageFileItem {
public:
    // AFontnames: the face names, each followed by ";".
    explicit TDibFontPackageFileItem(const QString& AFontnames);

    // Lends an entry to the package; the manager owns it.
    void AddItem(TDibFontAttributes* AItem);
    // Sorts the entries by size, bold, italic and rebuilds Sizes.
    void BuildSizeList();
    // True when AName, followed by ";", occurs in the face names (ignoring case), so a name that
    // ends another face's name matches that face too.
    bool Matchname(const QString& AName) const;
    // The entry of the largest size not above ASize (the smallest size when all are above), in
    // the asked style or else in the first style of that size; null for an empty package.
    TDibFontAttributes* FindFont(std::int32_t ASize, bool ABold, bool AItalic) const;
    // Appends the face names, trimmed, empty ones left out.
    void SetFontListTo(QStringList& AList) const;
    // Appends every size as a plain decimal number, ascending.
    void SetFontSizeListTo(QStringList& AList) const;

    const QString& Fontnames() const { return FFontnames; }
    // Every size as 4 zero-padded digits and ",", ascending, without repeats.
    const QString& Sizes() const { return FSizes; }
    const std::vector<TDibFontAttributes*>& Items() const { return FItems; }

private:
    QString FFontnames;
    QString FSizes;
    std::vector<TDibFontAttributes*> FItems;
    // The distinct sizes of FSizes as numbers, ascending.
    std::vector<std::int32_t> FSizeValues;
};

// One loaded font of the manager, shared by every holder of it.
class TDFManFontItem {
public:
    // A standalone bitmap-font file; fails when it cannot be read.
    [[nodiscard]] static Result<std::unique_ptr<TDFManFontItem>> Create(const QString& AFullFilename);
    // The font of ASize bytes at APos of f (a package's file); fails when it cannot be read.
    [[nodiscard]] static Result<std::unique_ptr<TDFManFontItem>> Create(QIODevice& f, const QString& APackageFile,
                                                                     std::uint32_t APos, std::uint32_t ASize);
    ~TDFManFontItem();
    TDFManFontItem(const TDFManFontItem&) = delete;
    TDFManFontItem& operator=(const TDFManFontItem&) = delete;

    // Drops the font's sheets and colour cache.
    void Clear();
    // Reads the sheets again from f at Position.
    bool Reload(QIODevice& f);
    void SaveCache(const QString& APath);
    void ReloadCache(const QString& APath);

    // Package file name, or the file name without folder of a standalone font.
    const QString& FontFile() const { return FFontFile; }
    TDibFont* FontObj() const { return FFontObj.get(); }
    std::uint32_t Position() const { return FPosition; }
    std::uint32_t Size() const { return FSize; }
    // Number of holders.
    std::int32_t UsedCount { 1 };

private:
    TDFManFontItem();

    QString FFontFile;
    std::unique_ptr<TDibFont> FFontObj;
    std::uint32_t FPosition { 0 };
    std::uint32_t FSize { 0 };
};

class TDibFontManager {
public:
    // A manager of its own; the process-wide one is made with CreateGlobalDibFontManager.
    TDibFontManager();
    // Frees the entries, then the loaded fonts, then the packages.
    ~TDibFontManager();
    TDibFontManager(const TDibFontManager&) = delete;
    TDibFontManager& operator=(const TDibFontManager&) = delete;

    // A shared font of the face, size and style, or null when nothing matches. The font's info
    // takes the request. Give it back with DeleteFont.
    TDibFont* CreateFont(const QString& AName, std::int32_t ASize, bool ABold, bool AItalic);
    // The face for a control that draws ASize-pixel text at AScale device pixels a unit: the
    // packages' font of ASize × AScale (in whole pixels) when they have that size, else their font
    // of ASize drawn scaled up to it, else CreateFont's choice for ASize × AScale. Every control asks through
    // this, so that a face keeps its size on screens of every scale. Give it back with DeleteFont.
    TDibFont* CreateFontForScale(const QString& AName, double ASize, double AScale, bool ABold, bool AItalic);
    // Gives back a font got from CreateFont or CreateFontForScale; null or a font not from this
    // manager is ignored.
    void DeleteFont(TDibFont* AFont);

    // Registers one package file, named relative to FontPath; false when it is missing or
    // damaged, and then nothing is registered from it.
    bool RegisterFontPackage(const QString& AFilename);
    // Makes APath the font folder and registers every "*.dfp" file in it, in name order. Frees
    // every loaded font first; an empty APath changes nothing.
    void AutoRegisterPackages(const QString& APath);
    // Registers every valid package of a container file (named like a package); returns how
    // many were registered.
    int RegisterFromContainer(const QString& AFilename);

    // Writes a container of the listed package files, in order; false when the container
    // cannot be written or a listed file cannot be read (an old container stays as it was).
    static bool CreateContainer(const QString& AFilename, const QStringList& AFileList);
    // A container of every "*.dfp" file of APath, in name order; false for an empty APath.
    static bool CreateContainerFromPath(const QString& APath, const QString& AFilename);

    // Appends the face names of every package, in order (a face in two packages comes twice).
    void GetFontList(QStringList& List) const;
    // Appends the sizes of every package that names AFontname.
    void GetSizeListOfFont(const QString& AFontname, QStringList& List) const;

    // Drops the sheets of every loaded font, saves them to the disk cache in APath, or loads
    // them back from there.
    void ClearCaches();
    void SaveCaches(const QString& APath);
    void ReloadCaches(const QString& APath);

    const std::vector<std::unique_ptr<TDibFontPackageFileItem>>& PackageList() const { return FPackageList; }
    const std::vector<std::unique_ptr<TDibFontAttributes>>& FontList() const { return FFontList; }
    const std::vector<std::unique_ptr<TDFManFontItem>>& ObjList() const { return FObjList; }

    // Why the last font that matched could not be loaded; Code None until one could not.
    const TError& LastError() const { return FLastError; }

    // The folder package names are relative to, ending with "/"; empty until packages are
    // registered from a folder.
    QString FontPath;

private:
    QString FullName(const QString& AFilename) const;
    TDibFontAttributes* FindAttributes(const QString& AName, std::int32_t ASize, bool ABold, bool AItalic) const;
    TDFManFontItem* LoadItem(const TDibFontAttributes& AAttr);
    bool HasSize(const QString& AName, std::int32_t ASize, bool ABold, bool AItalic) const;
    bool RegisterPackageAt(QIODevice& f, const QString& AFontFile, std::int64_t APos, std::int64_t ALimit);
    void ClearLists();

    // A scaled copy of a loaded font, which it holds while it lives.
    struct TScaledFont {
        TDibFont* Source { nullptr };
        std::int32_t Size { 0 };
        std::unique_ptr<TDibFont> Font;
        std::int32_t UsedCount { 1 };
    };

    // Declared in this order so that destruction frees the entries, the fonts, the packages.
    std::vector<std::unique_ptr<TDibFontPackageFileItem>> FPackageList;
    std::vector<std::unique_ptr<TDFManFontItem>> FObjList;
    std::vector<std::unique_ptr<TDibFontAttributes>> FFontList;
    std::vector<TScaledFont> FScaledList;
    TError FLastError;
};

// The process-wide manager, or null while there is none.
TDibFontManager* GlobalDibFontManager();
// Frees any previous process-wide manager and makes a new one.
TDibFontManager& CreateGlobalDibFontManager();
void FreeGlobalDibFontManager();

// One font read straight out of a package file, owned by the caller: the first entry of the
// style whose size is ASize (any size for 0, none for a negative size). An error when the file
// is missing or damaged or nothing matches.
[[nodiscard]] Result<std::unique_ptr<TDibFont>> LoadDibFontFromPackage(const QString& AFile, std::int32_t ASize, bool ABold, bool AItalic);
// As LoadDibFontFromPackage, with the size and style from a spec text: its digits give the
// size, "B" asks for bold and "I" for italic, ignoring case ("12B", "i 14"). An error as well
// when the digits make no valid number.
[[nodiscard]] Result<std::unique_ptr<TDibFont>> LoadDibFontFromPackageSpec(const QString& AFile, const QString& ASpec);
