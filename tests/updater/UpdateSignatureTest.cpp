/*
 * Checks the update signature from the digest of a file up to the decision to accept an archive.
 * The fixture writes an archive and makes a key pair; the tests sign the archive, change one input
 * at a time and ask VerifyUpdateArchive or ReadUpdateSignature for a verdict. The last test does
 * the same with the generated demo update, where the requested name and the installed version
 * decide as well as the signature.
 */
#include "updater/UpdateSignature.h"

#include "UpdateArchive.h"
#include "UpdateTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// GoogleTest builds a new fixture for each test, so a test that overwrites FArchive or signs with
// FSigner leaves nothing behind for the next one.
class Signatures : public ::testing::Test {
protected:
    void SetUp() override
    {
        FArchive = FDir.filePath(QStringLiteral("dwnfile.zip"));
        ASSERT_TRUE(WriteBytes(FArchive, QByteArray(300000, 'z') + "the archive's last bytes"));
    }
    QTemporaryDir FDir;
    QString FArchive;
    TTestSigner FSigner;
    // Name and version agree with the release SignatureOf signs by default (this build plus one
    // patch, replacing this build), so a refusal in the damage cases comes from the damage and not
    // from the request.
    const TUpdateRequest FAsked { QStringLiteral("64bit.zip"), ProgramVersion() };
};

TEST_F(Signatures, TheDigestIsSha256OfTheWholeFile)
{
    const QString path = FDir.filePath(QStringLiteral("abc"));
    ASSERT_TRUE(WriteBytes(path, "abc"));
    const Result<TArchiveDigest> digest = DigestOfFile(path);
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest->Size, 3);
    // This is the published SHA-256 test value for "abc", so the digest is held against the
    // standard and not against a second run of the same code.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(digest->Sha256.data()), 32).toHex(),
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(Signatures, AnArchiveSignedWithTheKeyPassesAndTheSignatureReadsBackWhatWasSigned)
{
    // The name has letters of several UTF-8 bytes, 300 does not fit in one byte, and 65535 is the
    // highest number a version part may have, so a field stored too narrowly would not read back
    // equal.
    const TUpdateRelease release { QStringLiteral("Bản cập nhật.zip"), { 2, 300, 65535 }, { 1, 0, 7 } };
    const QByteArray sig = FSigner.SignatureOf(FArchive, release);
    ASSERT_EQ(sig.size(), UpdateSignatureSize);
    const Result<TSignedUpdate> read = ReadUpdateSignature(sig, FSigner.Key());
    ASSERT_TRUE(read) << read.error().Text.toStdString();
    EXPECT_EQ(read->Release, release);
    // The installed 2.0.0 lies between the replaced 1.0.7 and the new 2.300.65535, so both version
    // rules are met.
    const Result<TArchiveDigest> verified = VerifyUpdateArchive(FArchive, sig, FSigner.Key(), { release.Name, { 2, 0, 0 } });
    ASSERT_TRUE(verified) << verified.error().Text.toStdString();
    EXPECT_EQ(verified->Size, QFile(FArchive).size());
    EXPECT_EQ(*verified, read->Digest);
}

TEST_F(Signatures, EveryDamageIsRefused)
{
    const QByteArray good = FSigner.SignatureOf(FArchive);
    const TTestSigner other;
    QByteArray flippedSize = good;
    // XOR with 1 changes the byte whatever it held, where a fixed value might equal the old one.
    // The three flipped copies are not signed again, so the signature no longer matches the signed
    // part.
    flippedSize[8] = char(flippedSize[8] ^ 1);
    QByteArray flippedVersion = good;
    flippedVersion[48] = char(flippedVersion[48] ^ 1);
    QByteArray flippedName = good;
    flippedName[62] = char(flippedName[62] ^ 1);
    QByteArray badMagic = good;
    badMagic[0] = 'X';
    struct Case {
        const char* name;
        QByteArray sig;
        TUpdateKey key;
        QByteArray archive; // replaces the archive when not empty
    };
    // Order matters: the cases with an archive overwrite FArchive for good, so they stand last and
    // the earlier ones still meet the archive that was signed. The first replacement has 300025
    // bytes instead of 300024; the second keeps 300024, so only the digest can tell it apart.
    const Case cases[] = {
        { "no signature file", QByteArray(), FSigner.Key(), {} },
        { "a server's error page", "<html><body>404 Not Found</body></html>", FSigner.Key(), {} },
        { "a signature cut short", good.left(UpdateSignatureSize - 1), FSigner.Key(), {} },
        { "another magic", badMagic, FSigner.Key(), {} },
        { "a signed size changed", flippedSize, FSigner.Key(), {} },
        { "a signed version changed", flippedVersion, FSigner.Key(), {} },
        { "a signed name changed", flippedName, FSigner.Key(), {} },
        { "signed with another key", good, other.Key(), {} },
        { "an archive one byte longer", good, FSigner.Key(), QByteArray(300000, 'z') + "the archive's last bytes!" },
        { "an archive of the size with one byte changed", good, FSigner.Key(), QByteArray(300000, 'y') + "the archive's last bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.archive.isEmpty())
            ASSERT_TRUE(WriteBytes(FArchive, c.archive));
        EXPECT_FALSE(VerifyUpdateArchive(FArchive, c.sig, c.key, FAsked));
    }
}

TEST_F(Signatures, ANameThatDoesNotFitItsFieldIsNotSignedAndNotRead)
{
    const Result<TArchiveDigest> digest = DigestOfFile(FArchive);
    ASSERT_TRUE(digest);
    const TProgramVersion v { 1, 0, 1 };
    // The explicit length 7 keeps the zero byte inside the third name; without it fromUtf8 would
    // stop after "a". The printed size tells which name failed.
    for (const QString& name : { QString(), QString(UpdateNameMax + 1, u'a'), QString::fromUtf8("a\0b.zip", 7) })
        EXPECT_TRUE(SignedPart(*digest, { name, v, v }).isEmpty()) << name.size();
    EXPECT_TRUE(SignedPart(*digest, { u"a.zip"_qs, { 65536, 0, 0 }, v }).isEmpty());
    // A name of exactly UpdateNameMax still fits, and the part is the whole signature file less
    // the 64 bytes of the Ed25519 signature.
    EXPECT_EQ(SignedPart(*digest, { QString(UpdateNameMax, u'a'), v, v }).size(), UpdateSignatureSize - 64);

    // Signed by the key, yet spelt two ways: a byte after the name's end.
    QByteArray part = SignedPart(*digest, { u"a.zip"_qs, v, v });
    part[61 + 6] = 'x';
    // The signature is made after the byte was changed, so it is valid and the refusal has to come
    // from the check of the name field.
    EXPECT_FALSE(ReadUpdateSignature(part + FSigner.Sign(part), FSigner.Key()));
}

// The demo update as contentgen makes it, checked with the demo key, and the same archive refused
// for what its signature does not vouch for.
TEST_F(Signatures, TheDemoUpdatePassesOnlyAsTheNewerVersionOfItsOwnName)
{
    const QString keyPath = QStringLiteral(CONTENT_DIR "/updates/test-update-key.pem");
    const TTestSigner demo = TTestSigner::FromPem(keyPath);
    const TUpdateKey demoKey = demo.Key();
    // Only a demo build has the test key built in; the rest of the test passes demoKey itself and
    // so runs in other builds too.
    if (UpdateKeyIsDemo()) {
        EXPECT_EQ(demoKey, UpdatePublicKey()) << "the demo build trusts the test key";
    }
    QStringList made;
    QString error;
    ASSERT_TRUE(WriteUpdateArchive(QStringLiteral(CONTENT_DIR), FDir.path(), made, error)) << error.toStdString();
    const QString archive = FDir.filePath(QStringLiteral("OrvApps/Kyvel/Updates/64bit.zip"));
    QFile sigFile(archive + QStringLiteral(".sig"));
    ASSERT_TRUE(sigFile.open(QIODevice::ReadOnly));
    const QByteArray sig = sigFile.readAll();

    const TProgramVersion build = ProgramVersion();
    const TUpdateRelease release = DemoUpdateRelease();
    EXPECT_EQ(release.Name, u"64bit.zip"_qs);
    EXPECT_GT(release.Version, build);

    // The older form of signature: magic "KYVUSIG1", the size, the digest, and its signature.
    const Result<TArchiveDigest> digest = DigestOfFile(archive);
    ASSERT_TRUE(digest);
    QByteArray olderPart("KYVUSIG1");
    // The size goes in lowest byte first: 300 would become 2C 01 and six zero bytes.
    for (int i = 0; i < 8; ++i)
        olderPart += char(std::uint64_t(digest->Size) >> (8 * i));
    olderPart += QByteArray(reinterpret_cast<const char*>(digest->Sha256.data()), 32);
    // Signed properly with the demo key, so the form is what gets it refused. The length is 8 + 8
    // + 32 bytes of signed part and 64 of signature, 112 in all.
    const QByteArray older = olderPart + demo.Sign(olderPart);
    ASSERT_EQ(older.size(), 112);

    struct Case {
        const char* name;
        QByteArray sig;
        TUpdateRequest asked;
        bool passes;
        const char* says; // a part of the refusal's text
    };
    // Names match without regard to case but in full, so 64BIT.ZIP passes and 64bit.zip.zip does
    // not. The signed version must be above the installed one; an equal version is refused too.
    const Case cases[] = {
        { "the demo update over the build", sig, { u"64bit.zip"_qs, build }, true, "" },
        { "installed already", sig, { u"64bit.zip"_qs, release.Version }, false, "not newer" },
        { "a newer program installed", sig, { u"64bit.zip"_qs, { release.Version.Major, release.Version.Minor + 1, 0 } }, false, "not newer" },
        { "asked under another name", sig, { u"32bit.zip"_qs, build }, false, "not 32bit.zip" },
        { "asked under its name in capitals", sig, { u"64BIT.ZIP"_qs, build }, true, "" },
        { "asked under a longer name", sig, { u"64bit.zip.zip"_qs, build }, false, "not 64bit.zip.zip" },
        { "over a program older than the one it replaces", sig, { u"64bit.zip"_qs, { build.Major - 1, 0, 0 } }, false, "replaces" },
        { "the older form of signature", older, { u"64bit.zip"_qs, build }, false, "older form" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<TArchiveDigest> verified = VerifyUpdateArchive(archive, c.sig, demoKey, c.asked);
        EXPECT_EQ(bool(verified), c.passes);
        if (!verified) {
            // The text shows that the refusal came from the intended rule, since a case refused
            // for some other reason would satisfy the check above.
            EXPECT_TRUE(verified.error().Text.contains(QString::fromLatin1(c.says))) << verified.error().Text.toStdString();
        }
    }
}

} // namespace
