// The buffer form of a whole equation (font record and row), as documents store equation objects.
#include "EquationFuzz.h"

using namespace eq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Environment();
    if (size > 1 << 16)
        return 0;
    TEquation row;
    QFont font;
    const bool ok = row.LoadFromBuffer(std::span(reinterpret_cast<const std::byte*>(data), size), &font).ok();
    if (ok) {
        // Written again it fits its declared size and reads back the same.
        const QByteArray block = row.SaveToBuffer(font);
        Check(std::uint32_t(block.size()) == row.GetSize());
        TEquation copy;
        Check(copy.LoadFromBuffer(std::as_bytes(std::span(block.constData(), std::size_t(block.size()))), nullptr).ok());
        Check(EquationTree(copy) == EquationTree(row));
    }
    LayOutAndDraw(row);
    return 0;
}
