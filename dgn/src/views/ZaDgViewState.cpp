// The state of a view kept beside its record: the auxiliary coordinate
// system, the XAttributes written back from the view's values, and the
// dependency linkages that name the elements clipping its volume.
#include "dgn/views/ZaDgView.h"

#include <cstring>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/linkage/ZaDgDependencyLinkage.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/xattributes/ZaDgDisplayStyleXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/rx/ZaError.h"

namespace {
// Holds a view's auxiliary coordinate system, writes its values back as XAttributes and resolves
// the elements that clip its volume. The coordinate system is filled in on first use, so its
// getters and setters pass through the same initialising call, and the setters mark it changed for
// dgnOutXAttributes to write later. Clip elements live in dependency linkages instead, and the
// answers are cached per index until setClipElement replaces them. The public view methods check
// for write access and then forward to the record. Drawing traits get the display style and, where
// the file header turns it on, the ambient light.
constexpr std::uint32_t kStateClipHandler = 0x58620000u;
constexpr std::uint32_t kStateDisciplineHandler = 0x58F40000u;
constexpr std::uint32_t kStatePurposeHandler = 0x58F50000u;
constexpr std::uint32_t kStateAcsHandler = 0x57170001u;
constexpr std::uint32_t kStateGridMarker = 0x03271957u;
constexpr std::uint32_t kStateGrid = 4, kStateGridWgs84 = 5;
// The dependency linkages naming the clip volume element and its mask.
constexpr std::uint16_t kClipAppId = 10000;
// Indexed by the `which` argument of the clip methods, so 0 selects value 2 and 1 selects value
// 11. No method checks the index, so callers must pass 0 or 1.
constexpr std::uint16_t kClipAppValue[2] = {2, 11};

// Region flags: bit 0 displayed, bit 1 snapping off, bit 2 locating off.
void writeClipRegion(ZaDgRecordWriter& out, const ZaDgVolumeClipSettings& s) {
  // The display bit is stored as it is, but the other two are stored inverted: a region with all
  // three settings on gives 1, and one with all three off gives 2 + 4 = 6.
  out.wrUInt32((s.getDisplayFlag() ? 1u : 0u) | (s.getSnapFlag() ? 0u : 2u) | (s.getLocateFlag() ? 0u : 4u));
  out.wrUInt32(s.getDisplayStyleEntryId());
}

// A version word, the UTF-16 units and a closing zero unit.
ZaBinaryData stringRecord(const ZaString& text) {
  // The text "ab" becomes the four words 1, 0x61, 0x62 and 0.
  ZaDgRecordWriter out;
  out.wrUInt16(1);
  for (const wchar_t* p = text.c_str(); *p; ++p) out.wrUInt16(std::uint16_t(*p));
  out.wrUInt16(0);
  return out.data();
}

// The old record is removed before the text is tested, so an empty text ends with no record under
// the handler instead of an empty one.
void replaceString(ZaDgXAttributeSet& set, std::uint32_t handler, const ZaString& text) {
  set.removeXAttributeData(handler);
  if (!text.isEmpty()) set.addXAttributeData(ZaDgXAttributeData(handler, 0, stringRecord(text)));
}

// The dependency linkage of one clip element, or null for another linkage.
ZaDgDepLinkageElementIdPtr clipLinkage(const ZaBinaryData& record, int which) {
  // Both the search in clipElement and the removal in setClipElement use this test, so they agree
  // on which linkages belong to an index. A record that cannot be read counts as foreign and gives
  // null.
  ZaSmartPtr<ZaDgDepLinkageElementIdImpl> linkage = ZaRxObjectImpl<ZaDgDepLinkageElementIdImpl>::createObject();
  if (!linkage->read(record.getPtr(), record.length())) return ZaDgDepLinkageElementIdPtr();
  if (linkage->getAppValue() != kClipAppValue[which]) return ZaDgDepLinkageElementIdPtr();
  return linkage;
}

// The whole stored record of a linkage object: header word and data.
ZaBinaryData linkageRecord(const ZaDgAttributeLinkage& linkage) {
  ZaBinaryData data;
  linkage.getData(data);
  ZaDgAttributeLinkageHeader header = linkage.getLinkageHeader(false);
  // The size counts the 4-byte header word too, so 12 bytes of data are entered as 16.
  header.setLinkageDataSize(data.length() + 4);
  header.setModifiedFlag(true);
  ZaBinaryData record;
  // The header may report a different size from the one just set. Taking the larger of the two
  // keeps room for all the data, and the zero fill covers any bytes past its end.
  record.resize(std::max(header.getLinkageDataSize(), data.length() + 4), 0);
  zadgStore32(record.asArrayPtr(), header.getLinkageHeaderValue());
  if (data.length()) std::memcpy(record.asArrayPtr() + 4, data.getPtr(), data.length());
  return record;
}
}  // namespace

// The database comes from the element id when isDBRO() holds and from the owning database
// otherwise. The result can be null, and the callers here test for that.
ZaDgDatabase* CDGView::viewDatabase() const {
  return zadgDatabaseOf(isDBRO() ? elementId().database() : ownDatabase());
}

// ----- The auxiliary coordinate system -----
void CDGView::updateAcsDataFromModel() const {
  // Runs the initialisation once. It is const so that plain getters can trigger it, which means
  // m_acs changes inside const methods.
  if (!m_acs.initialized) initAcsDataFromModel();
}

// A model keeps no ACS of its own yet: the view takes the model's
// defaults, and only once a model exists to answer.
void CDGView::initAcsDataFromModel() const {
  ZaDgDatabase* database = viewDatabase();
  // An entry id of -1 stands for no model and skips the lookup.
  if (database && m_data.modelEntryId != -1 && !zadgModelByEntryId(database, m_data.modelEntryId).isNull()) {
    const Acs defaults;
    m_acs.handle = defaults.handle;
    m_acs.origin = defaults.origin;
    m_acs.rotation = defaults.rotation;
    m_acs.type = defaults.type;
    m_acs.viewIndependent = false;
  }
  // Set even when no model was found, so the values already in m_acs then stand and later calls do
  // not repeat the lookup. Only applyAcs with a null id clears the flag again in this code.
  m_acs.initialized = true;
}

std::uint64_t CDGView::getAcsHandle() const {
  updateAcsDataFromModel();
  return m_acs.handle;
}

ZaDgElementId CDGView::getAcsId() const {
  updateAcsDataFromModel();
  ZaDgDatabase* database = viewDatabase();
  // A handle of 0 means that the values belong to no element, which gives a null id.
  if (!database || m_acs.handle == 0) return ZaDgElementId();
  return database->getElementId(ZaDbHandle(m_acs.handle));
}

const ZaGePoint3d& CDGView::getAcsOrigin() const {
  updateAcsDataFromModel();
  return m_acs.origin;
}

const ZaGeMatrix3d& CDGView::getAcsRotation() const {
  updateAcsDataFromModel();
  return m_acs.rotation;
}

std::uint32_t CDGView::getAcsType() const {
  updateAcsDataFromModel();
  return m_acs.type;
}

bool CDGView::getAcsViewIndependentFlag() const {
  updateAcsDataFromModel();
  return m_acs.viewIndependent;
}

void CDGView::setAcsOrigin(const ZaGePoint3d& origin) {
  // Initialising must come before the change. Otherwise the next getter would run it and could
  // overwrite the new origin with the defaults. The other setters follow the same order.
  updateAcsDataFromModel();
  if (m_acs.origin.isEqualTo(origin)) return;
  m_acs.origin = origin;
  // Edited values no longer match the element they came from, so the link to it is dropped and
  // getAcsId returns null from here on. Setting an equal value returns earlier and keeps the link.
  m_acs.handle = 0;
  m_acs.changed = true;
}

void CDGView::setAcsRotation(const ZaGeMatrix3d& rotation) {
  updateAcsDataFromModel();
  if (m_acs.rotation.isEqualTo(rotation)) return;
  m_acs.rotation = rotation;
  m_acs.handle = 0;
  m_acs.changed = true;
}

void CDGView::setAcsType(std::uint32_t type) {
  updateAcsDataFromModel();
  if (m_acs.type == type) return;
  m_acs.type = type;
  m_acs.handle = 0;
  m_acs.changed = true;
}

void CDGView::setAcsViewIndependentFlag(bool on) {
  updateAcsDataFromModel();
  if (m_acs.viewIndependent == on) return;
  // Unlike origin, rotation and type, this flag leaves the handle alone, so the view stays linked
  // to its element.
  m_acs.viewIndependent = on;
  m_acs.changed = true;
}

// A null id returns to the defaults, and the id already held changes nothing. Any other id ends in
// an exception, with the current values kept.
void CDGView::applyAcs(const ZaDgElementId& id) {
  updateAcsDataFromModel();
  if (id.isNull()) {
    m_acs.handle = 0;
    // Clearing the flag makes the next call run the initialisation again instead of returning at
    // once. The changed flag is then set so that the reset reaches the stored record.
    m_acs.initialized = false;
    updateAcsDataFromModel();
    m_acs.changed = true;
    return;
  }
  if (id.getHandle() == ZaDbHandle(m_acs.handle)) return;
  ZaDgElementPtr element = id.safeOpenObject(ZaDg::kForRead);
  throw ZaError_NotThatKindOfClass(element->isA()->name(), ZaString(L"ZaDgACS"));
}

// A military grid record starts with its marker and the grid flags (bit 8:
// on WGS84); every record then holds a version word, type, view
// independence, origin, scale, the 3x3 rotation and the element handle.
ZaBinaryData CDGView::acsRecord() const {
  // Without a grid marker the fixed fields take 4 + 4 + 4 + 32 + 72 + 8 = 124 bytes. The marker
  // and its flags add 8 in front.
  ZaDgRecordWriter out;
  if (m_acs.type == kStateGrid || m_acs.type == kStateGridWgs84) {
    out.wrUInt32(kStateGridMarker);
    out.wrUInt32(m_acs.type == kStateGridWgs84 ? 0x100u : 0u);
  }
  out.wrUInt32(0);
  out.wrUInt32(m_acs.type);
  out.wrInt32(m_acs.viewIndependent ? 1 : 0);
  for (double v : {m_acs.origin.x, m_acs.origin.y, m_acs.origin.z, m_acs.scale}) out.wrDouble(v);
  // The rotation goes out row by row, so the first three doubles are row 0.
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.wrDouble(m_acs.rotation[r][c]);
  out.wrUInt64(m_acs.handle);
  // Only a view of a 3D model carries the extra data.
  ZaDgDatabase* database = viewDatabase();
  ZaDgModelPtr model = database && m_data.modelEntryId != -1 ? zadgModelByEntryId(database, m_data.modelEntryId)
                                                             : ZaDgModelPtr();
  if (!model.isNull() && model->getModelIs3dFlag() && m_acs.extra.length())
    out.wrBytes(m_acs.extra.getPtr(), m_acs.extra.length());
  return out.data();
}

// ----- XAttributes written back -----
void CDGView::dgnOutXAttributes() {
  ZaDgXAttributeSet& set = *xAttributeSetForWrite();
  if (m_displayStyleChanged) {
    // Tested before the old record is removed, so a failure leaves both the stored record and the
    // changed flag as they were.
    if (!ZaDgDisplayStyleNumberXAttribute::desc()) throw ZaError(eNotInitializedYet);
    set.removeXAttributeData(kZaDgDisplayStyleNumberHandlerId);
    // A negative entry id means no display style, and the removal above is then the whole update.
    if (m_displayStyleEntryId >= 0) {
      ZaDgRecordWriter out;
      out.wrInt32(m_displayStyleEntryId);
      set.addXAttributeData(ZaDgXAttributeData(kZaDgDisplayStyleNumberHandlerId, 0, out.data()));
    }
    m_displayStyleChanged = false;
  }
  // Initialising does not set the changed flag, so a view whose coordinate system was merely read
  // keeps its stored record untouched.
  updateAcsDataFromModel();
  if (m_acs.changed) {
    set.removeXAttributeData(kStateAcsHandler);
    set.addXAttributeData(ZaDgXAttributeData(kStateAcsHandler, 0, acsRecord()));
    m_acs.changed = false;
  }
  // The clip record and the two strings have no changed flag and are rebuilt on every call. With
  // clipping off, the removal alone remains.
  set.removeXAttributeData(kStateClipHandler);
  if (m_applyClip) {
    ZaDgRecordWriter out;
    out.wrUInt32(0);
    // Each region adds two 32-bit words, so n regions give 4 + 8n bytes with the leading zero
    // word.
    for (const ZaDgVolumeClipSettings& s : m_clip) writeClipRegion(out, s);
    set.addXAttributeData(ZaDgXAttributeData(kStateClipHandler, 0, out.data()));
  }
  replaceString(set, kStateDisciplineHandler, m_discipline);
  replaceString(set, kStatePurposeHandler, m_purpose);
}

// ----- The elements clipping the volume -----
ZaDgElementId CDGView::clipElement(int which) const {
  if (m_clipElementResolved[which]) return m_clipElement[which];
  ZaDgDatabase* database = viewDatabase();
  // Returns without marking the index as resolved, so a call made once the view has a database
  // still searches.
  if (!database) return ZaDgElementId();
  ZaDgElementId found;
  auto range = linkages().items().equal_range(ZaDgDependencyLinkage::kPrimaryId);
  for (auto it = range.first; it != range.second && found.isNull(); ++it) {
    ZaDgDepLinkageElementIdPtr linkage = clipLinkage(it->second.data, which);
    // Both loops stop at the first handle that gives an id, so later entries and linkages are not
    // looked at.
    for (std::uint32_t i = 0; !linkage.isNull() && i < linkage->getCount() && found.isNull(); ++i)
      found = database->getElementId(ZaDbHandle(linkage->getAt(i)));
  }
  m_clipElement[which] = found;
  // A null result is cached as well, so a view without a clip element is searched once. A change
  // to the linkages that bypasses setClipElement is not noticed after that.
  m_clipElementResolved[which] = true;
  return found;
}

void CDGView::setClipElement(int which, const ZaDgElementId& id) {
  ZaDgLinkageData::Map& items = linkages().items();
  auto range = items.equal_range(ZaDgDependencyLinkage::kPrimaryId);
  // Removes every linkage of this index and keeps the others under the same primary id. Erasing
  // invalidates the current iterator, so the loop goes on from the one erase returns.
  for (auto it = range.first; it != range.second;)
    it = clipLinkage(it->second.data, which).isNull() ? std::next(it) : items.erase(it);
  // With a null id the removal above is all that happens, and the view ends with no element for
  // this index.
  if (!id.isNull()) {
    ZaSmartPtr<ZaDgDepLinkageElementIdImpl> linkage = ZaRxObjectImpl<ZaDgDepLinkageElementIdImpl>::createObject();
    linkage->setAppId(kClipAppId);
    linkage->setAppValue(kClipAppValue[which]);
    linkage->setCopyOptions(1);
    linkage->add(std::uint64_t(id.getHandle()));
    const ZaBinaryData record = linkageRecord(*linkage);
    linkages().addItem(record.getPtr(), record.length());
  }
  ZaDgElementImpl::setFlag(ZaDgElementFlags::kLinkagesModified, true);
  // The cache takes the new id directly, so the next clipElement call returns it without reading
  // the linkages back.
  m_clipElement[which] = id;
  m_clipElementResolved[which] = true;
}

// ----- The public view -----
void ZaDgView::applyAcs(const ZaDgElementId& id) {
  // The check comes before the record is touched, so a failed one leaves the view unchanged. The
  // setters below keep this order.
  assertWriteEnabled();
  rec().applyAcs(id);
}

void ZaDgView::setAcsOrigin(const ZaGePoint3d& origin) {
  assertWriteEnabled();
  rec().setAcsOrigin(origin);
}

void ZaDgView::setAcsRotation(const ZaGeMatrix3d& rotation) {
  assertWriteEnabled();
  rec().setAcsRotation(rotation);
}

void ZaDgView::setAcsViewIndependentFlag(bool on) {
  assertWriteEnabled();
  rec().setAcsViewIndependentFlag(on);
}

void ZaDgView::setAcsType(std::uint32_t type) {
  assertWriteEnabled();
  rec().setAcsType(type);
}

// ----- Drawing traits -----
namespace {
// Each channel of the ambient light times its intensity, as a byte.
std::uint8_t ambientChannel(double channel, double intensity) {
  // The fraction is cut off, not rounded: 0.5 at intensity 0.5 gives 63.75 and so 63. Clamping
  // first keeps products above 255 or below 0 from converting to a wrong byte, so 1.0 at intensity
  // 1.5 gives 255.
  return std::uint8_t(std::min(255.0, std::max(0.0, channel * intensity * 255.0)));
}
}  // namespace

std::uint32_t ZaDgView::subSetAttributes(ZaGiDrawableTraits* traits) const {
  const std::uint32_t flags = ZaDgElement::subSetAttributes(traits) | 2u;
  ZaGiViewportTraits* viewport =
      traits ? static_cast<ZaGiViewportTraits*>(traits->queryX(ZaGiViewportTraits::desc())) : nullptr;
  // Traits that are null or offer no viewport interface still get the flags, but nothing is set on
  // them.
  if (!viewport) return flags;
  viewport->setVisualStyle(getDisplayStyleId().stub());
  if (ZaDgDatabase* database = zadgDatabaseOf(this->database())) {
    ZaDgDesignFileHeaderPtr header = database->dbImpl()->getFileHeader(ZaDg::kForRead);
    // With the flag off, or with no header, the viewport keeps the ambient colour it already had.
    if (!header.isNull() && header->getAmbientFlag()) {
      const ZaDgLightColor light = header->getAmbientIntensity();
      viewport->setAmbientLightColor(ZaCmEntityColor(ambientChannel(light.red, light.intensity),
                                                     ambientChannel(light.green, light.intensity),
                                                     ambientChannel(light.blue, light.intensity)));
    }
  }
  // queryX handed out a raw pointer, so its reference is given back by hand. A new return placed
  // between the null test and this line would have to release it too.
  viewport->release();
  return flags;
}
