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
    void setLocalPosition(const Vec3& p) { localPosition_ = p; }
    void setLocalRotation(const Quat& q) {
        localRotation_ = glm::normalize(q);
        ++turns_;
    }
    void setLocalScale(const Vec3& s) {
        localScale_ = s;
        ++turns_;
    }
    Vec3 localEulerAngles() const { return eulerFromQuat(localRotation_); }
    void setLocalEulerAngles(const Vec3& deg) {
        localRotation_ = quatFromEuler(deg);
        ++turns_;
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
    Mat4 localToWorld() const;
    Mat4 worldToLocal() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

private:
    // The position and the count of turns first: they are what the trigger step reads of
    // every collider's transform, every step.
    SceneObject* owner_;
    Vec3 localPosition_{0, 0, 0};
    std::uint32_t turns_ = 0;
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1, 1, 1};
};

}  // namespace eng
