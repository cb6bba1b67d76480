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

/// The array type the element-id iterators walk.
using ZaIdContainerType = ZaArray<ZaDgElementId>;

/// The stepping rules over an array of items, implementing the interface
/// `Interface`: the array is walked in place (its current storage read at
/// every call), so it must outlive the iterator and not change under it.
template <class Item, class Container, class Interface>
class ZaBaseIterator : public Interface {
 public:
  explicit ZaBaseIterator(const Container* items) : m_items(items) {}

  void start(bool atBeginning = true, bool skipErased = true) override {
    const std::int64_t n = m_items->length();
    m_pos = atBeginning ? (n ? 0 : -1) : n - 1;
    if (skipErased) skipDeleted(atBeginning);
  }
  bool done() const override { return m_pos < 0 || m_pos >= std::int64_t(m_items->length()); }
  Item item() const override { return done() ? Item() : m_items->getAt(typename Container::size_type(m_pos)); }
  void step(bool forward = true, bool skipErased = true) override {
    if (done()) return;
    m_pos += forward ? 1 : -1;
    if (skipErased) skipDeleted(forward);
  }
  /// The first equal item from the start on (erased or not), else past the
  /// end.
  bool seek(const Item& item) override {
    const std::int64_t n = m_items->length();
    for (m_pos = 0; m_pos < n; ++m_pos)
      if (m_items->getAt(typename Container::size_type(m_pos)) == item) return true;
    return false;
  }
  /// Moves on while the item is erased (a null id counts as erased).
  virtual void skipDeleted(bool forward) {
    while (!done() && item().isErased()) m_pos += forward ? 1 : -1;
  }

 protected:
  const Container* m_items;
  /// -1 before the start, length past the end.
  std::int64_t m_pos = -1;
};

/// The iterator over one id array; the array must outlive it.
class ZaDgElementIteratorImpl : public ZaBaseIterator<ZaDgElementId, ZaIdContainerType, ZaDgElementIterator> {
 public:
  using ZaBaseIterator::ZaBaseIterator;
  /// A new iterator over the same array at exactly this position.
  ZaRxObjectPtr clone() const override;

  /// A counted iterator over `ids`, started.
  static ZaDgElementIteratorPtr create(const ZaIdContainerType* ids, bool atBeginning, bool skipErased);
};
