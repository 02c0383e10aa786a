#pragma once
// A picture in a document (code 1; 5 and 10 are read as pictures too): decoded once into its
// picture holder, drawn stretched into its size, and always written back as a current DEX image
// at quality 100, whatever it was read from.

#include "foundation/Result.h"
#include "richtext/engine/ObjectItem.h"

#include <QByteArray>
#include <QImage>
#include <QString>

#include <cstddef>
#include <memory>
#include <span>

class TOrvImage;

class TImageObj : public TObjectItem {
public:
    // Create: ARec under AID as a picture. Its data is the host's (ObjectGetData) when ARec is
    // linked, else AData; the size is the picture's, 10 x 10 without one.
    TImageObj(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec, std::span<const std::byte> AData);
    ~TImageObj() override;
    static std::unique_ptr<TImageObj> CreateFromBitmap(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec,
        const QImage& ABitmap);
    // The whole file as the data; a missing file leaves ARec's sizes and no picture.
    static std::unique_ptr<TImageObj> CreateFromFile(TEditorInfo* AInfo, const QString& Path, std::uint8_t AID,
        const TObjectInfo& ARec);
    // The stored head and the oiSize bytes after it (none when linked); oiSize keeps the stored
    // value, so GetDataSize is the record's length until the picture is written again.
    static Result<std::unique_ptr<TObjectItem>> CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
        std::span<const std::byte> AData);
    std::unique_ptr<TObjectItem> CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const override;

    void SetDarkMode(bool Value) override;
    void DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint) override;
    std::uint32_t GetDataSize() const override;
    void WriteTo(TByteWriter& w) override;

    // A file that does not exist changes only ShowContent and the natural size.
    void ResetImageFromFile(const QString& FileName);
    void ResetImageFromBitmap(const QImage& Bm);
    // Pictures and equations offer no clipboard copy of their own.
    void CopyToClipboard() { }

    const TOrvImage& Image() const { return *FImage; }
    bool IsOldFormat() const { return FOldFormat; }
    // The DEX data the picture is written as, made once until the picture changes: sizing a
    // stream and writing it use the same bytes. Empty without a picture.
    const QByteArray& Encoded() const;

private:
    TImageObj(TEditorInfo* AInfo, const TObjectInfo& AStored);
    // Decodes the block; oiSize becomes its size and the sizes the picture's.
    void TakeData(std::span<const std::byte> AData);
    void TakeBitmap(const QImage& ABitmap);
    void PictureChanged();

    std::unique_ptr<TOrvImage> FImage;
    bool FOldFormat { false };
    mutable QByteArray FEncoded;
    mutable bool FEncodedValid { false };
};
