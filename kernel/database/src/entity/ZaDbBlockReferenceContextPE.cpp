// Block reference placements per annotation scale through the
// object-context protocol.
#include "database/entity/ZaDbBlockReferenceContextPE.h"

#include "database/entity/ZaDbBlockReference.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextData.h"

namespace zadb_blkref_ctxpe {
// One static protocol object serves all block references and is attached to their class between
// the register and unregister calls. Adding a scale first makes sure the entity has a context data
// manager, then leaves the rest to the base protocol. New per-scale data starts as a copy of the
// default scale's placement, or of the reference's own when there is none.
ZaStaticRxObject<ZaDbBlockReferenceContextPE> g_pe;
}  // namespace zadb_blkref_ctxpe

ZaResult ZaDbBlockReferenceContextPE::addContext(ZaDbObject* object, const ZaDbObjectContext& context) const {
  // The manager has to exist before the base class runs, since it is the store for the data being
  // added. An existing one is kept, with the scales it already holds.
  if (auto* impl = dynamic_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(object)))
    if (!impl->contextDataManager()) impl->createContextDataManager();
  return ZaDbObjectContextPE::addContext(object, context);
}

ZaSmartPtr<ZaDbObjectContextData> ZaDbBlockReferenceContextPE::createContextData(
    const ZaDbObject* object, const ZaDbObjectContext& context, const ZaDbObjectContext& defaultContext) const {
  const auto* impl = dynamic_cast<const ZaDbBlockReferenceImpl*>(ZaDbSystemInternals::getImpl(object));
  if (!impl) return ZaSmartPtr<ZaDbObjectContextData>();
  ZaSmartPtr<ZaDbBlkRefObjectContextData> made(new ZaDbBlkRefObjectContextData, kZaRxObjAttach);
  made->setContext(context);
  ZaSmartPtr<ZaDbObjectContextData> from = getContextData(object, defaultContext);
  if (const ZaDbBlkRefObjectContextData* source = ZaDbBlkRefObjectContextData::cast(from.get()).get()) {
    made->setPositionInEcs(source->positionInEcs());
    made->setRotation(source->rotation());
    made->setScaleFactors(source->scaleFactors());
  } else {
    // No default data of the block reference kind exists, so the plain members supply the values,
    // with the position turned into the ECS form that the data stores.
    made->setPositionInEcs(impl->ocsPosition());
    made->setRotation(impl->m_rotation);
    made->setScaleFactors(impl->m_scale);
  }
  return ZaSmartPtr<ZaDbObjectContextData>(made.get());
}

void zaDbRegisterBlockReferenceContextPE() {
  ZaDbBlockReference::desc()->addX(ZaDbObjectContextInterface::desc(), &zadb_blkref_ctxpe::g_pe);
}

void zaDbUnregisterBlockReferenceContextPE() {
  // Either descriptor can be null at this point, and then there is nothing to detach from.
  if (ZaDbBlockReference::desc() && ZaDbObjectContextInterface::desc())
    ZaDbBlockReference::desc()->delX(ZaDbObjectContextInterface::desc());
}
