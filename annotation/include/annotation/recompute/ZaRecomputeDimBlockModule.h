// The dimension block recompute module "RecomputeDimBlock": it attaches
// the recompute extensions to the dimension classes while it is loaded.
#pragma once

#include <array>
#include <utility>

#include "annotation/recompute/ZaDbDimAssocWatcherPEImpl.h"
#include "annotation/recompute/ZaDbDimRecomputePEImpl.h"
#include "annotation/recompute/ZaDbMLeaderRecomputePEImpl.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/text/ZaString.h"

/// The module object, listed by hosts in their static module map under
/// "RecomputeDimBlock" with zarxCreateModuleObject_For_ZaRecomputeDimBlockModule.
/// Without it dimensions keep the blocks their files store.
class ZaRecomputeDimBlockModule : public ZaRxModule {
 public:
  /// Attaches one extension to each dimension class it has a recomputor
  /// for, one to the multileader class and the watcher that keeps
  /// associative dimensions on their geometry to the associativity class, and pins the module of the dimension classes; ZaError
  /// (eNotInitializedYet) when the dimension classes are not registered,
  /// with nothing attached.
  void initApp() override;
  /// Takes the extensions off again and lets the pinned module go.
  void uninitApp() override;

 private:
  /// The nine dimension classes with their extensions, in the order they
  /// are attached.
  std::array<std::pair<ZaRxClass*, ZaRxObject*>, 9> dimensionExtensions();

  ZaStaticRxObject<ZaDbAlignedDimRecomputePEImpl> m_aligned;
  ZaStaticRxObject<ZaDbRotatedDimRecomputePEImpl> m_rotated;
  ZaStaticRxObject<ZaDb2LineAngularDimRecomputePEImpl> m_twoLineAngular;
  ZaStaticRxObject<ZaDb3PointAngularDimRecomputePEImpl> m_threePointAngular;
  ZaStaticRxObject<ZaDbRadialDimRecomputePEImpl> m_radial;
  ZaStaticRxObject<ZaDbDiametricDimRecomputePEImpl> m_diametric;
  ZaStaticRxObject<ZaDbOrdinateDimRecomputePEImpl> m_ordinate;
  ZaStaticRxObject<ZaDbArcDimRecomputePEImpl> m_arcLength;
  ZaStaticRxObject<ZaDbRadialDimLargeRecomputePEImpl> m_largeRadial;
  ZaStaticRxObject<ZaDbMLeaderRecomputePEImpl> m_multileader;
  ZaStaticRxObject<ZaDbDimAssocWatcherPEImpl> m_assocWatcher;
  ZaRxModulePtr m_dimensionModule;
};

/// The module's entry function.
ZaRxModule* zarxCreateModuleObject_For_ZaRecomputeDimBlockModule(const ZaString& moduleName);
