#pragma once
// A widget's reference to a component on its own object or below it (a button's target
// graphic, a text field's text), kept right across World::Instantiate: the copy of a widget
// points at the copy of the target, not at the template's. A target outside the widget's
// subtree is shared by the copy, as the original pointed at it. Widgets hold one in place of
// a raw pointer and write a copy constructor that uses CopyFor; the plain copy is deleted so
// that a forgotten copy constructor fails to compile instead of sharing template parts.
//
// The copy is bound lazily by the path from the owner (child indices and the component's rank
// among components of its type), because Instantiate copies a tree top-down: when a copied
// component is created its children do not exist yet.
#include <cstddef>
#include <optional>
#include <typeinfo>
#include <vector>

#include "engine/GameObject.h"

namespace engine::ui {

struct LocalPath {
  std::vector<std::size_t> childIndices;  // from the owner down to the target's object
  const std::type_info* type = nullptr;
  std::size_t rank = 0;  // among the object's components of exactly that type
};

// The path from `root` to `target`, or nothing when `target` is not on `root` or below it.
std::optional<LocalPath> FindLocalPath(const GameObject& root, const Component& target);
Component* ResolveLocalPath(const GameObject& root, const LocalPath& path);

template <class T>
class LocalRef {
 public:
  LocalRef() = default;
  LocalRef(const LocalRef&) = delete;
  LocalRef& operator=(const LocalRef&) = delete;
  LocalRef(LocalRef&&) = default;

  LocalRef& operator=(T* target) {
    ptr_ = target;
    path_.reset();
    return *this;
  }

  // The reference for the copy of a widget whose original is owned by `originalOwner`.
  static LocalRef CopyFor(const LocalRef& original, const GameObject& originalOwner) {
    LocalRef out;
    if (original.path_ && !original.Get(originalOwner)) {
      out.path_ = original.path_;  // never bound: pass the path on
    } else if (original.ptr_) {
      out.path_ = FindLocalPath(originalOwner, *original.ptr_);
      if (!out.path_) out.ptr_ = original.ptr_;
    }
    return out;
  }

  // The target, binding a copied reference on first use; null when unset or not found.
  T* Get(const GameObject& owner) const {
    if (path_) {
      Component* c = ResolveLocalPath(owner, *path_);
      if (!c) return nullptr;  // the copy's subtree may still be under construction
      ptr_ = dynamic_cast<T*>(c);
      path_.reset();
    }
    return ptr_;
  }

 private:
  mutable T* ptr_ = nullptr;
  mutable std::optional<LocalPath> path_;
};

}  // namespace engine::ui
