// The stream form of an equation row, as the equation file holds it after its header.
#include "EquationFuzz.h"

using namespace eq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Environment();
    if (size > 1 << 16)
        return 0;
    TByteReader in(std::span(reinterpret_cast<const std::byte*>(data), size));
    TEquation row;
    const bool ok = row.Read(in).ok();
    if (ok) {
        const QByteArray again = StreamForm(row);
        TByteReader back(again);
        TEquation copy;
        Check(copy.Read(back) && back.remaining() == 0);
        Check(EquationTree(copy) == EquationTree(row));
    }
    LayOutAndDraw(row);
    return 0;
}
