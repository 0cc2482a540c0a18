/*
 * Derives world placement from local values by recursing through the parents, and turns
 * world-space requests back into local ones before storing them. Matrices and rotations are filled
 * in on demand and marked in kept_. World setters end in the local setters, which clear those
 * marks down the subtree, so a write that bypassed them would leave stale results.
 */
#include "engine/transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/scene_object.h"

namespace eng {

Transform* Transform::parent() const {
    SceneObject* p = owner_->parent();
    return p ? &p->transform() : nullptr;
}

const std::shared_ptr<char>& Transform::lifeToken() const { return owner_->lifeToken(); }

void Transform::dropKept() const {
    kept_ = 0;
    for (auto& child : owner_->children_)
        if (child->transform_.kept_) child->transform_.dropKept();
}

const Mat4& Transform::localToWorld() const {
    if (kept_ & kKeptMatrix) return world_;
    // translate * rotate * scale, composed without the two matrix products
    Mat4 local = glm::mat4_cast(localRotation_);
    // Scaling the columns equals multiplying by a scale matrix on the right, so scale acts before
    // rotation.
    local[0] *= localScale_.x;
    local[1] *= localScale_.y;
    local[2] *= localScale_.z;
    local[3] = Vec4(localPosition_, 1);
    const Transform* p = parent();
    // The recursive call marks every ancestor as kept, which lets dropKept skip unmarked children.
    world_ = p ? p->localToWorld() * local : local;
    kept_ |= kKeptMatrix;
    return world_;
}

Mat4 Transform::worldToLocal() const { return glm::inverse(localToWorld()); }

Vec3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const {
    const Transform* p = parent();
    if (!p) return localRotation_;
    if (!(kept_ & kKeptRotation)) {
        worldRotation_ = glm::normalize(p->rotation() * localRotation_);
        kept_ |= kKeptRotation;
        p->kept_ |= kKeptRotation;  // a root keeps nothing of its own, but must pass on a change
    }
    return worldRotation_;
}

// Multiplies per axis and ignores rotation: a parent scaled (2,1,1) gives an unscaled child
// (2,1,1) even when that child is turned 90 degrees.
Vec3 Transform::lossyScale() const {
    const Transform* p = parent();
    return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& world) {
    const Transform* p = parent();
    setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
    const Transform* p = parent();
    setLocalRotation(p ? glm::inverse(p->rotation()) * world : world);
}

void Transform::translate(const Vec3& delta, Space space) {
    // A Self delta is rotated but not scaled, so (0,0,1) moves one world unit even under a parent
    // scaled by 2.
    setPosition(position() + (space == Space::Self ? rotation() * delta : delta));
}

void Transform::rotate(const Vec3& eulerDegrees, Space space) {
    const Quat q = quatFromEuler(eulerDegrees);
    // Multiplying on the right turns about the object's own axes, on the left about the world's.
    if (space == Space::Self)
        setLocalRotation(localRotation_ * q);
    else
        setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& target, const Vec3& worldUp) {
    setRotation(lookRotation(target - position(), worldUp));
}

Vec3 Transform::transformPoint(const Vec3& local) const { return Vec3(localToWorld() * Vec4(local, 1)); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    return Vec3(worldToLocal() * Vec4(world, 1));
}

}  // namespace eng
