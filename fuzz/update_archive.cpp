// Checks arbitrary bytes as an update archive, and as its signature file, once as they are and once
// signed with a key of the target's own, so that the fields behind the signature are read. Nothing
// may crash or hang; a signature that reads must be written back byte for byte; a planned install
// may only name plain paths inside the program's folder, each once, with the learning program
// last; and a planned file that reads must have exactly its stated size.
#include "foundation/PathAlias.h"
#include "platform/Zip.h"
#include "updater/UpdatePlan.h"
#include "updater/UpdateSignature.h"

#include <QSet>

#include <openssl/evp.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

struct TKeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};

// A fixed Ed25519 key, so that a run is repeated by its input alone.
EVP_PKEY* FuzzKey()
{
    static const std::unique_ptr<EVP_PKEY, TKeyFree> key([] {
        unsigned char seed[32];
        for (int i = 0; i < 32; ++i)
            seed[i] = static_cast<unsigned char>(i * 7 + 1);
        return EVP_PKEY_new_raw_private_key(EVP_PKEY_ED25519, nullptr, seed, sizeof seed);
    }());
    return key.get();
}

TUpdateKey FuzzPublicKey()
{
    TUpdateKey out {};
    std::size_t length = out.size();
    EVP_PKEY_get_raw_public_key(FuzzKey(), reinterpret_cast<unsigned char*>(out.data()), &length);
    return out;
}

QByteArray Signed(const QByteArray& message)
{
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    QByteArray signature(64, '\0');
    std::size_t length = 64;
    if (EVP_DigestSignInit(context.get(), nullptr, nullptr, nullptr, FuzzKey()) != 1
        || EVP_DigestSign(context.get(), reinterpret_cast<unsigned char*>(signature.data()), &length,
               reinterpret_cast<const unsigned char*>(message.constData()), std::size_t(message.size())) != 1)
        std::abort();
    return message + signature;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)ReadUpdateSignature(bytes.left(UpdateSignatureSize), UpdatePublicKey());
    const QByteArray part = bytes.left(UpdateSignatureSize - 64);
    const QByteArray file = Signed(part);
    if (const Result<TSignedUpdate> read = ReadUpdateSignature(file, FuzzPublicKey())) {
        if (SignedPart(read->Digest, read->Release) != part)
            std::abort();
        (void)CheckUpdateSignature(file, FuzzPublicKey(), { read->Release.Name });
    }
    TZipFile zip;
    if (!zip.OpenBuffer(bytes))
        return 0;
    for (EUnpackFolders folders : { EUnpackFolders::Keep, EUnpackFolders::Flatten }) {
        const Result<std::vector<TUnpackStep>> plan = PlanUpdate(zip.Entries(), folders);
        if (!plan)
            continue;
        QSet<QString> paths;
        for (std::size_t i = 0; i < plan->size(); ++i) {
            const TUnpackStep& step = (*plan)[i];
            if (!IsPlainSubPath(step.Path) || step.Path.contains(u'\\') || paths.contains(step.Path)
                || (step.Path == LearningProgramName && i + 1 != plan->size()))
                std::abort();
            paths.insert(step.Path);
            if (step.Folder)
                continue;
            const Result<QByteArray> content = zip.Read(step.Index, 1 << 20);
            if (content && content->size() != zip.Entry(step.Index).Size)
                std::abort();
        }
    }
    return 0;
}
