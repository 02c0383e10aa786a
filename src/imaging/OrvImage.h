#pragma once
// The program's picture holder: a DEX or codec picture from memory, a stream, a file or a table
// memo, with a colour-inverted copy for dark mode. Pictures embedded in documents and the image
// view control hold theirs in one.

#include "foundation/Result.h"

#include <QImage>
#include <QRectF>
#include <QSize>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

class QIODevice;
class QPainter;
class TODFObj;

class TOrvImage {
public:
    TOrvImage() = default;
    TOrvImage(const TOrvImage&) = delete;
    TOrvImage& operator=(const TOrvImage&) = delete;

    // The bitmap's size; 0 without one.
    int Width() const { return FImage.width(); }
    int Height() const { return FImage.height(); }
    // The picture (ARGB32 premultiplied); null when there is none.
    const QImage& Image() const { return FImage; }
    // Copies Value into the picture (a null Value keeps the picture as it is), then OnChanged.
    void SetImage(const QImage& Value);
    // Whether the last DEX picture loaded was in an older DEX version; other loads keep it.
    bool IsOldFormat() const { return FOldFormat; }
    // Takes effect at the next drawing; whoever switches it repaints.
    bool DarkMode() const { return FDarkMode; }
    void SetDarkMode(bool Value) { FDarkMode = Value; }

    // A DEX picture (told by its header) or anything the image codecs read; the bytes stay the
    // caller's. An empty block empties the holder silently; any other block fires OnChanged, also
    // when it cannot be decoded: the holder then ends empty and the answer says why.
    [[nodiscard]] Result<void> SetImageData(std::span<const std::byte> data);
    // The memo AFieldname of record recno of an active table; an inactive table, a record number
    // outside the table or an empty memo leave the holder empty without OnChanged (no picture,
    // not a failure). A memo that does not decode fails as SetImageData does.
    [[nodiscard]] Result<void> LoadFromMemo(TODFObj* odf, const QString& AFieldname, int recno);
    // Backslashes in the name become "/". A missing file changes nothing (success). An error when
    // the file exists but cannot be decoded: the holder is then empty and OnChanged does not fire.
    [[nodiscard]] Result<void> LoadImageFromFile(const QString& AFile);
    // Empties the holder, then decodes exactly dataSize bytes from the stream's position. An
    // error, the holder empty and no OnChanged, when the stream holds fewer bytes; bytes that do
    // not decode fail as SetImageData does.
    [[nodiscard]] Result<void> LoadFromStream(QIODevice* AStream, std::uint32_t dataSize);
    // Frees the picture, then OnChanged.
    void Clear();
    // No picture, or one of zero width or height.
    bool Empty() const { return FImage.isNull(); }

    // The whole picture stretched into Rt at the opacity (0 ... 1), smoothly; in dark mode the
    // inverted copy, made on first need and kept until the picture changes.
    void Draw(QPainter& ACanvas, const QRectF& Rt, float AOpacity);
    // A new picture of the fitted size drawn by Draw (so inverted in dark mode); null when empty.
    QImage CreateThumbnail(int w, int h);
    // The picture resampled to the fitted size; dark mode does not apply. Null when empty.
    QImage CreateThumbnailImage(int w, int h) const;
    // The size a w x h thumbnail of this picture gets: its own when it fits, else shrunk with
    // its aspect kept.
    QSize ThumbnailSize(int w, int h) const;

    std::function<void(TOrvImage* sender)> OnChanged;

private:
    void SetPicture(QImage image);
    void Changed();
    const QImage& InvertedImage();

    QImage FImage;
    // Cached dark-mode copy; null whenever the picture was replaced or cleared since.
    QImage FInvertImage;
    bool FOldFormat { false };
    bool FDarkMode { false };
};
