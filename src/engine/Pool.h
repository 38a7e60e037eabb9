#pragma once
// Slab storage for the small objects the model has thousands of (cells' objects, components
// and meshes), so that walking all cells in creation order walks memory in order too: the
// face refresh, the skin rebuild and the renderer's per-frame scan stay in cache. A class opts
// in with VX_POOLED(Class); objects of derived classes of a different size fall back to the
// global allocator. Main thread only, like the rest of the scene. Sanitizer builds use the
// global allocator so that every object keeps its own redzones.
#include <cstddef>
#include <new>
#include <vector>

namespace engine {

template <std::size_t kSize, std::size_t kAlign>
class SlabPool {
 public:
  static void* Allocate() {
    SlabPool& p = Instance();
    if (p.free_) {
      Node* n = p.free_;
      p.free_ = n->next;
      return n;
    }
    if (p.used_ == kPerSlab || p.slabs_.empty()) {
      p.slabs_.push_back(
          static_cast<std::byte*>(::operator new(kStride* kPerSlab, std::align_val_t(kAlignment))));
      p.used_ = 0;
    }
    return p.slabs_.back() + kStride * p.used_++;
  }
  static void Free(void* ptr) {
    SlabPool& p = Instance();
    Node* n = static_cast<Node*>(ptr);
    n->next = p.free_;
    p.free_ = n;
  }

 private:
  struct Node {
    Node* next;
  };
  static constexpr std::size_t kAlignment = kAlign < alignof(Node) ? alignof(Node) : kAlign;
  static constexpr std::size_t kStride =
      ((kSize < sizeof(Node) ? sizeof(Node) : kSize) + kAlignment - 1) / kAlignment * kAlignment;
  static constexpr std::size_t kPerSlab = 256;
  static SlabPool& Instance() {
    static SlabPool* pool = new SlabPool;  // never destroyed: objects may outlive statics
    return *pool;
  }
  std::vector<std::byte*> slabs_;
  std::size_t used_ = 0;
  Node* free_ = nullptr;
};

#if defined(__SANITIZE_ADDRESS__)
#define VX_POOL_DISABLED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VX_POOL_DISABLED 1
#endif
#endif

}  // namespace engine

#if defined(VX_POOL_DISABLED)
#define VX_POOLED(T)
#else
#define VX_POOLED(T)                                              \
 public:                                                          \
  static void* operator new(std::size_t n) {                      \
    if (n != sizeof(T)) return ::operator new(n);                 \
    return ::engine::SlabPool<sizeof(T), alignof(T)>::Allocate(); \
  }                                                               \
  static void operator delete(void* p, std::size_t n) {           \
    if (n != sizeof(T)) return ::operator delete(p);              \
    ::engine::SlabPool<sizeof(T), alignof(T)>::Free(p);           \
  }                                                               \
                                                                  \
 private:
#endif
