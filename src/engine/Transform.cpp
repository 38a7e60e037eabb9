#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/World.h"

namespace engine {

namespace {
// Shared by all transforms so that a version, once seen, never comes back (see worldVersion()).
std::uint64_t nextVersion = 0;
}  // namespace

void Transform::SetParent(Transform* parent) {
  if (parent_ == parent) return;
  for (const Transform* p = parent; p; p = p->parent_) {
    if (p == this) {
      log::Error("SetParent: '{}' cannot go under '{}', which it contains", owner_.name(),
                 parent->owner_.name());
      return;
    }
  }
  if (parent_) std::erase(parent_->children_, this);
  parent_ = parent;
  if (parent_) parent_->children_.push_back(this);
  MarkDirty();
  owner_.OnParentChanged();
}

void Transform::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const glm::quat& q) {
  localRotation_ = glm::normalize(q);
  MarkDirty();
}
void Transform::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  MarkDirty();
}

glm::vec3 Transform::position() const { return glm::vec3(localToWorld()[3]); }

glm::quat Transform::rotation() const {
  glm::quat q = localRotation_;
  for (const Transform* p = parent_; p; p = p->parent_) q = p->localRotation_ * q;
  return q;
}

void Transform::SetPosition(const glm::vec3& worldPosition) {
  SetLocalPosition(parent_ ? glm::vec3(parent_->worldToLocal() * glm::vec4(worldPosition, 1.0f))
                           : worldPosition);
}

void Transform::SetRotation(const glm::quat& worldRotation) {
  SetLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * worldRotation : worldRotation);
}

glm::vec3 Transform::eulerAngles() const {
  // R = Ry(yaw) * Rx(pitch) * Rz(roll); glm matrices are column-major, m[col][row].
  const glm::mat3 m = glm::mat3_cast(rotation());
  const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
  float pitch = std::asin(sinPitch), yaw, roll;
  if (std::abs(sinPitch) < 0.99999f) {
    yaw = std::atan2(m[2][0], m[2][2]);
    roll = std::atan2(m[0][1], m[1][1]);
  } else {  // looking straight up or down: fold the roll into the yaw
    yaw = std::atan2(-m[0][2], m[0][0]);
    roll = 0.0f;
  }
  auto wrap = [](float radians) {
    float d = glm::degrees(radians);
    d = std::fmod(d, 360.0f);
    if (d < 0.0f) d += 360.0f;
    return d >= 360.0f ? 0.0f : d;
  };
  return {wrap(pitch), wrap(yaw), wrap(roll)};
}

const glm::mat4& Transform::localToWorld() const {
  if (dirty_) {
    glm::mat4 local = glm::translate(glm::mat4(1.0f), localPosition_) *
                      glm::mat4_cast(localRotation_) * glm::scale(glm::mat4(1.0f), localScale_);
    world_ = parent_ ? parent_->localToWorld() * local : local;
    dirty_ = false;
  }
  return world_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& local) const {
  return glm::vec3(localToWorld() * glm::vec4(local, 1.0f));
}

std::uint64_t Transform::worldVersion() const {
  // The newest stamp along the chain. Stamps come from one counter, so any change on the chain,
  // a move under a parent that changed less often included, yields a value never seen before.
  std::uint64_t v = version_;
  for (const Transform* p = parent_; p; p = p->parent_) v = std::max(v, p->version_);
  return v;
}

void Transform::MarkDirty() {
  version_ = ++nextVersion;
  // Children's cached matrices depend on ours.
  bool geometry = false;
  std::vector<Transform*> stack{this};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->dirty_ = true;
    geometry |= t->owner_.hasGeometry();
    stack.insert(stack.end(), t->children_.begin(), t->children_.end());
  }
  if (geometry)
    if (World* w = owner_.worldIfAny()) w->NoteGeometryChanged();
}

glm::quat EulerDegrees(float pitchX, float yawY, float rollZ) {
  return glm::angleAxis(glm::radians(yawY), glm::vec3(0, 1, 0)) *
         glm::angleAxis(glm::radians(pitchX), glm::vec3(1, 0, 0)) *
         glm::angleAxis(glm::radians(rollZ), glm::vec3(0, 0, 1));
}

}  // namespace engine
