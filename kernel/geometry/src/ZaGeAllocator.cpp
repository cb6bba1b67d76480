/*
 * Wraps zarxAlloc and zarxFree behind one shared instance: a zero-byte request becomes one byte, a
 * null result becomes a thrown eOutOfMemory, and freeing null does nothing.
 */
#include "ZaGeAllocator.h"

#include "ZaError.h"
#include "ZaMemory.h"

void* ZaGeMallocAllocator::alloc1(std::size_t bytes) {
  void* p = zarxAlloc(bytes == 0 ? 1 : bytes);
  if (p == nullptr) throw ZaError(eOutOfMemory);
  return p;
}

void ZaGeMallocAllocator::free1(void* block) {
  if (block != nullptr) zarxFree(block);
}

ZaGeAllocator& ZaGeAllocator::g_defaultAlloc() {
  static ZaGeMallocAllocator instance;
  return instance;
}
