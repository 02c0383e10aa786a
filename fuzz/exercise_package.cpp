// Reads arbitrary bytes as an exercise package, plays what it holds in a holder and marks it.
// Nothing may crash, hang or read out of bounds; a package that reads must hold exactly its sizes.
#include "exercises/ExerciseHolder.h"
#include "exercises/ExercisePackage.h"

#include "ExerciseFuzz.h"

#include "foundation/SentenceList.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    RequireExerciseWidgets("fuzz_exercise_package");
    const auto bytes = std::as_bytes(std::span(data, size));
    auto package = exercises::ReadExercisePackage(bytes);
    if (package && package->Data.size() + package->Request.size() + qsizetype(PackageHeaderSize) > qsizetype(MaxPackageSize))
        std::abort();
    TExerciseHolder holder;
    holder.resize(320, 240);
    QByteArray block(reinterpret_cast<const char*>(data), qsizetype(size));
    TExerciseItem* item = holder.AddExerciseEx(block);
    if (!block.isEmpty())
        std::abort();
    if (item) {
        holder.CanDone();
        holder.Done();
        holder.Answer();
        holder.Redo();
        holder.GetSentences();
    }
    return 0;
}
