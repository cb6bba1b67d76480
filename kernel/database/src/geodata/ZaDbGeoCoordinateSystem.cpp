// The coordinate-system interfaces' factories: each asks its interface class
// for the geographic module's extension and hands the call on; eNullPtr,
// outputs untouched, without one.
#include "database/geodata/ZaDbGeoCoordinateSystem.h"

#include "runtime/rx/ZaError.h"

// Forwards static calls on the coordinate-system classes to an implementation that another module
// registers at run time. Each call looks the extension up anew through one shared template, so a
// module that is loaded or unloaded between calls takes effect at once and no state is kept here.
// The extension's own result code is returned unchanged, which means that an eNullPtr may also
// come from the extension itself. The macros at the top supply the class descriptors on which the
// lookup depends.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoCoordinateSystemCategory, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoCoordinateSystem, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoVerticalCoordinateSystem, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoCompoundCoordinateSystem, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoCoordinateSystemTransformer, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoCoordinateSystemCategoryPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoCoordinateSystemPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoVerticalCoordinateSystemPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoCompoundCoordinateSystemPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbGeoCoordinateSystemTransformerPE, ZaRxObject)

namespace zadb_geocs {
/// The extension `PE` registered on `Interface`'s own class, or null; an
/// object of another class is refused.
template <class Interface, class PE>
ZaSmartPtr<PE> factory() {
  // Either descriptor may be null while its class is not registered; that counts as having no
  // extension, so callers get eNullPtr instead of a null dereference.
  if (!Interface::desc() || !PE::desc()) return {};
  ZaRxObjectPtr x = Interface::desc()->getX(PE::desc());
  if (x.isNull()) return {};
  ZaSmartPtr<PE> pe = PE::cast(x.get());
  // A wrong registration is thrown, not returned, so it reaches the caller as an exception with
  // eNotThatKindOfClass and is not mistaken for a missing module.
  if (!pe) throw ZaError(eNotThatKindOfClass);
  return pe;
}
}  // namespace zadb_geocs

using zadb_geocs::factory;

ZaResult ZaDbGeoCoordinateSystemCategory::createAll(ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystemCategory>>& categories) {
  // The local smart pointer holds the extension until its call has returned; the other functions
  // here do the same.
  auto pe = factory<ZaDbGeoCoordinateSystemCategory, ZaDbGeoCoordinateSystemCategoryPE>();
  return pe ? pe->createAll(categories) : eNullPtr;
}

ZaResult ZaDbGeoCoordinateSystem::create(const ZaString& idOrDefinition, ZaSmartPtr<ZaDbGeoCoordinateSystem>& cs) {
  auto pe = factory<ZaDbGeoCoordinateSystem, ZaDbGeoCoordinateSystemPE>();
  return pe ? pe->create(idOrDefinition, cs) : eNullPtr;
}

// The order of the arguments picks the overload: a point first asks for the systems at that place,
// a list first for those of a category.
ZaResult ZaDbGeoCoordinateSystem::createAll(const ZaGePoint3d& geoPoint,
                                            ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystem>>& list) {
  auto pe = factory<ZaDbGeoCoordinateSystem, ZaDbGeoCoordinateSystemPE>();
  return pe ? pe->createAll(geoPoint, list) : eNullPtr;
}

ZaResult ZaDbGeoCoordinateSystem::createAll(ZaArray<ZaSmartPtr<ZaDbGeoCoordinateSystem>>& list,
                                            const ZaDbGeoCoordinateSystemCategory* category) {
  auto pe = factory<ZaDbGeoCoordinateSystem, ZaDbGeoCoordinateSystemPE>();
  // The category is handed on as it is, null included, so the extension decides what null selects.
  return pe ? pe->createAll(list, category) : eNullPtr;
}

ZaResult ZaDbGeoVerticalCoordinateSystem::create(const ZaString& idOrDefinition,
                                                 ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem>& vcs) {
  auto pe = factory<ZaDbGeoVerticalCoordinateSystem, ZaDbGeoVerticalCoordinateSystemPE>();
  return pe ? pe->create(idOrDefinition, vcs) : eNullPtr;
}

ZaResult ZaDbGeoVerticalCoordinateSystem::createAll(ZaArray<ZaSmartPtr<ZaDbGeoVerticalCoordinateSystem>>& list,
                                                    const ZaDbGeoCoordinateSystemCategory* category) {
  auto pe = factory<ZaDbGeoVerticalCoordinateSystem, ZaDbGeoVerticalCoordinateSystemPE>();
  // As for the horizontal systems, the category goes through unexamined.
  return pe ? pe->createAll(list, category) : eNullPtr;
}

ZaResult ZaDbGeoCompoundCoordinateSystem::create(const ZaString& idOrDefinition,
                                                 ZaSmartPtr<ZaDbGeoCompoundCoordinateSystem>& ccs) {
  auto pe = factory<ZaDbGeoCompoundCoordinateSystem, ZaDbGeoCompoundCoordinateSystemPE>();
  return pe ? pe->create(idOrDefinition, ccs) : eNullPtr;
}

// Creates no object: the result code is the whole answer, and eNullPtr means that no extension was
// there to check the pair.
ZaResult ZaDbGeoCompoundCoordinateSystem::verify(const ZaString& horizontalId, const ZaString& verticalId) {
  auto pe = factory<ZaDbGeoCompoundCoordinateSystem, ZaDbGeoCompoundCoordinateSystemPE>();
  return pe ? pe->verify(horizontalId, verticalId) : eNullPtr;
}

// Takes the two systems by identifier on every call, so no transformer object has to be created
// first. Only the extension writes the output point.
ZaResult ZaDbGeoCoordinateSystemTransformer::transformPoint(const ZaString& sourceId, const ZaString& targetId,
                                                            const ZaGePoint3d& in, ZaGePoint3d& out) {
  auto pe = factory<ZaDbGeoCoordinateSystemTransformer, ZaDbGeoCoordinateSystemTransformerPE>();
  return pe ? pe->transformPoint(sourceId, targetId, in, out) : eNullPtr;
}

// Hands the whole array over in one call, so the extension is looked up once and not once for each
// point.
ZaResult ZaDbGeoCoordinateSystemTransformer::transformPoints(const ZaString& sourceId, const ZaString& targetId,
                                                             const ZaArray<ZaGePoint3d>& in,
                                                             ZaArray<ZaGePoint3d>& out) {
  auto pe = factory<ZaDbGeoCoordinateSystemTransformer, ZaDbGeoCoordinateSystemTransformerPE>();
  return pe ? pe->transformPoints(sourceId, targetId, in, out) : eNullPtr;
}

ZaResult ZaDbGeoCoordinateSystemTransformer::create(const ZaString& sourceId, const ZaString& targetId,
                                                    ZaSmartPtr<ZaDbGeoCoordinateSystemTransformer>& transformer) {
  auto pe = factory<ZaDbGeoCoordinateSystemTransformer, ZaDbGeoCoordinateSystemTransformerPE>();
  return pe ? pe->create(sourceId, targetId, transformer) : eNullPtr;
}
