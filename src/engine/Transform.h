#pragma once
// Position, rotation and scale of a GameObject, relative to its parent, with the world matrix
// cached and recomputed on demand. World space: y up, left-handed as seen by the camera (an
// unrotated camera looks along +z with +x to its right).
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <vector>

namespace engine {

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const { return parent_; }
  const std::vector<Transform*>& children() const { return children_; }
  // Re-parents; the local values stay, so the world placement follows the new parent. A parent
  // inside this transform's own subtree is refused (logged, nothing changes).
  void SetParent(Transform* parent);

  const glm::vec3& localPosition() const { return localPosition_; }
  const glm::quat& localRotation() const { return localRotation_; }
  const glm::vec3& localScale() const { return localScale_; }
  void SetLocalPosition(const glm::vec3& p);
  void SetLocalRotation(const glm::quat& q);
  void SetLocalScale(const glm::vec3& s);

  // World space.
  glm::vec3 position() const;
  glm::quat rotation() const;
  void SetPosition(const glm::vec3& worldPosition);
  void SetRotation(const glm::quat& worldRotation);
  // World rotation as Euler angles in degrees, each in [0, 360): x pitch, y yaw, z roll, for a
  // rotation applied roll first, then pitch about x, then yaw about y.
  glm::vec3 eulerAngles() const;

  const glm::mat4& localToWorld() const;
  glm::mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  glm::vec3 TransformPoint(const glm::vec3& local) const;
  glm::vec3 TransformDirection(const glm::vec3& local) const { return rotation() * local; }

  // Changes whenever this transform's world placement may have changed, and never returns to a
  // value it had before.
  std::uint64_t worldVersion() const;

 private:
  void MarkDirty();
  GameObject& owner_;
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  glm::vec3 localPosition_{0.0f};
  glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_{1.0f};
  mutable bool dirty_ = true;
  std::uint64_t version_ = 0;
};

// Rotation from Euler angles in degrees with the order of Transform::eulerAngles.
glm::quat EulerDegrees(float pitchX, float yawY, float rollZ = 0.0f);

}  // namespace engine
