#include "stage/payout_line.h"

#include <cstdio>
#include <cstring>

#include "data/data_manager.h"
#include "stage/payout.h"

void PAYOUT_LINE::describe(eng::TypeBuilder<PAYOUT_LINE>& t) {
    t.field("K_text", &PAYOUT_LINE::K_text)
        .field("E_text", &PAYOUT_LINE::E_text)
        .field("J_text", &PAYOUT_LINE::J_text)
        .field("C_text", &PAYOUT_LINE::C_text);
}

const std::string& PAYOUT_LINE::form(int language) const {
    switch (language) {
        case 0: return K_text;
        case 2: return J_text;
        case 3: return C_text;
        default: return E_text;
    }
}

std::string PAYOUT_LINE::compose(const std::string& form, float collected, float rate, float paid) {
    // Three places, so that collected times the rate as shown rounds to the coins paid.
    char r[32];
    std::snprintf(r, sizeof r, "%.3f", rate);
    size_t n = std::strlen(r);
    while (n > 1 && r[n - 1] == '0') --n;
    if (r[n - 1] == '.') --n;
    r[n] = '\0';
    std::string out;
    for (size_t i = 0; i < form.size(); ++i) {
        if (form[i] == '{' && i + 2 < form.size() && form[i + 2] == '}') {
            const char k = form[i + 1];
            if (k == 's' || k == 'm' || k == 'p') {
                out += k == 's' ? eng::formatN0(collected) : k == 'm' ? std::string(r) : eng::formatN0(paid);
                i += 2;
                continue;
            }
        }
        out += form[i];
    }
    return out;
}

void PAYOUT_LINE::onActivate() {
    // The panel above pays out as it opens (parents first), so the figures are this stage's by now.
    eng::TextLabel* label = object().getComponent<eng::TextLabel>();
    if (!label) return;
    const data::PlayerData* record = data::record();
    const stage::Payout& p = stage::lastPayout();
    label->text = compose(form(record ? record->LANGUAGE : 1), p.collected, p.rate, p.paid);
}
