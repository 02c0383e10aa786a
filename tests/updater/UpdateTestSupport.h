#pragma once
// What the updater's tests share: a signing key of their own, and update archives signed with it.

#include "updater/UpdateSignature.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

class TTestSigner {
public:
    TTestSigner()
    {
        std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> context(EVP_PKEY_CTX_new_id(EVP_PKEY_ED25519, nullptr),
            EVP_PKEY_CTX_free);
        EVP_PKEY* key = nullptr;
        if (context && EVP_PKEY_keygen_init(context.get()) == 1 && EVP_PKEY_keygen(context.get(), &key) == 1)
            FKey.reset(key);
    }

    TUpdateKey Key() const
    {
        TUpdateKey out {};
        std::size_t length = out.size();
        EVP_PKEY_get_raw_public_key(FKey.get(), reinterpret_cast<unsigned char*>(out.data()), &length);
        return out;
    }

    QByteArray Sign(const QByteArray& message) const
    {
        std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
        QByteArray signature(64, '\0');
        std::size_t length = 64;
        if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, FKey.get()) != 1
            || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
                   reinterpret_cast<const unsigned char*>(message.constData()), std::size_t(message.size())) != 1)
            return {};
        return signature;
    }

    // A signer with the private key in the PEM file at path (none when it does not read).
    static TTestSigner FromPem(const QString& path)
    {
        TTestSigner signer;
        QFile f(path);
        const QByteArray pem = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new_mem_buf(pem.constData(), int(pem.size())), BIO_free);
        signer.FKey.reset(bio ? PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr) : nullptr);
        return signer;
    }

    // The signature file for the file at path as it is now, for release (by default the archive
    // "64bit.zip" one patch above this build, replacing it).
    QByteArray SignatureOf(const QString& path, const TUpdateRelease& release = NextRelease()) const
    {
        const Result<TArchiveDigest> digest = DigestOfFile(path);
        return digest ? UpdateSignatureFile(*digest, release, Sign(SignedPart(*digest, release))) : QByteArray();
    }
    QByteArray SignatureOf(const QString& path, const QString& name) const
    {
        TUpdateRelease release = NextRelease();
        release.Name = name;
        return SignatureOf(path, release);
    }

    static TUpdateRelease NextRelease()
    {
        const TProgramVersion v = ProgramVersion();
        return { QStringLiteral("64bit.zip"), { v.Major, v.Minor, v.Patch + 1 }, v };
    }

private:
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> FKey { nullptr, EVP_PKEY_free };
};

inline bool WriteBytes(const QString& path, const QByteArray& data)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(data) == data.size() && f.flush();
}
