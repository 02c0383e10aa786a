#include "PropertyTableTestSupport.h"

#include "scene/model/DataTable.h"
#include "scene/model/Database.h"
#include "scene/model/Dialog.h"
#include "scene/model/Draw.h"
#include "scene/model/External.h"

namespace {

struct KindCase {
    const char* name;
    proptest::TMake make;
    // Codes whose setters reshape what the test writes, beyond the base's.
    std::initializer_list<int> reshaped;
};

template <class T>
proptest::TMake Make()
{
    return [] { return std::make_unique<T>(); };
}

// Reshaped: a dialogue without lines or a table without a file stays inactive, and the codes of
// its selected line or its current record read the nothing they reach; a data table's text is a
// table (a plain text makes none) and its cell needs a column.
const KindCase kKinds[] = {
    { "drawing", Make<TDGObjDraw>(), {} },
    { "dialogue", Make<TDGObjDialog>(), { 4, 131, 168, 398 } },
    { "table", Make<TDGObjODF>(), { 4, 150, 185 } },
    { "data table", Make<TDGObjDataTable>(), { 115, 131 } },
    { "external", Make<TDGObjExternal>(), {} },
};

} // namespace

TEST(CoreKinds, CodeTextAndRecordAgreeForEveryProperty)
{
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(c.name);
        proptest::ExpectCodeTextAndRecordAgree(c.make, proptest::With(proptest::BaseReshaped, c.reshaped));
        proptest::ExpectMovesWhereTheRowsSay(c.make);
    }
}

// What only the record carries comes back through it and through a copy.
TEST(CoreKinds, RecordAndCopyKeepWhatOnlyTheRecordHolds)
{
    struct Case {
        const char* name;
        proptest::TMake make;
        std::function<void(TDGObjBase&)> fill;
        std::function<QString(const TDGObjBase&)> shown;
        QString expected;
    } const cases[] = {
        { "dialogue lines", Make<TDGObjDialog>(),
            [](TDGObjBase& o) { o.SetAttributesText(u"Interval:3\rRecord:2\tA\tB\rRecord:-1\t\tC\r"_qs); },
            [](const TDGObjBase& o) {
                const auto& d = static_cast<const TDGObjDialog&>(o);
                return QStringLiteral("%1 %2 %3 %4").arg(d.ActionCount()).arg(d.GetItemData(0)).arg(d.GetItemData(1)).arg(d.GetActions(1)->OnFinish);
            },
            u"2 2 -1 C"_qs },
        { "data table", Make<TDGObjDataTable>(),
            [](TDGObjBase& o) {
                static_cast<TDGObjDataTable&>(o).SetTable(u"\\1=0:Score\\2=1:Word\r\\1=12\\2=cat\r\\1=3\\2=a\r\nb"_qs);
            },
            [](const TDGObjBase& o) {
                const auto& t = static_cast<const TDGObjDataTable&>(o);
                double v = 0;
                QString s;
                t.GetData(u"word"_qs, 2, v, s);
                return QStringLiteral("%1x%2 %3").arg(t.ColCount()).arg(t.RowCount()).arg(s);
            },
            u"2x3 a"_qs },
        { "drawing margins", Make<TDGObjDraw>(),
            [](TDGObjBase& o) { o.SetAttributesText(u"Repeat:3\rMarginLeft:1\rMarginTop:2\rMarginRight:3\rMarginBottom:4\r"_qs); },
            [](const TDGObjBase& o) {
                const auto& d = static_cast<const TDGObjDraw&>(o);
                const TIntRect& m = d.Margins();
                return QStringLiteral("%1 %2,%3,%4,%5").arg(d.RepeatTime()).arg(m.Left).arg(m.Top).arg(m.Right).arg(m.Bottom);
            },
            u"3 1,2,3,4"_qs },
        { "external name", Make<TDGObjExternal>(), [](TDGObjBase& o) { o.SetAttributesText(u"NameID:7\r"_qs); },
            [](const TDGObjBase& o) { return QString::number(static_cast<const TDGObjExternal&>(o).NameID()); }, u"7"_qs },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto obj = c.make();
        c.fill(*obj);
        EXPECT_EQ(c.shown(*obj), c.expected);
        const QByteArray record = proptest::RecordOf(*obj);
        const auto back = proptest::ReadBack(c.make, record);
        EXPECT_EQ(c.shown(*back), c.expected);
        EXPECT_EQ(proptest::RecordOf(*back), record);
        auto copy = c.make();
        copy->CopyFrom(*obj);
        EXPECT_EQ(c.shown(*copy), c.expected);
    }
}
