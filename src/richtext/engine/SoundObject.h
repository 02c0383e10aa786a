#pragma once
// A sound in a document (code 3): an icon that a click switches on; its bytes, when stored with
// the document, pass through untouched. The host plays it when it sees the object switched on.

#include "foundation/Result.h"
#include "richtext/engine/ObjectItem.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

class TSoundObject : public TObjectItem {
public:
    // Create: ARec under AID with the icon's size; its data is the host's when ARec is linked,
    // else AData (none when empty).
    TSoundObject(TEditorInfo* AInfo, std::uint8_t AID, const TObjectInfo& ARec, std::span<const std::byte> AData);
    static Result<std::unique_ptr<TObjectItem>> CreateFrom(TEditorInfo* AInfo, const TObjectInfo& AStored,
        std::span<const std::byte> AData);
    std::unique_ptr<TObjectItem> CopyAs(TEditorInfo* AInfo, std::uint8_t AID) const override;

    void DrawObject(QPainter& ACanvas, int X, int Y, bool IsPrint) override;
    // A sound keeps its icon's size.
    void Fit(float, float) override { }
    std::uint32_t GetDataSize() const override;
    void WriteTo(TByteWriter& w) override;
    // While on, every third step counts the animation frame and draws the icon again.
    void Action(QPainter& ACanvas) override;
    // Toggles the sound. One with its bytes stays on and the host is not told; a click on one
    // without them is reported to the host every time.
    void OnClick(int X, int Y) override;
    void Reset() override;
    void SetActive(bool Value) override { EnableActive = Value; }

    bool IsOpen { false };
    std::uint16_t CurrentTime { 0 };
    std::uint16_t CurrentFrame { 0 };
    bool EnableActive { true };

private:
    TSoundObject(TEditorInfo* AInfo, const TObjectInfo& AStored);
    void SetIconSize();
};
