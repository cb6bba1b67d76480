// Cells, shared cell definitions and shared cell instances: their records,
// members, placement and drawing.
#include "dgn/elements/cells/ZaDgCellElements.h"

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <set>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgUtil.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "ZaDgPolygonWithHoles.h"
#include "dgn/elements/curves/ZaDgCurveRecords.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/rx/ZaError.h"

using namespace ZaDgCurveFiling;

namespace {
/// The 3×3 linear part, row by row.
void zadgReadLinear(ZaDgRecordReader& in, ZaGeMatrix3d& m, int dim) {
  // Start from the default matrix so that a 2D read, which fills the upper left 2×2 block alone,
  // leaves no stale values in the third row and column.
  m = ZaGeMatrix3d();
  for (int r = 0; r < dim; ++r)
    for (int c = 0; c < dim; ++c) m[r][c] = readDouble(in);
}

// The number of rows and columns written follows the filer, not the record. Where the filer stores
// more than the record has, the gap is filled from the identity: a 2D matrix stored as 3D goes out
// as nine doubles, with 0, 0, 1 as its last row. Where it stores fewer, the outer row and column
// are dropped.
void zadgWriteLinear(ZaDgRecordWriter& out, const ZaGeMatrix3d& m, int dim) {
  int stored = storedDim(out, dim);
  for (int r = 0; r < stored; ++r)
    for (int c = 0; c < stored; ++c) out.wrDouble(r < dim && c < dim ? m[r][c] : (r == c ? 1.0 : 0.0));
}

/// The range as written by a filer other than the file filer: the box of
/// the two stored corners. The file filer writes the stored range too:
/// the range is not recomputed from the members until the extents of
/// every member kind exist.
void zadgWriteRange(ZaDgRecordWriter& out, const ZaGePoint3d& low, const ZaGePoint3d& high, int dim) {
  if (out.filerType() == ZaDg::kFileFiler) {
    writePoint(out, low, dim);
    writePoint(out, high, dim);
    return;
  }
  // Each axis is sorted on its own: a low x of 5 with a high x of 2 goes out as 2 and 5, whatever
  // y and z do.
  writePoint(out, ZaGePoint3d(std::min(low.x, high.x), std::min(low.y, high.y), std::min(low.z, high.z)), dim);
  writePoint(out, ZaGePoint3d(std::max(low.x, high.x), std::max(low.y, high.y), std::max(low.z, high.z)), dim);
}

// The boundary clip linkage: header word, a plane matrix of nine doubles,
// the origin, two reserved doubles, a reserved word, the point count and
// the points (x, y).
constexpr std::uint16_t kClipLinkageId = 0x56DC;
// Offsets are in bytes from the start of the linkage, header included: 4 for the header plus 9 × 8
// for the matrix gives 76. The origin then ends at 100, the two reserved doubles at 116 and the
// reserved word at 120, where the count stands; the points follow it at 124.
constexpr std::uint32_t kClipOriginAt = 76;
constexpr std::uint32_t kClipCountAt = 120;
constexpr std::uint32_t kClipPointsAt = 124;
// The feature linkage: flag word, feature element type (16 bits), body and
// node index.
constexpr std::uint16_t kFeatureLinkageId = 0x5229;
// The annotation cell XAttribute: the annotation scale as a double.
constexpr std::uint32_t kAnnotationCellHandler = 0x57020000;

// Copies byte by byte because p need not be aligned for a double. The caller must make sure that 8
// bytes per value are there to overwrite.
void zadgStoreDoubles(std::uint8_t* p, std::initializer_list<double> values) {
  for (double v : values) {
    std::memcpy(p, &v, 8);
    p += 8;
  }
}

// Gathers the ids before any member is opened, so callers can open members for write, or recurse
// into them, without an iterator still running.
std::vector<ZaDgElementId> zadgChildren(const ZaDgElementImpl& record) {
  std::vector<ZaDgElementId> out;
  ZaDgElementIteratorPtr it = record.createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) out.push_back(it->item());
  return out;
}

void zadgDrawChildren(const ZaDgElementImpl& record, ZaGiWorldDraw* draw) {
  for (const ZaDgElementId& id : zadgChildren(record)) {
    // A member that does not open is passed over, and the rest still draw.
    ZaDgElementPtr child = id.openObject(ZaDg::kForRead, false);
    if (!child.isNull()) draw->geometry().draw(child.get());
  }
}

ZaResult zadgChildrenExtents(const ZaDgElementImpl& record, ZaGeExtents3d& extents) {
  // The box starts inverted, minimum above maximum, so the first point added sets both corners. If
  // no member adds a point it stays inverted and eInvalidExtents is returned.
  extents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  bool any = false;
  for (const ZaDgElementId& id : zadgChildren(record)) {
    ZaDgElementPtr child = id.openObject(ZaDg::kForRead, false);
    ZaGeExtents3d e;
    // A member without extents of its own does not fail the whole cell; it is left out of the box.
    if (child.isNull() || child->getGeomExtents(e) != eOk) continue;
    extents.addPoint(e.minPoint());
    extents.addPoint(e.maxPoint());
    any = true;
  }
  return any ? eOk : eInvalidExtents;
}

/// The definitions being drawn or measured on this thread: one that
/// contains an instance of itself draws nothing the second time.
std::set<const void*>& zadgDefinitionsInUse() {
  // One set per thread lets two threads draw the same definition at once. Drawing and measuring
  // share it, so a definition met again inside either kind of pass counts as in use.
  thread_local std::set<const void*> inUse;
  return inUse;
}

/// Runs `step` unless `key` is in use already; true when it ran.
template <class F>
bool zadgOnce(const void* key, F&& step) {
  std::set<const void*>& inUse = zadgDefinitionsInUse();
  // The insertion is test and mark in one: it fails if an outer call on this thread holds the key,
  // and that outer call stays responsible for erasing it.
  if (!inUse.insert(key).second) return false;
  try {
    step();
  } catch (...) {
    // Without this the key would stay in the set after an exception, and the definition would be
    // skipped on this thread from then on.
    inUse.erase(key);
    throw;
  }
  inUse.erase(key);
  return true;
}
}  // namespace

// ----- Cell header record -----
template <int Dim>
ECellT<Dim>::ECellT() {
  initGraphicRecord(*this, 2, Dim);
  // A new cell: level 0, bit 9, not snappable and the H bit.
  SetLevelID(0);
  CDGDispHeader& h = m_header;
  h.SetProperties(std::uint16_t(h.GetProperties() | 0x0200 | Dgn8::kPropNotSnappable | Dgn8::kPropHBit));
}

template <int Dim>
ZaResult ECellT<Dim>::dgnInHeader(ZaDgRecordReader& in) {
  // The start is noted before the base class moves the reader on; dgnInFields measures the end of
  // the fixed part from it.
  m_start = in.tell();
  return CDGComplexGeneral::dgnInHeader(in);
}

template <int Dim>
ZaResult ECellT<Dim>::dgnInFields(ZaDgRecordReader& in) {
  // When the header says there is no display data, the fields are not interpreted. Their bytes are
  // kept as they are, and dgnOutFields writes them back unchanged.
  m_keepStored = !m_header.displayData();
  if (m_keepStored) {
    // The attribute offset counts 16-bit words after the first 4 bytes: a start of 100 and an
    // offset of 50 give an end of 204. The sum is made in 64 bits so that a large offset cannot
    // wrap, and is then cut to the size of the data.
    std::uint64_t fixedEnd = m_start + 2ull * std::uint32_t(m_header.header().attributeOffset) + 4;
    std::uint32_t end = fixedEnd > in.size() ? in.size() : std::uint32_t(fixedEnd);
    // If the reader already stands at or past the end, nothing is kept, rather than the unsigned
    // difference wrapping to a huge length.
    m_storedFields.resize(end > in.tell() ? end - in.tell() : 0);
    in.rdBytes(m_storedFields.asArrayPtr(), m_storedFields.length());
    return eOk;
  }
  m_classBitMap = in.rdUInt16();
  m_cellFlags = in.rdInt16();
  m_rangeLow = readPoint(in, Dim);
  m_rangeHigh = readPoint(in, Dim);
  zadgReadLinear(in, m_transformation, Dim);
  m_origin = readPoint(in, Dim);
  return eOk;
}

template <int Dim>
void ECellT<Dim>::dgnOutFields(ZaDgRecordWriter& out) const {
  // The kept bytes run to the end of the fixed part, so they go out in one piece with no separate
  // tail.
  if (m_keepStored) {
    out.wrBytes(m_storedFields.getPtr(), m_storedFields.length());
    return;
  }
  out.wrUInt16(m_classBitMap);
  out.wrInt16(m_cellFlags);
  zadgWriteRange(out, m_rangeLow, m_rangeHigh, Dim);
  zadgWriteLinear(out, m_transformation, Dim);
  writePoint(out, m_origin, Dim);
  this->writeTail(out);
}

template <int Dim>
ZaResult ECellT<Dim>::dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) {
  // The base class must fill the linkages first: the feature and clip readers below look in them,
  // not in the stream.
  ZaResult r = ZaDgKeptTail<CDGComplexGeneral>::dgnInLinkages(in, elementStart);
  readFeatureLinkage();
  zadgReadClipBoundary(*this, m_clip);
  return r;
}

template <int Dim>
void ECellT<Dim>::readFeatureLinkage() {
  auto it = linkages().items().find(kFeatureLinkageId);
  // The last field read is the 32-bit node index at byte 12, hence the minimum of 16 bytes. When
  // the linkage is absent or shorter, the feature members keep the values they had.
  if (it == linkages().items().end() || it->second.data.length() < 16) return;
  const std::uint8_t* p = it->second.data.getPtr();
  // The stored type is mapped to the role number used in memory: 0 becomes 2, 4 becomes 1 and 1
  // becomes 3. Another type leaves the role as it was, though body and node are still taken.
  switch (std::int16_t(zadgLoad16(p + 6))) {
    case 0:
      m_featureRole = 2;
      break;
    case 4:
      m_featureRole = 1;
      break;
    case 1:
      m_featureRole = 3;
      break;
    default:
      break;
  }
  m_featureBody = zadgLoad32(p + 8);
  m_featureNode = zadgLoad32(p + 12);
}

template <int Dim>
void ECellT<Dim>::updateLinkageBasedData(std::uint16_t linkageId, bool flag) {
  ZaDgKeptTail<CDGComplexGeneral>::updateLinkageBasedData(linkageId, flag);
  // m_clip is a decoded copy of the linkage, so it is read again whenever that linkage is the one
  // reported as changed.
  if (linkageId == kClipLinkageId) zadgReadClipBoundary(*this, m_clip);
}

template <int Dim>
bool ECellT<Dim>::allowMTInit() const {
  // A cell with the H bit answers false. The constructor sets that bit, so a newly made cell does
  // too until its properties change.
  return (m_header.GetProperties() & Dgn8::kPropHBit) == 0;
}

template <int Dim>
Dgn8::Error ECellT<Dim>::SetOrigin(const ZaGePoint3d& origin) {
  m_origin = origin;
  return Dgn8::Error(eOk);
}

template <int Dim>
Dgn8::Error ECellT<Dim>::SetRangeLow(const ZaGePoint3d& low) {
  m_rangeLow = low;
  return Dgn8::Error(eOk);
}

template <int Dim>
Dgn8::Error ECellT<Dim>::SetRangeHigh(const ZaGePoint3d& high) {
  m_rangeHigh = high;
  return Dgn8::Error(eOk);
}

// Builds the mask anew from the header's class and those of the members, going down into nested
// cells and instances, and stores it. Class n sets bit n: a header of class 0 with members of
// classes 0 and 3 gives 1 | 8 = 9.
template <int Dim>
int ECellT<Dim>::GetClassBitMap() {
  // Masking with 31 keeps the shift within the width of the word.
  std::uint32_t bits = 1u << (m_header.GetClass() & 31);
  for (const ZaDgElementId& id : zadgChildren(*this)) {
    ZaDgElementPtr child = id.openObject(ZaDg::kForRead, false);
    auto* record = child.isNull() ? nullptr : dynamic_cast<CDGElementGeneral*>(child->impl());
    if (!record) continue;
    bits |= 1u << (record->getElementHeader().GetClass() & 31);
    if (auto* cell2 = dynamic_cast<ECellT<2>*>(record)) bits |= std::uint32_t(cell2->GetClassBitMap());
    if (auto* cell3 = dynamic_cast<ECellT<3>*>(record)) bits |= std::uint32_t(cell3->GetClassBitMap());
    if (auto* instance = dynamic_cast<ESharedCellInst*>(record)) bits |= instance->GetClassBitMap();
  }
  // The mask is stored in 16 bits, so bits 16 to 31 are dropped here.
  m_classBitMap = std::uint16_t(bits);
  return m_classBitMap;
}

std::uint16_t ESharedCellInst::GetClassBitMap() {
  ZaDgElementPtr def = m_definition;
  // Uses the definition set directly, or else an id found earlier; it does not look one up by
  // name. Without a definition record the mask read from the file stands.
  if (def.isNull() && !m_definitionId.isNull()) def = m_definitionId.openObject(ZaDg::kForRead, false);
  auto* defRecord = def.isNull() ? nullptr : dynamic_cast<ESharedCellDef*>(def->impl());
  if (!defRecord) return m_classBitMap;
  std::uint32_t bits = 1u << (m_header.GetClass() & 31);
  // A definition holding an instance of itself adds its classes once.
  zadgOnce(defRecord, [&] {
    // When this definition is already being walked further up the call chain, the loop is skipped
    // and the inner instance contributes its own class alone. That is what ends the recursion.
    for (const ZaDgElementId& id : zadgChildren(*defRecord)) {
      ZaDgElementPtr child = id.openObject(ZaDg::kForRead, false);
      auto* record = child.isNull() ? nullptr : dynamic_cast<CDGElementGeneral*>(child->impl());
      if (!record) continue;
      bits |= 1u << (record->getElementHeader().GetClass() & 31);
      if (auto* cell2 = dynamic_cast<ECellT<2>*>(record)) bits |= std::uint32_t(cell2->GetClassBitMap());
      if (auto* cell3 = dynamic_cast<ECellT<3>*>(record)) bits |= std::uint32_t(cell3->GetClassBitMap());
      if (auto* instance = dynamic_cast<ESharedCellInst*>(record)) bits |= instance->GetClassBitMap();
    }
  });
  m_classBitMap = std::uint16_t(bits);
  return m_classBitMap;
}

template <int Dim>
std::uint32_t ECellT<Dim>::GetRenderColor() const {
  // The first member that opens as a graphics element decides the colour; a cell without one
  // answers 0.
  for (const ZaDgElementId& id : zadgChildren(*this)) {
    ZaDgElementPtr child = id.openObject(ZaDg::kForRead, false);
    if (child.isNull() || ZaDgGraphicsElement::cast(child.get()).isNull()) continue;
    if (auto* record = dynamic_cast<const CDGElementGeneral*>(child->impl()))
      return record->getElementHeader().GetColor();
  }
  return 0;
}

template <int Dim>
void ECellT<Dim>::Scale(double factor, bool scaleChildren) {
  if (m_clip.present) {
    m_clip.origin.set(m_clip.origin.x * factor, m_clip.origin.y * factor, m_clip.origin.z * factor);
    // Points whose x is kOutOfRange or more are left alone. Scaled by 0.5, say, such a value could
    // fall below the limit and then pass for an ordinary point.
    for (ZaGePoint2d& p : m_clip.points)
      if (p.x < kOutOfRange) p.set(p.x * factor, p.y * factor);
    // The linkage holds the bytes of the boundary, so the scaled copy has to go back into it;
    // otherwise the next read of the linkage would restore the old values.
    storeClipBoundary();
  }
  // Scaling is about the world origin: with a factor of 2, an origin at x = 10 moves to 20. The
  // cell's own matrix is left as it is.
  for (ZaGePoint3d* p : {&m_origin, &m_rangeLow, &m_rangeHigh}) p->set(p->x * factor, p->y * factor, p->z * factor);
  if (!scaleChildren) return;
  const ZaGeMatrix3d scaling = ZaGeMatrix3d::scaling(factor);
  for (const ZaDgElementId& id : zadgChildren(*this)) {
    ZaDgElementPtr child = id.openObject(ZaDg::kForWrite, false);
    if (!child.isNull()) zadgTransformElement(child.get(), scaling);
  }
}

template <int Dim>
bool ECellT<Dim>::getAnnotationScale(double& scale) const {
  // Set before any test, so a caller that ignores the result gets a neutral scale. The first block
  // of the handler decides: if it is shorter than a double, no later block is tried.
  scale = 1.0;
  const ZaDgXAttributeSet* set = xAttributeSet();
  if (!set) return false;
  for (const ZaDgXAttributeData& x : set->blocks()) {
    if (x.m_handlerId != kAnnotationCellHandler) continue;
    if (x.m_data.length() < 8) return false;
    ZaDgRecordReader in(x.m_data.getPtr(), x.m_data.length());
    scale = in.rdDouble();
    return true;
  }
  return false;
}

template <int Dim>
void ECellT<Dim>::storeClipBoundary() {
  ZaDgLinkageData& linkages = this->linkages();
  auto it = linkages.items().find(kClipLinkageId);
  if (it == linkages.items().end()) return;
  // Works on the existing bytes, so the matrix, the reserved fields and the count stay as stored.
  // The length does not change, so m_clip must hold as many points as were read from this same
  // linkage.
  ZaBinaryData bytes = it->second.data;
  std::uint8_t* p = bytes.asArrayPtr();
  zadgStoreDoubles(p + kClipOriginAt, {m_clip.origin.x, m_clip.origin.y, m_clip.origin.z});
  // Each point takes 16 bytes: point 2 starts at 124 + 32 = 156.
  for (std::size_t i = 0; i < m_clip.points.size(); ++i)
    zadgStoreDoubles(p + kClipPointsAt + 16 * i, {m_clip.points[i].x, m_clip.points[i].y});
  linkages.setItem(it, bytes.getPtr(), bytes.length());
}

// The member definitions live in this source file, so both dimensions are instantiated here for
// the code that uses them elsewhere.
template class ECellT<2>;
template class ECellT<3>;

// ----- Clip boundary -----
void zadgReadClipBoundary(const ZaDgElementImpl& record, ZaDgCellClipBoundary& clip) {
  // The result is cleared first and filled at the very end from a local copy. A missing, short or
  // malformed linkage therefore leaves a blank boundary, not a half-read one.
  clip = ZaDgCellClipBoundary();
  auto it = record.linkages().items().find(kClipLinkageId);
  if (it == record.linkages().items().end()) return;
  const ZaBinaryData& d = it->second.data;
  ZaDgRecordReader in(d.getPtr(), d.length());
  ZaDgCellClipBoundary read;
  try {
    in.seek(4);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) read.transformation[r][c] = in.rdDouble();
    read.origin = readPoint(in, 3);
    // The origin ends at byte 100; the seek passes over the reserved doubles and word to the
    // count.
    in.seek(kClipCountAt);
    std::uint32_t count = in.rdUInt32();
    // The count is checked before memory is reserved for it. Dividing the remaining bytes, instead
    // of multiplying the count, avoids overflow: 40 bytes left allow at most 2 points.
    if (count > in.remaining() / 16) return;
    read.points.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      // x is read in a statement of its own because the order in which call arguments are
      // evaluated is not fixed; two reads inside one call could swap x and y.
      double x = in.rdDouble();
      read.points.emplace_back(x, in.rdDouble());
    }
  } catch (const ZaError&) {
    return;
  }
  read.present = true;
  clip = std::move(read);
}

// ----- Shared cell definition record -----
ESharedCellDef::ESharedCellDef() {
  initGraphicRecord(*this, 34, 0);
  m_header.header().flags |= Dgn8::kHdrNonModel;
  // A new definition may be annotation-scaled, and files say so.
  setAnnotationScaleAvailbleFlag(true);
}

ZaResult ESharedCellDef::dgnInFields(ZaDgRecordReader& in) {
  m_leadByte = std::int8_t(in.rdUInt8());
  m_isAnonymous = in.rdUInt8() != 0;
  m_leadWord = in.rdInt16();
  m_rangeLow = readPoint(in, 3);
  m_rangeHigh = readPoint(in, 3);
  zadgReadLinear(in, m_transformation, 3);
  m_origin = readPoint(in, 3);
  // The saved extents belonged to the fields just replaced.
  m_savedExtentsValid = false;
  return eOk;
}

namespace {
// The shared cell flags linkage: a flags word after the linkage header,
// bit 2 the annotation flag.
constexpr std::uint16_t kSharedCellFlagsLinkageId = 0x56EA;
constexpr std::uint32_t kAnnotationScaleFlag = 0x4;
}  // namespace

void ESharedCellDef::readAnnotationFlag() {
  auto it = linkages().items().find(kSharedCellFlagsLinkageId);
  // The flags word sits after the 4-byte linkage header, so 8 bytes are needed. No linkage, or a
  // shorter one, means that the flag is off.
  m_annotationScaleAvailable = it != linkages().items().end() && it->second.data.length() >= 8 &&
                               (zadgLoad32(it->second.data.getPtr() + 4) & kAnnotationScaleFlag) != 0;
}

ZaResult ESharedCellDef::dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) {
  ZaResult r = ZaDgKeptTail<CDGComplexGeneral>::dgnInLinkages(in, elementStart);
  readAnnotationFlag();
  return r;
}

void ESharedCellDef::updateLinkageBasedData(std::uint16_t linkageId, bool flag) {
  ZaDgKeptTail<CDGComplexGeneral>::updateLinkageBasedData(linkageId, flag);
  if (linkageId == kSharedCellFlagsLinkageId) readAnnotationFlag();
}

// Sets the flag in memory and in the linkage, keeping the other bits of the flags word. Turning it
// off changes 0x6 to 0x2 and keeps the linkage; 0x4 becomes 0 and the linkage is dropped
// altogether.
void ESharedCellDef::setAnnotationScaleAvailbleFlag(bool on) {
  m_annotationScaleAvailable = on;
  auto it = linkages().items().find(kSharedCellFlagsLinkageId);
  // With no usable linkage, turning the flag on starts from an empty word, while turning it off
  // has nothing to change.
  std::uint32_t flags = 0;
  if (it != linkages().items().end() && it->second.data.length() >= 8) flags = zadgLoad32(it->second.data.getPtr() + 4);
  else if (!on) return;
  flags = on ? flags | kAnnotationScaleFlag : flags & ~kAnnotationScaleFlag;
  removeLinkages(kSharedCellFlagsLinkageId, false);
  if (flags == 0) return;
  // The word is laid out low byte first. The linkage header is not part of this data: the flags
  // are read back 4 bytes into the stored linkage.
  std::uint8_t data[4] = {std::uint8_t(flags), std::uint8_t(flags >> 8), std::uint8_t(flags >> 16),
                          std::uint8_t(flags >> 24)};
  addLinkage(kSharedCellFlagsLinkageId, data, 4, false);
}

ZaGeExtents3d ESharedCellDef::GetRange() const { return ZaGeExtents3d(m_rangeLow, m_rangeHigh); }

void ESharedCellDef::SetRange(const ZaGeExtents3d& range) {
  m_rangeLow = range.minPoint();
  m_rangeHigh = range.maxPoint();
}

void ESharedCellDef::saveExtents(const ZaGeExtents3d& extents) {
  m_savedExtents = extents;
  m_savedExtentsValid = true;
}

// The argument is left untouched when nothing has been saved, so the result must be checked before
// it is used.
bool ESharedCellDef::getSavedExtents(ZaGeExtents3d& extents) const {
  if (m_savedExtentsValid) extents = m_savedExtents;
  return m_savedExtentsValid;
}

void ESharedCellDef::registerReference(const ZaDgElementId& id) {
  // A null id could not be opened later to rename the reference. The container holds an id once,
  // so registering on every use does no harm.
  if (!id.isNull()) m_references.insert(id);
}

void ESharedCellDef::unRegisterReference(const ZaDgElementId& id) { m_references.erase(id); }

// Returns a copy, so the caller may open references, which can register again, while it goes
// through the list.
ZaArray<ZaDgElementId> ESharedCellDef::getDependedSharedCellReferences() const {
  ZaArray<ZaDgElementId> out;
  for (const ZaDgElementId& id : m_references) out.append(id);
  return out;
}

// The order must match dgnInFields field for field, as nothing in the data marks where a field
// begins.
void ESharedCellDef::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrUInt8(std::uint8_t(m_leadByte));
  out.wrUInt8(m_isAnonymous ? 1 : 0);
  out.wrInt16(m_leadWord);
  // The definition's fields are 3D in every filer.
  for (const ZaGePoint3d& p : {m_rangeLow, m_rangeHigh}) {
    out.wrDouble(p.x);
    out.wrDouble(p.y);
    out.wrDouble(p.z);
  }
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.wrDouble(m_transformation[r][c]);
  for (double v : {m_origin.x, m_origin.y, m_origin.z}) out.wrDouble(v);
  this->writeTail(out);
}

// ----- Shared cell instance record -----
ESharedCellInst::ESharedCellInst() { initGraphicRecord(*this, 35, 0); }

ZaResult ESharedCellInst::dgnInFields(ZaDgRecordReader& in) {
  m_reserved = in.rdInt32();
  m_overrideFlags = in.rdUInt16();
  m_classBitMap = in.rdUInt16();
  m_rangeLow = readPoint(in, 3);
  m_rangeHigh = readPoint(in, 3);
  zadgReadLinear(in, m_transformation, 3);
  m_origin = readPoint(in, 3);
  // The resolved definition is dropped when the record is read again; definitionObject looks it up
  // anew on the next use.
  m_definitionId = ZaDgElementId();
  m_definition = ZaDgElementPtr();
  return eOk;
}

void ESharedCellInst::dgnOutFields(ZaDgRecordWriter& out) const {
  out.wrInt32(m_reserved);
  out.wrUInt16(m_overrideFlags);
  out.wrUInt16(m_classBitMap);
  for (const ZaGePoint3d& p : {m_rangeLow, m_rangeHigh}) {
    out.wrDouble(p.x);
    out.wrDouble(p.y);
    out.wrDouble(p.z);
  }
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) out.wrDouble(m_transformation[r][c]);
  for (double v : {m_origin.x, m_origin.y, m_origin.z}) out.wrDouble(v);
  this->writeTail(out);
}

void ESharedCellInst::SetTransformation(const ZaGeMatrix3d& m) {
  m_transformation = m;
  // The position is kept in m_origin alone. Callers may pass a product that carries a translation,
  // and leaving it in would move the instance twice.
  m_transformation[0][3] = m_transformation[1][3] = m_transformation[2][3] = 0.0;
}

ZaDgSymbologyOverrides ESharedCellInst::overrides() const {
  ZaDgSymbologyOverrides o;
  o.level = (m_overrideFlags & kLevelOverride) != 0;
  o.color = (m_overrideFlags & kColorOverride) != 0;
  o.weight = (m_overrideFlags & kWeightOverride) != 0;
  o.style = (m_overrideFlags & kStyleOverride) != 0;
  // The values are filled in whatever the flags say; the flags tell which of them apply.
  o.values = zadgOwnSymbology(*this);
  return o;
}

// ----- Cell headers -----
template <class Record, int Dim>
void ZaDgCellHeaderBody<Record, Dim>::setName(const ZaString& name) {
  assertWriteEnabled(true, true);
  m_pImpl->setStringLinkage(1, name);
}

template <class Record, int Dim>
void ZaDgCellHeaderBody<Record, Dim>::add(ZaDgElement* child) {
  assertWriteEnabled(true, true);
  cell()->add(child);
}

template <class Record, int Dim>
std::vector<ZaDgElementId> ZaDgCellHeaderBody<Record, Dim>::children() const {
  return zadgChildren(*m_pImpl);
}

template <class Record, int Dim>
ZaResult ZaDgCellHeaderBody<Record, Dim>::transformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled(true, true);
  // Members are stored in their final place, so each has to be transformed along with the header.
  // A member that reports an error ends the work there: those before it are already transformed
  // and the header is not yet changed.
  for (const ZaDgElementId& id : children()) {
    ZaDgElementPtr child = id.openObject(ZaDg::kForWrite, false);
    if (child.isNull()) continue;
    if (ZaResult r = zadgTransformElement(child.get(), m); r != eOk) return r;
  }
  Record* c = cell();
  if (Dim == 3) {
    c->m_origin = m * c->m_origin;
    // The origin takes the whole of m, but the cell's matrix takes its linear part alone, so a
    // pure move leaves the matrix unchanged.
    ZaGeMatrix3d linear = m;
    linear[0][3] = linear[1][3] = linear[2][3] = 0.0;
    c->m_transformation = linear * c->m_transformation;
    return eOk;
  }
  // The plane part of m: rows and columns 0, 1 and 3.
  ZaGeMatrix3d plane;
  plane[0][0] = m[0][0];
  plane[0][1] = m[0][1];
  plane[1][0] = m[1][0];
  plane[1][1] = m[1][1];
  const ZaGePoint3d& o = c->m_origin;
  // Although o refers to the origin being set, both new coordinates are computed from the old
  // ones, since arguments are evaluated before the call. A quarter turn, with m[0][1] = -1 and
  // m[1][0] = 1, takes (2, 0) to (0, 2). z is forced to 0.
  c->m_origin.set(m[0][0] * o.x + m[0][1] * o.y + m[0][3], m[1][0] * o.x + m[1][1] * o.y + m[1][3], 0.0);
  c->m_transformation = plane * c->m_transformation;
  return eOk;
}

template <class Record, int Dim>
ZaResult ZaDgCellHeaderBody<Record, Dim>::getGeomExtents(ZaGeExtents3d& extents) const {
  return zadgChildrenExtents(*m_pImpl, extents);
}

template <class Record, int Dim>
bool ZaDgCellHeaderBody<Record, Dim>::isPolygonWithHoles() const {
  // A negative value means not yet worked out, 0 no and 1 yes. The reference writes the answer
  // back into the record, so later calls do not open the members again.
  std::int8_t& answer = cell()->m_groupedHole;
  if (answer >= 0) return answer == 1;
  const bool hole = (cell()->getElementHeader().GetProperties() & Dgn8::kPropHBit) != 0;
  const std::vector<ZaDgElementId> members = zadgChildren(*m_pImpl);
  // The cell qualifies with the H bit set, at least one member, and every member a closed
  // boundary; the loop stops at the first that is not.
  bool closed = hole && !members.empty();
  for (std::size_t i = 0; closed && i < members.size(); ++i) {
    ZaDgElementPtr member = members[i].openObject(ZaDg::kForRead, false);
    closed = zadgholes::isClosedBoundary(member.get());
  }
  answer = closed ? 1 : 0;
  return closed;
}

template <class Record, int Dim>
bool ZaDgCellHeaderBody<Record, Dim>::subWorldDraw(ZaGiWorldDraw* draw) const {
  // The combined drawing is not used when only extents are wanted. If it returns false, the
  // members are drawn one by one below.
  if (isPolygonWithHoles() && draw->regenType() != kZaGiForExtents &&
      zadgholes::drawPolygonWithHoles(*this, zadgChildren(*m_pImpl), draw))
    return true;
  // The members are stored placed: they draw as they are.
  zadgDrawChildren(*m_pImpl, draw);
  return true;
}

template class ZaDgCellHeaderBody<ECell2D, 2>;
template class ZaDgCellHeaderBody<ECell3D, 3>;

ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgCellHeader2d, ZaDgGraphicsElement, 2, 0,
                             (&zadgNewObjectWithImpl<ZaDgCellHeader2d, ECell2D>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgCellHeader3d, ZaDgGraphicsElement, 2, 1,
                             (&zadgNewObjectWithImpl<ZaDgCellHeader3d, ECell3D>))
ZaDgCellHeader2d::ZaDgCellHeader2d() : ZaDgCellHeaderBody(new ECell2D()) {}
ZaDgCellHeader3d::ZaDgCellHeader3d() : ZaDgCellHeaderBody(new ECell3D()) {}

ZaDgElementPtr ZaDgCellHeader2d::convertTo3d() const {
  return zadgConvertDimension(this, ZaDgCellHeader3d::desc(), ZaDg::kTo3dFiler);
}

ZaDgElementPtr ZaDgCellHeader3d::convertTo2d() const {
  return zadgConvertDimension(this, ZaDgCellHeader2d::desc(), ZaDg::kTo2dFiler);
}

// ----- Annotation cells and associative regions -----
template <class Cell>
ZaDgAssocRegionImplT<Cell>::ZaDgAssocRegionImplT() {
  // This is the same string linkage that setName writes, so a new region starts out with this
  // name. The explicit this is needed because the base class depends on the template parameter.
  this->setStringLinkage(1, ZaString(L"Associative Region"));
}
template class ZaDgAssocRegionImplT<ECell2D>;
template class ZaDgAssocRegionImplT<ECell3D>;

// Defines the registration members and a default constructor that hands a new record up to the
// parent. The cast selects the parent constructor that takes a record, so the parent does not
// create one of its own.
#define ZA_DG_DEFINE_CELL_CLASS(ClassName, Parent, Key, Record)                                         \
  ZA_DG_DEFINE_ELEMENT_MEMBERS(ClassName, Parent, 2, Key, (&zadgNewObjectWithImpl<ClassName, Record>)) \
  ClassName::ClassName() : Parent(static_cast<ZaDgElementImpl*>(new Record())) {}

ZA_DG_DEFINE_CELL_CLASS(ZaDgAnnotationCellHeader2d, ZaDgCellHeader2d, 20, ZaDgAnnotationCell2dImpl)
ZA_DG_DEFINE_CELL_CLASS(ZaDgAnnotationCellHeader3d, ZaDgCellHeader3d, 21, ZaDgAnnotationCell3dImpl)
ZA_DG_DEFINE_CELL_CLASS(ZaDgAssocRegion2d, ZaDgCellHeader2d, 22, ZaDgAssocRegion2dImpl)
ZA_DG_DEFINE_CELL_CLASS(ZaDgAssocRegion3d, ZaDgCellHeader3d, 23, ZaDgAssocRegion3dImpl)

// ----- Shared cell definitions -----
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgSharedCellDefinition, ZaDgGraphicsElement, 34, 0,
                             (&zadgNewObjectWithImpl<ZaDgSharedCellDefinition, ESharedCellDef>))
ZaDgSharedCellDefinition::ZaDgSharedCellDefinition() : ZaDgGraphicsElement(new ESharedCellDef()) {}

void ZaDgSharedCellDefinition::setName(const ZaString& name) {
  assertWriteEnabled(true, true);
  // Taken before the linkage is overwritten, as the table needs the old name to find its entry.
  const ZaString oldName = getName();
  m_pImpl->setStringLinkage(1, name);
  // The references that place the definition name it too.
  for (const ZaDgElementId& id : definition()->getDependedSharedCellReferences()) {
    ZaDgElementPtr e = id.openObject(ZaDg::kForWrite, true);
    if (auto* ref = dynamic_cast<ZaDgSharedCellReference*>(e.get())) ref->impl()->setStringLinkage(1, name);
  }
  // The table of the database finds definitions by name.
  auto* database = dynamic_cast<ZaDgDatabase*>(this->database());
  // The table is left alone for a definition outside a database, one without an id, or one given
  // the name it already had.
  if (!database || elementId().isNull() || oldName == name) return;
  ZaDgSharedCellDefinitionTablePtr table = database->getSharedCellDefinitionTable();
  if (table->has(elementId())) table->list()->registerTableRecordNameChange(oldName, name, elementId());
}

void ZaDgSharedCellDefinition::add(ZaDgElement* child) {
  assertWriteEnabled(true, true);
  definition()->add(child);
}

std::vector<ZaDgElementId> ZaDgSharedCellDefinition::children() const { return zadgChildren(*m_pImpl); }

ZaResult ZaDgSharedCellDefinition::getGeomExtents(ZaGeExtents3d& extents) const {
  // This value stands if the definition is already being measured on this thread. The inner
  // instance then reports no extents, and the outer pass leaves it out of the box.
  ZaResult r = eInvalidExtents;
  extents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  zadgOnce(m_pImpl, [&] { r = zadgChildrenExtents(*m_pImpl, extents); });
  return r;
}

bool ZaDgSharedCellDefinition::subWorldDraw(ZaGiWorldDraw* draw) const {
  // A nested draw of the same definition is skipped, yet true is still returned, so the caller
  // sees the element as drawn.
  zadgOnce(m_pImpl, [&] { zadgDrawChildren(*m_pImpl, draw); });
  return true;
}

// ----- Shared cell instances -----
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgSharedCellReference, ZaDgGraphicsElement, 35, 0,
                             (&zadgNewObjectWithImpl<ZaDgSharedCellReference, ESharedCellInst>))
ZaDgSharedCellReference::ZaDgSharedCellReference() : ZaDgGraphicsElement(new ESharedCellInst()) {}

void ZaDgSharedCellReference::setDefinitionName(const ZaString& name) {
  assertWriteEnabled(true, true);
  if (name.isEmpty() || name == getDefinitionName()) return;
  // The old definition is looked up before the name changes, because the lookup may go by name;
  // afterwards this reference could no longer be taken off its list.
  ZaSmartPtr<ZaDgSharedCellDefinition> old = definitionObject();
  if (!old.isNull()) old->definition()->unRegisterReference(elementId());
  m_pImpl->setStringLinkage(1, name);
  instance()->m_definitionId = ZaDgElementId();
  instance()->m_definition = ZaDgElementPtr();
  // Called for its effect: with the caches cleared, it resolves the definition again and registers
  // this reference with it.
  definitionObject();
}

void ZaDgSharedCellReference::setDefinition(ZaDgSharedCellDefinition* definition) {
  // A definition set here takes precedence over the id and the name in definitionObject, and the
  // smart pointer holds it for as long as it is set.
  instance()->m_definition = ZaDgElementPtr(definition);
}

namespace {
/// The root of the instance's dependency linkage of application 10006.
bool zadgDefinitionHandle(const ZaDgElementImpl& record, std::uint64_t& handle) {
  // Several linkages can share this id, so each is tested until one fits. The handle fills bytes
  // 12 to 19, hence the minimum of 20.
  auto range = record.linkages().items().equal_range(0x56D0);
  for (auto it = range.first; it != range.second; ++it) {
    const ZaBinaryData& d = it->second.data;
    if (d.length() < 20) continue;
    const std::uint8_t* p = d.getPtr();
    // The root type is in bits 10 to 13: a word of 0x03FF gives 0 and is accepted, 0x0400 gives 1
    // and is passed over.
    std::uint16_t rootType = std::uint16_t((zadgLoad16(p + 8) >> 10) & 0xF);
    if (zadgLoad16(p + 4) != 10006 || rootType != 0 || zadgLoad16(p + 10) == 0) continue;
    handle = zadgLoad64(p + 12);
    return true;
  }
  return false;
}
}  // namespace

ZaDgElementId ZaDgSharedCellReference::getDefinitionId() const {
  auto* database = dynamic_cast<ZaDgDatabase*>(this->database());
  if (!database) return ZaDgElementId();
  std::uint64_t handle;
  // The handle is tried first, and accepted only if it opens as a shared cell definition other
  // than this element. Otherwise the name decides.
  if (zadgDefinitionHandle(*m_pImpl, handle)) {
    ZaDgElementId id = database->getElementId(ZaDbHandle(handle));
    if (id != elementId()) {
      ZaDgElementPtr e = id.isNull() ? ZaDgElementPtr() : id.openObject(ZaDg::kForRead, false);
      if (dynamic_cast<const ZaDgSharedCellDefinition*>(e.get())) return id;
    }
  }
  const ZaString name = getDefinitionName();
  if (name.isEmpty()) return ZaDgElementId();
  // The table lists shared cell definitions only: an instance never finds
  // itself there.
  return database->getSharedCellDefinitionTable()->getAt(name);
}

ZaSmartPtr<ZaDgSharedCellDefinition> ZaDgSharedCellReference::definitionObject() const {
  ESharedCellInst* r = instance();
  if (!r->m_definition.isNull()) return ZaDgSharedCellDefinition::cast(r->m_definition.get());
  // A resident definition is held only while it is used, so that it closes.
  if (r->m_definitionId.isNull()) r->m_definitionId = getDefinitionId();
  if (r->m_definitionId.isNull()) return ZaSmartPtr<ZaDgSharedCellDefinition>();
  ZaSmartPtr<ZaDgSharedCellDefinition> def =
      ZaDgSharedCellDefinition::cast(r->m_definitionId.openObject(ZaDg::kForRead, false).get());
  // A definition knows the references that place it, to rename them; the
  // entry is made on every use, as the definition may not have opened
  // when its id was first found (while the file loads).
  if (!def.isNull()) def->definition()->registerReference(elementId());
  return def;
}

ZaGeMatrix3d ZaDgSharedCellReference::getPlacement(const ZaGePoint3d& definitionOrigin) const {
  const ESharedCellInst* r = instance();
  ZaGeMatrix3d linear = r->m_transformation;
  linear[0][3] = linear[1][3] = linear[2][3] = 0.0;
  // Read from right to left: the definition's origin moves to zero, the linear part is applied,
  // and the result moves to the instance's origin. With a definition origin of x = 1, a scale of 2
  // and an instance origin of x = 10, a point at x = 3 goes to 2, then 4, then 14.
  return ZaGeMatrix3d::translation(r->m_origin.asVector()) * linear *
         ZaGeMatrix3d::translation(-definitionOrigin.asVector());
}

ZaResult ZaDgSharedCellReference::transformBy(const ZaGeMatrix3d& m) {
  assertWriteEnabled(true, true);
  ESharedCellInst* r = instance();
  // Only the instance changes: the definition is shared, so its members must stay as they are. The
  // product passed to SetTransformation still carries the translation of m, which is cleared
  // there.
  r->m_origin = m * r->m_origin;
  r->SetTransformation(m * r->m_transformation);
  r->transformRange(m);
  return eOk;
}

ZaResult ZaDgSharedCellReference::getGeomExtents(ZaGeExtents3d& extents) const {
  extents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  ZaSmartPtr<ZaDgSharedCellDefinition> def = definitionObject();
  ZaGeExtents3d own;
  if (def.isNull() || def->getGeomExtents(own) != eOk) return eInvalidExtents;
  ZaGeMatrix3d placement = getPlacement(def->getOrigin());
  const ZaGePoint3d& lo = own.minPoint();
  const ZaGePoint3d& hi = own.maxPoint();
  // The bits of i choose the corner: i = 5 gives high x, low y and high z. All eight are needed
  // because a rotation can make any of them the outermost. The result is the box of a rotated box,
  // so it can be larger than the geometry itself.
  for (int i = 0; i < 8; ++i)
    extents.addPoint(placement * ZaGePoint3d(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z));
  return eOk;
}

std::uint32_t ZaDgSharedCellReference::subSetAttributes(ZaGiDrawableTraits* traits) const {
  return zadgSetCurveAttributes(*static_cast<const CDGElementGeneral*>(m_pImpl), traits);
}

bool ZaDgSharedCellReference::subWorldDraw(ZaGiWorldDraw* draw) const {
  // An instance of no class, or with a reserved word set, draws nothing.
  if (instance()->GetNativeClassBitMap() == 0 || !instance()->isZeroReserved()) return true;
  ZaSmartPtr<ZaDgSharedCellDefinition> def = definitionObject();
  // Without its definition an instance has nothing to draw.
  if (def.isNull()) return true;
  // A local object, so the overrides stay in scope while the definition draws below.
  ZaDgSymbologyOverrideScope overrides(instance()->overrides());
  // The clip is set before the placement is pushed, so the two must be undone in the opposite
  // order.
  const bool clipped = instance()->setBoundaryClip(draw);
  draw->geometry().pushModelTransform(getPlacement(def->getOrigin()));
  auto pop = [draw, clipped] {
    draw->geometry().popModelTransform();
    if (clipped) draw->geometry().popClipBoundary();
  };
  try {
    draw->geometry().draw(def.get());
  } catch (...) {
    // The geometry must get back its former transform and clip before the exception goes on, or
    // whatever is drawn next would inherit them.
    pop();
    throw;
  }
  pop();
  return true;
}

// ----- Registration -----
void zadgInitCellClassesBeforeHeader() {
  // Parents come first: the annotation cells and the regions name the two cell headers as their
  // parent classes.
  ZaDgCellHeader2d::rxInit();
  ZaDgCellHeader3d::rxInit();
  ZaDgAnnotationCellHeader2d::rxInit();
  ZaDgAnnotationCellHeader3d::rxInit();
  ZaDgAssocRegion2d::rxInit();
  ZaDgAssocRegion3d::rxInit();
}

void zadgInitCellClassesAfterHeader() {
  ZaDgSharedCellDefinition::rxInit();
  ZaDgSharedCellReference::rxInit();
}

void zadgUninitCellClassesAfterHeader() {
  // Goes through the classes in the reverse of the order in which they were registered.
  ZaDgSharedCellReference::rxUninit();
  ZaDgSharedCellDefinition::rxUninit();
}

void zadgUninitCellClassesBeforeHeader() {
  // Derived classes are removed before the cell headers they are built on.
  ZaDgAssocRegion3d::rxUninit();
  ZaDgAssocRegion2d::rxUninit();
  ZaDgAnnotationCellHeader3d::rxUninit();
  ZaDgAnnotationCellHeader2d::rxUninit();
  ZaDgCellHeader3d::rxUninit();
  ZaDgCellHeader2d::rxUninit();
}
