#pragma once
// What several fuzz targets check alike: every field and memo of a table's current record read
// back consistently, and the shape of a picture, to compare two ways of reading the same bytes.
#include "foundation/ODFFile.h"

#include <cstdlib>

// Reads every field of the current record; a memo must read back as long as it says it is and
// no longer than its reference allows.
inline void ReadFields(TODFFile& t)
{
    t.Deleted();
    for (int i = 0; i < t.FieldCount(); ++i) {
        const TStructItem* item = t.Fields(i);
        const QString name = item->Fieldname();
        t.GetStringValue(name);
        t.GetValue(name);
        if (item->FieldType() == ftMemo) {
            std::uint32_t size = 0;
            const QByteArray data = t.ReadFromMemo(name, size);
            if (data.size() != qsizetype(size) || size > item->fm().mfSize)
                std::abort();
            t.IsMemoContiguous(name);
            t.MemoPositionInFile(name);
        }
    }
}

// A picture's size and frames, to compare what two readers made of the same bytes. A template,
// so that the table targets need not link the image library.
struct TPictureShape {
    bool Empty { true };
    int Width { 0 }, Height { 0 }, Frames { 0 };

    template <class Picture>
    static TPictureShape Of(const Picture& p)
    {
        return { p.IsEmpty(), p.Width(), p.Height(), p.FrameCount() };
    }
    bool operator==(const TPictureShape&) const = default;
};
