#pragma once
// The selection recorder on "PP_NOMAL": this scene's working copy of the chosen
// main plane, wing plane and stage, taken from the save record on start.
#include <string>

#include "engine/engine.h"

class PP_NOMAR : public eng::Component {
public:
    int PP_NUMBER = 0;           // selected main plane (99, 999: special planes)
    int MINI_PP_NUMBER = 0;      // selected wing plane
    std::string ST_NUMBER;       // selected stage scene name
    std::string ST_NUMBER_test;  // last stage name stored by ST_NUMBER_SVAE

    static void describe(eng::TypeBuilder<PP_NOMAR>& t);

    void onStart() override;

    void PP_NUMBER_SVAE();       // writes the record
    void MINI_PP_NUMBER_SVAE();  // writes the record
    void ST_NUMBER_SVAE();       // stores ST_NUMBER into the record and writes it
};
