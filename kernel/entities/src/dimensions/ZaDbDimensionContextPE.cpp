// The object-context protocol of dimensions and feature control frames.
#include "entities/dimensions/ZaDbDimensionContextPE.h"

#include "runtime/rx/RxInit.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/dimensions/ZaDbDimensionObjectContextData.h"
#include "entities/dimensions/ZaDbFcf.h"
#include "entities/dimensions/ZaDbFcfObjectContextData.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/annotation/ZaDbObjectContext.h"
#include "database/annotation/ZaDbObjectContextDataManager.h"
#include "text/ZaDbTextAnnotation.h"

// Gives dimensions and feature control frames the ability to carry data per object context. rxInit
// registers the two protocol classes and hangs one static instance of each on its entity class
// under the ZaDbObjectContextInterface key, and rxUninit takes them off again. Adding a context
// first makes sure the entity has a context data manager and then runs the base protocol. Creating
// context data copies the entity's state into a new data object and binds it to the given context.
ZA_DEFINE_MEMBERS_EX(ZaDbDimensionObjectContextPE, ZaDbObjectContextPE, L"ZaDbDimensionObjectContextPE",
                     ZaRxObjectImpl<ZaDbDimensionObjectContextPE>::createObject)
ZA_DEFINE_MEMBERS_EX(ZaDbFcfObjectContextPE, ZaDbObjectContextPE, L"ZaDbFcfObjectContextPE",
                     ZaRxObjectImpl<ZaDbFcfObjectContextPE>::createObject)

namespace ZaDbDimensionContextPEDetail {
ZaDbDimensionObjectContextPE& dimensionPE() {
  static ZaStaticRxObject<ZaDbDimensionObjectContextPE> pe;
  return pe;
}
ZaDbFcfObjectContextPE& fcfPE() {
  static ZaStaticRxObject<ZaDbFcfObjectContextPE> pe;
  return pe;
}
ZaResult addWithManager(const ZaDbObjectContextPE& pe, ZaDbObject* object, const ZaDbObjectContext& context) {
  // An object that is not an entity skips this step and goes straight to the base protocol.
  if (auto* entity = ZaDbEntity::cast(object).get())
    static_cast<ZaDbEntityImpl*>(ZaDbSystemInternals::getImpl(entity))->createContextDataManager();
  // The qualified name bypasses virtual dispatch. A plain call would land back in the override
  // that called this helper and recurse without end.
  return pe.ZaDbObjectContextPE::addContext(object, context);
}
}  // namespace ZaDbDimensionContextPEDetail

ZaResult ZaDbDimensionObjectContextPE::addContext(ZaDbObject* object, const ZaDbObjectContext& context) const {
  return ZaDbDimensionContextPEDetail::addWithManager(*this, object, context);
}
ZaResult ZaDbFcfObjectContextPE::addContext(ZaDbObject* object, const ZaDbObjectContext& context) const {
  return ZaDbDimensionContextPEDetail::addWithManager(*this, object, context);
}

ZaSmartPtr<ZaDbObjectContextData> ZaDbDimensionObjectContextPE::createContextData(const ZaDbObject* object,
                                                                                  const ZaDbObjectContext& context,
                                                                                  const ZaDbObjectContext&) const {
  if (!ZaDbDimension::cast(object)) return {};
  // The data class follows the object's runtime class, so each kind of dimension gets the data
  // class paired with it.
  ZaSmartPtr<ZaDbDimensionObjectContextData> data = ZaDbDimensionObjectContextData::cast(
      zaDbDimensionContextDataClassFor(object->isA())->create().get());
  if (!data) return {};
  const bool first = !ZaDbTextAnnotation::isAnnotativeForRendering(object);
  data->copyFrom(object);
  data->setContext(context);
  // A dimension that is already annotative has its block in use for another context, so the new
  // data gives up any block id or block pointer the copy brought along.
  if (!first) {
    data->setBlockIndex(ZaDbObjectId());
    data->setNDBRDimBlock(nullptr);
  }
  return ZaSmartPtr<ZaDbObjectContextData>(data.get());
}

ZaSmartPtr<ZaDbObjectContextData> ZaDbFcfObjectContextPE::createContextData(const ZaDbObject* object,
                                                                            const ZaDbObjectContext& context,
                                                                            const ZaDbObjectContext&) const {
  if (!ZaDbFcf::cast(object)) return {};
  ZaSmartPtr<ZaDbFcfObjectContextData> data(new ZaDbFcfObjectContextData, kZaRxObjAttach);
  data->copyFrom(object);
  data->setContext(context);
  return ZaSmartPtr<ZaDbObjectContextData>(data.get());
}

void ZaDbDimensionContextPEAttachment::rxInit() {
  using namespace ZaDbDimensionContextPEDetail;
  ZaDbDimensionObjectContextPE::rxInit();
  ZaDbFcfObjectContextPE::rxInit();
  // The class must be registered by rxInit above before its instance is attached.
  if (ZaDbDimension::desc()) ZaDbDimension::desc()->addX(ZaDbObjectContextInterface::desc(), &dimensionPE());
  if (ZaDbFcf::desc()) ZaDbFcf::desc()->addX(ZaDbObjectContextInterface::desc(), &fcfPE());
}

// Undoes rxInit in reverse: the extensions come off while their classes are still registered.
void ZaDbDimensionContextPEAttachment::rxUninit() {
  if (ZaDbFcf::desc()) ZaDbFcf::desc()->delX(ZaDbObjectContextInterface::desc());
  if (ZaDbDimension::desc()) ZaDbDimension::desc()->delX(ZaDbObjectContextInterface::desc());
  ZaDbFcfObjectContextPE::rxUninit();
  ZaDbDimensionObjectContextPE::rxUninit();
}
