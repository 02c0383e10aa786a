// Reads arbitrary bytes as a tracker buffer into a model, draws it with its hot region and in edit
// mode, and writes it again. Nothing may crash, hang or read out of bounds; a buffer that loads
// reads back from its own written form with the same items.
#include "exercises/TrackerModel.h"

#include "ExerciseFuzz.h"

#include "foundation/SentenceList.h"

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    RequireExerciseApp("fuzz_tracker_buffer");
    TTrackerModel m(QRectF(0, 0, 200, 150));
    if (!m.SetDataBuffer(std::as_bytes(std::span(data, size))))
        return 0;
    m.ShowHotRegion = true;
    m.SetSelItem(m.GetItem(0));
    DrawModel(m);
    m.SetSelText(m.SelText());
    m.GetSentences();
    m.SetEditMode(true);
    DrawModel(m);
    m.SetEditMode(false);
    if (m.Dib() && std::uint64_t(m.Dib()->Width()) * std::uint64_t(m.Dib()->Height()) > 512 * 512)
        return 0;
    const QByteArray again = m.GetDataBuffer(100);
    TTrackerModel b(QRectF(0, 0, 200, 150));
    if (!b.SetDataBuffer(std::as_bytes(std::span(again.constData(), std::size_t(again.size())))))
        std::abort();
    if (b.ItemCount() != m.ItemCount())
        std::abort();
    return 0;
}
