#pragma once
// One image of a scene's image table: read from the scene file at load time or on first use, or
// kept in an external ".tni" thumbnail file beside the scene.
//
// Image entry (little-endian):
//   offset  size  field
//   0       4     uint32 file position of the data (the byte after this header); not relied on
//   4       4     uint32 size of the data
//   8       1     flags: bit 0 load on use, bit 1 kept in an external file
//   9       size  a DEX image stream, or for an external image: uint16 n, then n UTF-16 units,
//                 the name (no folder, no extension) and its zero; n is at most 256

#include "foundation/Result.h"

#include <QString>

#include <cstdint>
#include <memory>

class TByteWriter;
class TDGScene;
class TDibObject;
class TSceneFileReader;

class TDibEntry {
public:
    explicit TDibEntry(TDGScene* Parent);
    ~TDibEntry();

    // The 9-byte header and the data; the image is read now unless it loads on use (or the scene
    // is designed). A resident entry (one imported from another file, which closes after the
    // import) reads its image now and keeps it, having no place in the scene's own file.
    [[nodiscard]] Result<bool> LoadFromStream(TSceneFileReader& f, bool Resident = false);
    // Fails only for an external name that the plain-name rule refuses.
    [[nodiscard]] Result<bool> SaveToStream(TByteWriter& f);
    // Reads the image from the scene's open file when it is not loaded.
    void Reload();
    void LoadExternalImage();
    // Frees a load-on-use image (not while designing).
    void Remove();
    // Frees the image unless it was replaced or could not be read again.
    void Clean();
    void Replace(std::unique_ptr<TDibObject> ADib);
    bool IsValid() const { return !StoredInFile || !Filename.isEmpty(); }
    void Scale(float AScale);
    std::uint32_t GetDibSize() const;
    // Loads the external image again from the scene file's folder; false when there is none.
    bool Recheck();
    // True when the image can be read again from the scene's file.
    bool CanReload() const { return Position != 0 && !StoredInFile; }

    const TDibObject* Dib() const { return FDib.get(); }
    TDibObject* Dib() { return FDib.get(); }
    void SetDib(std::unique_ptr<TDibObject> dib);
    std::unique_ptr<TDibObject> TakeDib();
    bool HasReplaced() const { return FHasReplaced; }

    std::uint32_t Position { 0 };
    std::uint32_t Size { 0 };
    bool LoadWhenUsed { true };
    bool StoredInFile { false };
    QString Filename;

private:
    void LoadDibFromBytes(const QByteArray& bytes);
    bool Designing() const;

    TDGScene* FParent;
    bool FHasReplaced { false };
    std::unique_ptr<TDibObject> FDib;
};

// The 50 x 50 picture of an external image whose file is missing: a red cross on a black frame.
std::unique_ptr<TDibObject> MissingImagePlaceholder();
