#pragma once
// JPEG and PNG encoding of bitmaps into memory, through Qt's image codecs.

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>

class QImage;

// The JPEG encoding of bm at quality 0 ... 100 (higher values count as 100); empty for a null
// bitmap or when encoding fails. JPEG keeps no alpha: colours are taken as stored.
QByteArray BitmapToJpegStream(const QImage& bm, std::uint16_t quality);
// The PNG encoding of bm with the codec's default settings; empty for a null bitmap or on failure.
QByteArray BitmapToPngStream(const QImage& bm);

// Byte lengths of those encodings; 0 for a null bitmap or on failure.
qsizetype JpegStreamSize(const QImage& bm, std::uint16_t quality);
qsizetype PngStreamSize(const QImage& bm);
