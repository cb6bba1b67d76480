// Non-owning views over runs and row-major blocks of elements, and the plain
// pair of doubles used for ranges of projections.
#pragma once

/// A run of `count` elements starting at `ptr`; owns nothing.
template <class T>
struct ZaGeArrayView {
  T* ptr = nullptr;
  unsigned count = 0;

  ZaGeArrayView() = default;
  ZaGeArrayView(T* p, unsigned n) : ptr(p), count(n) {}
  /// Views any container with data() and length() (a ZaArray).
  template <class Array>
  explicit ZaGeArrayView(Array& a) : ptr(a.data()), count(a.length()) {}
  T& operator[](unsigned i) const { return ptr[i]; }
  unsigned size() const { return count; }
  T* begin() const { return ptr; }
  T* end() const { return ptr + count; }
};

/// A row-major block of `rows` x `cols` elements; (i, j) is at i * cols + j.
template <class T>
struct ZaGeMatrixView {
  T* ptr = nullptr;
  unsigned rows = 0;
  unsigned cols = 0;

  ZaGeMatrixView() = default;
  ZaGeMatrixView(T* p, unsigned r, unsigned c) : ptr(p), rows(r), cols(c) {}
  T& at(unsigned i, unsigned j) const { return ptr[i * cols + j]; }
};

/// A plain {lower, upper} pair; the empty range is (1e100, -1e100).
struct ZaGeRange {
  double lower = 1e100;
  double upper = -1e100;

  ZaGeRange() = default;
  ZaGeRange(double l, double u) : lower(l), upper(u) {}
};
