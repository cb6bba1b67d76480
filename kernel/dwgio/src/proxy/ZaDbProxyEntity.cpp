// Proxy objects and proxy entities: registration in the DWG class map's
// proxy slots, DXF filing through their proxy data, and drawing of the
// stored proxy graphics.
#include "dwgio/proxy/ZaDbProxyEntity.h"

#include "runtime/gi/GiCommonDraw.h"
#include "database/filing/ZaDbClassList.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/filing/ZaDbDwgClassMap.h"
#include "dwgio/proxy/ZaDbProxyEntityData.h"
#include "dwgio/proxy/ZaDbProxyGraphicsPE.h"
#include "runtime/rx/ZaError.h"
#include "dwgio/proxy/ZaGiProxyGraphicsTransformer.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/object/ZaDbIdMapping.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/filing/ZaDbFiler.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "dwgio/proxy/ZaGiProxyGraphics.h"
#include "dwgio/proxy/ZaGiProxyGraphicsRecorder.h"

namespace zadb_proxy_entity {
// Index of each proxy class in the class table. desc() reads this slot, while rxInit and rxUninit
// pass the same number to the DWG class map, so changing one use without the others would leave
// desc() pointing at another class.
constexpr std::uint16_t kObjectSlot = 83;
constexpr std::uint16_t kEntitySlot = 84;
// Record types that zadbDwgRecordType falls back on when the original class has no number in the
// drawing's class list: 498 for a proxy entity, 499 for a proxy object.
constexpr std::int16_t kEntityItemClass = 498;
constexpr std::int16_t kObjectItemClass = 499;

/// Reads the proxy groups when a proxy subclass marker stands next, else
/// keeps the rest of the record as data in DXF form. A record that leaves
/// neither a class nor a class number is eNoClassId.
ZaResult readProxyGroups(ZaDbDxfFiler* filer, ZaProxyStuff& stuff, const wchar_t* marker, const wchar_t* zombie) {
  // Either marker leads to the proxy groups; the second is tested only when the first does not
  // match. Anything else is taken as the plain record of an unknown class and kept whole.
  const bool proxy = filer->atSubclassData(marker) || filer->atSubclassData(zombie);
  const ZaResult result = proxy ? stuff.dxfInFields(filer) : stuff.dxfInUnknownObjectFields(filer);
  // Only a successful read is turned into eNoClassId; a reading error passes through as it is. One
  // of the two is enough: a record with class number 500 and no resolved class is accepted.
  return result == eOk && !stuff.m_pClass && !stuff.m_classNumber ? eNoClassId : result;
}
}  // namespace zadb_proxy_entity

// ----- Proxy object -----

ZaRxClass* ZaDbProxyObject::desc() { return g_zaDbRegistredDwgClasses[zadb_proxy_entity::kObjectSlot]; }
ZaRxClass* ZaDbProxyObject::isA() const { return desc(); }
ZaRxObject* ZaDbProxyObject::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The class's own answer comes first and the base is asked only when there is none, so a query
  // for any ancestor still works through the chain.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, desc())) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbProxyObject> ZaDbProxyObject::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbProxyObject>();
  // queryX hands back a reference that is already counted. Attaching takes it over; counting it
  // again would keep the object alive for good.
  return ZaSmartPtr<ZaDbProxyObject>(static_cast<ZaDbProxyObject*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbProxyObject> ZaDbProxyObject::createObject() {
  return ZaSmartPtr<ZaDbProxyObject>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbProxyObject::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbProxyObject, kZaRxObjAttach); }
void ZaDbProxyObject::rxInit() { rxInit(nullptr); }
void ZaDbProxyObject::rxInit(AppNameChangeFuncPtr) {
  // The name-change callback is not used. The parent class is read from ZaDbObject::desc() at the
  // moment of the call, so ZaDbObject has to be registered before this class.
  zaDbDwgClassMap()->initBuiltIn(zadb_proxy_entity::kObjectSlot, ZaDbObject::desc(), &pseudoConstructor);
}
void ZaDbProxyObject::rxUninit() { zaDbDwgClassMap()->uninitEntry(zadb_proxy_entity::kObjectSlot); }

ZaDbProxyObject::ZaDbProxyObject() : ZaDbObject(new ZaDbProxyObjectImpl) {
  // The implementation object is also the ZaProxyStuff that proxyStuff() returns, so the cast here
  // and the one there both rely on the constructor having passed a ZaDbProxyObjectImpl to the
  // base.
  auto* impl = static_cast<ZaDbProxyObjectImpl*>(ZaDbSystemInternals::getImpl(this));
  impl->m_owner = this;
  impl->setFlag(ZaDbObjectImpl::kProxy, true);
}

// Returns changeable data from a const method, so constness protects nothing here. The filing
// methods and the getters check the open mode themselves before they use it.
ZaProxyStuff& ZaDbProxyObject::proxyStuff() const {
  return *static_cast<ZaDbProxyObjectImpl*>(ZaDbSystemInternals::getImpl(this));
}

ZaResult ZaDbProxyObject::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dwgInFields(filer);
  // The base fields stand before the proxy data, in the same order as dwgOutFields writes them.
  // After a failed base read the filer's position means nothing for the proxy data, so that part
  // is skipped.
  return result == eOk ? proxyStuff().dwgInFields(filer) : result;
}

ZaResult ZaDbProxyObject::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dwgOutFields(filer);
  // The proxy part gives no status here: the result returned is the base's alone.
  if (result == eOk) proxyStuff().dwgOutFields(filer);
  return result;
}

ZaResult ZaDbProxyObject::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbObject::dxfInFields(filer);
  if (result != eOk) return result;
  namespace L = ZaDbFileLiterals::Proxy;
  // The markers are the object ones; ZaDbProxyEntity passes its own pair to the same helper. The
  // base must have consumed its groups first, because the helper decides by the marker that stands
  // next.
  return zadb_proxy_entity::readProxyGroups(filer, proxyStuff(), L::kObjectMarker, L::kZombieObjectMarker);
}

ZaResult ZaDbProxyObject::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbObject::dxfOutFields(filer);
  if (result != eOk) return result;
  proxyStuff().dxfOutFields(filer);
  return eOk;
}

namespace zadb_proxy_entity {
constexpr std::uint32_t kMayErase = 0x1;
constexpr std::uint32_t kMayTransform = 0x2;
// For objects these two bits choose the merge style. Proxy entities read the same values, 0x100
// and 0x200, as permissions for line weight and plot style, so a flag word can be interpreted only
// with the kind of proxy known.
constexpr std::uint32_t kMergeReplace = 0x100;
constexpr std::uint32_t kMergeMangle = 0x200;
// Compared with the drawing's original file version in transformedGraphics: 22 and above use
// ZaGrDataTransformer, 21 and below use ZaGrDataSaverR14.
constexpr int kFirstTransformRecords = 22;

// A proxy whose class is not resolved has no flags at all, so every operation that needs a
// permission bit is refused for it.
std::uint32_t flagsOf(const ZaProxyStuff& stuff) { return stuff.m_pClass ? stuff.m_pClass->proxyFlags() : 0; }
// Taking the getter as a member pointer lets the class name, DXF name and application name share
// one null check; without a class each is empty.
ZaString nameOf(const ZaProxyStuff& stuff, ZaString (ZaRxClass::*get)() const) {
  return stuff.m_pClass ? (stuff.m_pClass.get()->*get)() : ZaString();
}
}  // namespace zadb_proxy_entity

std::uint32_t ZaDbProxyObject::proxyFlags() const {
  assertReadEnabled();
  return zadb_proxy_entity::flagsOf(proxyStuff());
}
ZaString ZaDbProxyObject::originalClassName() const {
  assertReadEnabled();
  return zadb_proxy_entity::nameOf(proxyStuff(), &ZaRxClass::name);
}
ZaString ZaDbProxyObject::originalDxfName() const {
  assertReadEnabled();
  return zadb_proxy_entity::nameOf(proxyStuff(), &ZaRxClass::dxfName);
}
ZaString ZaDbProxyObject::applicationDescription() const {
  assertReadEnabled();
  return zadb_proxy_entity::nameOf(proxyStuff(), &ZaRxClass::appName);
}

ZaDb::DuplicateRecordCloning ZaDbProxyObject::mergeStyle() const {
  namespace E = zadb_proxy_entity;
  const std::uint32_t flags = E::flagsOf(proxyStuff());
  // Replace is tested first and wins when both bits are set: 0x300 gives kDrcReplace, 0x200 alone
  // gives kDrcMangleName, and neither bit gives kDrcIgnore.
  if (flags & E::kMergeReplace) return ZaDb::kDrcReplace;
  return flags & E::kMergeMangle ? ZaDb::kDrcMangleName : ZaDb::kDrcIgnore;
}

ZaResult ZaDbProxyObject::subErase(bool) {
  // The argument is not looked at; the class's flag alone decides.
  // ZaDbIOModuleImpl::AllowProxyErase sets this same 0x1 bit on the class, not on one object, so
  // it affects the other proxies of that class too.
  return zadb_proxy_entity::flagsOf(proxyStuff()) & zadb_proxy_entity::kMayErase ? eOk : eNotAllowedForThisProxy;
}

namespace zadb_proxy_entity {
constexpr std::uint32_t kMayClone = 0x80;

/// The answer of the cloning table; context 7 answers `wblockWith` for the
/// mapping's proxy override.
bool cloneTable(const ZaDbIdMapping& mapping, std::int32_t wblockWith) {
  const std::int32_t context = mapping.deepCloneContext();
  // These contexts answer true whatever override was asked about, so both public questions below
  // say yes for them. wblockProxy asks the allowing question first, and so it clones.
  if (context == 3 || context == 4 || context == 6 || context == 9 || context == 10) return true;
  if (context != ZaDb::kCloneWblock) return false;
  // A mapping of another implementation has no override to read and answers false. With
  // kProxyCloneSkipDisabled set, a wblock makes cloningContextAllowsAnyProxy false and
  // cloningSkipsDisabledProxies true.
  const auto* impl = dynamic_cast<const ZaDbIdMappingImpl*>(&mapping);
  return impl && impl->proxyCloningOverride() == wblockWith;
}

/// A refused clone: eNotAllowedForThisProxy naming the application and
/// the original class.
class RefusedCloneContext : public ZaErrorContext {
 public:
  // The context holds its own copy of the text, so the description can still be read after the
  // proxy that caused the error is closed.
  explicit RefusedCloneContext(const ZaString& text) : m_text(text) {}
  ZaString description() const override { return m_text; }
  ZaResult code() const override { return eNotAllowedForThisProxy; }

 private:
  ZaString m_text;
};

[[noreturn]] void refuseClone(const ZaProxyStuff& stuff) {
  // Application Foo and class Bar give: Foo - "Bar". Without a resolved class both names are empty
  // and only the dash and the quotes remain.
  const ZaString text = nameOf(stuff, &ZaRxClass::appName) + L" - \"" + nameOf(stuff, &ZaRxClass::name) + L"\"";
  throw ZaError(zaNewErrorContext<RefusedCloneContext>(text).get());
}

// Shared by objects and entities, whose base clone calls differ; the caller hands its own in as
// `clone`. It runs before this returns, if at all, so the callers' lambdas may capture by
// reference.
template <class Clone>
ZaSmartPtr<ZaDbObject> wblockProxy(const ZaProxyStuff& stuff, const ZaDbIdMapping& mapping, Clone clone) {
  // There are three outcomes, and their order matters: clone when the class or the context permits
  // it, null when disabled proxies are to be skipped, else an exception. Testing the skip first
  // would drop proxies in the contexts where both questions answer true.
  if ((flagsOf(stuff) & kMayClone) || cloningContextAllowsAnyProxy(mapping)) return clone();
  if (cloningSkipsDisabledProxies(mapping)) return ZaSmartPtr<ZaDbObject>();
  // refuseClone never returns, which is why no return statement follows.
  refuseClone(stuff);
}
}  // namespace zadb_proxy_entity

bool cloningContextAllowsAnyProxy(const ZaDbIdMapping& mapping) {
  return zadb_proxy_entity::cloneTable(mapping, ZaDbIdMappingImpl::kProxyCloneAny);
}

bool cloningSkipsDisabledProxies(const ZaDbIdMapping& mapping) {
  return zadb_proxy_entity::cloneTable(mapping, ZaDbIdMappingImpl::kProxyCloneSkipDisabled);
}

ZaSmartPtr<ZaDbObject> ZaDbProxyObject::subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  if (zadb_proxy_entity::flagsOf(proxyStuff()) & zadb_proxy_entity::kMayClone)
    return ZaDbObject::subDeepClone(mapping, owner, primary);
  const std::int32_t context = mapping.deepCloneContext();
  // In these contexts a proxy that may not be cloned is left out quietly with a null result, which
  // callers must expect. Any other context throws through refuseClone.
  if (context == 0 || context == ZaDb::kCloneExplode || context == ZaDb::kCloneObjects) return ZaSmartPtr<ZaDbObject>();
  zadb_proxy_entity::refuseClone(proxyStuff());
}

ZaSmartPtr<ZaDbObject> ZaDbProxyObject::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  return zadb_proxy_entity::wblockProxy(proxyStuff(), mapping,
                                        [&] { return ZaDbObject::subWblockClone(mapping, owner, primary); });
}

// ----- Proxy entity -----

ZaRxClass* ZaDbProxyEntity::desc() { return g_zaDbRegistredDwgClasses[zadb_proxy_entity::kEntitySlot]; }
ZaRxClass* ZaDbProxyEntity::isA() const { return desc(); }
ZaRxObject* ZaDbProxyEntity::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, desc())) return found;
  return ZaDbEntity::queryX(c);
}
ZaSmartPtr<ZaDbProxyEntity> ZaDbProxyEntity::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbProxyEntity>();
  return ZaSmartPtr<ZaDbProxyEntity>(static_cast<ZaDbProxyEntity*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbProxyEntity> ZaDbProxyEntity::createObject() {
  return ZaSmartPtr<ZaDbProxyEntity>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbProxyEntity::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbProxyEntity, kZaRxObjAttach); }
void ZaDbProxyEntity::rxInit() { rxInit(nullptr); }
void ZaDbProxyEntity::rxInit(AppNameChangeFuncPtr) {
  zaDbDwgClassMap()->initBuiltIn(zadb_proxy_entity::kEntitySlot, ZaDbEntity::desc(), &pseudoConstructor);
}
void ZaDbProxyEntity::rxUninit() { zaDbDwgClassMap()->uninitEntry(zadb_proxy_entity::kEntitySlot); }

ZaDbProxyEntity::ZaDbProxyEntity() : ZaDbEntity(new ZaDbProxyEntityImpl) {
  auto* impl = static_cast<ZaDbProxyEntityImpl*>(entityImpl());
  impl->m_owner = this;
  impl->setFlag(ZaDbObjectImpl::kProxy, true);
}

std::uint32_t ZaDbProxyEntity::graphicsMetafileType() const {
  // The downcast holds because proxyStuff() of a proxy entity always refers to its
  // ZaDbProxyEntityImpl. The value is set by zadbDwgSetProxyGraphics when graphics come from a
  // file.
  return static_cast<const ZaDbProxyEntityImpl&>(proxyStuff()).m_metafileType;
}

ZaProxyStuff& ZaDbProxyEntity::proxyStuff() const { return *static_cast<ZaDbProxyEntityImpl*>(entityImpl()); }

ZaResult ZaDbProxyEntity::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dwgInFields(filer);
  return result == eOk ? proxyStuff().dwgInFields(filer) : result;
}

ZaResult ZaDbProxyEntity::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result == eOk) proxyStuff().dwgOutFields(filer);
  return result;
}

ZaResult ZaDbProxyEntity::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  namespace L = ZaDbFileLiterals::Proxy;
  return zadb_proxy_entity::readProxyGroups(filer, proxyStuff(), L::kEntityMarker, L::kZombieEntityMarker);
}

ZaResult ZaDbProxyEntity::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  proxyStuff().dxfOutFields(filer);
  return eOk;
}

std::uint32_t ZaDbProxyEntity::proxyFlags() const {
  assertReadEnabled();
  return proxyStuff().m_pClass ? proxyStuff().m_pClass->proxyFlags() : 0;
}
ZaString ZaDbProxyEntity::originalClassName() const {
  assertReadEnabled();
  return proxyStuff().m_pClass ? proxyStuff().m_pClass->name() : ZaString();
}
ZaString ZaDbProxyEntity::originalDxfName() const {
  assertReadEnabled();
  return proxyStuff().m_pClass ? proxyStuff().m_pClass->dxfName() : ZaString();
}
ZaString ZaDbProxyEntity::applicationDescription() const {
  assertReadEnabled();
  return proxyStuff().m_pClass ? proxyStuff().m_pClass->appName() : ZaString();
}
void ZaDbProxyEntity::getReferences(ZaArray<ZaDbObjectId>& ids) const {
  assertReadEnabled();
  // The caller's array is replaced, not added to. Null and repeated ids are passed on as they are
  // stored, and the reference type kept beside each id is dropped.
  ids.clear();
  for (const ZaDbTypedId& ref : proxyStuff().m_references) ids.append(ref.id);
}

ZaSmartPtr<ZaDbObject> ZaDbProxyEntity::subDeepClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  // Unlike ZaDbProxyObject::subDeepClone, a refusal here is a null result in every context and
  // never an exception. subWblockClone below can still throw.
  if (!(zadb_proxy_entity::flagsOf(proxyStuff()) & zadb_proxy_entity::kMayClone)) return ZaSmartPtr<ZaDbObject>();
  return ZaDbEntity::subDeepClone(mapping, owner, primary);
}

ZaSmartPtr<ZaDbObject> ZaDbProxyEntity::subWblockClone(ZaDbIdMapping& mapping, ZaDbObject* owner, bool primary) const {
  return zadb_proxy_entity::wblockProxy(proxyStuff(), mapping,
                                        [&] { return ZaDbEntity::subWblockClone(mapping, owner, primary); });
}

namespace zadb_proxy_entity {
// One permission bit per property, checked by the setters below. A flag word of 0x0C, for example,
// lets colour and layer change and refuses the rest.
constexpr std::uint32_t kMayColour = 0x4, kMayLayer = 0x8, kMayLinetype = 0x10, kMayLinetypeScale = 0x20;
constexpr std::uint32_t kMayVisibility = 0x40, kMayLineWeight = 0x100, kMayPlotStyle = 0x200, kMayMaterial = 0x800;
}  // namespace zadb_proxy_entity

// Expands to the setter's whole return statement. The base call is qualified with ZaDbEntity, so
// it does not dispatch back to the override it stands in. Without the permission bit the base is
// not reached and nothing changes.
#define ZADB_PROXY_ENTITY_GUARD(flag, call) \
  return (zadb_proxy_entity::flagsOf(proxyStuff()) & zadb_proxy_entity::flag) ? ZaDbEntity::call : eNotAllowedForThisProxy

// Colour by value, index or id is guarded by the same bit, so no form gets round a refusal given
// to another; the layer and linetype overloads follow the same rule.
ZaResult ZaDbProxyEntity::setColor(const ZaCmColor& color, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayColour, setColor(color, subs));
}
ZaResult ZaDbProxyEntity::setColorIndex(std::uint16_t index, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayColour, setColorIndex(index, subs));
}
ZaResult ZaDbProxyEntity::setColorId(const ZaDbObjectId& id, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayColour, setColorId(id, subs));
}
ZaResult ZaDbProxyEntity::setLayer(const ZaString& name, bool subs, bool hidden) {
  ZADB_PROXY_ENTITY_GUARD(kMayLayer, setLayer(name, subs, hidden));
}
ZaResult ZaDbProxyEntity::setLayer(const ZaDbObjectId& id, bool subs, bool hidden) {
  ZADB_PROXY_ENTITY_GUARD(kMayLayer, setLayer(id, subs, hidden));
}
ZaResult ZaDbProxyEntity::setLinetype(const ZaString& name, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayLinetype, setLinetype(name, subs));
}
ZaResult ZaDbProxyEntity::setLinetype(const ZaDbObjectId& id, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayLinetype, setLinetype(id, subs));
}
ZaResult ZaDbProxyEntity::setMaterial(const ZaDbObjectId& id, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayMaterial, setMaterial(id, subs));
}
ZaResult ZaDbProxyEntity::setLinetypeScale(double scale, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayLinetypeScale, setLinetypeScale(scale, subs));
}
ZaResult ZaDbProxyEntity::setLineWeight(ZaDb::LineWeight weight, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayLineWeight, setLineWeight(weight, subs));
}
ZaResult ZaDbProxyEntity::setPlotStyleName(ZaDb::PlotStyleNameType type, const ZaDbObjectId& id, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayPlotStyle, setPlotStyleName(type, id, subs));
}
ZaResult ZaDbProxyEntity::subSetVisibility(ZaDb::Visibility value, bool subs) {
  ZADB_PROXY_ENTITY_GUARD(kMayVisibility, subSetVisibility(value, subs));
}
#undef ZADB_PROXY_ENTITY_GUARD

ZaResult ZaDbProxyEntity::subErase(bool) {
  return zadb_proxy_entity::flagsOf(proxyStuff()) & zadb_proxy_entity::kMayErase ? eOk : eNotAllowedForThisProxy;
}

namespace zadb_proxy_entity {
/// The entity's graphics recorded again through `m`.
std::vector<std::uint8_t> transformedGraphics(const ZaDbEntity* entity, ZaDbDatabase* db, const ZaGeMatrix3d& m) {
  // The record form follows the version of the file the drawing came from, not the version a later
  // save may ask for.
  const ZaDb::DwgVersion version = db->originalFileVersion();
  if (version >= kFirstTransformRecords) {
    ZaStaticRxObject<ZaGrDataTransformer> saver(m);
    // The saver needs the drawing and version before it records. Its stream is returned by value,
    // so the bytes outlive the saver, which is local to this block.
    saver.init(db, version);
    saver.saveGraphics(entity);
    return saver.stream();
  }
  ZaStaticRxObject<ZaGrDataSaverR14> saver(m);
  saver.init(db, version);
  saver.saveGraphics(entity);
  return saver.stream();
}

/// The kept transform becomes `m` after what it held.
void keepTransform(ZaDbEntity* entity, const ZaGeMatrix3d& m) {
  namespace L = ZaDbFileLiterals::ProxyWrapper;
  // The dictionary is made on first use, since a proxy need not have one; it is then opened for
  // write because a new entry may be added.
  if (entity->extensionDictionary().isNull()) entity->createExtensionDictionary();
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(entity->extensionDictionary().safeOpenObject(ZaDb::kForWrite).get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  const ZaDbObjectId keptId = dict->getAt(ZaString(L::kEntityDataKey));
  if (!keptId.isNull()) {
    ZaSmartPtr<ZaDbProxyEntityData> kept = ZaDbProxyEntityData::cast(keptId.safeOpenObject(ZaDb::kForWrite).get());
    if (!kept) throw ZaError(eNotThatKindOfClass);
    // The new transform goes on the left so that it applies after the kept one. With a kept move
    // of 5 along X and a new scale by 2, the origin lands at 10; the reverse product would leave
    // it at 5.
    kept->setMatrix(m * kept->getMatrix());
    return;
  }
  ZaSmartPtr<ZaDbProxyEntityData> data = ZaDbProxyEntityData::createObject();
  data->setMatrix(m);
  // The data object joins the entity's database and is then entered under the key, where the
  // lookup above finds it at the next transform and multiplies into it instead of adding a second
  // one.
  entity->database()->addZaDbObject(data.get());
  dict->setAt(ZaString(L::kEntityDataKey), data.get());
}
}  // namespace zadb_proxy_entity

ZaResult ZaDbProxyEntity::subTransformBy(const ZaGeMatrix3d& m) {
  namespace E = zadb_proxy_entity;
  // The refusals come before any change, so an entity that is refused keeps its graphics, kept
  // transform and extended data. A missing database is refused as well, since the file version and
  // the recording depend on it.
  if (!(E::flagsOf(proxyStuff()) & E::kMayTransform)) return eNotAllowedForThisProxy;
  // Moves, rotations and equal scaling pass; scaling by 2, 2, 2 is accepted, by 2, 1, 1 it is not.
  if (!m.isUniScaledOrtho()) return eCannotScaleNonUniformly;
  assertWriteEnabled();
  ZaDbDatabase* db = database();
  if (!db) return eNotInDatabase;
  // The new graphics are complete in a separate vector before the entity's own buffer is requested
  // at the new size, because the recording works from the entity as it still stands.
  const std::vector<std::uint8_t> graphics = E::transformedGraphics(this, db, m);
  std::uint8_t* buffer = entityImpl()->getGrDataBuffer(std::uint32_t(graphics.size()));
  if (buffer && !graphics.empty()) std::copy(graphics.begin(), graphics.end(), buffer);
  // The transform is kept in the entity's extension dictionary, so this step is only for an entity
  // that has an id in a database.
  if (objectId().isValid()) E::keepTransform(this, m);
  xDataTransformBy(m);
  return eOk;
}

namespace zadb_proxy_entity {
/// The metafile type of graphics of `size` bytes read into a drawing:
/// none up to an empty stream's 8 bytes, else full graphics unless the
/// drawing saves only the bounding box (PROXYGRAPHICS 0).
std::uint32_t metafileType(ZaDbDatabase* db, std::size_t size) {
  if (size <= 8) return 0;
  // Without a database there is no PROXYGRAPHICS setting to ask, and the answer is 2. So 8 bytes
  // give 0, while 9 bytes give 1 when the setting is 0 and 2 otherwise.
  return db && ZaDbDatabaseImpl::getImpl(db)->getPROXYGRAPHICS() == 0 ? 1 : 2;
}
}  // namespace zadb_proxy_entity

bool ZaDbProxyEntity::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  return zadbEntityWithGrDataExt().worldDraw(this, wd);
}

void zadbDwgSetProxyGraphics(ZaDbObject* object, const std::vector<std::uint8_t>& graphics, bool fromFile) {
  // Objects that are not proxy entities are passed over silently, so callers may hand in any
  // object.
  auto* proxy = dynamic_cast<ZaDbProxyEntity*>(object);
  if (!proxy) return;
  auto* impl = static_cast<ZaDbProxyEntityImpl*>(proxy->proxyStuff().getEntityImpl());
  // Set before the test for empty graphics, so a file record without graphics still resets the
  // type to 0. Graphics from elsewhere leave the type alone.
  if (fromFile) impl->m_metafileType = zadb_proxy_entity::metafileType(proxy->database(), graphics.size());
  // Empty input does not clear graphics the entity already holds.
  if (graphics.empty()) return;
  std::uint8_t* buffer = impl->getGrDataBuffer(std::uint32_t(graphics.size()));
  if (buffer) std::copy(graphics.begin(), graphics.end(), buffer);
}

void zadbDwgWriteEntityGraphics(ZaDwgStream& stream, const ZaDbObject* object) {
  // Objects that are not entities get nothing written, not even the presence flag.
  if (!dynamic_cast<const ZaDbEntity*>(object)) return;
  const auto* proxy = dynamic_cast<const ZaDbProxyEntity*>(object);
  const ZaBinaryData* graphics = proxy ? &proxy->proxyStuff().getEntityImpl()->grData() : nullptr;
  // Every entity gets this flag, and it is false for those that are not proxies. A proxy with 12
  // bytes of graphics writes true, the size 12 and then the bytes; one without writes only false.
  stream.wrBool(graphics && !graphics->empty());
  if (!graphics || graphics->empty()) return;
  // The width of the size field depends on the stream's version: 64 bits from kDHL_2400a on, 32
  // bits before. A reader must choose by the same limit or it loses its place in the record.
  if (stream.dwgVersion() >= ZaDb::kDHL_2400a) stream.wrInt64(std::int64_t(graphics->size()));
  else stream.wrRawUInt32(std::uint32_t(graphics->size()));
  stream.wrBytes(graphics->asArrayPtr(), std::uint32_t(graphics->size()));
}

// Null tells callers that the object is no proxy, and a null object gives null too, as both casts
// fail on it. The data returned may be changed even though the object is const.
ZaProxyStuff* zadbProxyStuffOf(const ZaDbObject* object) {
  if (const auto* entity = dynamic_cast<const ZaDbProxyEntity*>(object)) return &entity->proxyStuff();
  if (const auto* plain = dynamic_cast<const ZaDbProxyObject*>(object)) return &plain->proxyStuff();
  return nullptr;
}

std::int16_t zadbDwgRecordType(const ZaDbObject* object, ZaDwgStream& stream, std::int16_t type) {
  ZaProxyStuff* stuff = zadbProxyStuffOf(object);
  if (!stuff) return type;
  // The proxy data is fitted to the stream before saveAsClass is asked, so that the answer can
  // take this save into account.
  stuff->adjustProxyForSave(&stream);
  ZaDbDatabase* db = object->database();
  ZaRxClass* original = stuff->saveAsClass(nullptr);
  // The number comes from the drawing's class list by the original class's name. Without a class,
  // a database or an entry in that list it is 0, which leads to the generic proxy types below.
  const int number = original && db ? ZaDbDatabaseImpl::getImpl(db)->classList().classNumber(original->name()) : 0;
  if (number) return std::int16_t(number);
  // Cleared together with the fallback type, so that the data does not stay marked as saved in its
  // original form while the record is typed as a proxy.
  stuff->m_bSaveAsOriginal = false;
  // Only a proxy entity's data has an entity implementation, which is what separates 498 from 499
  // here.
  return stuff->getEntityImpl() ? zadb_proxy_entity::kEntityItemClass : zadb_proxy_entity::kObjectItemClass;
}
