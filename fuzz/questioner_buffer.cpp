// Reads arbitrary bytes as a questioner buffer, draws, marks and writes it again. Nothing may
// crash, hang or read out of bounds; a buffer that loads reads back with the same questions.
#include "exercises/Questioner.h"

#include "ExerciseFuzz.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    RequireExerciseApp("fuzz_questioner_buffer");
    TExerQuestionerModel m(QRectF(0, 0, 200, 150));
    if (!m.SetDataBuffer(std::as_bytes(std::span(data, size))))
        return 0;
    DrawModel(m);
    m.MouseDown({}, 10, 10);
    m.MouseUp({}, 10, 10);
    m.Done();
    m.Answer();
    m.ReDo();
    if (m.Picture() && std::uint64_t(m.Picture()->Width()) * std::uint64_t(m.Picture()->Height()) > 512 * 512)
        return 0;
    const QByteArray again = m.GetDataBuffer(100);
    TExerQuestionerModel b(QRectF(0, 0, 200, 150));
    if (!b.SetDataBuffer(std::as_bytes(std::span(again.constData(), std::size_t(again.size())))))
        std::abort();
    if (b.QuestionCount() != m.QuestionCount() || b.ButtonCount() != m.ButtonCount())
        std::abort();
    return 0;
}
