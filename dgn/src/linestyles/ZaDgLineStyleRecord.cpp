// The line style record: its stored fields, its name and the public
// accessors.
#include <algorithm>
#include <string>
#include <vector>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "runtime/rx/ZaError.h"

// Loads, stores and edits one line style definition, a fixed run of fields that ends in a UTF-16
// name. dgnInFields and dgnOutFields must keep the same field order and widths, because nothing in
// the stream tags the fields. Names pass through nameOf on load and unitsOf on save, and a rename
// through setName also informs the owning table. The public setters change the shared data in
// place, apart from the resource file name, which goes to a string linkage.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgLineStyleTableRecord, ZaDgTableRecord, 95, 7,
                             (&zadgNewObjectWithImpl<ZaDgLineStyleTableRecord, ZaDgLineStyleTableRecordImpl>))

namespace {
constexpr std::uint32_t kLineStyleRecordSubtype = 7;

// The byte where the fixed fields end: an attributeOffset of 100 gives 204.
std::uint32_t lineStyleFixedEnd(const Dgn8::SElementHeader& head) { return 2u * std::uint32_t(head.attributeOffset) + 4; }

// The UTF-16 units of the name field up to the first zero; surrogate
// pairs join into one character.
ZaString nameOf(const std::vector<std::uint16_t>& units) {
  std::wstring text;
  for (std::size_t i = 0; i < units.size() && units[i] != 0; ++i) {
    const std::uint32_t u = units[i];
    // 0xD83D followed by 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600. A surrogate without its
    // partner takes the other branch and is copied unchanged.
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      text.push_back(wchar_t(0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00)));
      ++i;
    } else {
      text.push_back(wchar_t(u));
    }
  }
  return ZaString(text.c_str());
}

std::vector<std::uint16_t> unitsOf(const ZaString& name) {
  std::vector<std::uint16_t> units;
  for (const wchar_t* p = name.c_str(); *p; ++p) {
    const std::uint32_t c = std::uint32_t(*p);
    // The reverse of nameOf: 0x1F600 less 0x10000 is 0xF600, whose upper bits give 0xD83D and
    // whose lower ten bits give 0xDE00.
    if (c > 0xFFFF && c <= 0x10FFFF) {
      units.push_back(std::uint16_t(0xD800 + ((c - 0x10000) >> 10)));
      units.push_back(std::uint16_t(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      units.push_back(std::uint16_t(c));
    }
  }
  return units;
}
}  // namespace

ZaDgLineStyleTableRecordImpl::ZaDgLineStyleTableRecordImpl() {
  Dgn8::SElementHeader& head = m_header.header();
  head.type = 95;
  head.level = kLineStyleRecordSubtype;
  head.flags = std::uint16_t(head.flags | Dgn8::kHdrComplexComponent);
}

void ZaDgLineStyleTableRecordImpl::setName(const ZaString& name) {
  const ZaDgElementId owner0 = ownerId();
  ZaDgElementPtr owner = owner0.isNull() ? ZaDgElementPtr() : owner0.openObject(ZaDg::kForRead);
  ZaSmartPtr<ZaDgLineStyleTable> table = ZaDgLineStyleTable::cast(owner.get());
  // The table must hear of the change while m_name still holds the old name. Without an owning
  // line style table the record just takes the new name.
  if (!table.isNull()) table->rec().registerTableRecordNameChange(m_name, name);
  m_name = name;
}

ZaResult ZaDgLineStyleTableRecordImpl::dgnInFields(ZaDgRecordReader& in) {
  const std::uint32_t end = std::min(lineStyleFixedEnd(m_header.header()), in.size());
  // The first test keeps the unsigned subtraction from wrapping when the fields end before the
  // read position. A record too short for the full layout is refused before m_data or m_name
  // changes.
  if (end < in.tell() || end - in.tell() < ZaDgLineStyleData::m_rawDataSize) return eInvalidInput;
  ZaDgLineStyleData& d = m_data;
  d.wordA = in.rdUInt32();
  d.wordB = in.rdUInt32();
  d.shortC = in.rdUInt16();
  d.shortD = in.rdUInt16();
  d.recordFlags = in.rdUInt16();
  d.shortE = in.rdUInt16();
  for (std::uint32_t& w : d.wordsF) w = in.rdUInt32();
  d.attributes = in.rdUInt32();
  for (std::uint32_t& w : d.wordsJ) w = in.rdUInt32();
  d.refersToHandle = in.rdUInt64();
  d.type = in.rdUInt16();
  d.shortM = in.rdUInt16();
  d.entryId = in.rdUInt32();
  std::vector<std::uint16_t> units(ZaDgLineStyleData::m_nameUnits);
  for (std::uint16_t& u : units) u = in.rdUInt16();
  // Set directly and not through setName, so loading reports no rename to the table.
  m_name = nameOf(units);
  return eOk;
}

void ZaDgLineStyleTableRecordImpl::dgnOutFields(ZaDgRecordWriter& out) const {
  const ZaDgLineStyleData& d = m_data;
  out.wrUInt32(d.wordA);
  out.wrUInt32(d.wordB);
  out.wrUInt16(d.shortC);
  out.wrUInt16(d.shortD);
  out.wrUInt16(d.recordFlags);
  out.wrUInt16(d.shortE);
  for (std::uint32_t w : d.wordsF) out.wrUInt32(w);
  out.wrUInt32(d.attributes);
  for (std::uint32_t w : d.wordsJ) out.wrUInt32(w);
  out.wrUInt64(d.refersToHandle);
  out.wrUInt16(d.type);
  out.wrUInt16(d.shortM);
  out.wrUInt32(d.entryId);
  std::vector<std::uint16_t> units = unitsOf(m_name);
  // A name longer than the field is cut, without splitting a pair.
  if (units.size() > ZaDgLineStyleData::m_nameUnits) {
    units.resize(ZaDgLineStyleData::m_nameUnits);
    if (units.back() >= 0xD800 && units.back() < 0xDC00) units.back() = 0;
  }
  // Zero padding keeps the record length fixed. A name that fills the field has no closing zero,
  // which nameOf accepts because it also stops at the field's end.
  units.resize(ZaDgLineStyleData::m_nameUnits, 0);
  for (std::uint16_t u : units) out.wrUInt16(u);
}

// ----- The public record -----
void ZaDgLineStyleTableRecord::setRefersToElementFlag(bool on) {
  std::uint16_t& flags = rec().data().recordFlags;
  flags = std::uint16_t(on ? flags | 0x1u : flags & ~0x1u);
}

void ZaDgLineStyleTableRecord::setUnitsType(ZaDg::LineStyleUnitsType type) {
  std::uint32_t& attributes = rec().data().attributes;
  // The units type sits in the two low bits and the other bits must survive: 0x1F with type 2
  // becomes 0x1E.
  attributes = (attributes & ~0x3u) | (std::uint32_t(type) & 0x3u);
}

ZaDgElementId ZaDgLineStyleTableRecord::getRefersToId() const {
  const std::uint64_t handle = data().refersToHandle;
  ZaDgDatabasePtr db = ZaDgDatabase::cast(database());
  // Handle 0 means no reference, which is what setRefersToId stores for a null id.
  if (handle == 0 || db.isNull()) return ZaDgElementId();
  return db->getElementId(ZaDbHandle(handle));
}

void ZaDgLineStyleTableRecord::setRefersToId(const ZaDgElementId& id) {
  rec().data().refersToHandle = id.isNull() ? 0 : std::uint64_t(id.getHandle());
}

void ZaDgLineStyleTableRecord::setRscFileName(const ZaString& name) {
  assertWriteEnabled();
  rec().setStringLinkage(3, name);
}
