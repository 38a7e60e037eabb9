// Memory freed in the middle of the heap stays resident until it is handed back: blocks below
// the allocator's own mmap size, freed under one that is still held, leave their pages in the
// process until ReturnFreedMemory.
#include "engine/FreedMemory.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace {

long ResidentKiB() {
  long pages = 0, resident = 0;
  FILE* f = std::fopen("/proc/self/statm", "r");
  if (f == nullptr) return -1;
  const int read = std::fscanf(f, "%ld %ld", &pages, &resident);
  std::fclose(f);
  return read == 2 ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

TEST(FreedMemory, FreedHeapPagesLeaveTheProcessWhenHandedBack) {
#if defined(__SANITIZE_ADDRESS__) || !defined(__GLIBC__)
  GTEST_SKIP() << "only glibc's own allocator hands pages back";
#else
  ASSERT_GT(ResidentKiB(), 0);
  constexpr std::size_t kBlock = 16 * 1024, kBlocks = 2048;  // 32 MiB in blocks of the heap
  std::vector<std::unique_ptr<char[]>> blocks;
  for (std::size_t k = 0; k < kBlocks; ++k) {
    blocks.emplace_back(new char[kBlock]);
    std::memset(blocks.back().get(), 1, kBlock);
  }
  const std::unique_ptr<char[]> pin(new char[kBlock]);  // keeps the heap's top in use
  std::memset(pin.get(), 1, kBlock);
  blocks.clear();
  const long freed = ResidentKiB();
  engine::ReturnFreedMemory();
  const long handedBack = ResidentKiB();
  EXPECT_LT(handedBack, freed - 16 * 1024) << "KiB resident before " << freed << ", after "
                                           << handedBack;
#endif
}

}  // namespace
