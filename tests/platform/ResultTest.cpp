/*
 * Checks that KY_TRY hands on a value or returns early with the failure, running its expression
 * once either way. Make and Check stand for two steps that can fail, Both chains them, and Calls
 * records how many of them ran.
 */
#include "platform/Result.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// Shared by both steps and set back to 0 before each case.
int Calls = 0;

Result<std::unique_ptr<int>> Make(bool ok)
{
    ++Calls;
    if (!ok)
        return Result<std::unique_ptr<int>>::Fail(TReadError::Truncated, 7, QStringLiteral("cut short"));
    // The 40 becomes the expected 42 in Both.
    return std::make_unique<int>(40);
}

Result<void> Check(bool ok)
{
    ++Calls;
    if (!ok)
        return Result<void>::Fail(TReadError::BadMagic, 3, QStringLiteral("no magic"));
    return {};
}

// The value of a move-only result, then a step that gives nothing, each passed up on failure.
Result<int> Both(bool made, bool checked)
{
    // The pointer cannot be copied, so the macro has to move it out. On failure only the error
    // passes into the Result<int>.
    const std::unique_ptr<int> p = KY_TRY(Make(made));
    KY_TRY(Check(checked));
    return *p + 2;
}

TEST(KyTry, GivesTheValueOrPassesTheFirstFailureUpOnce)
{
    struct Case {
        const char* name;
        bool made;
        bool checked;
        int calls;
        TReadError code;
        std::int64_t offset;
    };
    // Each failure has its own code and offset, so the wrong one being passed up would show.
    const Case cases[] = {
        { "both succeed", true, true, 2, TReadError::None, 0 },
        { "the first fails, the second is never run", false, true, 1, TReadError::Truncated, 7 },
        { "the second fails", true, false, 2, TReadError::BadMagic, 3 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Calls = 0;
        const Result<int> r = Both(c.made, c.checked);
        EXPECT_EQ(Calls, c.calls) << "each expression runs once";
        if (c.code == TReadError::None) {
            ASSERT_TRUE(r);
            EXPECT_EQ(*r, 42);
        } else {
            ASSERT_FALSE(r);
            EXPECT_EQ(r.error().Code, c.code);
            EXPECT_EQ(r.error().Offset, c.offset);
        }
    }
}

} // namespace
