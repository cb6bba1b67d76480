// The module "RecomputeDimBlock": attaching and removing the extensions.
#include "annotation/recompute/ZaRecomputeDimBlockModule.h"

#include <array>
#include <utility>

#include "entities/dimensions/ZaDbDimAssoc.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/mleader/ZaDbMLeader.h"

// Attaches the recompute extensions, which are members of this module, to the dimension,
// multileader and associativity classes through addX, and detaches them with delX. Both directions
// walk the same dimensionExtensions() table, so a dimension type added there is attached and
// removed together.
ZA_DEFINE_STATIC_MODULE_ENTRY(ZaRecomputeDimBlockModule)

std::array<std::pair<ZaRxClass*, ZaRxObject*>, 9> ZaRecomputeDimBlockModule::dimensionExtensions() {
  // The pairs hold plain addresses of members, so the module object has to outlive the
  // attachments. A desc() may be null here, and both callers skip such entries.
  return {{{ZaDbAlignedDimension::desc(), &m_aligned},
           {ZaDbRotatedDimension::desc(), &m_rotated},
           {ZaDb2LineAngularDimension::desc(), &m_twoLineAngular},
           {ZaDb3PointAngularDimension::desc(), &m_threePointAngular},
           {ZaDbRadialDimension::desc(), &m_radial},
           {ZaDbDiametricDimension::desc(), &m_diametric},
           {ZaDbOrdinateDimension::desc(), &m_ordinate},
           {ZaDbArcDimension::desc(), &m_arcLength},
           {ZaDbRadialDimensionLarge::desc(), &m_largeRadial}}};
}

void ZaRecomputeDimBlockModule::initApp() {
  ZaRxClass* base = ZaDbDimension::desc();
  // Checked before the first addX, so this throw leaves nothing attached.
  if (!base || !ZaDbDimensionRecomputePE::desc()) throw ZaError(eNotInitializedYet);
  m_dimensionModule = ZaRxModulePtr(base->module());
  for (const auto& [cls, extension] : dimensionExtensions())
    if (cls) cls->addX(ZaDbDimensionRecomputePE::desc(), extension);
  // Multileaders and associativity are optional: a null class is passed over without an error.
  if (ZaDbMLeader::desc() && ZaDbMLeaderRecomputePE::desc())
    ZaDbMLeader::desc()->addX(ZaDbMLeaderRecomputePE::desc(), &m_multileader);
  if (ZaDbDimAssoc::desc()) ZaDbDimAssoc::desc()->addX(ZaDbEvalWatcherPE::desc(), &m_assocWatcher);
}

void ZaRecomputeDimBlockModule::uninitApp() {
  if (ZaRxClass* c = ZaDbMLeader::desc(); c && ZaDbMLeaderRecomputePE::desc()) c->delX(ZaDbMLeaderRecomputePE::desc());
  for (const auto& [cls, extension] : dimensionExtensions())
    if (cls) cls->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDbDimAssoc::desc()) c->delX(ZaDbEvalWatcherPE::desc());
  // Released only after the delX calls on the dimension classes.
  m_dimensionModule = ZaRxModulePtr();
}
