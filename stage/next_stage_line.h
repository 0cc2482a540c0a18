#pragma once
// The heading over the clear panel's briefing. The briefing there is the next
// stage's (what the player flies into after "Next"), while the plane code
// beside the stage number is the stage just cleared: the heading says which
// stage the briefing belongs to, so the two do not read as one stage's.
#include <string>

#include "engine/engine.h"

// ---- on a label of the clear panel, shown with it
class NEXT_STAGE_LINE : public eng::Component {
public:
    // One form per language; "{n}" is the next stage's number.
    std::string K_text = "{n}";
    std::string E_text = "{n}";
    std::string J_text = "{n}";
    std::string C_text = "{n}";

    static void describe(eng::TypeBuilder<NEXT_STAGE_LINE>& t);

    void onActivate() override;

    static std::string compose(const std::string& form, int stage);
    const std::string& form(int language) const;
};
