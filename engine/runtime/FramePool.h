#pragma once
// Size-classed free lists for coroutine frames. Frames are recycled, so starting a routine after
// warm-up takes memory from a free list instead of the general heap.

#include <cstddef>

namespace engine::runtime {

class FramePool {
 public:
  static void* Allocate(std::size_t size);
  static void Free(void* block, std::size_t size);
  // Blocks ever taken from the general heap (for benchmarks and tests).
  static std::size_t heapBlocks();
};

}  // namespace engine::runtime
