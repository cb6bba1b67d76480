// The geometry-interface module, "KV_Gi.dll": it registers the conveyor
// node classes and the interfaces of this library, prepares the linetype
// applier's shared constant dash list, and removes all of it again.
#pragma once

#include "geometry/basics/ZaGePoint2d.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaString.h"

class ZaGiClipBoundary;

/// TODO-INTEGRATION: waits for the materials and meshes library (material,
/// mapper, point cloud), the graphics cache (metafiler, recorder-player,
/// transient manager, spatial index, text-extents cache), selection,
/// sections, plot styles (their linetypes), multi-threaded drawing (the
/// thread-counter reactor) and raster images (the raster-processor module),
/// whose classes join the registration.
class ZaGiModuleObject : public ZaRxModule {
 public:
  /// Registers the classes in order; a failure takes back those registered
  /// before it and rethrows.
  void initApp() override;
  void uninitApp() override;
};

ZaRxModule* zarxCreateModuleObject_For_ZaGiModuleObject(const ZaString& moduleName);

/// Loads the module when it is not loaded, then adds a reference to it.
void zagiInitialize();
/// Drops a reference; the last one unloads the module. Without a loaded
/// module throws ZaError(eNotInitializedYet).
void zagiUninitialize();
/// The loaded module, or null.
ZaRxModule* zagiModule();

/// At least three distinct points (a repeated closing point not counted)
/// that do not cross themselves.
bool zagiIsValidClipBoundary(const ZaGePoint2dArray& points);
/// No points, identity matrices, no front or back clipping.
void zagiEmptyClipBoundary(ZaGiClipBoundary& boundary);
