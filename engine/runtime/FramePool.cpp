/*
 * Rounds each request up to one of eight block sizes and keeps freed blocks on a list per size for
 * reuse, while larger requests go straight to malloc and free.
 */
#include "engine/runtime/FramePool.h"

#include <cstdlib>
#include <new>

namespace engine::runtime {

namespace {
constexpr std::size_t kClassCount = 8;
constexpr std::size_t kClassSizes[kClassCount] = {128, 256, 512, 1024, 2048, 4096, 8192, 16384};

struct FreeBlock {
  FreeBlock* next;
};

FreeBlock* gFree[kClassCount] = {};
std::size_t gHeapBlocks = 0;

int ClassOf(std::size_t size) {
  for (std::size_t i = 0; i < kClassCount; ++i) {
    if (size <= kClassSizes[i]) return static_cast<int>(i);
  }
  return -1;
}
}  // namespace

void* FramePool::Allocate(std::size_t size) {
  int c = ClassOf(size);
  if (c < 0) {
    ++gHeapBlocks;
    void* p = std::malloc(size);
    if (!p) throw std::bad_alloc();
    return p;
  }
  if (FreeBlock* b = gFree[c]) {
    gFree[c] = b->next;
    return b;
  }
  ++gHeapBlocks;
  // Takes the full class size, so the block fits later requests of its class: one made for 300
  // bytes holds 512 and can serve 500.
  void* p = std::malloc(kClassSizes[c]);
  if (!p) throw std::bad_alloc();
  return p;
}

void FramePool::Free(void* block, std::size_t size) {
  if (!block) return;
  // The block carries no size, so callers must pass the one they allocated with.
  int c = ClassOf(size);
  if (c < 0) {
    std::free(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = gFree[c];
  gFree[c] = b;
}

std::size_t FramePool::heapBlocks() {
  return gHeapBlocks;
}

}  // namespace engine::runtime
