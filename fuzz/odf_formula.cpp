// Parses arbitrary bytes (UTF-8) as a formula over a small table made once, and evaluates it on
// each record. Whatever the text, nothing may crash, hang, overflow the stack or read out of
// bounds, and evaluation must leave the table on the record it started from.
#include "foundation/ODFFile.h"
#include "foundation/ODFFormula.h"

#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>

namespace {

struct Fixture {
    Fixture()
    {
        auto s = std::make_unique<TODFStructure>();
        s->Add(ftString, u"Word", 20, 0);
        s->Add(ftLongInt, u"Num", 0, 0);
        s->Add(ftDouble, u"Price", 0, 2);
        s->Add(ftDate, u"Born", 0, 0);
        s->Add(ftUnicode, u"Uni", 10, 0);
        s->UpdatePosition();
        table = TODFFile::CreateNew(dir.filePath("t.odf"), std::move(s));
        const char16_t* words[] = { u"abc", u"Thứ Hai" };
        for (int i = 0; i < 2; ++i) {
            table->AppendBlank();
            table->SetStringValue(u"Word", QString::fromUtf16(words[i]));
            table->SetFl(u"Num", 7 - 10 * i);
            table->SetFe(u"Price", 2.5 * (i + 1));
            table->SetFd(u"Born", TODFDate { std::uint16_t(2024 - i), 3, 5 });
            table->SetFu(u"Uni", QString::fromUtf16(words[1 - i]));
        }
    }

    QTemporaryDir dir;
    std::unique_ptr<TODFFile> table;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static Fixture fixture;
    TODFFile& table = *fixture.table;
    if (table.State() != 0)
        std::abort();
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto formula = ScanFormula(table, text);
    if (!formula)
        std::abort();
    for (std::uint32_t n = 1; n <= table.Reccount(); ++n) {
        table.Go(n);
        double value = 0;
        QString st;
        const int kind = formula->GetValue(value, st);
        if (kind != fvkNone && kind != fvkNumber && kind != fvkText && kind != fvkDate && kind != fvkLogical)
            std::abort();
        if (table.RecNo() != n)
            std::abort();
    }
    return 0;
}
