/*
 * Checks the DIB font manager and the package and container formats it reads, using fonts built in
 * memory rather than stored samples. Small fonts are generated, packed into packages and written
 * to a temporary folder, which a fresh manager registers before the tests ask it for fonts. Each
 * generated font carries its own name, so a test can tell from the returned font which package
 * entry was picked. Fonts handed out are counted, so several tests end by checking that the
 * manager holds none after the last release. The damage tests patch copies of good bytes at fixed
 * offsets, which ties them to the binary layout of both formats.
 */
#include "imaging/DibFontManager.h"

#include "foundation/ByteStream.h"
#include "imaging/DibFont.h"
#include "imaging/DibFontPackage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A fixed-width font whose face name tells which entry it came from.
QByteArray FontBytes(const QString& name, int height)
{
    TDibFontFileHeader h;
    h.SetName(name);
    // The height also serves as the declared size. The baseline uses integer division: height 16
    // gives 12, height 9 gives 6.
    h.dfSize = std::uint32_t(height);
    h.dfHeight = std::int16_t(height);
    h.dfBaseline = std::int16_t(height * 3 / 4);
    constexpr int kGlyphs = 96;
    constexpr int kWidth = 4;
    // Glyph g starts at column g * 4, so the last one, 95, starts at 380 and ends exactly at the
    // sheet's width of 384.
    for (int g = 0; g < kGlyphs; ++g)
        h.dfTable[std::size_t(g)] = TDibFontGlyph { std::uint16_t(g * kWidth), 0, kWidth, 0, 0 };
    TDibFont font;
    font.SetHeader(h);
    auto sheet = std::make_unique<QImage>(kGlyphs * kWidth, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has uninitialised pixels, so it is cleared first; otherwise sheets built from
    // the same arguments could differ.
    sheet->fill(Qt::transparent);
    // Marks every second column of the middle row, two pixels per glyph, so that the cache tests
    // compare a sheet that is not blank.
    for (int x = 0; x < sheet->width(); x += 2)
        sheet->setPixel(x, height / 2, qRgba(0, 0, 0, 255));
    font.SetFontImage(std::move(sheet));
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    // EXPECT rather than ASSERT, because a fatal assertion returns without a value and cannot be
    // used in a function that returns one.
    EXPECT_TRUE(font.SaveToStream(out));
    return out.data();
}

// The size is used twice, as the entry's size in the package and as the pixel height of the
// glyphs, so a font's height follows the size it is filed under.
TDibFontPackageFont Font(int size, bool bold, bool italic, const QString& name)
{
    return { std::uint16_t(size), bold, italic, FontBytes(name, size) };
}

// A failed ASSERT here leaves only this helper, not the calling test, which goes on without the
// file. The QFile closes on return, so the bytes are on disk before the caller opens the path
// again.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// A file that cannot be opened reads as empty, so the result alone does not tell a missing file
// from an empty one.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A null font becomes the text "(null)", which lets the case tables expect a missing font in the
// same column as a font name.
QString NameOf(const TDibFont* font) { return font ? font->Header().Name() : QStringLiteral("(null)"); }
// The result is tested before its value is touched, so a failed load also comes out as "(null)".
QString NameOf(const Result<std::unique_ptr<TDibFont>>& font) { return font ? NameOf(font->get()) : QStringLiteral("(null)"); }

// Writing through the non-const data() detaches the array, so patching a copy leaves the original
// bytes alone. There is no bounds check: the caller must keep the whole value inside the array.
void PatchU16(QByteArray& b, std::size_t at, std::uint16_t v) { StoreU16(reinterpret_cast<std::uint8_t*>(b.data()) + at, v); }
void PatchU32(QByteArray& b, std::size_t at, std::uint32_t v) { StoreU32(reinterpret_cast<std::uint8_t*>(b.data()) + at, v); }

// Two packages: a serif face with sizes 12, 16 and 24 (16 also bold), written out of order, and
// an "Arial" package with 10 and 20.
class FontPackages : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(FDir.isValid());
        // The stray spaces and the missing closing semicolon are deliberate; the header test
        // expects them to be normalised.
        FSerif = BuildDibFontPackage(QStringLiteral("  Serif;Book Serif  "),
                                     { Font(24, false, false, "serif 24"), Font(16, true, false, "serif 16 bold"),
                                       Font(12, false, false, "serif 12"), Font(16, false, false, "serif 16") });
        ASSERT_FALSE(FSerif.isEmpty());
        // The "a-" and "b-" prefixes matter: tests rely on the Arial package being registered
        // first and the serif one second.
        WriteFile(FDir.filePath("b-serif.dfp"), FSerif);
        WriteFile(FDir.filePath("a-arial.dfp"),
                  BuildDibFontPackage(QStringLiteral("Arial"),
                                      { Font(10, false, false, "arial 10"), Font(20, false, false, "arial 20") }));
        // A file in the same folder that is no package; the counts of two packages show that
        // folder registration and container building leave it out.
        WriteFile(FDir.filePath("notes.txt"), "not a package");
    }

    QTemporaryDir FDir;
    QByteArray FSerif;
};

TEST_F(FontPackages, HeaderReadsBackAsWritten)
{
    QBuffer in(&FSerif);
    in.open(QIODevice::ReadOnly);
    const auto header = ReadDibFontPackageHeader(in);
    ASSERT_TRUE(header) << header.error().Text.toStdString();
    // The stored list is trimmed and every name, the last included, ends in a semicolon.
    EXPECT_EQ(header->Fontnames, QStringLiteral("Serif;Book Serif;"));
    ASSERT_EQ(header->Entries.size(), 4u);
    // Entries keep the order they were given in, not size order, so index 1 is the bold 16.
    const TDibFontPackageEntry& bold = header->Entries[1];
    EXPECT_EQ(bold.FontSize, 16);
    EXPECT_TRUE(bold.Bold);
    EXPECT_FALSE(bold.Italic);
    // Font data starts right after the 266-byte header and four 16-byte entries, at 330, and the
    // next line shows that the second font follows the first without a gap.
    EXPECT_EQ(header->Entries[0].Position, 266u + 4 * 16);
    EXPECT_EQ(bold.Position, header->Entries[0].Position + header->Entries[0].Length);

    TDibFont font;
    // The bytes at an entry's position are a complete font file of their own, so they can be
    // loaded without the package code.
    ASSERT_TRUE(font.LoadFromMemory(std::as_bytes(std::span(FSerif.constData() + bold.Position, bold.Length))));
    EXPECT_EQ(font.Header().Name(), QStringLiteral("serif 16 bold"));
}

TEST_F(FontPackages, FontsByFaceSizeAndStyle)
{
    TDibFontManager man;
    man.AutoRegisterPackages(FDir.path());
    EXPECT_EQ(man.FontPath, FDir.path() + "/");
    ASSERT_EQ(man.PackageList().size(), 2u);
    // Unlike the entries, the size list is sorted, padded to four digits and names 16 once,
    // although that size has two styles.
    EXPECT_EQ(man.PackageList()[1]->Sizes(), QStringLiteral("0012,0016,0024,"));

    // A size between two entries goes down (20 gives 16), and one outside the range goes to the
    // nearest end. Size is settled before style: bold 24 yields the regular 24, not the bold 16.
    // Italic 17 yields the regular 16 although the bold one is stored before it, so the fallback
    // does not follow file order. "Seri" matches no face and falls to Arial, where 12 gives 10.
    struct Case {
        const char* name;
        const char* face;
        int size;
        bool bold;
        bool italic;
        const char* expect;
    } const cases[] = {
        { "exact size", "Serif", 16, false, false, "serif 16" },
        { "exact bold", "Serif", 16, true, false, "serif 16 bold" },
        { "between sizes takes the smaller", "Serif", 20, false, false, "serif 16" },
        { "below the smallest takes the smallest", "Serif", 10, false, false, "serif 12" },
        { "above the largest takes the largest", "Serif", 30, false, false, "serif 24" },
        { "negative size takes the smallest", "Serif", -5, false, false, "serif 12" },
        { "missing bold takes the regular", "Serif", 24, true, false, "serif 24" },
        { "missing italic at 16 takes the first style", "Serif", 17, false, true, "serif 16" },
        { "second face name, other case", "BOOK serif", 12, false, false, "serif 12" },
        { "a name ending a face name matches it", "rif", 12, false, false, "serif 12" },
        { "unknown face goes to Arial", "Tahoma", 25, false, false, "arial 20" },
        { "part of a face name that does not end it", "Seri", 12, false, false, "arial 10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDibFont* font = man.CreateFont(QString::fromUtf8(c.face), c.size, c.bold, c.italic);
        EXPECT_EQ(NameOf(font), QString::fromUtf8(c.expect));
        if (!font)
            continue;
        // The font info records the request, not the entry that served it: Tahoma at 25 is served
        // by "arial 20" but still reports Tahoma and 25.
        EXPECT_EQ(font->FontInfo.dfiName, QString::fromUtf8(c.face));
        EXPECT_EQ(font->FontInfo.dfiSize, c.size);
        EXPECT_EQ(font->FontInfo.dfiBold, c.bold ? 1 : 0);
        EXPECT_EQ(font->FontInfo.dfiItalic, c.italic ? 1 : 0);
        EXPECT_TRUE(font->FontInfo.dfiInfoIsValid);
        // Releasing inside the loop keeps the cases independent and lets the check after it prove
        // that every request was balanced.
        man.DeleteFont(font);
    }
    EXPECT_TRUE(man.ObjList().empty());
}

// A control at a screen scale asks for its size times the scale; a face without that size comes
// from its own size scaled, so that the text keeps its size.
TEST_F(FontPackages, FontsForAScaleAreScaledWhenThatSizeIsMissing)
{
    TDibFontManager man;
    man.AutoRegisterPackages(FDir.path());
    // Held through the whole test as the measure for the scaled heights, and released last so that
    // the final check also covers the references scaled copies hold on it.
    TDibFont* plain = man.CreateFont("Serif", 16, false, false);
    ASSERT_NE(plain, nullptr);
    // The wanted size is size times scale. 12 at 2 finds the real 24; 16 at 2 wants 32, which is
    // missing, so the 16 is enlarged. 11 at 2 finds neither 22 nor 11 and gets the usual choice
    // for 22, which is 16 unscaled.
    struct Case {
        const char* name;
        double size;
        double scale;
        const char* expect;
        int heightTimes; // of the size-16 font's text height, in halves
    } const cases[] = {
        { "the size for the scale is there", 12, 2, "serif 24", 0 },
        { "16 at scale 2 is 16 scaled", 16, 2, "serif 16", 4 },
        { "16 at scale 3 is 16 scaled", 16, 3, "serif 16", 6 },
        { "16 at scale 1 is itself", 16, 1, "serif 16", 2 },
        { "neither size is there: the manager's choice", 11, 2, "serif 16", 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDibFont* font = man.CreateFontForScale("Serif", c.size, c.scale, false, false);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(NameOf(font), QString::fromUtf8(c.expect));
        // Halves keep the comparison in whole numbers: at scale 2 the factor is 4, so twice the
        // scaled height must equal four times the plain one. Zero skips the check.
        if (c.heightTimes)
            EXPECT_EQ(font->TextHeight() * 2, plain->TextHeight() * c.heightTimes);
        // Both holders of a scaled font share one copy.
        TDibFont* again = man.CreateFontForScale("Serif", c.size, c.scale, false, false);
        EXPECT_EQ(again, font);
        // Two requests need two releases, even though both returned the same pointer.
        man.DeleteFont(again);
        man.DeleteFont(font);
    }
    TDibFont* scaled = man.CreateFontForScale("Serif", 16, 2, false, false);
    EXPECT_EQ(scaled->CharWidth(u'a'), 2 * plain->CharWidth(u'a'));
    man.DeleteFont(scaled);
    man.DeleteFont(plain);
    EXPECT_TRUE(man.ObjList().empty()) << "a scaled copy gives its source back";
}

TEST_F(FontPackages, WithoutArialAnUnknownFaceGetsNothing)
{
    // Must come before registration, so that the manager never learns of the fallback face.
    QFile::remove(FDir.filePath("a-arial.dfp"));
    TDibFontManager man;
    man.AutoRegisterPackages(FDir.path());
    EXPECT_EQ(man.CreateFont("Tahoma", 12, false, false), nullptr);
    EXPECT_NE(man.CreateFont("Serif", 12, false, false), nullptr);

    TDibFontManager empty;
    // Arial is no built-in font: without a registered package even that name yields null.
    EXPECT_EQ(empty.CreateFont("Arial", 12, false, false), nullptr);
}

TEST_F(FontPackages, SharedFontsAreCountedAndFreedAtTheLastRelease)
{
    TDibFontManager man;
    man.AutoRegisterPackages(FDir.path());
    TDibFont* first = man.CreateFont("Serif", 16, false, false);
    // 18 resolves to the same entry: the same font, its info from the latest request.
    TDibFont* second = man.CreateFont("Book Serif", 18, false, false);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first, second);
    EXPECT_EQ(first->FontInfo.dfiSize, 18);
    ASSERT_EQ(man.ObjList().size(), 1u);
    EXPECT_EQ(man.ObjList()[0]->UsedCount, 2);

    // Two different colours leave two cached colour items on the font, which gives the later
    // release something to clean up.
    first->SetFontColor(0x0000FF);
    first->SetFontColor(0x00FF00);
    EXPECT_EQ(first->ColorItemCount(), 2);

    TDibFont stranger;
    // Null and a font this manager did not create are both ignored, and the count of the real font
    // stays at 2.
    man.DeleteFont(&stranger);
    man.DeleteFont(nullptr);
    EXPECT_EQ(man.ObjList()[0]->UsedCount, 2);

    man.DeleteFont(first);
    ASSERT_EQ(man.ObjList().size(), 1u);
    EXPECT_EQ(man.ObjList()[0]->UsedCount, 1);
    // Reading through first is still valid here, because second is the same object and holds the
    // remaining use.
    EXPECT_EQ(first->ColorItemCount(), 1) << "a release that is not the last cleans the font";

    man.DeleteFont(second);
    EXPECT_TRUE(man.ObjList().empty());
    // The entries outlive the font, so their pointers must be cleared on the last release; a stale
    // one would be handed out by the next request.
    for (const auto& attr : man.FontList())
        EXPECT_EQ(attr->FontObj, nullptr);

    TDibFont* again = man.CreateFont("Serif", 16, false, false);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(man.ObjList()[0]->UsedCount, 1);
    man.DeleteFont(again);
}

TEST_F(FontPackages, FaceAndSizeLists)
{
    TDibFontManager man;
    man.AutoRegisterPackages(FDir.path());
    // A bare file name is looked up in FontPath, which the folder registration above has set.
    man.RegisterFontPackage("b-serif.dfp"); // the same face twice is listed twice
    QStringList faces { "kept" };
    // Names are appended to the list, so an entry already there survives, and they follow
    // registration order.
    man.GetFontList(faces);
    EXPECT_EQ(faces, QStringList({ "kept", "Arial", "Serif", "Book Serif", "Serif", "Book Serif" }));
    QStringList sizes;
    man.GetSizeListOfFont("serif", sizes);
    // The face is matched without regard to case. Sizes are listed once within a package but not
    // merged across packages.
    EXPECT_EQ(sizes, QStringList({ "12", "16", "24", "12", "16", "24" }));
    sizes.clear();
    man.GetSizeListOfFont("Courier", sizes);
    EXPECT_TRUE(sizes.isEmpty());
}

TEST_F(FontPackages, RegisteringAFolderAgainFreesEveryFontAndAnEmptyPathKeepsThem)
{
    TDibFontManager man;
    // The trailing backslash must end up as a single forward slash, since file names are appended
    // directly to FontPath.
    man.AutoRegisterPackages(FDir.path() + "\\");
    EXPECT_EQ(man.FontPath, FDir.path() + "/");
    // Deliberately not released, so that there is a live font to be kept by the empty path and
    // freed by the real one.
    ASSERT_NE(man.CreateFont("Serif", 12, false, false), nullptr);

    man.AutoRegisterPackages(QString());
    EXPECT_EQ(man.PackageList().size(), 2u);
    EXPECT_EQ(man.ObjList().size(), 1u);
    EXPECT_EQ(man.FontPath, FDir.path() + "/");
    // Size 24 has not been loaded yet, so this request has to read the package file through the
    // kept folder.
    EXPECT_NE(man.CreateFont("Serif", 24, false, false), nullptr) << "the folder is kept with the packages";

    man.AutoRegisterPackages(FDir.path());
    EXPECT_EQ(man.PackageList().size(), 2u);
    // Six entries, four serif and two Arial: registering again replaces the old ones instead of
    // adding to them.
    EXPECT_EQ(man.FontList().size(), 6u);
    EXPECT_TRUE(man.ObjList().empty());

    QTemporaryDir other;
    // An empty folder differs from an empty path: it is a valid folder, so everything registered
    // before is dropped.
    man.AutoRegisterPackages(other.path());
    EXPECT_TRUE(man.PackageList().empty());
    EXPECT_TRUE(man.FontList().empty());
}

TEST_F(FontPackages, ContainerOfAFolderRegistersEveryPackage)
{
    QTemporaryDir out;
    const QString container = out.filePath("fonts.dfc");
    // Without a source folder nothing is built and the call reports failure.
    EXPECT_FALSE(TDibFontManager::CreateContainerFromPath(QString(), container));
    ASSERT_TRUE(TDibFontManager::CreateContainerFromPath(FDir.path(), container));
    const QByteArray bytes = ReadFile(container);
    // A container starts with a 6-byte head, magic and count, followed by 12 bytes per package: a
    // 64-bit position and a 32-bit size. With two packages the data starts at byte 30.
    ASSERT_GT(bytes.size(), 6 + 2 * 12);
    TByteReader r(bytes);
    EXPECT_EQ(r.u32(), kDibFontContainerMagic);
    EXPECT_EQ(r.u16(), 2);
    EXPECT_EQ(r.i64(), 6 + 2 * 12);
    const std::uint32_t arialSize = r.u32();
    // The second package begins where the first ends, at 30 plus the Arial size.
    EXPECT_EQ(r.i64(), 6 + 2 * 12 + arialSize);
    EXPECT_EQ(r.u32(), std::uint32_t(FSerif.size()));
    EXPECT_EQ(bytes.right(FSerif.size()), FSerif);

    TDibFontManager man;
    EXPECT_EQ(man.RegisterFromContainer(container), 2);
    ASSERT_EQ(man.PackageList().size(), 2u);
    // Entries name the container as their file, so the fonts requested next are read from inside
    // it, at the package's offset plus the font's own.
    EXPECT_EQ(man.FontList()[0]->FontFile, container);
    EXPECT_EQ(NameOf(man.CreateFont("Serif", 16, true, false)), QStringLiteral("serif 16 bold"));
    EXPECT_EQ(NameOf(man.CreateFont("Arial", 99, false, false)), QStringLiteral("arial 20"));
    // The return value is the number of packages registered, so a missing container gives 0 rather
    // than an error.
    EXPECT_EQ(man.RegisterFromContainer(out.filePath("missing.dfc")), 0);
}

TEST_F(FontPackages, ContainerWithAnUnreadableFileIsNotWritten)
{
    QTemporaryDir out;
    const QString container = out.filePath("fonts.dfc");
    // An existing file stands at the target, to show that a failed build leaves the old content
    // untouched.
    WriteFile(container, "old container");
    EXPECT_FALSE(TDibFontManager::CreateContainer(
        container, { FDir.filePath("a-arial.dfp"), FDir.filePath("missing.dfp") }));
    EXPECT_EQ(ReadFile(container), QByteArray("old container"));
    // Even with no packages to read, a target whose folder does not exist makes the call fail.
    EXPECT_FALSE(TDibFontManager::CreateContainer(out.filePath("no/such/folder/x.dfc"), {}));
}

TEST_F(FontPackages, FontsOfAPackageBySpec)
{
    const QString file = FDir.filePath("spec.dfp");
    WriteFile(file, BuildDibFontPackage("Spec",
                                        { Font(16, false, false, "16"), Font(12, false, false, "12"),
                                          Font(12, true, false, "12 B first"), Font(16, false, true, "16 I"),
                                          Font(12, true, false, "12 B second"), Font(14, true, true, "14 BI") }));
    // Letters are read in either case and order; spaces and the minus sign are skipped, so "1 2"
    // and "-12" both mean 12. Without digits any size fits, and the first entry in file order with
    // exactly that style wins: "B" passes over nothing bold before "12 B first". Unlike the
    // manager, this lookup takes no nearest size or other style, so "13" and "16B" find nothing,
    // and a number too large to hold must not wrap round to a real size.
    struct Case {
        const char* spec;
        const char* expect;
    } const cases[] = {
        { "12B", "12 B first" },
        { "12b", "12 B first" },
        { "", "16" },
        { "   ", "16" },
        { "B", "12 B first" },
        { " i 16 ", "16 I" },
        { "1 2", "12" },
        { "-12", "12" },
        { "bi14", "14 BI" },
        { "ib", "14 BI" },
        { "0012", "12" },
        { "13", "(null)" },
        { "16B", "(null)" },
        { "99999999999", "(null)" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spec);
        EXPECT_EQ(NameOf(LoadDibFontFromPackageSpec(file, QString::fromUtf8(c.spec))),
                  QString::fromUtf8(c.expect));
    }
    // Size 0 means any size, but a negative one is refused; only the text form drops the sign.
    EXPECT_FALSE(LoadDibFontFromPackage(file, -1, false, false).ok());
    EXPECT_EQ(NameOf(LoadDibFontFromPackage(file, 0, false, true)), QStringLiteral("16 I"));
    EXPECT_FALSE(LoadDibFontFromPackage(FDir.filePath("missing.dfp"), 0, false, false).ok());
    EXPECT_FALSE(LoadDibFontFromPackage(FDir.filePath("notes.txt"), 0, false, false).ok());
}

TEST_F(FontPackages, DamagedPackagesRegisterNothing)
{
    // Start of the second entry, byte 282. Within an entry the position is at offset 8 and the
    // length at offset 12.
    const std::size_t entry1 = 266 + 16;
    const std::uint32_t fontsEnd = std::uint32_t(FSerif.size());
    // One bad entry must reject the whole package. With length 0xFFFFFFF0, position plus length
    // wraps in 32 bits to position minus 16, which looks valid, so the end has to be computed in a
    // wider type. Positions 266 and 0 lie inside the file but before byte 330, where font data may
    // begin. Cutting at 266 + 48 leaves three of the four promised entries.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
    } const cases[] = {
        { "wrong header size", [](QByteArray& b) { PatchU16(b, 0, 265); } },
        { "wrong magic", [](QByteArray& b) { PatchU32(b, 2, 0x4446504C); } },
        { "shorter than the header", [](QByteArray& b) { b.truncate(265); } },
        { "empty file", [](QByteArray& b) { b.clear(); } },
        { "count beyond the file", [](QByteArray& b) { PatchU16(b, 264, 0xFFFF); } },
        { "entry table cut short", [](QByteArray& b) { b.truncate(266 + 16 * 3); } },
        { "font past the end", [=](QByteArray& b) { PatchU32(b, entry1 + 8, fontsEnd - 10); } },
        { "font length past the end", [=](QByteArray& b) { PatchU32(b, entry1 + 12, 0xFFFFFFF0u); } },
        { "font over the entry table", [=](QByteArray& b) { PatchU32(b, entry1 + 8, 266); } },
        { "font at position 0", [=](QByteArray& b) { PatchU32(b, entry1 + 8, 0); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = FSerif;
        c.damage(bytes);
        const QString file = FDir.filePath("damaged.dfp");
        WriteFile(file, bytes);
        TDibFontManager man;
        man.FontPath = FDir.path() + "/";
        EXPECT_FALSE(man.RegisterFontPackage("damaged.dfp"));
        EXPECT_TRUE(man.PackageList().empty());
        EXPECT_TRUE(man.FontList().empty());
        // Any size in regular style would match the undamaged first entry, so the failure shows
        // that the header is checked as a whole before a font is chosen.
        EXPECT_FALSE(LoadDibFontFromPackage(file, 0, false, false).ok());
        QFile::remove(file);
    }
}

TEST_F(FontPackages, AFontThatDoesNotReadAddsNoItem)
{
    // The explicit length of 21 keeps the bytes after the embedded zero, which a plain C string
    // conversion would drop.
    QByteArray bytes = BuildDibFontPackage("Broken", { { 12, false, false, QByteArray("DFONTFMX\0 and no more", 21) },
                                                       { 14, false, false, QByteArray(5000, 'x') } });
    WriteFile(FDir.filePath("broken.dfp"), bytes);
    TDibFontManager man;
    // A full name is taken as it is, whatever the font folder.
    man.FontPath = QStringLiteral("/no/such/folder/");
    // Registration succeeds because it reads only the header and entry table; bad font bytes show
    // up when a font is requested.
    ASSERT_TRUE(man.RegisterFontPackage(FDir.filePath("broken.dfp")));
    EXPECT_EQ(man.CreateFont("Broken", 12, false, false), nullptr);
    EXPECT_EQ(man.CreateFont("Broken", 14, false, false), nullptr);
    EXPECT_TRUE(man.ObjList().empty());
    EXPECT_NE(man.LastError().Code, TReadError::None);
    // The message has to name the package, as the caller asked for a face and does not know which
    // file served it.
    EXPECT_TRUE(man.LastError().Text.contains(QStringLiteral("broken.dfp"))) << man.LastError().Text.toStdString();
    EXPECT_FALSE(LoadDibFontFromPackage(FDir.filePath("broken.dfp"), 12, false, false).ok());
}

TEST_F(FontPackages, DamagedContainers)
{
    QTemporaryDir out;
    const QString file = out.filePath("fonts.dfc");
    ASSERT_TRUE(TDibFontManager::CreateContainerFromPath(FDir.path(), file));
    const QByteArray good = ReadFile(file);
    // Damage to the head or the count gives 0, while damage to one package's record or data costs
    // only that package and gives 1. The first record starts at byte 6 and the second at 18. Byte
    // 10 is the upper half of the first 64-bit position, so setting its top bit makes the position
    // negative; byte 26 is the second package's size.
    struct Case {
        const char* name;
        std::function<void(QByteArray&)> damage;
        int registered;
    } const cases[] = {
        { "intact", [](QByteArray&) { }, 2 },
        { "wrong magic", [](QByteArray& b) { PatchU32(b, 0, 0x44465044); }, 0 },
        { "count beyond the file", [](QByteArray& b) { PatchU16(b, 4, 0x4000); }, 0 },
        { "header cut short", [](QByteArray& b) { b.truncate(5); }, 0 },
        { "first package past the end", [](QByteArray& b) { PatchU32(b, 6, 0x7FFFFFF0); }, 1 },
        { "first package at a negative position", [](QByteArray& b) { PatchU32(b, 10, 0x80000000); }, 1 },
        { "second package longer than the file", [](QByteArray& b) { PatchU32(b, 6 + 12 + 8, 0xFFFFFFFF); }, 1 },
        { "second package cut short", [](QByteArray& b) { b.chop(10); }, 1 },
        { "second package not a package", [](QByteArray& b) { PatchU32(b, 6 + 12, 7); }, 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from the intact bytes, so damage does not add up from one row to the
        // next.
        QByteArray bytes = good;
        c.damage(bytes);
        WriteFile(file, bytes);
        TDibFontManager man;
        EXPECT_EQ(man.RegisterFromContainer(file), c.registered);
        EXPECT_EQ(int(man.PackageList().size()), c.registered);
    }
}

TEST_F(FontPackages, CachesOfLoadedFonts)
{
    TDibFontManager man;
    man.AutoRegisterPackages(FDir.path());
    TDibFont* font = man.CreateFont("Serif", 12, false, false);
    ASSERT_NE(font, nullptr);
    // A QImage copy that stays valid when the font drops or replaces its own bitmap.
    const QImage sheet = *font->FontBitmap();

    QTemporaryDir cache;
    man.SaveCaches(cache.path());
    // One image is written per loaded font, not per registered entry: only the 12 has been
    // requested.
    EXPECT_EQ(QDir(cache.path()).entryList({ "*.png" }).size(), 1);
    man.ReloadCaches(cache.path());
    ASSERT_NE(font->FontBitmap(), nullptr);
    EXPECT_EQ(*font->FontBitmap(), sheet);
    // Reloading uses the cache files up, so a second reload would need another save first.
    EXPECT_TRUE(QDir(cache.path()).entryList({ "*.png" }).isEmpty());

    man.ClearCaches();
    // Clearing drops the bitmap but keeps the font object, so pointers held by callers stay valid
    // while the sheet is gone.
    EXPECT_EQ(font->FontBitmap(), nullptr);
    QFile f(FDir.filePath("b-serif.dfp"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The item gets the package opened at its start and has to find its own font inside, here the
    // third entry.
    ASSERT_TRUE(man.ObjList()[0]->Reload(f));
    ASSERT_NE(font->FontBitmap(), nullptr);
    EXPECT_EQ(*font->FontBitmap(), sheet);
}

TEST_F(FontPackages, StandaloneFontItem)
{
    const QString file = FDir.filePath("single.dfu");
    WriteFile(file, FontBytes("single", 9));
    auto created = TDFManFontItem::Create(file);
    ASSERT_TRUE(created.ok()) << created.error().Text.toStdString();
    const auto& item = created.value();
    // The item keeps the bare file name, without the folder it was loaded from.
    EXPECT_EQ(item->FontFile(), QStringLiteral("single.dfu"));
    EXPECT_EQ(NameOf(item->FontObj()), QStringLiteral("single"));
    // A new item already counts its creator as one user.
    EXPECT_EQ(item->UsedCount, 1);
    for (const char* name : { "missing.dfu", "notes.txt" }) {
        const auto failed = TDFManFontItem::Create(FDir.filePath(name));
        ASSERT_FALSE(failed.ok()) << name;
        EXPECT_TRUE(failed.error().Text.contains(QLatin1String(name))) << failed.error().Text.toStdString();
    }
}

TEST(DibFontManagerGlobal, OneProcessWideManager)
{
    // Holds only if no earlier test in the same process left a global manager behind, which is why
    // this test also frees the one it makes.
    EXPECT_EQ(GlobalDibFontManager(), nullptr);
    TDibFontManager& first = CreateGlobalDibFontManager();
    EXPECT_EQ(GlobalDibFontManager(), &first);
    // Creating again replaces the current manager, so references to the earlier one, such as
    // first, must not be used from here on.
    TDibFontManager& second = CreateGlobalDibFontManager();
    EXPECT_EQ(GlobalDibFontManager(), &second);
    FreeGlobalDibFontManager();
    EXPECT_EQ(GlobalDibFontManager(), nullptr);
    TDibFontManager own;
    EXPECT_EQ(GlobalDibFontManager(), nullptr) << "a manager of its own is not the global one";
}

} // namespace
