// The transient reactors of DGN elements: listener objects attached to one
// element in memory, told when it is copied, erased, changed or goes away.
#pragma once

#include "dgn/elements/ZaDgElementId.h"
#include "runtime/rx/RxClass.h"

class ZaDgElement;

/// Every notification does nothing unless overridden.
class ZaDgElementReactor : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDgElementReactor);
  virtual void copied(const ZaDgElement*, const ZaDgElement*) {}
  virtual void erased(const ZaDgElement*, bool) {}
  virtual void goodbye(const ZaDgElement*) {}
  virtual void openedForModify(const ZaDgElement*) {}
  virtual void modified(const ZaDgElement*) {}
  virtual void modifiedGraphics(const ZaDgElement*) {}
  virtual void modifiedGeometry(const ZaDgElement*) {}
  virtual void modifiedLinkages(const ZaDgElement*) {}
  virtual void subElementModified(const ZaDgElement*, const ZaDgElement*) {}
  virtual void modifyUndone(const ZaDgElement*) {}
  virtual void unappended(const ZaDgElement*) {}
  virtual void reappended(const ZaDgElement*) {}
  virtual void closed(const ZaDgElementId&) {}

  /// The element's first transient reactor whose class is exactly `cls`.
  static ZaSmartPtr<ZaDgElementReactor> findReactor(const ZaDgElement* element, const ZaRxClass* cls);
};
using ZaDgElementReactorPtr = ZaSmartPtr<ZaDgElementReactor>;

/// The listener type of models.
class ZaDgModelReactor : public ZaDgElementReactor {
 public:
  ZA_DECLARE_MEMBERS(ZaDgModelReactor);
  virtual void giContextLinkedDataModified(const ZaDgElement*) {}
};
