#pragma once
// The line under an end panel's coin figure that says where it comes from:
// the coins collected in the stage, the stage's rate, and the coins paid.
#include <string>

#include "engine/engine.h"

// ---- on a label of the clear and failure panels, shown with them
class PAYOUT_LINE : public eng::Component {
public:
    // One form per language; "{s}" is the coins collected, "{m}" the rate, "{p}" the coins paid.
    std::string K_text = "{s} × {m} = {p}";
    std::string E_text = "{s} × {m} = {p}";
    std::string J_text = "{s} × {m} = {p}";
    std::string C_text = "{s} × {m} = {p}";

    static void describe(eng::TypeBuilder<PAYOUT_LINE>& t);

    void onActivate() override;

    // The form with its figures written in: whole coins with thousands separators, the rate to three places (no trailing zeros).
    static std::string compose(const std::string& form, float collected, float rate, float paid);
    const std::string& form(int language) const;
};
