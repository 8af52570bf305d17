#include <gtest/gtest.h>

#include "numeric/numeric_text.h"

TEST(Build, ExtendedRealIsX87)
{
    EXPECT_EQ(LDBL_MANT_DIG, 64);
}
