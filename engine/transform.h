#pragma once
// Placement of a scene object: local position, rotation and scale relative to
// its parent, and the world placement derived from the chain of parents.
#include <cstdint>

#include "engine/math.h"
#include "engine/ref.h"

namespace eng {

class SceneObject;

enum class Space { Self, World };

class Transform {
public:
    explicit Transform(SceneObject& owner) : owner_(&owner) {}

    SceneObject& object() const { return *owner_; }
    Transform* parent() const;                               // null for a root
    const std::shared_ptr<char>& lifeToken() const;          // the object's

    // ---- local placement
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    void setLocalPosition(const Vec3& p) {
        localPosition_ = p;
        moved();
    }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        ++turns_;
        moved();
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        ++turns_;
        moved();
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& deg) {
        localRotation_ = quatFromEuler(deg);
        ++turns_;
        moved();
    }
    // Counts changes of local rotation or scale (not of position), so a cache of
    // anything shaped by them can tell that it still holds.
    std::uint32_t turns() const { return turns_; }

    // ---- world placement
    Vec3 position() const;
    Quat rotation() const;
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    Vec3 eulerAngles() const { return eulerFromQuat(rotation()); }
    void setEulerAngles(const Vec3& deg) { setRotation(quatFromEuler(deg)); }

    // ---- directions of the own axes in world space
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }

    // ---- movement
    void translate(const Vec3& delta, Space space = Space::Self);
    void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
    void lookAt(const Vec3& target, const Vec3& worldUp = kUp);

    // ---- conversions
    const Mat4& localToWorld() const;  // kept until this or a transform above it changes
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

    // Called by the hierarchy when the object moves to another parent: what was kept of
    // the world placement no longer holds, here and below.
    void parentChanged() { moved(); }

private:
    // The world matrix and rotation are kept once asked for, made by the same arithmetic
    // as a walk up the parents would (the parent's kept value times the local one), so a
    // kept value is the very number the walk gives. A change of the local placement or of
    // the parent drops them here and in the whole subtree; a transform with nothing kept
    // has nothing kept below it either, so the drop stops there.
    enum : std::uint8_t { kKeptMatrix = 1, kKeptRotation = 2 };
    void moved() {
        if (kept_) dropKept();
    }
    void dropKept() const;

    // The position and the count of turns first: they are what the trigger step reads of
    // every collider's transform, every step.
    SceneObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    std::uint32_t turns_ = 0;
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
    mutable std::uint8_t kept_ = 0;
    mutable Quat worldRotation_{1, 0, 0, 0};
    mutable Mat4 world_{1};
};

}  // namespace eng
