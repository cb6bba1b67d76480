// What the graphics system does for the drawing database, which sits below
// it: the graphics-system module registers its services when it starts and
// takes them back when it stops.
#pragma once

#include "runtime/rx/RxObject.h"

class ZaDbObject;
class ZaGeBoundBlock3d;
class ZaGeMatrix3d;
class ZaGiContext;
class ZaGiDrawable;

class ZaDbGsServices : public ZaRxObject {
 public:
  /// Sets up a temporary view like the view-protocol object `source` (its
  /// camera copied through the view protocol, the device rectangle
  /// (0, 0)-(1000, 1000), the drawing context `context`, the source as its
  /// viewport object), shows `drawable` in it and measures what it shows:
  /// true and the extents in the view's eye coordinates when there are any.
  /// `worldToEye` receives the view's viewing matrix either way.
  virtual bool measureViewExtents(const ZaDbObject* source, ZaGiContext* context, ZaGiDrawable* drawable,
                                  ZaGeBoundBlock3d& extents, ZaGeMatrix3d& worldToEye) const = 0;
};

/// The registered services; null while the graphics system is not loaded.
ZaDbGsServices* zadbGsServices();
/// Registers `services` (null takes them back). The object is not owned and
/// must outlive its registration.
void zadbSetGsServices(ZaDbGsServices* services);
