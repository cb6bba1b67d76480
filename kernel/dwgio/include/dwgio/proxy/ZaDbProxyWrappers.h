// The wrapper and DXF zombie classes: class records whose objects are
// proxies. A proxy saved to a file older than its data goes there as an
// object of a wrapper class; creating an object of one of these classes
// gives a proxy entity or object marked as wrapper or zombie.
#pragma once

#include "runtime/rx/RxObject.h"

class ZaRxClass;

struct ZaDbProxyWrapperClasses {
  /// Registers the four classes; ZaError(eExtendedError) when registered.
  static void rxInit();
  /// ZaError(eNotInitializedYet) when not registered.
  static void rxUninit();
  /// The first of the classes: null while they are not registered.
  static ZaRxClass* desc() { return entityWrapper(); }
  static ZaRxClass* entityWrapper();
  static ZaRxClass* objectWrapper();
};

/// A proxy entity marked as wrapper, the wrapper class its class; throws
/// ZaError when the proxy entity class is not loaded.
ZaRxObjectPtr createProxyEntityWrapper();
ZaRxObjectPtr createProxyObjectWrapper();
/// A proxy entity or object marked as DXF zombie, its class unset.
ZaRxObjectPtr createDxfZombieEntity();
ZaRxObjectPtr createDxfZombieObject();
