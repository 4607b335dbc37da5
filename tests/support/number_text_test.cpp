/*
 * Tests the number helpers: IntToText gives plain decimal right down to INT32_MIN, and AddTo adds
 * to a 16-bit variable in place, wrapping at its limits.
 */
#include "support/number_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(IntToText, DecimalWithoutPaddingOrSeparators) {
    struct Case {
        int32_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {7, "7"},
        {-45, "-45"},
        {1024, "1024"},
        {1000000000, "1000000000"},
        {INT32_MIN, "-2147483648"},
        {INT32_MAX, "2147483647"},
        {65535, "65535"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(support::IntToText(c.value), c.text);
    }
}

TEST(AddTo, AddsInPlaceWithSixteenBitWrapAround) {
    int16_t signed_value = 5;
    support::AddTo(signed_value, -10);
    EXPECT_EQ(signed_value, -5);
    int16_t top = 32767;
    support::AddTo(top, 1);
    EXPECT_EQ(top, -32768);
    uint16_t unsigned_value = 3;
    // 3 minus 10 wraps to 65,536 - 7 = 65,529.
    support::AddTo(unsigned_value, -10);
    EXPECT_EQ(unsigned_value, 65529);
}

}  // namespace
