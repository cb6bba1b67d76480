// The event reactor a layout copy registers while the deep clone runs: it
// finds the copied layout, names it, gives it its tab order and, for a copy
// from another drawing, links the copied space block back to it.
#pragma once

#include "database/object/ZaDbObjectId.h"
#include "database/root/ZaRxEvent.h"
#include "runtime/text/ZaString.h"

class ZaCloneEventReactor : public ZaRxEventReactor {
 public:
  /// The layout to copy, the name and tab order (0 keeps the cloned one)
  /// of the copy.
  void init(const ZaDbObjectId& sourceLayoutId, const ZaString& newName, int tabOrder);
  /// Within one drawing the clone of the layout is found in the mapping;
  /// from another drawing the layout is cloned into the destination's
  /// layout dictionary here. The copy is then named and ordered.
  void beginDeepCloneXlation(ZaDbIdMapping& mapping) override;
  /// From another drawing: the copy's space block names the copy.
  void endDeepClone(ZaDbIdMapping& mapping) override;
  /// The copy, once known; null before.
  const ZaDbObjectId& newLayoutId() const { return m_newLayoutId; }

 private:
  ZaDbObjectId m_sourceLayoutId;
  ZaString m_newName;
  int m_tabOrder = 0;
  ZaDbObjectId m_newLayoutId;
};
