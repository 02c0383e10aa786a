#pragma once
// The scene's runtime handle table: resources that scripts hold by small integer handles (data
// blobs from the host, and the files, arrays and searches of the script language), owned by the
// table and freed when a handle is released or the table is cleared.

#include <QByteArray>

#include <cstdint>
#include <memory>
#include <vector>

// Anything the table can hold.
class TRuntimeObject {
public:
    virtual ~TRuntimeObject() = default;
};

// A data blob: a block of bytes.
class TDGData : public TRuntimeObject {
public:
    TDGData() = default;
    explicit TDGData(QByteArray buffer) : FBuffer(std::move(buffer)) { }
    static std::unique_ptr<TDGData> CreateWithSize(std::uint32_t size);

    const QByteArray& Buffer() const { return FBuffer; }
    QByteArray& Buffer() { return FBuffer; }
    std::uint32_t Size() const { return std::uint32_t(FBuffer.size()); }

private:
    QByteArray FBuffer;
};

class TDGObjectManager {
public:
    int Count() const { return int(FList.size()); }
    void Clear();
    // Takes the object and returns its new handle (see NewID).
    std::int32_t Add(std::unique_ptr<TRuntimeObject> obj);
    // Frees the object at that list position and forgets its handle.
    void Delete(int index);
    TRuntimeObject* GetObjects(std::int32_t handle) const;
    bool IDExists(std::int32_t handle) const { return IndexOfID(handle) >= 0; }
    int IndexOfID(std::int32_t handle) const;

    // Wraps the bytes in a blob; 0 for a null buffer.
    std::int32_t AddDataFromBuffer(QByteArray buffer);
    TDGData* GetData(std::int32_t handle) const;
    void FreeData(std::int32_t handle);

private:
    // From the count of objects held (the new one included) upwards, the first unused number.
    std::int32_t NewID() const;

    std::vector<std::unique_ptr<TRuntimeObject>> FList;
    std::vector<std::int32_t> FIDList;
};
