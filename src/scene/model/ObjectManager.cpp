/*
 * Keeps owned objects and their handles in two parallel vectors, where equal positions belong
 * together. Add and Delete change both, and handles are resolved by linear search.
 */
#include "scene/model/ObjectManager.h"

#include <algorithm>

std::unique_ptr<TDGData> TDGData::CreateWithSize(std::uint32_t size)
{
    // The bytes are not zeroed; the caller has to fill them.
    return std::make_unique<TDGData>(QByteArray(qsizetype(size), Qt::Uninitialized));
}

void TDGObjectManager::Clear()
{
    FList.clear();
    FIDList.clear();
}

std::int32_t TDGObjectManager::NewID() const
{
    // With handles 1 and 3 held, the search starts at 3, finds it taken and returns 4.
    std::int32_t id = std::max<std::int32_t>(Count() + 1, 1);
    while (IDExists(id))
        ++id;
    return id;
}

std::int32_t TDGObjectManager::Add(std::unique_ptr<TRuntimeObject> obj)
{
    const std::int32_t id = NewID();
    FList.push_back(std::move(obj));
    FIDList.push_back(id);
    return id;
}

void TDGObjectManager::Delete(int index)
{
    if (index < 0 || index >= Count())
        return;
    FList.erase(FList.begin() + index);
    FIDList.erase(FIDList.begin() + index);
}

int TDGObjectManager::IndexOfID(std::int32_t handle) const
{
    const auto it = std::find(FIDList.begin(), FIDList.end(), handle);
    return it == FIDList.end() ? -1 : int(it - FIDList.begin());
}

TRuntimeObject* TDGObjectManager::GetObjects(std::int32_t handle) const
{
    const int index = IndexOfID(handle);
    return index >= 0 ? FList[std::size_t(index)].get() : nullptr;
}

std::int32_t TDGObjectManager::AddDataFromBuffer(QByteArray buffer)
{
    // Only a null array is refused; an empty one still gets a handle.
    if (buffer.isNull())
        return 0;
    return Add(std::make_unique<TDGData>(std::move(buffer)));
}

TDGData* TDGObjectManager::GetData(std::int32_t handle) const
{
    // A handle of another object type gives null, so FreeData leaves such objects alone.
    return dynamic_cast<TDGData*>(GetObjects(handle));
}

void TDGObjectManager::FreeData(std::int32_t handle)
{
    if (GetData(handle))
        Delete(IndexOfID(handle));
}
