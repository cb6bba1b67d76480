// The kernel heap and the process-wide replacements of operator new/delete.
#include "runtime/base/ZaMemory.h"

#include "runtime/base/ZaHeapRequestLimit.h"

#include <cstdint>
#include <cstdlib>
#include <new>

extern "C" {

void* zarxAlloc(std::size_t size) {
  if (size == 0) {
    return nullptr;
  }
  return std::malloc(size);
}

void* zarxRealloc(void* block, std::size_t newSize, std::size_t /*oldSize*/) {
  if (newSize == 0) {
    std::free(block);
    return nullptr;
  }
  return std::realloc(block, newSize);
}

void zarxFree(void* block) { std::free(block); }

std::int64_t GetMemoryUsageInternalInfo() { return 0; }
}

namespace {
thread_local std::size_t t_largestRequest = SIZE_MAX;
}  // namespace

ZaHeapRequestLimit::ZaHeapRequestLimit(std::size_t largest) : m_previous(t_largestRequest) {
  if (largest < t_largestRequest) t_largestRequest = largest;
}

ZaHeapRequestLimit::~ZaHeapRequestLimit() { t_largestRequest = m_previous; }

void* zaHeapAllocOrThrow(std::size_t size) {
  if (size > t_largestRequest) throw std::bad_alloc();
  // A zero-byte request still yields a unique block: callers of new may rely
  // on a non-null result.
  void* p = zarxAlloc(size == 0 ? 1 : size);
  if (p == nullptr) {
    throw std::bad_alloc();
  }
  return p;
}

namespace {
void* allocNoThrow(std::size_t size) noexcept { return zarxAlloc(size == 0 ? 1 : size); }
}  // namespace

void* operator new(std::size_t size) { return zaHeapAllocOrThrow(size); }
void* operator new[](std::size_t size) { return zaHeapAllocOrThrow(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocNoThrow(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocNoThrow(size); }
void operator delete(void* p) noexcept { zarxFree(p); }
void operator delete[](void* p) noexcept { zarxFree(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { zarxFree(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { zarxFree(p); }
// The sized forms only forward, so every deallocation reaches zarxFree.
void operator delete(void* p, std::size_t) noexcept { zarxFree(p); }
void operator delete[](void* p, std::size_t) noexcept { zarxFree(p); }
