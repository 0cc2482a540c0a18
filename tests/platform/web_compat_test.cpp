// The browser build writes floats through its own shortest-digits writer (libc++ 13 has no
// floating to_chars): the save it writes must be the desktop's byte for byte, so the writer
// is held against the desktop's std::to_chars.
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "platform/web/compat/shortest_float.h"

namespace {

std::string desktop(float v) {
    char buf[64];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

std::string browser(float v) {
    char buf[64];
    const auto r = compat::shortestFloat(buf, buf + sizeof buf, v);
    EXPECT_EQ(r.ec, std::errc{});
    return std::string(buf, r.ptr);
}

float fromBits(std::uint32_t b) {
    float f;
    std::memcpy(&f, &b, 4);
    return f;
}

TEST(BrowserFloatText, MatchesTheDesktopWriterOnEdgesAndAcrossTheWholeRange) {
    using L = std::numeric_limits<float>;
    // Fixed against scientific ties, carries of the last digit, the lopsided intervals at powers of
    // two, the subnormals and the extremes the save's range checks write.
    for (float v : {0.0f, -0.0f, 1.0f, -1.0f, 0.1f, 973.48f, 1e8f, 1e-5f, 123456789.0f, 1e7f, 1234567.0f, 0.001f, 0.0001f,
                    9.999999e-5f, 65536.0f, 16777216.0f, 16777217.0f, 3.0e-39f, L::max(), -L::max(), L::min(), L::denorm_min(),
                    L::epsilon(), 2.5f, 100.0f, 0.5f, 1.5e10f, 8.589973e9f, 9.8e+21f})
        EXPECT_EQ(browser(v), desktop(v)) << desktop(v);
    for (int e = -149; e <= 127; ++e) {
        const float p = std::ldexp(1.0f, e);
        for (float v : {p, std::nextafter(p, 0.0f), std::nextafter(p, L::infinity())})
            ASSERT_EQ(browser(v), desktop(v)) << "near 2^" << e;
    }
    for (std::uint32_t b = 1; b < 0x7F800000u; b += 9973)  // every exponent, many mantissas
        ASSERT_EQ(browser(fromBits(b)), desktop(fromBits(b))) << "bits " << b;
}

TEST(BrowserFloatText, ReportsARoomTooSmallAndWritesNothing) {
    char buf[4] = {'x', 'x', 'x', 'x'};
    const auto r = compat::shortestFloat(buf, buf + 4, 973.48f);
    EXPECT_EQ(r.ec, std::errc::value_too_large);
    EXPECT_EQ(std::string(buf, 4), "xxxx");
}

}  // namespace
