#pragma once
// Component without fields or behaviour; scenes carry it as a marker.
#include "engine/engine.h"

class EP_004 : public eng::Component {
public:
    static void describe(eng::TypeBuilder<EP_004>&) {}
};
