// Drawing from stored graphics: the protocol extension that plays the
// proxy graphics an entity keeps, attached by the I/O module to the proxy
// entity class and to the classes that draw from their stored graphics.
#pragma once

#include "database/entity/ZaDbEntity.h"

class ZaDbEntityWithGrDataPEImpl : public ZaDbEntityWithGrDataPE {
 public:
  /// Plays the entity's graphics when exploding, recording or measuring
  /// extents, or when the host shows proxies (PROXYSHOW 1, also without a
  /// database); draws the entity's box and class name for PROXYSHOW 2;
  /// nothing for 0. The drawing is the draw context's, else the entity's;
  /// a context whose database is no drawing is ZaError(eNotThatKindOfClass).
  /// Always true.
  bool worldDraw(const ZaDbEntity* entity, ZaGiWorldDraw* wd) override;
};

/// The one extension object of the process.
ZaDbEntityWithGrDataPEImpl& zadbEntityWithGrDataExt();

/// Attaches the extension to the proxy entity class and to the stored
/// graphics classes registered at that moment ("RText", the subdivision
/// mesh); removal takes it off them again.
struct ZaDbEntityWithGrDataRegistration {
  /// ZaError(eExtendedError) when attached already.
  static void rxInit();
  /// ZaError(eNotInitializedYet) when not attached.
  static void rxUninit();
};
