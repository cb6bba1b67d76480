// Annotation-scale reactors and their process-wide manager, which tells
// them of a changed current annotation scale (of the drawing or of a
// viewport).
#pragma once

#include <vector>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"

class ZaDbAnnotationScale;
class ZaDbDatabase;
class ZaDbViewport;

/// Hears of annotation-scale changes; does nothing unless replaced.
class ZaDbAnnotationScaleReactor {
 public:
  virtual ~ZaDbAnnotationScaleReactor() = default;
  /// `viewport` is null for the drawing's own CANNOSCALE; `initializing`
  /// is true when there was no scale before.
  virtual void annotationScaleChanged(const ZaDbDatabase* /*db*/, const ZaDbViewport* /*viewport*/,
                                      const ZaDbAnnotationScale* /*scale*/, bool /*initializing*/) {}
};

/// The registered reactors (not owned), in registration order.
class ZaDbAnnotationScaleReactorMgr : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAnnotationScaleReactorMgr);
  /// Moves the reactor to the end of the list; true when it was there already.
  bool addReactor(ZaDbAnnotationScaleReactor* reactor);
  /// Removes the reactor; true when it was not registered.
  bool removeReactor(ZaDbAnnotationScaleReactor* reactor);
  /// Tells a snapshot of the reactors, skipping those removed meanwhile; a
  /// ZaError thrown by one ends the round and is swallowed.
  void fire_AnnotationScaleChanged(const ZaDbDatabase* db, const ZaDbViewport* viewport,
                                   const ZaDbAnnotationScale* scale, bool initializing);

 private:
  std::vector<ZaDbAnnotationScaleReactor*> m_reactors;
};

/// The manager registered in the service dictionary, or null.
ZaDbAnnotationScaleReactorMgr* zadbGetAnnotationScaleReactorMgr();
/// The manager's addReactor and removeReactor; false without a manager.
bool zadbAddAnnotationScaleReactor(ZaDbAnnotationScaleReactor* reactor);
bool zadbRemoveAnnotationScaleReactor(ZaDbAnnotationScaleReactor* reactor);
/// Makes the manager and registers it in the service dictionary (the core
/// module's start); the removal takes it out again.
void zadbRegisterAnnotationScaleReactorMgr();
void zadbUnregisterAnnotationScaleReactorMgr();
