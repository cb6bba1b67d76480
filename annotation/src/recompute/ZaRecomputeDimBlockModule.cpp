// The module "RecomputeDimBlock": attaching and removing the extensions.
#include "annotation/recompute/ZaRecomputeDimBlockModule.h"

#include "entities/dimensions/ZaDbDimAssoc.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/mleader/ZaDbMLeader.h"

ZA_DEFINE_STATIC_MODULE_ENTRY(ZaRecomputeDimBlockModule)

void ZaRecomputeDimBlockModule::initApp() {
  ZaRxClass* base = ZaDbDimension::desc();
  if (!base || !ZaDbDimensionRecomputePE::desc()) throw ZaError(eNotInitializedYet);
  m_dimensionModule = ZaRxModulePtr(base->module());
  ZaDbAlignedDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &m_aligned);
  ZaDbRotatedDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &m_rotated);
  ZaDbRadialDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &m_radial);
  ZaDbDiametricDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &m_diametric);
  ZaDbRadialDimensionLarge::desc()->addX(ZaDbDimensionRecomputePE::desc(), &m_largeRadial);
  ZaDbOrdinateDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &m_ordinate);
  ZaDbArcDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &m_arcLength);
  ZaDb3PointAngularDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &m_threePointAngular);
  ZaDb2LineAngularDimension::desc()->addX(ZaDbDimensionRecomputePE::desc(), &m_twoLineAngular);
  if (ZaDbMLeader::desc() && ZaDbMLeaderRecomputePE::desc())
    ZaDbMLeader::desc()->addX(ZaDbMLeaderRecomputePE::desc(), &m_multileader);
  if (ZaDbDimAssoc::desc()) ZaDbDimAssoc::desc()->addX(ZaDbEvalWatcherPE::desc(), &m_assocWatcher);
}

void ZaRecomputeDimBlockModule::uninitApp() {
  if (ZaRxClass* c = ZaDbAlignedDimension::desc()) c->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDbRotatedDimension::desc()) c->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDbRadialDimension::desc()) c->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDbDiametricDimension::desc()) c->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDbRadialDimensionLarge::desc()) c->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDbOrdinateDimension::desc()) c->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDbArcDimension::desc()) c->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDb3PointAngularDimension::desc()) c->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDb2LineAngularDimension::desc()) c->delX(ZaDbDimensionRecomputePE::desc());
  if (ZaRxClass* c = ZaDbMLeader::desc(); c && ZaDbMLeaderRecomputePE::desc()) c->delX(ZaDbMLeaderRecomputePE::desc());
  if (ZaRxClass* c = ZaDbDimAssoc::desc()) c->delX(ZaDbEvalWatcherPE::desc());
  m_dimensionModule = ZaRxModulePtr();
}
