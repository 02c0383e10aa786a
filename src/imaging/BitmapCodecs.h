#pragma once
// JPEG and PNG encoding of bitmaps into memory, and the one decoder of image data from outside,
// through Qt's image codecs.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <span>

class QImage;

// The JPEG encoding of bm at quality 0 ... 100 (higher values count as 100); empty for a null
// bitmap or when encoding fails. JPEG keeps no alpha: colours are taken as stored.
QByteArray BitmapToJpegStream(const QImage& bm, std::uint16_t quality);
// The PNG encoding of bm with the codec's default settings; empty for a null bitmap or on failure.
QByteArray BitmapToPngStream(const QImage& bm);

// Byte lengths of those encodings; 0 for a null bitmap or on failure.
qsizetype JpegStreamSize(const QImage& bm, std::uint16_t quality);
qsizetype PngStreamSize(const QImage& bm);

// The picture in the codec's pixel format; null when the codecs do not recognise it, or when its
// stated size is implausible for the length of its data (a few bytes claiming a poster would
// otherwise be allocated in full). Every decode of image data from a file or a memo goes here.
QImage DecodeImageData(std::span<const std::byte> block, const char* format = nullptr);
// The same, for a picture that must be whole to be kept (a download): null also when the data
// stops before its format's end, or the picture decodes to another size than it states.
QImage DecodeWholeImageData(std::span<const std::byte> block, const char* format = nullptr);
// A picture file read whole and decoded by DecodeImageData, format (its suffix when not given)
// taken as a hint; null when the file cannot be read or is larger than any picture we show.
QImage DecodeImageFile(const QString& path, const char* format = nullptr);

// While one lives, the pictures this thread decodes share its count of pixels: one that would pass
// what is left is refused before it is allocated. A picture of many tiles states its size once,
// and its tiles cannot together decode more than that.
class TDecodeBudget {
public:
    explicit TDecodeBudget(std::uint64_t pixels);
    ~TDecodeBudget();
    TDecodeBudget(const TDecodeBudget&) = delete;
    TDecodeBudget& operator=(const TDecodeBudget&) = delete;

    // Whether pixels more fit; when they do they are counted.
    bool Take(std::uint64_t pixels);

private:
    std::uint64_t FLeft;
    TDecodeBudget* FOuter;
};
