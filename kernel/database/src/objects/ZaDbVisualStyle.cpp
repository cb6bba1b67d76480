// Visual style objects: registration, accessors and the style's name.
#include "database/objects/ZaDbVisualStyle.h"

#include "runtime/rx/RxInit.h"
#include "database/object/ZaCmColor.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbHostAppServices.h"
#include "filing/ZaDbSavedByMark.h"
#include "objects/ZaDbVisualStyleRoundTrip.h"
#include "runtime/rx/ZaError.h"
#include "database/filing/ZaDbObjectToProxy.h"

namespace zadb_visualstyle {
// Registers the visual style class at run time, gives checked access to a style's data, and
// prepares styles after loading and before saving. The class descriptor held here is set by
// rxInit, and casting, creating and querying depend on it, so registration has to come first. The
// accessors check the open mode and then work on the implementation object, mostly on its m_style,
// where a refused trait becomes an exception. The load and save steps work on the same m_style,
// removing or adding the marks and round-trip data that older file versions need.
ZaRxClass* g_pDesc = nullptr;

// Turns a false result from the style data into eInvalidInput, so that callers of the trait
// setters need not check a return value.
void require(bool accepted) {
  if (!accepted) throw ZaError(eInvalidInput);
}
}  // namespace zadb_visualstyle

ZaRxClass* ZaDbVisualStyle::desc() { return zadb_visualstyle::g_pDesc; }
ZaRxClass* ZaDbVisualStyle::isA() const { return zadb_visualstyle::g_pDesc; }
ZaRxObject* ZaDbVisualStyle::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The class itself is tried first and the base class afterwards, so a request for a parent class
  // is still answered.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_visualstyle::g_pDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbVisualStyle> ZaDbVisualStyle::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbVisualStyle>();
  // Attaching makes the smart pointer take over the reference that queryX returns instead of
  // adding another, which would never be released.
  return ZaSmartPtr<ZaDbVisualStyle>(static_cast<ZaDbVisualStyle*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbVisualStyle> ZaDbVisualStyle::createObject() {
  // Creation goes through the registered descriptor rather than a direct new, so it depends on
  // rxInit having run.
  return ZaSmartPtr<ZaDbVisualStyle>(::zaRxCreateFrom(desc()));
}
ZaRxObjectPtr ZaDbVisualStyle::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbVisualStyle, kZaRxObjAttach); }
void ZaDbVisualStyle::rxInit() { rxInit(nullptr); }
void ZaDbVisualStyle::rxUninit() {
  if (!zadb_visualstyle::g_pDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(zadb_visualstyle::g_pDesc);
}
void ZaDbVisualStyle::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  // A second registration throws instead of replacing the descriptor that existing callers may
  // already hold.
  if (zadb_visualstyle::g_pDesc) throw ZaError(eExtendedError);
  zadb_visualstyle::g_pDesc =
      newZaRxClass(ZaDbFileLiterals::kVisualStyleClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::DwgVersion(26),
                   0, 0xFFF, ZaDbFileLiterals::kVisualStyleDxfName, ZaDbFileLiterals::kObjectDbxClasses,
                   appNameChangeFunc, 0x180);
}

void ZaDbVisualStyle::setDescription(const ZaString& description) {
  assertWriteEnabled();
  styleImpl()->m_description = description;
}
// The comma operator runs the read check first and then yields the value; the other one-line
// getters work the same way.
ZaString ZaDbVisualStyle::description() const { return assertReadEnabled(), styleImpl()->m_description; }

void ZaDbVisualStyle::setType(ZaGiVisualStyle::Type type) {
  assertWriteEnabled();
  styleImpl()->m_style.setType(type);
}
ZaGiVisualStyle::Type ZaDbVisualStyle::type() const { return assertReadEnabled(), styleImpl()->m_style.type(); }

void ZaDbVisualStyle::setFaceStyle(const ZaGiFaceStyle& style) {
  assertWriteEnabled();
  styleImpl()->m_style.setFaceStyle(style);
}
const ZaGiFaceStyle& ZaDbVisualStyle::faceStyle() const {
  // std::as_const selects the const overload, so reading does not go through the one meant for
  // changes. The caller gets a reference, not a copy, and must not keep it longer than the style.
  return assertReadEnabled(), std::as_const(styleImpl()->m_style).faceStyle();
}
void ZaDbVisualStyle::setEdgeStyle(const ZaGiEdgeStyle& style) {
  assertWriteEnabled();
  styleImpl()->m_style.setEdgeStyle(style);
}
const ZaGiEdgeStyle& ZaDbVisualStyle::edgeStyle() const {
  return assertReadEnabled(), std::as_const(styleImpl()->m_style).edgeStyle();
}
void ZaDbVisualStyle::setDisplayStyle(const ZaGiDisplayStyle& style) {
  assertWriteEnabled();
  styleImpl()->m_style.setDisplayStyle(style);
}
const ZaGiDisplayStyle& ZaDbVisualStyle::displayStyle() const {
  return assertReadEnabled(), std::as_const(styleImpl()->m_style).displayStyle();
}

void ZaDbVisualStyle::setInternalUseOnly(bool internalUseOnly) {
  assertWriteEnabled();
  styleImpl()->m_internalUseOnly = internalUseOnly;
}
bool ZaDbVisualStyle::isInternalUseOnly() const { return assertReadEnabled(), styleImpl()->m_internalUseOnly; }

void ZaDbVisualStyle::setTrait(ZaGiVisualStyleProperties::Property prop, const ZaGiVariant* value,
                               ZaGiVisualStyleOperations::Operation op) {
  assertWriteEnabled();
  // The style data decides whether the property accepts this value and operation; the overloads
  // below differ only in the type of value they pass on.
  zadb_visualstyle::require(styleImpl()->m_style.setTrait(prop, value, op));
}
void ZaDbVisualStyle::setTrait(ZaGiVisualStyleProperties::Property prop, int value,
                               ZaGiVisualStyleOperations::Operation op) {
  assertWriteEnabled();
  zadb_visualstyle::require(styleImpl()->m_style.setTrait(prop, value, op));
}
void ZaDbVisualStyle::setTrait(ZaGiVisualStyleProperties::Property prop, bool value,
                               ZaGiVisualStyleOperations::Operation op) {
  assertWriteEnabled();
  zadb_visualstyle::require(styleImpl()->m_style.setTrait(prop, value, op));
}
void ZaDbVisualStyle::setTrait(ZaGiVisualStyleProperties::Property prop, double value,
                               ZaGiVisualStyleOperations::Operation op) {
  assertWriteEnabled();
  zadb_visualstyle::require(styleImpl()->m_style.setTrait(prop, value, op));
}
void ZaDbVisualStyle::setTrait(ZaGiVisualStyleProperties::Property prop, const ZaCmColor* value,
                               ZaGiVisualStyleOperations::Operation op) {
  assertWriteEnabled();
  // The pointer is read two lines further down, so null has to be refused here.
  zadb_visualstyle::require(value != nullptr);
  ZaCmEntityColor color;
  // Only the packed value from color() is carried over; anything else the ZaCmColor holds does not
  // reach the trait.
  color.setColor(value->color());
  zadb_visualstyle::require(styleImpl()->m_style.setTrait(prop, color, op));
}
void ZaDbVisualStyle::setTrait(ZaGiVisualStyleProperties::Property prop, const ZaString& value,
                               ZaGiVisualStyleOperations::Operation op) {
  assertWriteEnabled();
  zadb_visualstyle::require(styleImpl()->m_style.setTrait(prop, value, op));
}

ZaSmartPtr<ZaGiVariant> ZaDbVisualStyle::trait(ZaGiVisualStyleProperties::Property prop,
                                               ZaGiVisualStyleOperations::Operation* op) const {
  assertReadEnabled();
  return styleImpl()->m_style.trait(prop, op);
}

void ZaDbVisualStyle::setTraitFlag(ZaGiVisualStyleProperties::Property prop, unsigned int flag, bool enable) {
  assertWriteEnabled();
  zadb_visualstyle::require(styleImpl()->m_style.setTraitFlag(prop, flag, enable));
}
bool ZaDbVisualStyle::traitFlag(ZaGiVisualStyleProperties::Property prop, unsigned int flag) const {
  assertReadEnabled();
  return styleImpl()->m_style.traitFlag(prop, flag);
}

// A style does not store its name: it is the key under which the owning dictionary lists it. A
// null or erased owner and an owner that is not a dictionary each throw their own error, and the
// argument is then left unchanged.
void ZaDbVisualStyle::name(ZaString& name) const {
  assertReadEnabled();
  const ZaDbObjectId owner = ownerId();
  if (owner.isNull() || owner.isErased()) throw ZaError(eInvalidOwnerObject);
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.safeOpenObject().get());
  if (!dict) throw ZaError(eNotThatKindOfClass);
  name = dict->nameAt(objectId());
}

// Styles of the two-dimensional wireframe type are drawn in file order.
// The mark of older files goes; what they could not hold comes back from
// the round-trip record.
void ZaDbVisualStyleImpl::composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaDbObjectImpl::composeForLoad(object, saveType, version);
  zadbRemoveSavedByMark(object);
  // The type tested is the one read from the file, because the round-trip record is applied only
  // afterwards.
  if (m_style.type() == ZaGiVisualStyle::k2DWireframe) {
    m_style.value(ZaGiVisualStyleProperties::kPost2010Prop28).set(true);  // in file order
    m_style.value(ZaGiVisualStyleProperties::kPost2010Prop30).set(false);
  }
  // Runs last, so that values restored from the record are not overwritten by the settings above.
  zadbVisualStyleFromRoundTrip(object, *this);
}

void ZaDbVisualStyleImpl::decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaDbVisualStyle> style = ZaDbVisualStyle::cast(object);
  ZaDbDatabase* db = object->database();
  // A custom style that is anonymous and that nothing refers to is erased instead of saved. The
  // search for references stands last in the condition, so it runs only for styles that pass the
  // other tests.
  if (style && db && m_style.type() == ZaGiVisualStyle::kCustom && !object->ownerId().isNull() &&
      isAnonimousVisualStyle(style.get()) && !doesVisualStyleHaveReferences(db, object->objectId())) {
    object->erase(true);
    return;
  }
  ZaDbObjectImpl::decomposeForSave(object, saveType, version);
  // The version limits build on each other: a save to kDHL_1800 adds the mark and goes on to the
  // round-trip data, while one to kDHL_1014 adds the mark and ends in the branch below.
  if (version <= ZaDb::kDHL_1800) zadbAppendSavedByMark(object);
  if (version <= ZaDb::kDHL_1014) {
    // With round-trip data a DXF file keeps the style as a proxy object.
    auto* host = object->database() ? dynamic_cast<ZaDbHostAppServices*>(object->database()->appServices()) : nullptr;
    // Without round-trip saving the style is erased. Otherwise a DXF save to kDHL_1012 or
    // kDHL_1014 makes it a proxy, and a DWG save leaves it as it is. When the services object is
    // not a ZaDbHostAppServices, the setting is not asked and the style is not erased.
    if (host && !host->getSAVEROUNDTRIP())
      object->erase(true);
    else if (saveType != ZaDb::kDwg && version >= ZaDb::kDHL_1012)
      zadbSaveAsProxy(object, saveType, version);
    return;
  }
  zadbVisualStyleToRoundTrip(object, *this, version);
}
