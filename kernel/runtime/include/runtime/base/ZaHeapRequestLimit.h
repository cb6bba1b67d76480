// A limit on the size of single heap requests, for code that lets a foreign
// library size its buffers from hostile bytes.
#pragma once

#include <cstddef>

/// While alive, refuses on its thread every operator new of more than
/// `largest` bytes with std::bad_alloc (the tightest of nested limits
/// holds), so a size field in a file cannot claim gigabytes.
class ZaHeapRequestLimit {
 public:
  explicit ZaHeapRequestLimit(std::size_t largest);
  ~ZaHeapRequestLimit();
  ZaHeapRequestLimit(const ZaHeapRequestLimit&) = delete;
  ZaHeapRequestLimit& operator=(const ZaHeapRequestLimit&) = delete;

 private:
  std::size_t m_previous;
};
