// Element-id containers and the iterator over them: the child lists of
// complex records and tables are walked forward or backward, optionally
// passing over erased elements.
#pragma once

#include <cstdint>

#include "dgn/elements/ZaDgElementId.h"
#include "runtime/base/ZaArray.h"
#include "runtime/rx/RxClass.h"

class ZaDgElementIterator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgElementIterator);
  virtual void start(bool atBeginning = true, bool skipErased = true) = 0;
  /// True at an invalid position: past the end, before the start, or over
  /// an empty list.
  virtual bool done() const = 0;
  /// The id at a valid position, else the null id.
  virtual ZaDgElementId item() const = 0;
  virtual void step(bool forward = true, bool skipErased = true) = 0;
  /// Positions on the first equal id (erased or not); false, and done,
  /// when there is none.
  virtual bool seek(const ZaDgElementId& id) = 0;
};
using ZaDgElementIteratorPtr = ZaSmartPtr<ZaDgElementIterator>;

/// An array of element ids that makes iterators over itself.
class ZaDgElementContainer : public ZaArray<ZaDgElementId> {
 public:
  /// A new iterator over this array (not a copy), started as `start` does.
  ZaDgElementIteratorPtr createIterator(bool atBeginning = true, bool skipErased = true) const;
};

/// The iterator over one id array; the array must outlive it.
class ZaDgElementIteratorImpl : public ZaDgElementIterator {
 public:
  explicit ZaDgElementIteratorImpl(const ZaArray<ZaDgElementId>* ids) : m_ids(ids) {}

  void start(bool atBeginning = true, bool skipErased = true) override;
  bool done() const override;
  ZaDgElementId item() const override;
  void step(bool forward = true, bool skipErased = true) override;
  bool seek(const ZaDgElementId& id) override;
  /// A new iterator over the same array at exactly this position.
  ZaRxObjectPtr clone() const override;
  virtual void skipDeleted(bool forward);

  /// A counted iterator over `ids`, started.
  static ZaDgElementIteratorPtr create(const ZaArray<ZaDgElementId>* ids, bool atBeginning, bool skipErased);

 private:
  const ZaArray<ZaDgElementId>* m_ids;
  /// -1 before the start, length past the end.
  std::int64_t m_pos = -1;
};
