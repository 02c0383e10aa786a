// Reads arbitrary bytes as a font package and as a package container: the header readers, the
// manager's registration and font loading, and the free loaders. Nothing may crash, hang or read
// out of bounds; every entry that a reader accepts must lie inside its package.
#include "imaging/DibFont.h"
#include "imaging/DibFontManager.h"
#include "imaging/DibFontPackage.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

void CheckPackage(QIODevice& f, std::int64_t pos, std::int64_t length)
{
    const auto header = ReadDibFontPackageHeader(f, pos, length);
    if (!header)
        return;
    const std::int64_t size = length < 0 ? f.size() - pos : length;
    const std::int64_t tableEnd = kDibFontPackageHeaderSize + std::int64_t(header->Entries.size()) * 16;
    if (!header->Fontnames.endsWith(QLatin1Char(';')) || tableEnd > size)
        std::abort();
    for (const TDibFontPackageEntry& e : header->Entries) {
        if (e.Position < tableEnd || std::int64_t(e.Position) + e.Length > size)
            std::abort();
    }
}

// Asks for every face the manager lists, at a few sizes, and gives every font back.
void UseFonts(TDibFontManager& man)
{
    QStringList faces;
    man.GetFontList(faces);
    faces.append(QStringLiteral("Arial"));
    std::vector<TDibFont*> held;
    for (const QString& face : faces) {
        QStringList sizes;
        man.GetSizeListOfFont(face, sizes);
        for (int size : { 0, 12, 40 }) {
            if (TDibFont* font = man.CreateFont(face, size, size == 12, false)) {
                font->TextWidth(QStringLiteral("Tiếng Việt"));
                held.push_back(font);
            }
        }
    }
    man.ClearCaches();
    for (TDibFont* font : held)
        man.DeleteFont(font);
    if (!man.ObjList().empty())
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    CheckPackage(in, 0, -1);
    if (const auto container = ReadDibFontContainer(in)) {
        for (const TDibFontPackageFileInfo& e : *container)
            CheckPackage(in, e.Position, e.Size);
    }

    static QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("input.dfp"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size())
            return 0;
    }
    {
        TDibFontManager man;
        man.AutoRegisterPackages(dir.path());
        UseFonts(man);
    }
    {
        TDibFontManager man;
        man.RegisterFromContainer(file);
        UseFonts(man);
    }
    // Either answer will do: the target looks for crashes and leaks on the way to it.
    (void)LoadDibFontFromPackageSpec(file, QStringLiteral("12B"));
    (void)LoadDibFontFromPackageSpec(file, QString());
    return 0;
}
