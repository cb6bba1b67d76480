// The view record and the public view: fields, flags and the view box.
#include "dgn/views/ZaDgView.h"

#include "dgn/views/ZaDgDisplayStyleTable.h"

#include <cstring>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/ZaError.h"

// Implements the view element, type 98, in two layers. CDGView holds the stored fields, reads and
// writes them in file order, and keeps the live camera, the cached model id and the values found
// in XAttributes. ZaDgView is the public side: its setters assert write access, pass the change to
// the record, and call changedView where the view box has to follow. The camera exists in two
// forms, the stored numbers and m_camera, and switching the camera, scaling and writing decide
// which of them leads.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgView, ZaDgElement, 98, 0, (&zadgNewObjectWithImpl<ZaDgView, CDGView>))

namespace {
constexpr std::uint32_t kVisibleBit = 1u << 7;
constexpr std::uint32_t kCameraBit = 1u << 22;

// A zero keeps its sign, so that a view writes back as it was read; a
// value that is not finite or not normal reads as 0.
double viewDouble(ZaDgRecordReader& in) {
  const std::uint64_t bits = in.rdUInt64();
  const std::uint32_t exponent = std::uint32_t(bits >> 52) & 0x7FF;
  // Shifting left by one drops the sign bit, so both +0 and -0 give 0 and pass on unchanged. Other
  // values with exponent 0 are denormal, and exponent 0x7FF means infinity or NaN; 1.0 has
  // exponent 0x3FF and is kept.
  if ((exponent == 0 && (bits << 1) != 0) || exponent == 0x7FF) return 0.0;
  double v;
  // Copies the bit pattern as it is; a cast from the integer would convert its numeric value
  // instead.
  std::memcpy(&v, &bits, sizeof v);
  return v;
}

// The offset counts 16-bit words from byte 4 of the element, so an offset of 100 puts the end of
// the fixed part at byte 204.
std::uint32_t viewFixedEnd(const Dgn8::SElementHeader& head) { return 2u * std::uint32_t(head.attributeOffset) + 4; }

void viewReadPoint(ZaDgRecordReader& in, double& x, double& y, double& z) {
  x = viewDouble(in);
  y = viewDouble(in);
  z = viewDouble(in);
}

void viewWritePoint(ZaDgRecordWriter& out, double x, double y, double z) {
  out.wrDouble(x);
  out.wrDouble(y);
  out.wrDouble(z);
}

std::uint32_t viewWithBit(std::uint32_t word, std::uint32_t mask, bool on) { return on ? word | mask : word & ~mask; }
}  // namespace

// ----- The record -----
CDGView::CDGView() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 98;
  head.level = 1;
  // Bits 6 to 8 are cleared as a group before 0x0040 is set, so whatever the header held there
  // before, the group ends up as 1.
  head.flags = std::uint16_t((head.flags & ~0x01C0u & ~Dgn8::kHdrDisplayHeader) | 0x0040u | Dgn8::kHdrNonModel |
                             Dgn8::kHdrLocked | Dgn8::kHdrComplexComponent);
  // Of the four clip regions, the last two start hidden.
  m_clip[2].setDisplayFlag(false);
  m_clip[3].setDisplayFlag(false);
}

// The order of the reads is the file layout, and dgnOutFields has to write the same fields in the
// same order and widths, the reserved ones included.
ZaResult CDGView::dgnInFields(ZaDgRecordReader& in) {
  ZaDgViewData& d = m_data;
  d.reservedA = in.rdInt32();
  d.rotation.setToIdentity();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) d.rotation[r][c] = viewDouble(in);
  for (double& v : d.viewWindow) v = viewDouble(in);
  viewReadPoint(in, d.origin.x, d.origin.y, d.origin.z);
  viewReadPoint(in, d.extents.x, d.extents.y, d.extents.z);
  viewReadPoint(in, d.position.x, d.position.y, d.position.z);
  d.cameraAngle = viewDouble(in);
  d.focalLength = viewDouble(in);
  d.activeDepth = viewDouble(in);
  for (std::uint16_t& v : d.viewRect) v = in.rdUInt16();
  d.viewFlags = in.rdUInt32();
  d.viewFlags2 = in.rdUInt32();
  d.reservedB = in.rdInt32();
  d.reservedC = in.rdInt16();
  d.visibleCopy = in.rdInt16();
  d.index = in.rdUInt16();
  d.reservedD = in.rdInt16();
  d.modelEntryId = in.rdInt32();
  d.overridedBackgroundColor = in.rdUInt32();
  for (std::int32_t& v : d.reservedTail) v = in.rdInt32();
  // Bytes after the fields, up to the end of the fixed part, are kept.
  const std::uint32_t end = std::min(viewFixedEnd(m_header.header()), in.size());
  // With the fixed part ending at byte 612 and the reader at 600, 12 bytes are kept. An end at or
  // before the reader gives 0, which also prevents the unsigned difference from wrapping.
  m_tail.resize(end > in.tell() ? end - in.tell() : 0);
  in.rdBytes(m_tail.asArrayPtr(), m_tail.length());
  // Comes after the reads because the camera is built from the stored numbers, and the flag that
  // says whether there is one is itself a field.
  if (GetCamera()) buildInternalCameraSettings();
  m_recalculate = true;
  return eOk;
}

void CDGView::dgnOutFields(ZaDgRecordWriter& out) const {
  // A copy, so the camera numbers can be replaced for the file while the record stays unchanged,
  // as this const method requires.
  ZaDgViewData d = m_data;
  // The stored numbers follow the live camera once it has moved; until
  // then they stay as read, not rounded through the camera form.
  if (GetCamera() && m_cameraChanged) externalCameraSettings(m_camera, d);
  out.wrInt32(d.reservedA);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.wrDouble(d.rotation[r][c]);
  for (double v : d.viewWindow) out.wrDouble(v);
  viewWritePoint(out, d.origin.x, d.origin.y, d.origin.z);
  viewWritePoint(out, d.extents.x, d.extents.y, d.extents.z);
  viewWritePoint(out, d.position.x, d.position.y, d.position.z);
  out.wrDouble(d.cameraAngle);
  out.wrDouble(d.focalLength);
  out.wrDouble(d.activeDepth);
  for (std::uint16_t v : d.viewRect) out.wrUInt16(v);
  out.wrUInt32(d.viewFlags);
  out.wrUInt32(d.viewFlags2);
  out.wrInt32(d.reservedB);
  out.wrInt16(d.reservedC);
  out.wrInt16(d.visibleCopy);
  out.wrUInt16(d.index);
  out.wrInt16(d.reservedD);
  out.wrInt32(d.modelEntryId);
  out.wrUInt32(d.overridedBackgroundColor);
  for (std::int32_t v : d.reservedTail) out.wrInt32(v);
  // The kept bytes follow the fields directly, where dgnInFields found them.
  if (m_tail.length()) out.wrBytes(m_tail.getPtr(), m_tail.length());
}

void CDGView::setFlag(std::uint32_t mask, bool on) { m_data.viewFlags = viewWithBit(m_data.viewFlags, mask, on); }
void CDGView::setFlag2(std::uint32_t mask, bool on) { m_data.viewFlags2 = viewWithBit(m_data.viewFlags2, mask, on); }

void CDGView::setIndex(std::uint16_t index) {
  // 0 to 7 are the view numbers, and 0xFFFF is the one value outside that range that is accepted.
  if (index > 7 && index != 0xFFFF) throw ZaError(eInvalidInput);
  m_data.index = index;
}

// Turns the stored model entry id into an element id and caches it. While no database is known, or
// the entry id is -1, nothing is cached, so a later call tries again.
ZaDgElementId CDGView::getModelId() const {
  if (m_modelIdKnown) return m_modelId;
  ZaDgDatabase* database = zadgDatabaseOf(isDBRO() ? elementId().database() : ownDatabase());
  if (!database || m_data.modelEntryId == -1) return m_modelId;
  // Loader threads may ask at once while a file loads with several.
  ZaDgMutexAutoLockId lock(elementId().stub(), database);
  // Asked again under the lock, because another thread may have finished the search while this one
  // waited.
  if (m_modelIdKnown) return m_modelId;
  ZaDgElementId found;
  // The second table is searched when the first does not know the entry, and a table that is
  // absent is passed over.
  for (const ZaDgModelTablePtr& table : {database->getModelTable(), database->getModelTableExt()}) {
    if (table.isNull()) continue;
    found = table->getAt(std::uint32_t(m_data.modelEntryId));
    if (!found.isNull()) break;
  }
  m_modelId = found;
  m_modelIdKnown = true;
  return found;
}

// Sets the entry id, the element id and the cache flag together, so getModelId answers with the
// new model without a search. An argument that is not a model throws before anything has changed.
void CDGView::bindToModel(const ZaDgElement* model) {
  ZaSmartPtr<ZaDgModel> typed = ZaDgModel::cast(model);
  if (typed.isNull()) throw ZaError(eNullObjectPointer);
  m_data.modelEntryId = std::int32_t(typed->getEntryId());
  m_modelId = typed->elementId();
  m_modelIdKnown = true;
  const ZaDgElementId owner = ownerId();
  ZaDgElementPtr group = owner.isNull() ? ZaDgElementPtr() : owner.openObject(ZaDg::kForRead);
  if (ZaDgViewGroupPtr viewGroup = ZaDgViewGroup::cast(group.get()); !viewGroup.isNull())
    viewGroup->rec().setUpdateMultiModeViewGroupFlag(true);
}

void CDGView::SetRotation(const ZaGeMatrix3d& rotation) {
  // Identity first, then nine elements: the fourth row and column stay those of a pure rotation,
  // whatever the argument holds there.
  m_data.rotation.setToIdentity();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) m_data.rotation[r][c] = rotation[r][c];
}

CDGViewWindow CDGView::GetViewWindow() const {
  const double* w = m_data.viewWindow;
  return {w[0], w[1], w[2], w[3]};
}

ZaResult CDGView::SetViewWindow(const CDGViewWindow& w) {
  // The window is given in fractions from 0 to 1 and must have a positive width and height. {0, 0,
  // 0.5, 1} is taken, {0.5, 0, 0.5, 1} is refused for zero width. Written as a negated condition,
  // it also refuses NaN.
  if (!(w.x0 < w.x1 && w.y0 < w.y1 && w.x0 >= 0.0 && w.y0 >= 0.0 && w.x1 <= 1.0 && w.y1 <= 1.0)) return eInvalidInput;
  m_data.viewWindow[0] = w.x0;
  m_data.viewWindow[1] = w.y0;
  m_data.viewWindow[2] = w.x1;
  m_data.viewWindow[3] = w.y1;
  return eOk;
}

CDGViewRect CDGView::GetViewRect() const {
  const std::uint16_t* r = m_data.viewRect;
  return {r[0], r[1], r[2], r[3]};
}

void CDGView::SetViewRect(const CDGViewRect& rect) {
  m_data.viewRect[0] = rect.left;
  m_data.viewRect[1] = rect.top;
  m_data.viewRect[2] = rect.right;
  m_data.viewRect[3] = rect.bottom;
}

ZaResult CDGView::SetActiveDepth(double depth) {
  // The negated comparison refuses NaN as well as zero and negative depths.
  if (!(depth > 0.0)) return eInvalidInput;
  m_data.activeDepth = depth;
  return eOk;
}

// Visibility is stored twice, as a flag bit and as a separate word; going through setFlag alone
// would leave the two in disagreement.
void CDGView::SetVisible(bool on) {
  setFlag(kVisibleBit, on);
  m_data.visibleCopy = on ? 1 : 0;
}

void CDGView::SetCamera(bool on) {
  const bool was = GetCamera();
  setFlag(kCameraBit, on);
  // The camera is converted when the state really changes. Turning on a camera that is already on
  // would otherwise rebuild it from the stored numbers and lose its later movement.
  if (on && !was) buildInternalCameraSettings();
  else if (!on && was) buildExternalCameraSettings();
}

// Scales lengths and positions. The rotation, the camera angle and the view window are left alone,
// since they do not depend on the unit of length.
ZaResult CDGView::Scale(double factor) {
  if (factor == 0.0) return eInvalidInput;
  ZaDgViewData& d = m_data;
  d.origin = ZaGePoint3d(d.origin.x * factor, d.origin.y * factor, d.origin.z * factor);
  d.extents *= factor;
  d.position = ZaGePoint3d(d.position.x * factor, d.position.y * factor, d.position.z * factor);
  d.focalLength *= factor;
  d.activeDepth *= factor;
  m_camera.scale(factor);
  // Makes dgnOutFields derive the stored numbers from the scaled camera when the camera is on.
  m_cameraChanged = true;
  const ZaGePoint3d acs = getAcsOrigin();
  setAcsOrigin(ZaGePoint3d(acs.x * factor, acs.y * factor, acs.z * factor));
  setScaleFactor(getStoredScale() * factor);
  return eOk;
}

void CDGView::setDisplayStyleEntryId(std::int32_t id) {
  m_displayStyleEntryId = id;
  m_displayStyleChanged = true;
}

ZaDgElementId CDGView::getDisplayStyleId() const {
  ZaDgDatabase* database = zadgDatabaseOf(isDBRO() ? elementId().database() : ownDatabase());
  // A negative entry id means that the view has no style, as setDisplayStyleId stores for a null
  // id; it must not reach the unsigned cast below.
  if (!database || m_displayStyleEntryId < 0) return ZaDgElementId();
  ZaDgDisplayStyleTablePtr table = database->getDisplayStyleTable();
  return table.isNull() ? ZaDgElementId() : table->getAt(std::uint32_t(m_displayStyleEntryId), false);
}

// Stores the entry id of the style, not its element id, and then lets the style apply itself to
// the view. A null id clears the style and applies nothing.
void CDGView::setDisplayStyleId(const ZaDgElementId& id) {
  m_displayStyleChanged = true;
  if (id.isNull()) {
    m_displayStyleEntryId = -1;
    return;
  }
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  if (element.isNull()) return;
  ZaDgDisplayStyleTableRecordPtr style = ZaDgDisplayStyleTableRecord::cast(element.get());
  // Checked before the entry id is taken, so an element of another class throws and leaves the
  // stored number as it was.
  if (style.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgDisplayStyleTableRecord::desc());
  m_displayStyleEntryId = std::int32_t(style->getEntryId());
  static_cast<const ZaDgDisplayStyleTableRecordImpl*>(style->impl())->applyToView(this);
}

namespace {
constexpr std::uint32_t kDisplayStyleNumberHandler = 0x586A0000u;
constexpr std::uint32_t kClipVolumeSettingsHandler = 0x58620000u;
constexpr std::uint32_t kDisciplineHandler = 0x58F40000u;
constexpr std::uint32_t kPurposeHandler = 0x58F50000u;
constexpr std::uint32_t kAcsHandler = 0x57170001u;
constexpr std::uint32_t kMilitaryGridMarker = 0x03271957u;
constexpr std::uint32_t kAcsGeographic = 0, kAcsMilitaryGrid = 4, kAcsMilitaryGridWgs84 = 5;

// Gives a pointer into the set's own list, or null when the handler has no block; it is to be used
// before the set changes.
const ZaDgXAttributeData* firstOf(const ZaDgXAttributeSet& set, std::uint32_t handler) {
  for (const ZaDgXAttributeData& block : set.blocks())
    if (block.m_handlerId == handler) return &block;
  return nullptr;
}

// A version word, then UTF-16 units up to a zero unit or the end.
ZaString singleString(const ZaBinaryData& payload) {
  std::wstring text;
  // Starts after the version word and needs two bytes for a unit, so an odd last byte is ignored.
  // 01 00 41 00 42 00 00 00 gives "AB".
  for (std::uint32_t at = 2; at + 1 < payload.length(); at += 2) {
    const wchar_t unit = wchar_t(payload[at] | payload[at + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return ZaString(text.c_str());
}

// Region flags: bit 0 displayed, bit 1 snapping off, bit 2 locating off.
ZaDgVolumeClipSettings clipRegion(const std::uint8_t* p) {
  // Needs eight readable bytes at p: the flags and then the style's entry id. Flags of 5 mean
  // displayed, snapping on, locating off; the last two bits are stored inverted.
  const std::uint32_t flags = zadgLoad32(p);
  ZaDgVolumeClipSettings s;
  s.setDisplayFlag((flags & 1u) != 0);
  s.setSnapFlag((flags & 2u) == 0);
  s.setLocateFlag((flags & 4u) == 0);
  s.setDisplayStyleEntryId(zadgLoad32(p + 4));
  return s;
}
}  // namespace

// A military grid record starts with a marker and the grid flags; every
// record then holds type, view independence, origin, scale, the 3x3
// rotation and the element handle, and a geographic one 40 bytes more.
void CDGView::readAcs(const ZaBinaryData& payload) {
  ZaDgRecordReader in(payload.getPtr(), payload.length());
  // Set before the reading starts, so a record that ends early still counts as present, with the
  // fields it did not reach left as they were.
  m_acs.initialized = true;
  m_acs.changed = false;
  try {
    std::uint32_t first = in.rdUInt32();
    if (in.remaining() == 0) return;
    if (first == kMilitaryGridMarker) {
      // Flag word 0x100 gives type 5, and a word without that bit type 4.
      m_acs.type = (in.rdUInt32() & 0x100u) ? kAcsMilitaryGridWgs84 : kAcsMilitaryGrid;
      if (in.remaining() == 0) return;
      first = in.rdUInt32();
    }
    m_acs.type = in.rdUInt32();
    m_acs.viewIndependent = in.rdInt32() > 0;
    m_acs.origin.x = in.rdDouble();
    m_acs.origin.y = in.rdDouble();
    m_acs.origin.z = in.rdDouble();
    m_acs.scale = in.rdDouble();
    m_acs.rotation.setToIdentity();
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) m_acs.rotation[r][c] = in.rdDouble();
    m_acs.handle = in.rdUInt64();
    // The longer form is recognised by what is left after the handle: 40 bytes or more make the
    // record geographic, and fewer are ignored.
    if (in.remaining() > 39) {
      m_acs.extra.resize(40);
      in.rdBytes(m_acs.extra.asArrayPtr(), 40);
      m_acs.type = kAcsGeographic;
    }
  } catch (const ZaError& e) {
    // Running out of data is an accepted end that keeps the fields read so far; other errors go on
    // to the caller.
    if (e.code() != eEndOfFile) throw;
  }
}

// Takes the first block of each handler it knows. A missing block leaves its field as it was,
// except for clipping, which is switched off when its block is absent.
void CDGView::dgnInXAttributes() {
  const ZaDgXAttributeSet* set = xAttributeSet();
  if (!set) return;
  if (const ZaDgXAttributeData* acs = firstOf(*set, kAcsHandler)) readAcs(acs->m_data);
  if (const ZaDgXAttributeData* number = firstOf(*set, kDisplayStyleNumberHandler); number && number->m_data.length() >= 4) {
    // The number now equals what the set holds, so the change mark is cleared.
    m_displayStyleEntryId = std::int32_t(zadgLoad32(number->m_data.getPtr()));
    m_displayStyleChanged = false;
  }
  const ZaDgXAttributeData* clip = firstOf(*set, kClipVolumeSettingsHandler);
  m_applyClip = clip != nullptr;
  // A leading word of 4 bytes and four regions of 8 make 36; region 3 starts at byte 28. A shorter
  // block still switches clipping on but leaves the regions alone.
  if (clip && clip->m_data.length() >= 36)
    for (std::size_t region = 0; region < 4; ++region) m_clip[region] = clipRegion(clip->m_data.getPtr() + 4 + 8 * region);
  if (const ZaDgXAttributeData* discipline = firstOf(*set, kDisciplineHandler)) m_discipline = singleString(discipline->m_data);
  if (const ZaDgXAttributeData* purpose = firstOf(*set, kPurposeHandler)) m_purpose = singleString(purpose->m_data);
}

void CDGView::popLevelMaskId() {
  // pop_back on an empty vector is undefined, so a pop without a matching push is ignored.
  if (!m_levelMaskStack.empty()) m_levelMaskStack.pop_back();
}

// ----- The public view -----
void ZaDgView::setBit(std::uint32_t mask, bool on) {
  assertWriteEnabled();
  rec().setFlag(mask, on);
}

void ZaDgView::setBit2(std::uint32_t mask, bool on) {
  assertWriteEnabled();
  rec().setFlag2(mask, on);
}

void ZaDgView::setDisplayStyleId(const ZaDgElementId& id) {
  assertWriteEnabled();
  rec().setDisplayStyleId(id);
}

void ZaDgView::setName(const ZaString& name) {
  assertWriteEnabled();
  // Name and description share one store of string linkages and differ by number, 1 here and 2 in
  // setDescription.
  m_pImpl->setStringLinkage(1, name);
}

void ZaDgView::setDescription(const ZaString& text) {
  assertWriteEnabled();
  m_pImpl->setStringLinkage(2, text);
}

void ZaDgView::setIndex(std::uint16_t index) {
  assertWriteEnabled();
  rec().setIndex(index);
}

void ZaDgView::add(ZaDgElement* element) {
  assertWriteEnabled(false, true);
  m_pImpl->add(element);
}

ZaGsDCRect ZaDgView::getViewRectangle() const {
  const CDGViewRect r = rec().GetViewRect();
  ZaGsDCRect rect;
  rect.m_minX = r.left;
  // The minimum y is the rectangle's bottom and the maximum its top; setViewRectangle swaps them
  // the same way, so a rectangle set comes back unchanged.
  rect.m_minY = r.bottom;
  rect.m_maxX = r.right;
  rect.m_maxY = r.top;
  return rect;
}

void ZaDgView::setViewRectangle(const ZaGsDCRect& rect) {
  assertWriteEnabled();
  rec().SetViewRect({std::uint16_t(rect.m_minX), std::uint16_t(rect.m_maxY), std::uint16_t(rect.m_maxX),
                     std::uint16_t(rect.m_minY)});
  changedView();
}

void ZaDgView::setOverridedBackgroundColor(std::uint32_t rgb) {
  assertWriteEnabled();
  rec().data().overridedBackgroundColor = rgb;
}

void ZaDgView::setVisibleFlag(bool on) {
  assertWriteEnabled();
  rec().SetVisible(on);
}

void ZaDgView::setUseCameraFlag(bool on) {
  assertWriteEnabled();
  rec().SetCamera(on);
  changedView();
}

void ZaDgView::setDisplayMode(ZaDgDisplayMode mode) {
  assertWriteEnabled();
  std::uint32_t& flags = rec().data().viewFlags;
  // The mode fills six bits from bit 23. The old value is cleared first, or its bits would mix
  // with the new ones: mode 4 adds 0x02000000.
  flags = (flags & ~(0x3Fu << 23)) | (std::uint32_t(mode) & 0x3Fu) << 23;
  changedView();
}

void ZaDgView::setHiddenLineFlag(bool on) {
  setBit2(1u << 11, on);
  changedView();
}

void ZaDgView::setShowClipFrontFlag(bool on) {
  // The stored bit means the opposite of the argument: showing the front clip clears bit 18,
  // hiding it sets the bit. Bit 19 works likewise for the back clip.
  setBit2(1u << 18, !on);
  changedView();
}

void ZaDgView::setShowClipBackFlag(bool on) {
  setBit2(1u << 19, !on);
  changedView();
}

void ZaDgView::setClip(int which, const ZaDgVolumeClipSettings& s) {
  assertWriteEnabled();
  rec().setClipSettings(which, s);
}

void ZaDgView::setApplyVolumeClipFlag(bool on) {
  assertWriteEnabled();
  rec().setApplyVolumeClipFlag(on);
}

// Answers visible when in doubt: for a null level, a view without children, a first child that is
// not a mask, or a level that does not open. getLevelIsVisible answers false when there is no
// mask.
bool ZaDgView::isLevelVisible(const ZaDgElementId& levelId) const {
  if (levelId.isNull()) return true;
  // The mask pushed last, else the view's first child.
  ZaDgElementId maskId = rec().levelMaskStack().empty() ? ZaDgElementId() : rec().levelMaskStack().back();
  if (maskId.isNull()) {
    ZaDgElementIteratorPtr it = createIterator();
    if (it.isNull() || it->done()) return true;
    maskId = it->item();
  }
  ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(maskId.openObject(ZaDg::kForRead).get());
  if (mask.isNull()) return true;
  ZaDgElementPtr element = levelId.openObject(ZaDg::kForRead);
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(element.get());
  if (!element.isNull() && level.isNull())
    throw ZaError_NotThatKindOfClass(element->isA(), ZaDgLevelTableRecord::desc());
  return level.isNull() || mask->getLevelIsVisible(level->getEntryId());
}

// Searches the children for the first that is a level mask, whatever stands before it; a null id
// means there is none.
ZaDgElementId ZaDgView::firstLevelMask() const {
  for (ZaDgElementIteratorPtr it = createIterator(); !it.isNull() && !it->done(); it->step())
    if (!ZaDgLevelMask::cast(it->item().openObject(ZaDg::kForRead).get()).isNull()) return it->item();
  return ZaDgElementId();
}

bool ZaDgView::getLevelIsVisible(std::uint32_t entryId) const {
  const ZaDgElementId maskId = firstLevelMask();
  ZaDgLevelMaskPtr mask = maskId.isNull() ? ZaDgLevelMaskPtr() : ZaDgLevelMask::cast(maskId.openObject(ZaDg::kForRead).get());
  return !mask.isNull() && mask->getLevelIsVisible(entryId);
}

void ZaDgView::setLevelIsVisible(std::uint32_t entryId, bool visible) {
  assertWriteEnabled();
  ZaDgElementId maskId = firstLevelMask();
  // A view without a mask gets one on first use. The search is repeated after the add, because the
  // id is needed to open the mask for writing.
  if (maskId.isNull()) {
    if (!ZaDgLevelMask::desc()) throw ZaError(eNotInitializedYet);
    ZaDgLevelMaskPtr made = ZaDgLevelMask::createObject();
    add(made.get());
    maskId = firstLevelMask();
  }
  ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(maskId.openObject(ZaDg::kForWrite).get());
  if (!mask.isNull()) mask->setLevelIsVisible(entryId, visible);
}

void ZaDgView::setViewPurpose(const ZaString& purpose) {
  assertWriteEnabled();
  rec().setViewPurpose(purpose);
}

void ZaDgView::setViewDiscipline(const ZaString& discipline) {
  assertWriteEnabled();
  rec().setViewDiscipline(discipline);
}

// For views outside a view group: a view whose owner is a group is refused. Binds the view to the
// model and keeps the named-view lists of the old and the new model in step with it.
void ZaDgView::setModelId(const ZaDgElementId& modelId) {
  assertWriteEnabled();
  const ZaDgElementId owner = ownerId();
  ZaDgElementPtr group = owner.isNull() ? ZaDgElementPtr() : owner.openObject(ZaDg::kForRead);
  if (!ZaDgViewGroup::cast(group.get()).isNull()) throw ZaError(eNotApplicable);
  ZaDgElementPtr model = modelId.safeOpenObject(ZaDg::kForWrite);
  if (ZaDgModel::cast(model.get()).isNull()) throw ZaError_NotThatKindOfClass(model->isA(), ZaDgModel::desc());
  // Read before bindToModel, which overwrites it; afterwards the old model could no longer be
  // found.
  const std::int32_t oldEntryId = rec().getModelEntryId();
  rec().bindToModel(model.get());
  // The view leaves the old model's list when the entry id really changed and that model still
  // exists.
  if (oldEntryId != rec().getModelEntryId())
    if (ZaDgModelPtr old = zadgModelByEntryId(zadgDatabaseOf(database()), oldEntryId); !old.isNull())
      zadgModelImpl(old.get())->deleteNamedView(elementId());
  zadgModelImpl(model.get())->addNamedView(elementId());
}
