#pragma once
// Textures kept by key with a least-recently-used bound on their number and on their bytes;
// GlUiRenderer holds one for rasterised text lines and one for sprites. Both bounds: a count
// alone lets the memory follow the items' sizes (a text line's texture is a few KiB in a small
// window and hundreds in a large one, and every window size brings its own), so a long session
// through many sizes and screens would fill the count with large entries. An entry used in the
// current frame is never evicted, so a frame that shows more distinct items than the bounds
// still draws them all (the cache grows past them for that frame and shrinks on later inserts).
// That rule also means a texture that a pending UI batch refers to stays alive until the batch
// is drawn.
#include <epoxy/gl.h>

#include <cstdint>
#include <functional>
#include <list>
#include <unordered_map>

namespace backends {

template <class Key, class Hash = std::hash<Key>>
class GlTextureCache {
 public:
  struct Entry {
    GLuint texture = 0;  // 0 when the item could not be made (then it is not retried while cached)
    int width = 0, height = 0;  // of the item (text: the line's pixels)
    // The item's far corner in texture coordinates: textures are padded to powers of two.
    float uMax = 1.0f, vMax = 1.0f;
    std::uint64_t version = 0;  // what the owner uploaded, for sources that change
    int baseLevel = 0;          // the item's finest mip level the texture holds (sprites)
    std::uint64_t lastFrame = 0;
    std::size_t bytes = 0;  // what the texture is charged against the byte bound
    typename std::list<Key>::iterator recency;
  };

  GlTextureCache(std::size_t capacity, std::size_t byteBudget)
      : capacity_(capacity), byteBudget_(byteBudget) {}
  ~GlTextureCache() { Clear(); }
  GlTextureCache(const GlTextureCache&) = delete;
  GlTextureCache& operator=(const GlTextureCache&) = delete;

  // The entry for `key`, marked as used in `frame`, or null.
  Entry* Find(const Key& key, std::uint64_t frame) {
    auto it = entries_.find(key);
    if (it == entries_.end()) return nullptr;
    Touch(it->second, frame);
    return &it->second;
  }

  // A new empty entry for `key` (which must not be cached) whose texture will take `bytes`,
  // after evicting what it displaces.
  Entry& Insert(const Key& key, std::uint64_t frame, std::size_t bytes) {
    while ((entries_.size() >= capacity_ || bytes_ + bytes > byteBudget_) && !recency_.empty()) {
      auto victim = entries_.find(recency_.back());
      if (victim->second.lastFrame == frame) break;  // everything older is gone already
      Drop(victim);
    }
    recency_.push_front(key);
    Entry& e = entries_[key];
    e.recency = recency_.begin();
    e.lastFrame = frame;
    e.bytes = bytes;
    bytes_ += bytes;
    return e;
  }

  // Forgets every entry not used in `frame` and deletes their textures.
  void DropUnused(std::uint64_t frame) {
    while (!recency_.empty()) {
      auto oldest = entries_.find(recency_.back());
      if (oldest->second.lastFrame == frame) break;  // most recent first: the rest were used
      Drop(oldest);
    }
  }

  // Forgets `key`'s entry, if any, and deletes its texture.
  void Erase(const Key& key) {
    if (auto it = entries_.find(key); it != entries_.end()) Drop(it);
  }

  void Clear() {
    for (auto& [key, e] : entries_)
      if (e.texture != 0) glDeleteTextures(1, &e.texture);
    entries_.clear();
    recency_.clear();
    bytes_ = 0;
  }
  std::size_t size() const { return entries_.size(); }
  std::size_t bytes() const { return bytes_; }

 private:
  void Touch(Entry& e, std::uint64_t frame) {
    e.lastFrame = frame;
    recency_.splice(recency_.begin(), recency_, e.recency);
  }

  void Drop(typename std::unordered_map<Key, Entry, Hash>::iterator it) {
    if (it->second.texture != 0) glDeleteTextures(1, &it->second.texture);
    bytes_ -= it->second.bytes;
    recency_.erase(it->second.recency);
    entries_.erase(it);
  }

  std::size_t capacity_;
  std::size_t byteBudget_;
  std::size_t bytes_ = 0;
  std::unordered_map<Key, Entry, Hash> entries_;
  std::list<Key> recency_;  // most recent first
};

}  // namespace backends
