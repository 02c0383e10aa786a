/*
 * Checks that the version text is the three version numbers joined by dots.
 */
#include "platform/Version.h"

#include <gtest/gtest.h>

TEST(Version, TextMatchesNumbers)
{
    const TProgramVersion v = ProgramVersion();
    EXPECT_GE(v.Major, 1);
    EXPECT_EQ(ProgramVersionText(),
        QStringLiteral("%1.%2.%3").arg(v.Major).arg(v.Minor).arg(v.Patch));
}
