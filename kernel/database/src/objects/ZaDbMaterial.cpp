// Materials: registration, defaults, accessors, the name and erasing.
#include "database/objects/ZaDbMaterial.h"

#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"

namespace zadb_material {
// Null until rxInit registers the class. The registration calls use it as their state: a second
// rxInit throws, and so does rxUninit before any rxInit.
ZaRxClass* g_pDesc = nullptr;
}  // namespace zadb_material

ZaRxClass* ZaDbMaterial::desc() { return zadb_material::g_pDesc; }
ZaRxClass* ZaDbMaterial::isA() const { return zadb_material::g_pDesc; }
ZaRxObject* ZaDbMaterial::queryX(const ZaRxClass* c) const {
  if (!c) return nullptr;
  // The lookup tries this class first and then the base, so a request for a parent class or for an
  // extension attached to one still finds an answer.
  if (ZaRxObject* found = ::zaRxQueryOwn(this, c, zadb_material::g_pDesc)) return found;
  return ZaDbObject::queryX(c);
}
ZaSmartPtr<ZaDbMaterial> ZaDbMaterial::cast(const ZaRxObject* object) {
  if (!object) return ZaSmartPtr<ZaDbMaterial>();
  // queryX hands back a reference that is already counted. Attaching takes it over; adding another
  // count here would leave the object alive for good.
  return ZaSmartPtr<ZaDbMaterial>(static_cast<ZaDbMaterial*>(object->queryX(desc())), kZaRxObjAttach);
}
ZaSmartPtr<ZaDbMaterial> ZaDbMaterial::createObject() { return ZaSmartPtr<ZaDbMaterial>(::zaRxCreateFrom(desc())); }
ZaRxObjectPtr ZaDbMaterial::pseudoConstructor() { return ZaRxObjectPtr(new ZaDbMaterial, kZaRxObjAttach); }
void ZaDbMaterial::rxInit() { rxInit(nullptr); }
void ZaDbMaterial::rxUninit() {
  if (!zadb_material::g_pDesc) throw ZaError(eNotInitializedYet);
  ::zaRxUninitClass(zadb_material::g_pDesc);
}
void ZaDbMaterial::rxInit(AppNameChangeFuncPtr appNameChangeFunc) {
  if (zadb_material::g_pDesc) throw ZaError(eExtendedError);
  zadb_material::g_pDesc =
      newZaRxClass(ZaDbFileLiterals::kMaterialClassName, ZaDbObject::desc(), &pseudoConstructor, ZaDb::kDHL_1015, 14,
                   1153, ZaDbFileLiterals::kMaterialDxfName, ZaDbFileLiterals::kObjectDbxClasses, appNameChangeFunc, 384);
}

ZaDbMaterialImpl::ZaDbMaterialImpl() {
  // Refraction starts from the scene in both copies of its map, so that the channel and its sync
  // map agree from the beginning and copying in either direction changes nothing.
  m_refractionSync.setSource(ZaGiMaterialMap::kSourceScene);
  m_channels[kRefraction].setSource(ZaGiMaterialMap::kSourceScene);
}

ZaGiMaterialMap& ZaDbMaterialImpl::syncMap(int channel) {
  // The position in this array decides which sync map a channel constant reaches, so it must
  // follow the order of the constants. The index is not checked and has to lie in 0 to 5; a new
  // channel needs an entry here as well.
  ZaGiMaterialMap* maps[] = {&m_diffuseSync, &m_specularSync, &m_reflectionSync,
                             &m_opacitySync, &m_bumpSync,     &m_refractionSync};
  return *maps[channel];
}

void ZaDbMaterialImpl::syncWithSyncMaps() {
  // The channels are the source here: each sync map is overwritten with its channel.
  for (int c = 0; c < kChannelCount; ++c) syncMap(c) = m_channels[c];
}

void ZaDbMaterialImpl::syncSyncMaps() {
  // This is the opposite direction: the sync maps replace the channels. Whatever was changed in a
  // channel alone is lost.
  for (int c = 0; c < kChannelCount; ++c) m_channels[c] = syncMap(c);
}

// ----- Accessors -----

ZaResult ZaDbMaterial::setName(const ZaString& name) {
  // The name lives in two places, the member and the key in the owning dictionary. The member is
  // set first, so a material with no owner, or whose owner cannot be opened or is not a
  // dictionary, still takes the name and the call succeeds.
  assertWriteEnabled();
  materialImpl()->m_name = name;
  ZaSmartPtr<ZaDbObject> owner;
  if (ownerId().isNull() || ownerId().openObject(owner, ZaDb::kForWrite) != eOk) return eOk;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get());
  if (!dict) return eOk;
  const ZaString key = dict->nameAt(objectId());
  // Stops when the key is already right, so that the dictionary is not asked to rename an entry to
  // a name that is in use by that very entry.
  if (key == name) return eOk;
  return dict->setName(key, name) ? eOk : eInvalidKey;
}

// The dictionary key wins over the stored name, so renaming the entry through the dictionary shows
// here at once. The member answers only when there is no owning dictionary to ask.
ZaString ZaDbMaterial::name() const {
  assertReadEnabled();
  ZaSmartPtr<ZaDbObject> owner;
  if (!ownerId().isNull() && ownerId().openObject(owner, ZaDb::kForRead) == eOk)
    if (ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(owner.get())) return dict->nameAt(objectId());
  return materialImpl()->m_name;
}

// Makes a getter and a setter for one member. With the last argument true, the setter also marks
// the material as having advanced data. That happens even when the value does not change, and no
// setter made here clears the mark again.
#define ZA_DB_MATERIAL_FIELD(T, get, set, field, advanced) \
  T ZaDbMaterial::get() const { return assertReadEnabled(), materialImpl()->field; } \
  void ZaDbMaterial::set(T value) {                                                   \
    assertWriteEnabled();                                                             \
    materialImpl()->field = value;                                                    \
    if (advanced) materialImpl()->m_advancedData = true;                             \
  }
// The values are stored without range checks. Shininess has no member of its own: it shares
// m_gloss with the specular setter, so after setSpecular with a gloss of 0.5 shininess() answers
// 0.5, and setShininess(0.8) changes what specular() returns.
ZA_DB_MATERIAL_FIELD(double, translucence, setTranslucence, m_translucence, false)
ZA_DB_MATERIAL_FIELD(double, selfIllumination, setSelfIllumination, m_selfIllumination, false)
ZA_DB_MATERIAL_FIELD(double, reflectivity, setReflectivity, m_reflectivity, false)
ZA_DB_MATERIAL_FIELD(std::int32_t, mode, setMode, m_mode, false)
ZA_DB_MATERIAL_FIELD(std::int32_t, channelFlags, setChannelFlags, m_channelFlags, false)
ZA_DB_MATERIAL_FIELD(std::int32_t, illuminationModel, setIlluminationModel, m_illuminationModel, false)
ZA_DB_MATERIAL_FIELD(double, shininess, setShininess, m_gloss, false)
ZA_DB_MATERIAL_FIELD(double, colorBleedScale, setColorBleedScale, m_colorBleedScale, true)
ZA_DB_MATERIAL_FIELD(double, indirectBumpScale, setIndirectBumpScale, m_indirectBumpScale, true)
ZA_DB_MATERIAL_FIELD(double, reflectanceScale, setReflectanceScale, m_reflectanceScale, true)
ZA_DB_MATERIAL_FIELD(double, transmittanceScale, setTransmittanceScale, m_transmittanceScale, true)
ZA_DB_MATERIAL_FIELD(bool, twoSided, setTwoSided, m_twoSided, true)
ZA_DB_MATERIAL_FIELD(std::int32_t, luminanceMode, setLuminanceMode, m_luminanceMode, true)
ZA_DB_MATERIAL_FIELD(double, luminance, setLuminance, m_luminance, true)
ZA_DB_MATERIAL_FIELD(bool, isAnonymous, setAnonymous, m_anonymous, true)
ZA_DB_MATERIAL_FIELD(std::int32_t, globalIllumination, setGlobalIllumination, m_globalIllumination, true)
ZA_DB_MATERIAL_FIELD(std::int32_t, finalGather, setFinalGather, m_finalGather, true)
#undef ZA_DB_MATERIAL_FIELD

bool ZaDbMaterial::hasAdvancedData() const { return assertReadEnabled(), materialImpl()->m_advancedData; }

void ZaDbMaterial::setDescription(const ZaString& text) {
  assertWriteEnabled();
  materialImpl()->m_description = text;
}
ZaString ZaDbMaterial::description() const { return assertReadEnabled(), materialImpl()->m_description; }

void ZaDbMaterial::setAmbient(const ZaGiMaterialColor& color) {
  assertWriteEnabled();
  materialImpl()->m_ambient = color;
}
void ZaDbMaterial::ambient(ZaGiMaterialColor& color) const {
  assertReadEnabled();
  color = materialImpl()->m_ambient;
}

namespace zadb_material {
// Every map setter below goes through here so that both copies stay equal. If only the channel
// were set, a later syncSyncMaps would bring the old map back. The channel must be in the range
// that syncMap accepts.
void setChannel(ZaDbMaterialImpl* impl, int channel, const ZaGiMaterialMap& map) {
  impl->m_channels[channel] = map;
  impl->syncMap(channel) = map;
}
}  // namespace zadb_material

void ZaDbMaterial::setDiffuse(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map) {
  assertWriteEnabled();
  materialImpl()->m_diffuse = color;
  zadb_material::setChannel(materialImpl(), ZaDbMaterialImpl::kDiffuse, map);
}
// The map is taken from the channel and not from the sync map, as in the other getters. The
// results are copies, so changing them does not change the material.
void ZaDbMaterial::diffuse(ZaGiMaterialColor& color, ZaGiMaterialMap& map) const {
  assertReadEnabled();
  color = materialImpl()->m_diffuse;
  map = materialImpl()->m_channels[ZaDbMaterialImpl::kDiffuse];
}
void ZaDbMaterial::setSpecular(const ZaGiMaterialColor& color, const ZaGiMaterialMap& map, double gloss) {
  assertWriteEnabled();
  materialImpl()->m_specular = color;
  materialImpl()->m_gloss = gloss;
  zadb_material::setChannel(materialImpl(), ZaDbMaterialImpl::kSpecular, map);
}
void ZaDbMaterial::specular(ZaGiMaterialColor& color, ZaGiMaterialMap& map, double& gloss) const {
  assertReadEnabled();
  color = materialImpl()->m_specular;
  map = materialImpl()->m_channels[ZaDbMaterialImpl::kSpecular];
  gloss = materialImpl()->m_gloss;
}
void ZaDbMaterial::setReflection(const ZaGiMaterialMap& map) {
  assertWriteEnabled();
  zadb_material::setChannel(materialImpl(), ZaDbMaterialImpl::kReflection, map);
}
void ZaDbMaterial::reflection(ZaGiMaterialMap& map) const {
  assertReadEnabled();
  map = materialImpl()->m_channels[ZaDbMaterialImpl::kReflection];
}
// Opacity is a separate value from translucence, which this call leaves alone. The number and the
// map are always replaced together, so a caller who wants to change one must pass the current
// other, as read by opacity().
void ZaDbMaterial::setOpacity(double opacity, const ZaGiMaterialMap& map) {
  assertWriteEnabled();
  materialImpl()->m_opacity = opacity;
  zadb_material::setChannel(materialImpl(), ZaDbMaterialImpl::kOpacity, map);
}
void ZaDbMaterial::opacity(double& opacity, ZaGiMaterialMap& map) const {
  assertReadEnabled();
  opacity = materialImpl()->m_opacity;
  map = materialImpl()->m_channels[ZaDbMaterialImpl::kOpacity];
}
void ZaDbMaterial::setBump(const ZaGiMaterialMap& map) {
  assertWriteEnabled();
  zadb_material::setChannel(materialImpl(), ZaDbMaterialImpl::kBump, map);
}
void ZaDbMaterial::bump(ZaGiMaterialMap& map) const {
  assertReadEnabled();
  map = materialImpl()->m_channels[ZaDbMaterialImpl::kBump];
}
// The index is stored as given, with no check of its range. The map passed in replaces the one
// from the constructor, including its scene source.
void ZaDbMaterial::setRefraction(double index, const ZaGiMaterialMap& map) {
  assertWriteEnabled();
  materialImpl()->m_refractionIndex = index;
  zadb_material::setChannel(materialImpl(), ZaDbMaterialImpl::kRefraction, map);
}
void ZaDbMaterial::refraction(double& index, ZaGiMaterialMap& map) const {
  assertReadEnabled();
  index = materialImpl()->m_refractionIndex;
  map = materialImpl()->m_channels[ZaDbMaterialImpl::kRefraction];
}

void ZaDbMaterial::normalMap(ZaGiMaterialMap& map, std::int32_t& method, double& strength) const {
  assertReadEnabled();
  map = materialImpl()->m_normalMap;
  method = materialImpl()->m_normalMapMethod;
  strength = materialImpl()->m_normalMapStrength;
}
void ZaDbMaterial::setNormalMap(const ZaGiMaterialMap&, std::int32_t, double) { assertWriteEnabled(); }

ZaResult ZaDbMaterial::subErase(bool erasing) {
  ZaDbDatabase* db = database();
  // The current material of the drawing cannot be erased, as CMATERIAL would then point to an
  // erased object; another material has to be made current first. Undoing an erase passes straight
  // on to the base, and so does a material that is in no database.
  if (erasing && db && ZaDbDatabaseImpl::getImpl(db)->getCMATERIAL() == objectId()) return eCannotBeErasedByCaller;
  return ZaDbObject::subErase(erasing);
}
