// The text form of an equation, as the surface's "~E" ... "~e" markup and deep copies carry it
// (UTF-8 input).
#include "EquationFuzz.h"

using namespace eq_fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Environment();
    if (size > 1 << 15)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TEquation row;
    int index = 0;
    const bool ok = row.ImportFrom(text, index).ok();
    Check(index >= 0 && index <= text.size());
    if (ok) {
        // The text form drops what it does not carry once; after that it is stable.
        QString once;
        int at = 0;
        row.ExportTo(once, at);
        TEquation copy;
        at = 0;
        Check(copy.ImportFrom(once, at) && at == once.size());
        QString twice;
        at = 0;
        copy.ExportTo(twice, at);
        Check(twice == once);
    }
    LayOutAndDraw(row);
    return 0;
}
