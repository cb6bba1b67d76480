// View groups: the record with its display-order linkage, the model of a
// group and the public group.
#include "dgn/views/ZaDgViewGroup.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgView.h"
#include "runtime/rx/ZaError.h"

// Stores a group of views and keeps the order in which they are drawn. On reading, the fixed
// fields and a raw tail are filled first, then the linkages, from which the zero-based order in
// m_order is derived. On writing, the order linkage is rebuilt from m_order and the visibility of
// the child views, but only when m_writeDisplayOrder is set and the stored bytes differ. Model
// queries and binding work by walking the child views. The public class checks write access before
// it changes the record.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgViewGroup, ZaDgElement, 97, 0, (&zadgNewObjectWithImpl<ZaDgViewGroup, CDGViewGroup>))

namespace {
constexpr std::uint16_t kNoIndex = 0xFFFF;
constexpr std::uint32_t kOrderBytes = 8;

// The byte position where the fixed part stops, from an offset counted in 16-bit words: an offset
// of 50 gives 104. dgnInFields keeps what lies before it as the tail.
std::uint32_t groupFixedEnd(const Dgn8::SElementHeader& head) { return 2u * std::uint32_t(head.attributeOffset) + 4; }

// The byte array of a display-order linkage record (its header word first):
// own id, a reserved word, the count, the bytes. Empty for another id.
std::vector<std::uint8_t> orderArray(const ZaBinaryData& record) {
  const std::uint32_t size = record.length();
  // The id and count are read from the first twelve bytes, so a shorter record yields nothing.
  if (size < 12) return {};
  const std::uint8_t* p = record.getPtr();
  if (std::uint16_t(p[4] | p[5] << 8) != CDGViewGroup::kDisplayOrderArrayId) return {};
  // The stated count is not relied on alone: it is cut to the bytes present and to eight. A record
  // of 16 bytes stating 8 yields 4.
  const std::uint32_t count = std::min({zadgLoad32(p + 8), size - 12, kOrderBytes});
  return std::vector<std::uint8_t>(p + 12, p + 12 + count);
}

// A display-order linkage record holding these bytes, padded to eight.
ZaBinaryData orderRecord(std::vector<std::uint8_t> bytes) {
  bytes.resize(kOrderBytes, 0);
  ZaDgRecordWriter out;
  // Header 4, array head 8, bytes 8 and closing zeros 4 make 24 bytes.
  const std::uint32_t total = 4 + 8 + kOrderBytes + 4;
  // The length is counted in 16-bit words without the first one: 24 / 2 - 1 = 11, giving 0x100B.
  out.wrUInt16(std::uint16_t(0x1000 | (total / 2 - 1)));
  out.wrUInt16(CDGViewGroup::kDisplayOrderLinkage);
  out.wrUInt16(CDGViewGroup::kDisplayOrderArrayId);
  out.wrUInt16(0);
  out.wrUInt32(kOrderBytes);
  out.wrBytes(bytes.data(), kOrderBytes);
  out.wrUInt32(0);
  return out.data();
}
}  // namespace

// ----- The record -----
CDGViewGroup::CDGViewGroup() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 97;
  head.level = 1;
  // The three bits under 0x01C0 are cleared before one of them is set, so no bits of an earlier
  // value remain.
  head.flags = std::uint16_t((head.flags & ~0x01C0u & ~Dgn8::kHdrDisplayHeader) | 0x0040u | Dgn8::kHdrNonModel |
                             Dgn8::kHdrLocked);
}

// Reads in the same order as dgnOutFields writes; a change to one needs the same change in the
// other.
ZaResult CDGViewGroup::dgnInFields(ZaDgRecordReader& in) {
  ZaDgViewGroupData& d = m_data;
  d.groupReservedA = in.rdInt16();
  d.groupReservedB = in.rdInt16();
  d.activeLevelEntryId = in.rdUInt32();
  d.activeLineStyleId = in.rdUInt32();
  d.activeLineWeight = in.rdUInt32();
  d.activeColor = in.rdUInt32();
  d.dwgDisplayOrder = in.rdInt32();
  for (std::int16_t& v : d.groupReservedShorts) v = in.rdInt16();
  // Kept as their bit patterns: the group does not use them.
  for (double& v : d.groupReservedDoubles) {
    const std::uint64_t bits = in.rdUInt64();
    std::memcpy(&v, &bits, sizeof v);
  }
  // Bounded by the reader's size, so a header offset beyond the record cannot ask for bytes that
  // are not there.
  const std::uint32_t end = std::min(groupFixedEnd(m_header.header()), in.size());
  // Bytes between the known fields and the fixed end are kept unread. If the reader is already at
  // or past that end, the tail is empty.
  m_tail.resize(end > in.tell() ? end - in.tell() : 0);
  in.rdBytes(m_tail.asArrayPtr(), m_tail.length());
  return eOk;
}

void CDGViewGroup::dgnOutFields(ZaDgRecordWriter& out) const {
  const ZaDgViewGroupData& d = m_data;
  out.wrInt16(d.groupReservedA);
  out.wrInt16(d.groupReservedB);
  out.wrUInt32(d.activeLevelEntryId);
  out.wrUInt32(d.activeLineStyleId);
  out.wrUInt32(d.activeLineWeight);
  out.wrUInt32(d.activeColor);
  out.wrInt32(d.dwgDisplayOrder);
  for (std::int16_t v : d.groupReservedShorts) out.wrInt16(v);
  for (double v : d.groupReservedDoubles) out.wrDouble(v);
  // The tail goes straight after the known fields, where it was read, so unknown content survives
  // a read and write.
  if (m_tail.length()) out.wrBytes(m_tail.getPtr(), m_tail.length());
}

ZaResult CDGViewGroup::dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) {
  // The base must read the linkages first, because the order is looked up among them. The call
  // below turns the write flag on again if it finds one.
  const ZaResult r = CDGComplexGeneral::dgnInLinkages(in, elementStart);
  // A group stored without the linkage is written without it until its
  // order changes.
  m_writeDisplayOrder = false;
  initViewDisplayOrder();
  return r;
}

void CDGViewGroup::updateLinkageBasedData(std::uint16_t linkageId, bool) {
  if (linkageId == kDisplayOrderLinkage) initViewDisplayOrder();
}

// Derives m_order from the first order linkage that holds any bytes. If there is none, m_order and
// the write flag keep their values.
void CDGViewGroup::initViewDisplayOrder() {
  const auto range = linkages().items().equal_range(kDisplayOrderLinkage);
  std::vector<std::uint8_t> named;
  bool found = false;
  for (auto it = range.first; it != range.second && !found; ++it) {
    named = orderArray(it->second.data);
    found = it->second.data.length() >= 12 && !named.empty();
  }
  if (!found) return;
  m_writeDisplayOrder = true;
  std::vector<std::uint8_t> order;
  bool seen[8] = {};
  // A view named twice stays twice, so that the linkage writes back as read.
  for (std::uint8_t b : named) {
    // Stored bytes are one-based. Zero is padding, and numbers above eight name no view.
    if (b == 0 || b > 8) continue;
    seen[b - 1] = true;
    order.push_back(std::uint8_t(b - 1));
  }
  // Views not named go in front, inserted from 7 down so that they end up ascending. Stored bytes
  // 3, 1 give the order 1, 3, 4, 5, 6, 7, 2, 0.
  for (int v = 7; v >= 0; --v)
    if (!seen[v]) order.insert(order.begin(), std::uint8_t(v));
  m_order = order;
}

// Lists the visible views in m_order, as one-based bytes. False means the children could not be
// judged, and the caller then leaves the stored linkage alone.
bool CDGViewGroup::displayOrderBytes(std::vector<std::uint8_t>& bytes) const {
  // A group read without its views attached (they stay in their chunk)
  // cannot tell their visibility.
  if (numItemsIntoContainer() == 0 && storedCount() > 0) return false;
  std::vector<ZaSmartPtr<ZaDgView>> all;
  for (ZaDgElementIteratorPtr it = createIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgView> view = ZaDgView::cast(it->item().openObject(ZaDg::kForRead, true).get());
    if (view.isNull()) return false;
    all.push_back(view);
  }
  // Cleared only once every child has opened as a view, so a false return leaves the caller's
  // bytes untouched.
  bytes.clear();
  for (std::uint8_t index : m_order)
    for (const ZaSmartPtr<ZaDgView>& view : all)
      if (view->getIndex() == index) {
        // A hidden view is left out: the order 1, 0, 2 with view 0 hidden gives bytes 2, 3. The
        // first child with an index decides for that index.
        if (view->getVisibleFlag() && bytes.size() < kOrderBytes) bytes.push_back(std::uint8_t(index + 1));
        break;
      }
  return true;
}

void CDGViewGroup::dgnOutLinkages(ZaDgRecordWriter& out) const {
  std::vector<std::uint8_t> bytes;
  // The tests run left to right: carriesDisplayOrder needs the bytes that displayOrderBytes fills.
  // An equal linkage is not replaced, so it goes out as it was read.
  if (m_writeDisplayOrder && displayOrderBytes(bytes) && !carriesDisplayOrder(bytes)) {
    // The linkage area is the element's: the writer rebuilds this one
    // linkage from the views before it writes them all.
    auto& items = const_cast<ZaDgLinkageData&>(linkages()).items();
    // Removes every linkage with this id before adding one, so the group ends up with a single
    // order linkage.
    items.erase(kDisplayOrderLinkage);
    ZaBinaryData record = orderRecord(bytes);
    const_cast<ZaDgLinkageData&>(linkages()).addItem(record.getPtr(), record.length());
  }
  CDGComplexGeneral::dgnOutLinkages(out);
}

bool CDGViewGroup::carriesDisplayOrder(std::vector<std::uint8_t> bytes) const {
  const auto range = linkages().items().equal_range(kDisplayOrderLinkage);
  // Only exactly one linkage can match; with none or several the writer rebuilds.
  if (range.first == range.second || std::next(range.first) != range.second) return false;
  // Both sides are padded to eight, so 3, 1 equals 3, 1 followed by six zeros.
  bytes.resize(kOrderBytes, 0);
  std::vector<std::uint8_t> stored = orderArray(range.first->second.data);
  stored.resize(kOrderBytes, 0);
  return stored == bytes;
}

bool CDGViewGroup::isValidChildClass(ZaRxClass* cls) const { return cls && cls->isDerivedFrom(ZaDgView::desc()); }

void CDGViewGroup::add(ZaDgElement* child) {
  // Checked before the base adds the child, so a wrong class throws with the group unchanged. A
  // null child is passed on to the base.
  if (child && !isValidChildClass(child->isA())) throw ZaError_NotThatKindOfClass(child->isA(), ZaDgView::desc());
  // A new child may show another model, so the cached multi-model flag must be worked out again.
  m_updateMultiModel = true;
  CDGComplexGeneral::add(child);
}

// Takes zero-based indices, unlike the stored bytes. Eight entries, none above 7 and none
// repeated, can only be a full permutation.
ZaResult CDGViewGroup::setViewDisplayOrder(const std::vector<std::uint8_t>& order) {
  if (order.size() != kOrderBytes) return eInvalidInput;
  bool seen[8] = {};
  for (std::uint8_t b : order) {
    // The range test comes first because the value indexes seen. On failure the old order stays.
    if (b > 7 || seen[b]) return eInvalidInput;
    seen[b] = true;
  }
  m_order = order;
  m_writeDisplayOrder = true;
  return eOk;
}

// Children that do not open as views are silently skipped.
std::vector<ZaSmartPtr<ZaDgView>> CDGViewGroup::views() const {
  std::vector<ZaSmartPtr<ZaDgView>> found;
  for (ZaDgElementIteratorPtr it = createIterator(true, true); !it->done(); it->step()) {
    ZaSmartPtr<ZaDgView> view = ZaDgView::cast(it->item().openObject(ZaDg::kForRead, true).get());
    if (!view.isNull()) found.push_back(view);
  }
  return found;
}

// The first view with a real index and a model entry decides for the whole group; -1 means no view
// has one.
std::int32_t CDGViewGroup::getModelEntryId() const {
  for (const ZaSmartPtr<ZaDgView>& view : views())
    if (view->getIndex() != kNoIndex && view->getModelEntryId() != -1) return view->getModelEntryId();
  return -1;
}

ZaDgElementId CDGViewGroup::getModelId() const {
  for (const ZaSmartPtr<ZaDgView>& view : views()) {
    if (view->getIndex() == kNoIndex) continue;
    const ZaDgElementId model = view->getModelId();
    if (!model.isNull()) return model;
  }
  return ZaDgElementId();
}

// Recomputed only after being marked stale; otherwise the cached answer is returned.
bool CDGViewGroup::getMultiModeViewGroupFlag() const {
  if (!m_updateMultiModel) return m_multiModel;
  std::vector<ZaSmartPtr<ZaDgView>> all = views();
  m_multiModel = false;
  // Each view is compared with the first. An empty group never enters the loop, so front() is not
  // called on an empty vector and the result is false.
  for (const ZaSmartPtr<ZaDgView>& view : all)
    if (view->getModelId() != all.front()->getModelId()) m_multiModel = true;
  m_updateMultiModel = false;
  return m_multiModel;
}

// Returns the id of the first view with this index, or a null id. A child that cannot be opened is
// skipped, but one that opens as another class throws.
ZaDgElementId CDGViewGroup::getAt(std::uint16_t index) const {
  for (ZaDgElementIteratorPtr it = createIterator(true, false); !it->done(); it->step(true, false)) {
    ZaDgElementPtr child = it->item().openObject(ZaDg::kForRead, true);
    if (child.isNull()) continue;
    ZaSmartPtr<ZaDgView> view = ZaDgView::cast(child.get());
    if (view.isNull()) throw ZaError_NotThatKindOfClass(child->isA(), ZaDgView::desc());
    if (view->getIndex() == index) return it->item();
  }
  return ZaDgElementId();
}

void CDGViewGroup::bindToModel(const ZaDgElement* model) {
  ZaSmartPtr<ZaDgModel> typed = ZaDgModel::cast(model);
  if (typed.isNull()) throw ZaError(eNullObjectPointer);
  // Read before the views are rebound, since getModelEntryId asks the views and would afterwards
  // give the new model.
  const std::int32_t oldEntryId = getModelEntryId();
  if (oldEntryId != std::int32_t(typed->getEntryId())) unlistFromModel(oldEntryId);
  // Views without an index keep the model they had.
  for (const ZaSmartPtr<ZaDgView>& view : views())
    if (view->getIndex() != kNoIndex) view->rec().bindToModel(model);
  zadgModelImpl(model)->addViewGroup(elementId(), true);
}

void CDGViewGroup::unlistFromModel(std::int32_t entryId) const {
  // A group in a database takes it from its own id, any other from ownDatabase(). If no model has
  // the entry id, nothing is removed.
  ZaDgDatabase* database = zadgDatabaseOf(isDBRO() ? elementId().database() : ownDatabase());
  if (ZaDgModelPtr old = zadgModelByEntryId(database, entryId); !old.isNull())
    zadgModelImpl(old.get())->deleteViewGroup(elementId());
}

namespace {
ZaGeMatrix3d rot(double x, double y, double z, double angle) { return ZaGeMatrix3d::rotation(angle, ZaGeVector3d(x, y, z)); }

// The eight standard view rotations.
std::vector<ZaGeMatrix3d> standardRotations() {
  // atan(1) is pi/4, so q is 45 degrees, h is 90 and pi is 180.
  const double q = std::atan(1.0), h = 2.0 * q, pi = 4.0 * q;
  return {ZaGeMatrix3d(),
          rot(-1, 0, 0, q) * rot(0, 0, 1, q),
          rot(-1, 0, 0, h),
          rot(0, 0, -1, h) * rot(0, -1, 0, h),
          ZaGeMatrix3d(),
          rot(-1, 0, 0, q) * rot(0, 0, -1, q),
          rot(1, 0, 0, h) * rot(0, 1, 0, pi),
          rot(0, 0, 1, h) * rot(0, 1, 0, h)};
}
}  // namespace

// Arranges the first four views as a two-by-two grid and gives up to eight their standard
// rotations. It returns eOk even when there are fewer children.
ZaResult CDGViewGroup::Set3DOrientation(const CDGViewRect& a, const CDGViewRect& b) {
  // a is the top left and b the bottom right cell. The top right takes its sides from b and its
  // top and bottom from a; the bottom left does the reverse.
  const CDGViewRect rects[4] = {a, {b.left, a.top, b.right, a.bottom}, {a.left, b.top, a.right, b.bottom}, b};
  const CDGViewWindow windows[4] = {{0, 0, 0.5, 0.5}, {0.5, 0, 1, 0.5}, {0, 0.5, 0.5, 1}, {0.5, 0.5, 1, 1}};
  const std::vector<ZaGeMatrix3d> rotations = standardRotations();
  std::uint32_t i = 0;
  // The counter advances for a child that is not a view too, so that child uses up its slot. The
  // limit of eight keeps the index inside the rotations.
  for (ZaDgElementIteratorPtr it = createIterator(true, false); !it->done() && i < 8; it->step(true, false), ++i) {
    ZaSmartPtr<ZaDgView> view = ZaDgView::cast(it->item().openObject(ZaDg::kForWrite, true).get());
    if (view.isNull()) continue;
    // Only four rectangles and windows exist; later views keep theirs and only turn.
    if (i < 4) {
      view->rec().SetViewRect(rects[i]);
      view->rec().SetViewWindow(windows[i]);
    }
    view->rec().SetRotation(rotations[i]);
  }
  return eOk;
}

// ----- The public group -----
void ZaDgViewGroup::setName(const ZaString& name) {
  // Name and description are both string linkages of the element, told apart by the numbers 1 and
  // 2.
  assertWriteEnabled();
  m_pImpl->setStringLinkage(1, name);
}

void ZaDgViewGroup::setDescription(const ZaString& text) {
  assertWriteEnabled();
  m_pImpl->setStringLinkage(2, text);
}

#define ZA_DG_GROUP_SETTER(Name, Type, Field) \
  void ZaDgViewGroup::Name(Type v) {          \
    assertWriteEnabled();                     \
    rec().data().Field = v;                   \
  }
// These write straight into the record's data without checking the value; the display-order
// linkage is not touched.
ZA_DG_GROUP_SETTER(setActiveLevelEntryId, std::uint32_t, activeLevelEntryId)
ZA_DG_GROUP_SETTER(setActiveColor, std::uint32_t, activeColor)
ZA_DG_GROUP_SETTER(setActiveLineStyleId, std::uint32_t, activeLineStyleId)
ZA_DG_GROUP_SETTER(setActiveLineWeight, std::uint32_t, activeLineWeight)
ZA_DG_GROUP_SETTER(setDwgDisplayOrder, std::int32_t, dwgDisplayOrder)
#undef ZA_DG_GROUP_SETTER

ZaResult ZaDgViewGroup::setViewDisplayOrder(const std::vector<std::uint8_t>& order) {
  assertWriteEnabled();
  return rec().setViewDisplayOrder(order);
}

void ZaDgViewGroup::add(ZaDgElement* element) {
  ZaDgViewPtr view = ZaDgView::cast(element);
  // The class is checked before write access is asked for, and the null test lets the error be
  // built without an element.
  if (view.isNull()) throw ZaError_NotThatKindOfClass(element ? element->isA() : nullptr, ZaDgView::desc());
  assertWriteEnabled(false, true);
  // Index 0 counts as not yet assigned. The first view keeps 0, and a later one gets the largest
  // index plus one: after 0, 1, 2 it becomes 3. A nonzero index is kept.
  if (view->getIndex() == 0) {
    std::vector<ZaSmartPtr<ZaDgView>> all = rec().views();
    std::uint16_t largest = 0;
    for (const ZaSmartPtr<ZaDgView>& other : all) largest = std::max(largest, other->getIndex());
    view->rec().setIndex(all.empty() ? 0 : std::uint16_t(largest + 1));
  }
  // Comes after the numbering, so the new view is not among those searched for the largest index.
  rec().add(element);
}

ZaDgElementIteratorPtr ZaDgViewGroup::createIterator(bool) const { return m_pImpl->createIterator(true, true); }

void ZaDgViewGroup::setModelId(const ZaDgElementId& modelId) {
  assertWriteEnabled();
  ZaDgElementPtr model = modelId.safeOpenObject(ZaDg::kForRead);
  // Checked here so that the error can name the class found; bindToModel itself only reports a
  // null pointer.
  if (ZaDgModel::cast(model.get()).isNull()) throw ZaError_NotThatKindOfClass(model->isA(), ZaDgModel::desc());
  rec().bindToModel(model.get());
}
