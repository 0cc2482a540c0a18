/*
 * Watches a label and replays a newly written whole number as a rise from zero. onFrame compares
 * the label with the last text it wrote itself; a difference means a new figure, which parseFigure
 * reads. The following frames write the output of format to both strings until the target is
 * reached.
 */
#include "stage/count_up.h"

#include <algorithm>
#include <cmath>

void COUNT_UP::describe(eng::TypeBuilder<COUNT_UP>& t) { t.field("duration", &COUNT_UP::duration); }

void COUNT_UP::onCreate() {
    label_ = object().getComponent<eng::TextLabel>();
    // Room for any figure up front, so counting never grows a string.
    written_.reserve(32);
    if (label_) label_->text.reserve(32);
}

namespace {
// A whole number as the panels write it ("12,345", "-7"); false for anything else or one too long to count.
bool parseFigure(const std::string& s, long long& out) {
    size_t i = 0;
    const bool negative = !s.empty() && s[0] == '-';
    if (negative) i = 1;
    long long v = 0;
    int digits = 0;
    for (; i < s.size(); ++i) {
        if (s[i] == ',') continue;
        // At most 17 digits keeps v below 10^17, well within long long; leading zeros count toward
        // the limit.
        if (s[i] < '0' || s[i] > '9' || ++digits > 17) return false;
        v = v * 10 + (s[i] - '0');
    }
    if (digits == 0) return false;
    out = negative ? -v : v;
    return true;
}
}  // namespace

int COUNT_UP::format(long long value, char* out) {
    char digits[24];
    // Negating as unsigned also works for the smallest long long, whose positive counterpart does
    // not fit the signed type.
    unsigned long long v = value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    int n = 0;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v);
    int len = 0;
    if (value < 0) out[len++] = '-';
    for (int i = n - 1; i >= 0; --i) {
        out[len++] = digits[i];
        // i is the number of digits still to come, so 12345 gets its comma after the 2, when i is
        // 3.
        if (i > 0 && i % 3 == 0) out[len++] = ',';
    }
    out[len] = 0;
    return len;
}

void COUNT_UP::onFrame() {
    if (!label_) return;
    std::string& text = label_->text;
    if (text != written_) {
        long long figure = 0;
        if (!parseFigure(text, figure)) {
            counting_ = false;
            // Remembering rejected text avoids parsing it again next frame; text of 32 bytes or
            // more is not kept, so written_ stays within its reserve.
            written_.assign(text.size() < 32 ? text : std::string());
            return;
        }
        target_ = figure;
        elapsed_ = 0;
        counting_ = true;
    }
    if (!counting_) return;
    elapsed_ += world().time().unscaledDeltaTime;
    const float t = duration > 0 ? std::clamp(elapsed_ / duration, 0.0f, 1.0f) : 1.0f;
    const float eased = 1 - (1 - t) * (1 - t);  // quick at first, settling on the figure
    // Halfway through, eased is 0.75, so a target of 1000 shows 750. The last step uses target_
    // itself and so ends exactly.
    const long long shown = t >= 1 ? target_ : static_cast<long long>(std::floor(static_cast<double>(target_) * eased));
    if (t >= 1) counting_ = false;
    char buf[32];
    const int len = format(shown, buf);
    text.assign(buf, static_cast<size_t>(len));
    written_.assign(buf, static_cast<size_t>(len));
}
