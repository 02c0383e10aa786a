#include "foundation/OpenTables.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

class FakeTable : public TOpenTable {
public:
    FakeTable(QString name, QStringList fields) : FName(std::move(name)), FFields(std::move(fields)) { }
    QString ODFName() const override { return FName; }
    int FieldIndexOfName(const QString& name) const override
    {
        for (int i = 0; i < FFields.size(); ++i)
            if (FFields[i].compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }

private:
    QString FName;
    QStringList FFields;
};

// Fills slots from 1 on and empties them again, so each test starts from an empty list.
class OpenTables : public ::testing::Test {
protected:
    FakeTable* Open(const QString& name, QStringList fields = { "Id", "Word" })
    {
        FTables.push_back(std::make_unique<FakeTable>(name, std::move(fields)));
        FSlots.push_back(RegisterOpenTable(FTables.back().get()));
        return FTables.back().get();
    }
    void TearDown() override
    {
        for (auto& t : FTables)
            UnregisterOpenTable(t.get());
    }
    std::vector<std::unique_ptr<FakeTable>> FTables;
    std::vector<int> FSlots;
};

} // namespace

TEST_F(OpenTables, TakesFirstEmptySlotAndGivesSlotZeroWhenFull)
{
    for (int i = 1; i <= 40; ++i)
        Open(QStringLiteral("T%1").arg(i));
    EXPECT_EQ(FSlots.front(), 1);
    EXPECT_EQ(FSlots.back(), 40);

    FakeTable* extra = Open("EXTRA", { "X" });
    EXPECT_EQ(FSlots.back(), 0);
    EXPECT_EQ(OpenTableAlias(FSlots.back()), QStringLiteral("A0"));
    EXPECT_EQ(OpenTableAlias(17), QStringLiteral("A17"));

    // The unlisted table cannot be reached by A0 nor by its name.
    TOpenTable* t = FTables[0].get();
    EXPECT_EQ(ResolveFieldReference("EXTRA.X", t), -1);
    EXPECT_EQ(t, FTables[0].get());

    UnregisterOpenTable(FTables[4].get()); // frees slot 5
    UnregisterOpenTable(extra);            // not listed: no effect
    FakeTable* again = Open("AGAIN");
    EXPECT_EQ(FSlots.back(), 5);
    t = nullptr;
    EXPECT_EQ(ResolveFieldReference("A5.Word", t), 1);
    EXPECT_EQ(t, again);
}

TEST_F(OpenTables, ResolvesTablePartByDigitsThenByName)
{
    FakeTable* own = Open("OWN", { "Word", "Meaning" });
    FakeTable* words = Open("WORDS", { "Id", "Word" });
    FakeTable* lessons = Open("lessons", { "Id", "Title", "Word" });
    ASSERT_EQ(FSlots, (std::vector<int> { 1, 2, 3 }));

    struct Case {
        const char* name;
        QString reference;
        TOpenTable* expectTable;
        int expectIndex;
    };
    const Case cases[] = {
        { "no dot keeps the table", "Meaning", own, 1 },
        { "slot by alias", "A2.Word", words, 1 },
        { "case of field name", "a2.word", words, 1 },
        { "only digit decides", "Dict2.Word", words, 1 },
        { "digits beat the name", "LESSONS2.Word", words, 1 },
        { "leading zeros", "A003.Word", lessons, 2 },
        { "A0 falls back to name, none", "A0.Word", own, 0 },
        { "name, upper-cased part", "words.Id", words, 0 },
        { "name, either case", "LESSONS.Title", lessons, 1 },
        { "above 40 counts as 0", "A41.Word", own, 0 },
        { "long digits counts as 0", "A99999999999999999999.Word", own, 0 },
        { "empty slot keeps the table", "A9.Word", own, 0 },
        { "empty table part", ".Meaning", own, 1 },
        { "first dot counts", "A2.Word.x", words, -1 },
        { "missing field", "A3.Nothing", lessons, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TOpenTable* t = own;
        EXPECT_EQ(ResolveFieldReference(c.reference, t), c.expectIndex);
        EXPECT_EQ(t, c.expectTable);
    }

    TOpenTable* none = nullptr;
    EXPECT_EQ(ResolveFieldReference("Word", none), -1);
    EXPECT_EQ(none, nullptr);
}

TEST_F(OpenTables, NameLookupTakesFirstSlot)
{
    Open("SAME", { "A" });
    FakeTable* second = Open("SAME", { "B", "A" });
    UnregisterOpenTable(FTables[0].get());
    FakeTable* third = Open("SAME", { "C", "D", "A" }); // takes slot 1 again
    EXPECT_EQ(FSlots.back(), 1);
    TOpenTable* t = nullptr;
    EXPECT_EQ(ResolveFieldReference("same.A", t), 2);
    EXPECT_EQ(t, third);
    UnregisterOpenTable(third);
    EXPECT_EQ(ResolveFieldReference("SAME.A", t), 1);
    EXPECT_EQ(t, second);
}
