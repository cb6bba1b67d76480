// The level table and its level records.
#include "dgn/levels/ZaDgLevelTable.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/levels/ZaDgReferenceAttachmentLevelMaskGroup.h"
#include "runtime/rx/ZaError.h"

// Reads, writes and edits level records, and lets the level table find a level by number and tell
// whether it belongs to a reference attachment. A record's fixed fields live in one ZaDgLevelData
// block that reading fills, the public setters change after a write check, and writing puts back
// in the same order. Trailing bytes with no field of their own are kept in m_extra and written
// after the fields. True-colour references are moved into the colour fields after reading and
// turned back into palette indexes on writing, so code in between sees the in-memory form.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgLevelTableRecord, ZaDgTableRecord, 95, 1,
                             (&zadgNewObjectWithImpl<ZaDgLevelTableRecord, CDGLevel>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgLevelTable, ZaDgTable, 96, 1,
                             (&zadgNewObjectWithImpl<ZaDgLevelTable, CDGLevelTable>))

namespace {
constexpr std::uint32_t kLevelSubtype = 1;
constexpr std::uint32_t kReferenceAttachmentType = 100;
// Differences this small are rounding residue and count as no transparency, in either direction.
constexpr double kTransparencyEpsilon = 1e-10;

bool noticeable(double transparency) {
  return transparency > kTransparencyEpsilon || transparency < -kTransparencyEpsilon;
}

// A fill colour whose low byte is the colour and which differs from it is
// the true-colour reference of that colour.
void fillToTrueColor(std::uint32_t& color, std::uint32_t fill) {
  // Colour 5 with fill 0x105 becomes 0x105, because the low byte of the fill is 5. Colour 5 with
  // fill 5 or 0x107 stays 5.
  if (fill != color && (fill & 0xFFu) == color) color = fill;
}

// The file form of a true-colour reference: the palette index stays in
// the colour field while the fill field carries the reference.
std::uint32_t fileColor(std::uint32_t color, std::uint32_t fill) {
  // Undoes fillToTrueColor: colour 0x105 with fill 0x105 is written as 5. If the upper 24 bits
  // differ, the fill no longer carries this reference, so the colour is written whole.
  if (color >= 256 && (color & ~0xFFu) == (fill & ~0xFFu)) return fill & 0xFFu;
  return color;
}

float floatOf(std::uint32_t bits) {
  float f;
  // Copies the bits because reading an integer through a float pointer would break the aliasing
  // rules.
  std::memcpy(&f, &bits, 4);
  return f;
}

// The stored bits while the value is the one read (a NaN included), else
// the value narrowed.
std::uint32_t transparencyBits(const ZaDgLevelData& d) {
  const double read = double(floatOf(d.transparencyBits));
  // An untouched value goes back bit for bit. The setter changes only the double, so a difference
  // from the stored bits reveals an edit. NaN never equals itself and needs its own test, or it
  // would be narrowed again and might change its bits.
  if (read == d.transparency || (std::isnan(read) && std::isnan(d.transparency))) return d.transparencyBits;
  const float narrowed = float(d.transparency);
  std::uint32_t bits;
  std::memcpy(&bits, &narrowed, 4);
  return bits;
}

// The header's offset counts 16-bit words and leaves out 4 bytes: an offset of 50 puts the end at
// byte 104.
std::uint32_t fixedEnd(const Dgn8::SElementHeader& head) { return 2u * std::uint32_t(head.attributeOffset) + 4; }
}  // namespace

// ----- The record -----
CDGLevel::CDGLevel() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 95;
  head.level = kLevelSubtype;
  head.flags = std::uint16_t(head.flags | Dgn8::kHdrComplexComponent);
}

void CDGLevel::setName(const ZaString& name) {
  // Read before the linkage is replaced, since the owner's registry needs the old name to find the
  // entry it renames. A level whose owner is missing or is no level table only stores the new
  // name.
  const ZaString old = getName();
  setStringLinkage(1, name);
  const ZaDgElementId owner0 = ownerId();
  ZaDgElementPtr owner = owner0.isNull() ? ZaDgElementPtr() : owner0.openObject(ZaDg::kForRead);
  ZaSmartPtr<ZaDgLevelTable> table = ZaDgLevelTable::cast(owner.get());
  if (!table.isNull()) static_cast<EUniqueNameTable*>(table->impl())->registerTableRecordNameChange(old, name);
}

ZaResult CDGLevel::dgnInFields(ZaDgRecordReader& in) {
  ZaDgLevelData& d = m_data;
  d.entryId = in.rdUInt32();
  d.unknown4 = in.rdInt32();
  d.unknown8 = in.rdInt16();
  d.flags = in.rdUInt16();
  d.libraryId = in.rdInt32();
  // The list follows the file: style, weight, colour and fill, first for the override and then for
  // the element. dgnOutFields must keep the same order.
  for (std::uint32_t* field : {&d.overrideLineStyle, &d.overrideLineWeight, &d.overrideColor, &d.overrideFillColor,
                               &d.elementLineStyle, &d.elementLineWeight, &d.elementColor, &d.elementFillColor})
    *field = in.rdUInt32();
  d.transparencyBits = in.rdUInt32();
  d.transparency = double(floatOf(d.transparencyBits));
  d.priority = in.rdInt32();
  d.unknown56 = in.rdInt32();
  d.code = in.rdUInt32();
  // The fields end with the fixed part; the linkages follow.
  const std::uint32_t end = std::min(fixedEnd(m_header.header()), in.size());
  // The 64-bit field is read only when 8 bytes are left. With 20 left, 8 go here and 12 into
  // m_extra; with 6 left, all 6 go into m_extra. The first test also keeps the unsigned
  // subtraction from wrapping.
  if (end > in.tell() && end - in.tell() > 7) d.unknown64 = in.rdInt64();
  if (end > in.tell()) {
    m_extra.resize(end - in.tell());
    in.rdBytes(m_extra.asArrayPtr(), m_extra.length());
  }
  // Has to wait until colours and fills are both read, because each pair is compared.
  convertFillColorsToTrueColors();
  if (noticeable(d.transparency)) m_transparencyFlag = true;
  return eOk;
}

void CDGLevel::dgnOutFields(ZaDgRecordWriter& out) const {
  const ZaDgLevelData& d = m_data;
  out.wrUInt32(d.entryId);
  out.wrInt32(d.unknown4);
  out.wrInt16(d.unknown8);
  out.wrUInt16(d.flags);
  out.wrInt32(d.libraryId);
  out.wrUInt32(d.overrideLineStyle);
  out.wrUInt32(d.overrideLineWeight);
  // The fill is written unchanged next to the reduced colour, so the next read can rebuild the
  // reference from the pair.
  out.wrUInt32(fileColor(d.overrideColor, d.overrideFillColor));
  out.wrUInt32(d.overrideFillColor);
  out.wrUInt32(d.elementLineStyle);
  out.wrUInt32(d.elementLineWeight);
  out.wrUInt32(fileColor(d.elementColor, d.elementFillColor));
  out.wrUInt32(d.elementFillColor);
  out.wrUInt32(transparencyBits(d));
  out.wrInt32(d.priority);
  out.wrInt32(d.unknown56);
  out.wrUInt32(d.code);
  out.wrInt64(d.unknown64);
  if (m_extra.length()) out.wrBytes(m_extra.getPtr(), m_extra.length());
}

void CDGLevel::convertFillColorsToTrueColors() {
  fillToTrueColor(m_data.elementColor, m_data.elementFillColor);
  fillToTrueColor(m_data.overrideColor, m_data.overrideFillColor);
}

// ----- The table -----
CDGLevelTable::CDGLevelTable() { m_header.header().level = kLevelSubtype; }

void CDGLevelTable::add(ZaDgElement* record) {
  if (!record) return;
  ETable::add(record);
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(record);
  // Uses the name and entry id the level has when it is added. A record of another class is passed
  // to ETable::add but gets no registration here.
  if (!level.isNull()) registerTableRecord(level->getName(), level->getEntryId(), record->elementId());
}

// Opens the live records one after another, so the cost grows with the table. If several levels
// share a number, the first in table order wins; with no match the id is null.
ZaDgElementId CDGLevelTable::getByNumber(std::uint32_t number) const {
  for (const ZaDgElementId& id : records()) {
    if (id.isErased()) continue;
    ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(id.openObject(ZaDg::kForRead).get());
    if (!level.isNull() && level->getNumber() == number) return id;
  }
  return ZaDgElementId();
}

std::uint16_t CDGLevelTable::tableFlags() const {
  const ZaBinaryData& block = unknownData();
  // Bytes 2 and 3 hold the flags, low byte first: 0x34 and 0x12 give 0x1234. A block too short to
  // hold them counts as no flags set.
  return block.length() >= 4 ? std::uint16_t(block[2] | block[3] << 8) : 0;
}

std::uint64_t CDGLevelTable::attachmentHandle() const {
  const ZaBinaryData& block = unknownData();
  if (block.length() < 12) return 0;
  std::uint64_t handle = 0;
  // Takes bytes 11 down to 4, so the byte stored last becomes the highest. This is why the block
  // must have at least 12 bytes.
  for (int i = 7; i >= 0; --i) handle = handle << 8 | block[4 + i];
  return handle;
}

std::uint64_t CDGLevelTable::getAttachmentHandleFromLinkage(const ZaDgDatabase* database) const {
  if (!database) return 0;
  // Several linkages may share an id, and lower_bound lands on the first. It also returns the next
  // higher id when this one is absent, hence the second test on the key.
  const auto path = linkages().items().lower_bound(ZaDgReferenceAttachmentLevelMaskGroupImpl::kPathLinkageId);
  if (path == linkages().items().end() || path->first != ZaDgReferenceAttachmentLevelMaskGroupImpl::kPathLinkageId)
    return 0;
  const std::vector<std::uint64_t> items = zadgReferencePathItems(path->second.data);
  if (items.empty()) return 0;
  ZaDgDatabaseImpl* dbImpl = database->dbImpl();
  if (dbImpl->hasCachedXRefPaths()) {
    std::wstring key;
    // The cache is keyed by the whole path as text: items 12 and 7 give "12_7". The separator
    // keeps 1, 27 apart from 12, 7.
    for (std::uint64_t item : items) {
      if (!key.empty()) key += L'_';
      key += std::to_wstring(static_cast<long long>(item));
    }
    const ZaDgElementId cached = dbImpl->getPartialLoadingXRefPath(ZaString(key.c_str()));
    if (!cached.isNull()) return std::uint64_t(cached.getHandle());
  }
  const ZaDgElementId first = ZaDgDatabaseImpl::getElementId(database, ZaDbHandle(items[0]), false);
  if (first.isNull() || first.isErased()) return 0;
  ZaDgElementPtr attachment = first.openObject(ZaDg::kForRead);
  if (attachment.isNull() || attachment->getElementType() != kReferenceAttachmentType) return 0;
  // TODO-INTEGRATION: waits for reference attachments: the nested
  // attachment that the items after the first lead to is theirs to find.
  return 0;
}

bool CDGLevelTable::isXrefOverride() const {
  // A handle in the table's own block settles the question, so the linkage path is searched only
  // when that handle is 0.
  if (attachmentHandle() != 0) return true;
  return getAttachmentHandleFromLinkage(zadgDatabaseOf(isDBRO() ? elementId().database() : ownDatabase())) != 0;
}

// ----- The public record -----
void ZaDgLevelTableRecord::setFlag(std::uint16_t mask, bool on) {
  assertWriteEnabled();
  std::uint16_t& flags = rec().data().flags;
  flags = std::uint16_t(on ? flags | mask : flags & ~mask);
}

void ZaDgLevelTableRecord::setNumber(std::uint32_t number) {
  assertWriteEnabled();
  rec().data().code = number;
}

bool ZaDgLevelTableRecord::hasLevelNameLastModificationTime() const {
  const std::uint32_t stored = std::uint32_t(data().libraryId);
  // The libraryId field carries the packed time; 0 and all bits set both mean that none was
  // recorded. Clearing through setLevelNameLastModificationTime stores 0.
  return stored != 0 && stored != 0xFFFFFFFFu;
}

ZaTimeStamp ZaDgLevelTableRecord::getLevelNameLastModificationTime() const {
  ZaTimeStamp time;
  time.setPackedValue(std::uint32_t(data().libraryId));
  return time;
}

void ZaDgLevelTableRecord::setLevelNameLastModificationTime(bool clear, const ZaTimeStamp& time) {
  assertWriteEnabled();
  rec().data().libraryId = clear ? 0 : std::int32_t(std::uint32_t(time.packedValue()));
}

#define ZA_DG_LEVEL_SETTER(Name, Field)              \
  void ZaDgLevelTableRecord::Name(std::uint32_t v) { \
    assertWriteEnabled();                            \
    rec().data().Field = v;                          \
  }
ZA_DG_LEVEL_SETTER(setElementColorIndex, elementColor)
ZA_DG_LEVEL_SETTER(setElementLineStyleEntryId, elementLineStyle)
ZA_DG_LEVEL_SETTER(setElementLineWeight, elementLineWeight)
ZA_DG_LEVEL_SETTER(setOverrideColorIndex, overrideColor)
ZA_DG_LEVEL_SETTER(setOverrideLineStyleEntryId, overrideLineStyle)
ZA_DG_LEVEL_SETTER(setOverrideLineWeight, overrideLineWeight)
#undef ZA_DG_LEVEL_SETTER

void ZaDgLevelTableRecord::setElementAccess(ElementAccess access) {
  // A value outside the known range falls back to 0. The access takes bits 12 and 13, so a value
  // of 2 sets 0x2000 while the other flags stay.
  const std::uint16_t bits = access >= kAccessLocked && access <= kAccessViewOnly ? std::uint16_t(access) : 0;
  assertWriteEnabled();
  std::uint16_t& flags = rec().data().flags;
  flags = std::uint16_t((flags & ~0x3000u) | bits << 12);
}

void ZaDgLevelTableRecord::setDescription(const ZaString& text) {
  assertWriteEnabled();
  rec().setDescription(text);
}

std::uint32_t ZaDgLevelTableRecord::getTransparency() const {
  const double v = 1.0 - data().transparency;
  std::uint32_t alpha = 0;
  // The stored value is transparency and the result is opacity, marked by 2 in the top byte. A
  // transparency of 0.25 gives 0.75 * 255 = 191.25, cut to 191, so 0x020000BF. Negative values and
  // NaN count as fully opaque, and values above 1 give alpha 0.
  if (v > 1.0 || std::isnan(v)) alpha = 255;
  else if (v >= 0.0) alpha = std::uint32_t(v * 255.0) & 0xFFu;
  return 0x02000000u + alpha;
}

void ZaDgLevelTableRecord::setTransparency(std::uint32_t transparency) {
  assertWriteEnabled();
  // Only a value with 2 in its top byte carries an alpha. Anything else makes the level opaque and
  // drops the flag.
  if (transparency >> 24 != 2) {
    rec().data().transparency = 0.0;
    rec().setTransparencyFlag(false);
    return;
  }
  // An alpha of 51 gives 1 - 51 / 255 = 0.8. The flag follows the result, so alpha 255 clears it.
  rec().data().transparency = 1.0 - double(transparency & 0xFFu) / 255.0;
  rec().setTransparencyFlag(noticeable(rec().data().transparency));
}

void ZaDgLevelTableRecord::setPriority(std::int32_t priority) {
  assertWriteEnabled();
  // Limited before scaling, so the product cannot overflow: 700 becomes 500 and is stored as
  // 500000.
  rec().data().priority = std::clamp(priority, -500, 500) * 1000;
}

// ----- The public table -----
ZaDgElementId ZaDgLevelTable::getAtNumber(std::uint32_t number, bool) const { return rec().getByNumber(number); }

// Bit 0 of the table flags. A table whose block is too short to hold flags reports false.
bool ZaDgLevelTable::getReadOnlyFlag() const { return (rec().tableFlags() & 1) != 0; }
