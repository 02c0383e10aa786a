// Reads arbitrary bytes as the DEX picture in a memo field, through ReadMemoDibObject and
// TDEXBitmap::LoadFromMemo, from an ordinary table and from its packed form. Both must give what
// the image object reads from the same bytes, leave the table on the record asked for, and give
// nothing for an empty memo or a record outside the table.
#include "foundation/ODFFile.h"
#include "foundation/ODFObj.h"
#include "imaging/DEXBitmap.h"
#include "imaging/DibObject.h"
#include "FuzzSupport.h"
#include "imaging/ReadMemoDibObject.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

const QString kPicture = QStringLiteral("Picture");

void check(bool ok)
{
    if (!ok)
        std::abort();
}

// Record 1 has no memo, record 2 holds the bytes (when there are any).
void ReadThrough(TODFObj& obj, const TPictureShape& want, bool any)
{
    TODFFile& t = *obj.ODF();
    check(t.Reccount() == 2);
    for (const int outside : { 0, -1, 3 }) {
        t.Go(1);
        check(ReadMemoDibObject(&obj, outside, kPicture) == nullptr && t.RecNo() == 1);
    }
    check(ReadMemoDibObject(&obj, 1, kPicture) == nullptr && t.RecNo() == 1);

    const auto dib = ReadMemoDibObject(&obj, 2, kPicture);
    check(t.RecNo() == 2 && (dib != nullptr) == any);
    if (dib)
        check(TPictureShape::Of(*dib) == want);

    TDEXBitmap bitmap;
    int changes = 0;
    bitmap.OnChanged = [&](TDEXBitmap*) { ++changes; };
    check(!bitmap.LoadFromMemo(nullptr, 2, kPicture) && changes == 0);
    const bool loaded = bitmap.LoadFromMemo(&t, 2, kPicture).ok();
    check(t.RecNo() == 2 && changes == 1);
    check(loaded == (any && !want.Empty) && bitmap.Empty() == !loaded);
    if (loaded)
        check(TPictureShape::Of(*bitmap.DEX()) == want);
    check(!bitmap.LoadFromMemo(&t, 1, kPicture) && bitmap.Empty() && changes == 2);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 18))
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));

    TDibObject direct(false);
    std::span<const std::byte> rest = std::as_bytes(std::span(data, size));
    (void)direct.LoadFromBuffer(rest); // the shape is compared whatever the block held
    const TPictureShape want = TPictureShape::Of(direct);

    QTemporaryDir dir;
    const QString table = dir.filePath("pictures.odf");
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"Word", 20, 0);
        s->Add(ftMemo, u"Picture", 0, 0);
        s->UpdatePosition();
        auto t = TODFFile::CreateNew(table, std::move(s));
        check(t->State() == 0 && t->AppendBlank() && t->AppendBlank());
        t->SetStringValue(u"Word", QStringLiteral("picture"));
        if (size > 0)
            check(t->SaveToMemo(u"Picture", bytes, msDex) == 0);
        check(t->Flush());
        check(t->CreateArchive(dir.filePath("pictures.oda")));
    }
    for (const char* name : { "pictures.odf", "pictures.oda" }) {
        TODFObj obj;
        obj.SetFilename(dir.filePath(QString::fromLatin1(name)));
        obj.SetActive(true);
        check(obj.Active());
        ReadThrough(obj, want, size > 0);
    }
    return 0;
}
