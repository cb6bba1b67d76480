// Minimal allocators of temporary geometry arrays: the interface through
// which light NURBS curves allocate and release the arrays they own.
#pragma once

#include <cstddef>

/// Source of raw memory blocks for geometry arrays. `alloc1` throws
/// ZaError(eOutOfMemory) when no memory is had; `free1` accepts null.
class ZaGeAllocator {
 public:
  virtual ~ZaGeAllocator() = default;
  virtual void* alloc1(std::size_t bytes) = 0;
  virtual void free1(void* block) = 0;

  /// The process-wide allocator over the runtime heap.
  static ZaGeAllocator& g_defaultAlloc();
};

/// Allocation from the runtime heap (zarxAlloc / zarxFree).
class ZaGeMallocAllocator : public ZaGeAllocator {
 public:
  void* alloc1(std::size_t bytes) override;
  void free1(void* block) override;
};
