// A float as the shortest text that reads back as the same float, in the form the C++17
// std::to_chars(first, last, float) gives: the fewest significant digits that round-trip
// (the nearest such digits where two would), then fixed or scientific notation, whichever
// is shorter, fixed on a tie ("973.48", "1e+08", "1e-05", "3.4028235e+38"). The browser's
// libc++ lacks the floating overloads; the desktop's tests hold this against its own.
#pragma once
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace compat {

struct FloatChars {
    char* ptr;
    std::errc ec;
};

namespace detail {

// Digits d[0..n) with the value 0.d * 10^(exp10 + 1), i.e. d[0].d[1..] * 10^exp10.
struct Decimal {
    char digits[12];
    int count = 0;
    int exp10 = 0;
};

// v to `precision` significant digits, correctly rounded (the C library's %e).
inline Decimal roundTo(double v, int precision) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.*e", precision - 1, v);
    Decimal d;
    const char* p = buf;
    for (; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9') d.digits[d.count++] = *p;
    d.exp10 = std::atoi(p + 1);
    return d;
}

inline bool readsBackAs(const Decimal& d, float v) {
    char buf[40];
    int n = 0;
    buf[n++] = d.digits[0];
    buf[n++] = '.';
    for (int i = 1; i < d.count; ++i) buf[n++] = d.digits[i];
    std::snprintf(buf + n, sizeof buf - n, "e%d", d.exp10);
    return std::strtof(buf, nullptr) == v;
}

// The neighbour one unit of the last digit away (up +1, down -1); digits may carry or borrow.
inline Decimal step(Decimal d, int dir) {
    int i = d.count - 1;
    if (dir > 0) {
        while (i >= 0 && d.digits[i] == '9') d.digits[i--] = '0';
        if (i < 0) {
            d.digits[0] = '1';
            for (int k = 1; k < d.count; ++k) d.digits[k] = '0';
            ++d.exp10;
        } else {
            ++d.digits[i];
        }
    } else {
        while (i >= 0 && d.digits[i] == '0') d.digits[i--] = '9';
        --d.digits[i];  // the leading digit is never 0, so i >= 0
        if (d.digits[0] == '0') {  // 1000 - 1 = 0999: one digit fewer, the next one lower
            for (int k = 0; k + 1 < d.count; ++k) d.digits[k] = d.digits[k + 1];
            d.digits[d.count - 1] = '9';
            --d.exp10;
        }
    }
    return d;
}

inline Decimal shortest(float v) {
    const double x = v;
    for (int p = 1; p <= 9; ++p) {
        Decimal best = roundTo(x, p);
        // The nearest p digits (ties to even, as the shortest-digits writers break them) can miss
        // where the float's rounding interval is lopsided (at a power of two), while the neighbour on
        // the other side of the float still reads back.
        bool found = readsBackAs(best, v);
        for (int dir = -1; !found && dir <= 1; dir += 2) {
            const Decimal c = step(best, dir);
            if (readsBackAs(c, v)) {
                best = c;
                found = true;
            }
        }
        if (found) {
            while (best.count > 1 && best.digits[best.count - 1] == '0') --best.count;
            return best;
        }
    }
    return roundTo(x, 9);  // nine digits always read back
}

}  // namespace detail

inline FloatChars shortestFloat(char* first, char* last, float v) {
    char buf[64];
    int n = 0;
    if (std::signbit(v)) buf[n++] = '-';
    const float a = std::fabs(v);
    if (std::isnan(v)) {
        n += std::snprintf(buf + n, sizeof buf - n, "nan");
    } else if (std::isinf(v)) {
        n += std::snprintf(buf + n, sizeof buf - n, "inf");
    } else if (a == 0) {
        buf[n++] = '0';
    } else {
        const detail::Decimal d = detail::shortest(a);
        // Scientific: d.ddde+XX, at least two exponent digits.
        char sci[32];
        int s = 0;
        sci[s++] = d.digits[0];
        if (d.count > 1) {
            sci[s++] = '.';
            for (int i = 1; i < d.count; ++i) sci[s++] = d.digits[i];
        }
        s += std::snprintf(sci + s, sizeof sci - s, "e%c%02d", d.exp10 < 0 ? '-' : '+', std::abs(d.exp10));
        // Fixed: every digit written out, zeros where the exponent puts them.
        char fixed[64];
        int f = 0;
        if (d.exp10 >= d.count - 1) {
            // As wide as the integer itself whatever digits are shown, so the exact ones, closest of all.
            f = std::snprintf(fixed, sizeof fixed, "%.0f", static_cast<double>(a));
        } else if (d.exp10 >= 0) {
            for (int i = 0; i <= d.exp10 || i < d.count; ++i) {
                if (i == d.exp10 + 1) fixed[f++] = '.';
                fixed[f++] = i < d.count ? d.digits[i] : '0';
            }
        } else {
            fixed[f++] = '0';
            fixed[f++] = '.';
            for (int i = 0; i < -d.exp10 - 1; ++i) fixed[f++] = '0';
            for (int i = 0; i < d.count; ++i) fixed[f++] = d.digits[i];
        }
        const bool useFixed = f <= s;
        std::memcpy(buf + n, useFixed ? fixed : sci, static_cast<size_t>(useFixed ? f : s));
        n += useFixed ? f : s;
    }
    if (last - first < n) return {last, std::errc::value_too_large};
    std::memcpy(first, buf, static_cast<size_t>(n));
    return {first + n, std::errc{}};
}

}  // namespace compat
