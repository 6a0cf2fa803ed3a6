// Without the deliverable's resources the lathe falls back to its one-segment profile.
#include "lathe_test_support.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(LatheFallback, WithoutTheSampleOneSegmentNamedDefault)
{
    ASSERT_FALSE(QFile::exists(":/lathe/samples/Vase.svg"));
    GeneratorLathe lathe;
    ASSERT_EQ(lathe.Curves().size(), 1u);
    EXPECT_EQ(lathe.Curves()[0], DefaultSegment());
    // Without sample materials every part gets an empty parameter map.
    EXPECT_TRUE(lathe.MaterialFor("Vase").isEmpty());
}

} // namespace
