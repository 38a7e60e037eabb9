#pragma once
// Textures kept by key with a least-recently-used bound; GlUiRenderer holds one for rasterised
// text lines and one for sprites. An entry used in the current frame is never evicted, so a
// frame that shows more distinct items than the bound still draws them all (the cache grows
// past the bound for that frame and shrinks on later inserts). That rule also means a texture
// that a pending UI batch refers to stays alive until the batch is drawn.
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
    std::uint64_t lastFrame = 0;
    typename std::list<Key>::iterator recency;
  };

  explicit GlTextureCache(std::size_t capacity) : capacity_(capacity) {}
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

  // A new empty entry for `key` (which must not be cached), after evicting what it displaces.
  Entry& Insert(const Key& key, std::uint64_t frame) {
    while (entries_.size() >= capacity_ && !recency_.empty()) {
      auto victim = entries_.find(recency_.back());
      if (victim->second.lastFrame == frame) break;  // everything older is gone already
      if (victim->second.texture != 0) glDeleteTextures(1, &victim->second.texture);
      entries_.erase(victim);
      recency_.pop_back();
    }
    recency_.push_front(key);
    Entry& e = entries_[key];
    e.recency = recency_.begin();
    e.lastFrame = frame;
    return e;
  }

  void Clear() {
    for (auto& [key, e] : entries_)
      if (e.texture != 0) glDeleteTextures(1, &e.texture);
    entries_.clear();
    recency_.clear();
  }
  std::size_t size() const { return entries_.size(); }

 private:
  void Touch(Entry& e, std::uint64_t frame) {
    e.lastFrame = frame;
    recency_.splice(recency_.begin(), recency_, e.recency);
  }

  std::size_t capacity_;
  std::unordered_map<Key, Entry, Hash> entries_;
  std::list<Key> recency_;  // most recent first
};

}  // namespace backends
