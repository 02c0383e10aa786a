#include "scene/scripting/Formula.h"

#include <gtest/gtest.h>

TEST(Formula, EmptyListHasNoItems)
{
    TFormula f;
    EXPECT_EQ(f.Count(), 0);
    EXPECT_EQ(f.Items(0), nullptr);
}
