// Reads arbitrary bytes as a complex exercise buffer into a model, draws it, marks it and writes
// it again. Nothing may crash, hang or read out of bounds; a buffer that loads reads back from its
// own written form with the same items.
#include "exercises/ComplexModel.h"

#include "ExerciseFuzz.h"

#include "foundation/SentenceList.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    RequireExerciseApp("fuzz_complex_buffer");
    const auto bytes = std::as_bytes(std::span(data, size));
    TExerComplexModel m(QRectF(0, 0, 200, 150));
    if (!m.SetDataBuffer(bytes))
        return 0;
    DrawModel(m);
    m.MouseDown({}, 10, 10);
    m.MouseMove({}, 20, 20);
    m.MouseUp({}, 20, 20);
    m.Done();
    m.Answer();
    m.ReDo();
    m.GetSentences();
    DrawModel(m);
    if (m.Picture() && std::uint64_t(m.Picture()->Width()) * std::uint64_t(m.Picture()->Height()) > 512 * 512)
        return 0;
    const QByteArray again = m.GetDataBuffer(100);
    TExerComplexModel b(QRectF(0, 0, 200, 150));
    if (!b.SetDataBuffer(std::as_bytes(std::span(again.constData(), std::size_t(again.size())))))
        std::abort();
    if (b.ItemCount() != m.ItemCount())
        std::abort();
    return 0;
}
