#include "updater/UpdateSignature.h"

#include "UpdateTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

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
};

TEST_F(Signatures, TheDigestIsSha256OfTheWholeFile)
{
    const QString path = FDir.filePath(QStringLiteral("abc"));
    ASSERT_TRUE(WriteBytes(path, "abc"));
    const Result<TArchiveDigest> digest = DigestOfFile(path);
    ASSERT_TRUE(digest);
    EXPECT_EQ(digest->Size, 3);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(digest->Sha256.data()), 32).toHex(),
        "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
}

TEST_F(Signatures, AnArchiveSignedWithTheKeyPasses)
{
    const QByteArray sig = FSigner.SignatureOf(FArchive);
    ASSERT_EQ(sig.size(), UpdateSignatureSize);
    const Result<TArchiveDigest> verified = VerifyUpdateArchive(FArchive, sig, FSigner.Key());
    ASSERT_TRUE(verified) << verified.error().Text.toStdString();
    EXPECT_EQ(verified->Size, QFile(FArchive).size());
}

TEST_F(Signatures, EveryDamageIsRefused)
{
    const QByteArray good = FSigner.SignatureOf(FArchive);
    const TTestSigner other;
    QByteArray flippedSize = good;
    flippedSize[8] = char(flippedSize[8] ^ 1);
    QByteArray badMagic = good;
    badMagic[0] = 'X';
    struct Case {
        const char* name;
        QByteArray sig;
        TUpdateKey key;
        QByteArray archive; // replaces the archive when not empty
    };
    const Case cases[] = {
        { "no signature file", QByteArray(), FSigner.Key(), {} },
        { "a server's error page", "<html><body>404 Not Found</body></html>", FSigner.Key(), {} },
        { "a signature cut short", good.left(100), FSigner.Key(), {} },
        { "another magic", badMagic, FSigner.Key(), {} },
        { "a signed size changed", flippedSize, FSigner.Key(), {} },
        { "signed with another key", good, other.Key(), {} },
        { "an archive one byte longer", good, FSigner.Key(), QByteArray(300000, 'z') + "the archive's last bytes!" },
        { "an archive of the size with one byte changed", good, FSigner.Key(), QByteArray(300000, 'y') + "the archive's last bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.archive.isEmpty())
            ASSERT_TRUE(WriteBytes(FArchive, c.archive));
        EXPECT_FALSE(VerifyUpdateArchive(FArchive, c.sig, c.key));
    }
}

} // namespace
