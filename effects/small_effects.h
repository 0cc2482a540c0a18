#pragma once
// Small scene helpers: a mesh's sorting layer, a re-attaching child, a growing
// object and a vertical pointer drag.
#include <string>

#include "engine/engine.h"

// Puts its object's mesh renderer into a named sorting layer and order on start.
class SortingLayerInMeshRenderer : public eng::Component {
public:
    std::string sortingLayerName = "Default";  // layer to draw in
    int sortingOrder = 0;                      // order within the layer

    static void describe(eng::TypeBuilder<SortingLayerInMeshRenderer>& t);

    void onStart() override;
};

// Re-attaches its object to FATHER on start and on every activation, keeping its world placement.
class FATHER_LINK : public eng::Component {
public:
    eng::Ref<eng::Transform> FATHER;  // the parent to return to

    static void describe(eng::TypeBuilder<FATHER_LINK>& t);

    void onActivate() override;
    void onStart() override;

private:
    void link();
};

// Grows its object uniformly by 44 units of local scale per scaled second.
class SCALE : public eng::Component {
public:
    void onFrame() override;
};

// Drags PP vertically with the pointer, within fixed limits.
class SLIDE : public eng::Component {
public:
    eng::Ref<eng::Transform> PP;  // the dragged object

    static void describe(eng::TypeBuilder<SLIDE>& t);

    void onFrame() override;

private:
    eng::Vec3 initMousePos{0, 0, 0};  // world point of the pointer in the previous frame
};
