// The kernel's heap: three plain functions over the platform allocator.
//
// Every run-time object, string and array buffer, and (through the replaced
// global operator new/delete) every standard container shares this one heap.
// These functions never throw; callers turn a null result into an error.
#pragma once

#include <cstddef>
#include <cstdint>

extern "C" {
/// Returns a block of `size` bytes, or null when `size` is 0 or the heap is exhausted.
void* zarxAlloc(std::size_t size);
/// Grows or shrinks `block`; a new size of 0 frees it and returns null. On
/// failure returns null and leaves the old block intact. `oldSize` is unused.
void* zarxRealloc(void* block, std::size_t newSize, std::size_t oldSize);
/// Frees a block from any of the allocation functions; null is ignored.
void zarxFree(void* block);
/// No usage accounting exists: always 0.
std::int64_t GetMemoryUsageInternalInfo();
}

/// Class-level allocation operators for run-time classes: allocate with
/// zarxAlloc and throw std::bad_alloc when it returns null.
#define ZA_HEAP_OPERATORS()                                              \
  static void* operator new(std::size_t size) {                         \
    return ::zaHeapAllocOrThrow(size);                                   \
  }                                                                      \
  static void* operator new(std::size_t, void* where) { return where; } \
  static void operator delete(void* p) { ::zarxFree(p); }               \
  static void operator delete(void*, void*) {}

/// zarxAlloc that throws std::bad_alloc instead of returning null.
void* zaHeapAllocOrThrow(std::size_t size);
