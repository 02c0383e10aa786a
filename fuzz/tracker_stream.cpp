// Reads arbitrary bytes as a tracker stream, from the start and from a later position, as the
// packed tables hand the memo's stream over. Nothing may crash, hang or read out of bounds, and a
// stream that loads also loads as a buffer with the same items.
#include "exercises/TrackerModel.h"

#include "ExerciseFuzz.h"

#include <QBuffer>

#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    RequireExerciseApp("fuzz_tracker_stream");
    QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    QBuffer stream(&bytes);
    stream.open(QIODevice::ReadOnly);
    TTrackerModel m(QRectF(0, 0, 200, 150));
    const bool loaded = m.LoadFromStream(stream).ok();
    if (stream.pos() > qint64(size))
        std::abort();
    DrawModel(m);
    if (loaded) {
        m.ReleaseImages();
        // The bytes that loaded hold their pictures where the load found them.
        if (!m.ReloadImagesFrom(stream, 0))
            std::abort();
        DrawModel(m);
        TTrackerModel b(QRectF(0, 0, 200, 150));
        if (b.SetDataBuffer(std::as_bytes(std::span(data, size))) && b.ItemCount() != m.ItemCount())
            std::abort();
    }
    stream.seek(qMin<qint64>(3, qint64(size)));
    // Only a crash matters here: most shifted bytes are no tracker.
    (void)m.LoadFromStream(stream);
    return 0;
}
