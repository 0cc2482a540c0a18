#pragma once
// "Watch" on the end panels: plays the stage play that just ended again, as it was flown,
// and then goes back to the lobby. Watching changes nothing of the save.
#include <string>

#include "engine/engine.h"

class WATCH_BUTTON : public eng::Component {
public:
    std::string BACK_SCENE = "LOBBY";  // where the game goes once the replay is over

    static void describe(eng::TypeBuilder<WATCH_BUTTON>& t);
    void onPointerTap() override;

private:
    bool asked_ = false;  // one tap starts one watch
};
