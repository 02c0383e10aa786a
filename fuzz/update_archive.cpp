// Checks arbitrary bytes as an update archive, and as its signature file. Nothing may crash or
// hang; a planned install may only name plain paths inside the program's folder, each once, with
// the learning program last; and a planned file that reads must have exactly its stated size.
#include "foundation/PathAlias.h"
#include "platform/Zip.h"
#include "updater/UpdatePlan.h"
#include "updater/UpdateSignature.h"

#include <QSet>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    (void)ReadUpdateSignature(bytes.left(UpdateSignatureSize), UpdatePublicKey());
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
