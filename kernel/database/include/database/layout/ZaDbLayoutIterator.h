// The walk over the layouts of a database in tab order.
#pragma once

#include <vector>

#include "runtime/rx/RxDictionary.h"

class ZaDbDatabase;
class ZaDbLayout;

/// Holds every layout of the layout dictionary opened for read, sorted by
/// tab order (equal tab orders in no fixed order).
class ZaDbLayoutIterator : public ZaRxIterator {
 public:
  /// Throws the open's error when the layout dictionary does not open, and
  /// ZaError(eNotThatKindOfClass) for an entry that is no layout.
  static ZaSmartPtr<ZaDbLayoutIterator> createObject(ZaDbDatabase* db);
  bool done() const override;
  /// True only when the walk was already done (no step made).
  bool next() override;
  /// The layout here; null past the end.
  ZaRxObjectPtr object() const override;

 private:
  std::vector<ZaSmartPtr<ZaDbLayout>> m_layouts;
  std::size_t m_index = 0;
};
