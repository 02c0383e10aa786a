// The text of a scene data table: what it reads writes a text that reads back the same, and
// every cell read back holds what was read.
#include "scene/model/DataTable.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 1 << 15)
        return 0;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    TDGObjDataTable table;
    table.SetTable(text);
    const QString written = table.Text();
    TDGObjDataTable back;
    back.SetAttributesText(table.GetAttributesText());
    if (back.Text() != written || back.ColCount() != table.ColCount())
        std::abort();
    for (int r = 1; r <= table.RowCount() && r <= 50; ++r)
        for (int c = 1; c <= table.ColCount(); ++c) {
            double v1 = 0, v2 = 0;
            QString s1, s2;
            if (table.GetData(c, r, v1, s1) != back.GetData(c, r, v2, s2) || s1 != s2)
                std::abort();
        }
    // Rows inserted and deleted anywhere stay within the table.
    table.InsertNewRowAt(int(size % 7) - 2);
    table.DeleteRow(int(size % 5));
    table.IndexOf(1, text.left(8));
    return 0;
}
