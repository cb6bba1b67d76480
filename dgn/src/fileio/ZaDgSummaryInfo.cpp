// Property values and property-set sections, and the summary and document
// summary information of a V8 design file.
#include "dgn/fileio/ZaDgSummaryInfo.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgUtil.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/fileio/ZaDgOle2Storage.h"
#include "dgn/registry/ZaDgClassConstants.h"
#include "runtime/rx/ZaError.h"

// Reads and writes the summary and document summary property sets of a design file and keeps their
// values in maps from property id to value. Reading goes from the stream header through the
// section table to (id, offset) pairs and seeks to each value for readItem; writing gathers values
// in a ZaDgSumSectionIO, which lays out the section once all are known. Names travel apart from
// the values: the summary keeps them inside the value objects, the document summary moves named
// values into a custom dictionary. Reading adds to what an object already holds, so properties
// missing from the stream keep their constructor defaults.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgPropertyValue, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgSummaryInformation, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgDocumentSummaryInformation, ZaRxObject)

namespace {
// Property-set type codes.
enum : std::uint16_t {
  // Each stored value starts with one of these codes as 32 bits; readItem picks the layout by it
  // and drops values whose code is not listed.
  kVtI2 = 2,
  kVtI4 = 3,
  kVtR4 = 4,
  kVtR8 = 5,
  kVtBool = 11,
  kVtUI2 = 18,
  kVtUI4 = 19,
  kVtI8 = 20,
  kVtUI8 = 21,
  kVtLpstr = 30,
  kVtLpwstr = 31,
  kVtFiletime = 64,
  kVtBlob = 65,
  kVtCf = 71,
};

constexpr std::uint32_t kCodePageId = 1;
constexpr std::uint32_t kLocaleId = 0x80000000u;
// 1 January 1970 as a FILETIME, which counts 100-nanosecond ticks from 1 January 1601.
constexpr std::int64_t kFileTimeOf1970 = 116444736000000000LL;

using FormatId = std::uint8_t[16];
// F29F85E0-4FF9-1068-AB91-08002B27B3D9, D5CDD502-2E9C-101B-9397-08002B2CF9AE
// and D5CDD505-2E9C-101B-9397-08002B2CF9AE as stored.
constexpr FormatId kSummaryFormat = {0xE0, 0x85, 0x9F, 0xF2, 0xF9, 0x4F, 0x68, 0x10,
                                     0xAB, 0x91, 0x08, 0x00, 0x2B, 0x27, 0xB3, 0xD9};
constexpr FormatId kDocSummaryFormat = {0x02, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                        0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};
constexpr FormatId kUserDefinedFormat = {0x05, 0xD5, 0xCD, 0xD5, 0x9C, 0x2E, 0x1B, 0x10,
                                         0x93, 0x97, 0x08, 0x00, 0x2B, 0x2C, 0xF9, 0xAE};

void padTo4(ZaDgRecordWriter& out) {
  while (out.tell() % 4) out.wrUInt8(0);
}

// Bytes the reader still holds, or eEndOfFile: sizes are checked before
// anything is allocated for them.
std::uint32_t checkedCount(const ZaDgRecordReader& in, std::uint64_t bytes) {
  // The size comes in as 64 bits so that callers can multiply a stored count without overflow.
  // Once it passes the check it fits 32 bits and the cast loses nothing.
  if (bytes > in.remaining()) throw ZaError(eEndOfFile);
  return std::uint32_t(bytes);
}

// `units` little-endian 16-bit units, ending at the first zero unit.
ZaString readUnits(ZaDgRecordReader& in, std::uint32_t units, std::uint32_t keep) {
  checkedCount(in, std::uint64_t(units) * 2);
  ZaString text;
  bool ended = false;
  // All units are consumed even after the text has ended, so the reader stands behind the field
  // for whatever follows. `keep` caps the text: callers pass units - 1 where the last unit is the
  // terminator.
  for (std::uint32_t i = 0; i < units; ++i) {
    wchar_t unit = wchar_t(in.rdUInt16());
    if (unit == 0 || i >= keep) ended = true;
    if (!ended) text += unit;
  }
  return text;
}

// `count` bytes as 8-bit text up to the first zero byte.
std::vector<char> readBytes(ZaDgRecordReader& in, std::uint32_t count) {
  std::vector<char> bytes(checkedCount(in, count));
  if (count) in.rdBytes(bytes.data(), count);
  return bytes;
}

ZaString narrowName(const std::vector<char>& bytes) {
  std::size_t length = 0;
  while (length < bytes.size() && bytes[length] != 0) ++length;
  return length ? ZaString(bytes.data(), int(length)) : ZaString();
}

void writeWide(ZaDgRecordWriter& out, const ZaString& text) {
  // The count is in units and includes the terminator: "ab" is stored as 3 and then 6 bytes.
  // Padding is left to the caller.
  out.wrUInt32(std::uint32_t(text.getLength() + 1));
  for (int i = 0; i < text.getLength(); ++i) out.wrUInt16(std::uint16_t(text.getAt(i)));
  out.wrUInt16(0);
}

void writeNarrow(ZaDgRecordWriter& out, const ZaAnsiString& text) {
  out.wrUInt32(std::uint32_t(text.getLength() + 1));
  out.wrBytes(text.c_str(), std::uint32_t(text.getLength()));
  out.wrUInt8(0);
}

// The header of both streams up to the section count.
void writeStreamHeader(ZaDgRecordWriter& out, std::uint32_t sections) {
  out.wrUInt16(0xFFFE);
  out.wrUInt16(0);
  out.wrUInt16(5);
  out.wrUInt16(2);
  for (int i = 0; i < 16; ++i) out.wrUInt8(0);
  out.wrUInt32(sections);
}

// The section count, or 0 when the mark or the format version is not ours.
std::uint32_t readStreamHeader(ZaDgRecordReader& in) {
  // All fields are read before the mark and version are judged, and a mismatch is reported as 0
  // sections, so the callers then find nothing to load and leave their properties alone.
  std::uint16_t mark = in.rdUInt16();
  std::uint16_t version = in.rdUInt16();
  in.rdUInt16();
  in.rdUInt16();
  std::uint8_t classId[16];
  in.rdBytes(classId, 16);
  std::uint32_t sections = in.rdUInt32();
  return (mark == 0xFFFE && version == 0) ? sections : 0;
}

struct SectionEntry {
  std::uint8_t format[16];
  std::uint32_t offset;
};

bool isFormat(const SectionEntry& entry, const FormatId& format) {
  return std::memcmp(entry.format, format, 16) == 0;
}

struct PropertyOffset {
  std::uint32_t id, offset;
};

// A section's property count and (id, offset) pairs; the reader stands
// after its size.
std::vector<PropertyOffset> readPairs(ZaDgRecordReader& in) {
  std::uint32_t count = in.rdUInt32();
  // Multiplied in 64 bits: a damaged count of 0x20000000 times 8 would wrap to 0 in 32 bits and
  // pass, and the vector below would be allocated for it.
  checkedCount(in, std::uint64_t(count) * 8);
  std::vector<PropertyOffset> pairs(count);
  for (PropertyOffset& pair : pairs) {
    pair.id = in.rdUInt32();
    pair.offset = in.rdUInt32();
  }
  return pairs;
}

void seekInSection(ZaDgRecordReader& in, std::uint32_t section, std::uint32_t offset) {
  // Offsets in a section count from its first byte, the size field. The sum is taken in 64 bits so
  // that a huge offset cannot wrap round to a valid position.
  std::uint64_t at = std::uint64_t(section) + offset;
  if (at > in.size()) throw ZaError(eEndOfFile);
  in.seek(std::uint32_t(at));
}

ZaDgPropertyValuePtr valueOf(const ZaDgPropertyMap& map, std::uint32_t id) {
  auto it = map.find(id);
  return it == map.end() ? ZaDgPropertyValuePtr() : it->second;
}

std::uint16_t codePageOf(const ZaDgPropertyMap& map) {
  ZaDgPropertyValuePtr codePage = valueOf(map, kCodePageId);
  // Without a stored code page the names count as UTF-8 (65001), which sends them down the 8-bit
  // branch of the dictionary code; 1200, UTF-16, selects the wide one.
  return codePage.isNull() ? 65001 : codePage->getValue().getUInt16();
}

// A null object gives null, while an object of another class throws, so a foreign entry in a
// custom dictionary shows up here.
ZaDgPropertyValuePtr propertyOf(ZaRxObject* object) {
  if (!object) return ZaDgPropertyValuePtr();
  ZaRxObject* cast = object->queryX(ZaDgPropertyValue::desc());
  if (!cast) throw ZaError_NotThatKindOfClass(object->isA(), ZaDgPropertyValue::desc());
  return ZaDgPropertyValuePtr(static_cast<ZaDgPropertyValue*>(cast), kZaRxObjAttach);
}

void putChunk(ZaDgFile* file, const ZaString& name, const ZaDgRecordWriter& bytes, bool reuse) {
  // With `reuse` an existing chunk of that name is overwritten; without it, or when there is none,
  // a new chunk is added to the file.
  ZaSmartPtr<ZaDgChunk> chunk = reuse ? file->getSubChunkByName(name) : ZaSmartPtr<ZaDgChunk>();
  if (chunk.isNull()) {
    chunk = ZaDgChunk::create(name);
    file->addSubChunk(chunk.get());
  }
  // The chunk is sized first, so the write that follows covers it exactly and nothing of longer
  // earlier content is left behind.
  chunk->SetRawDataSize(bytes.data().length());
  chunk->writeRawData(0, bytes.data().getPtr(), bytes.data().length());
}
}  // namespace

ZaDgPropertyValuePtr ZaDgPropertyValue::createObject(std::uint16_t type, const ZaVariant& value) {
  // The id is a placeholder until the value is put into a property set, whose setters assign the
  // real one.
  return ZaDgPropertyValueImpl::createObject(0xFFFFFFFF, type, value);
}

ZaDgPropertyValuePtr ZaDgPropertyValueImpl::createObject(std::uint32_t id, std::uint16_t type, const ZaVariant& value) {
  ZaSmartPtr<ZaDgPropertyValueImpl> made = ZaRxObjectImpl<ZaDgPropertyValueImpl>::createObject();
  made->m_id = id;
  made->m_type = type;
  made->m_value = value;
  return ZaDgPropertyValuePtr(made.get());
}

// Appends one value to the section: its entry, its type code, its data and zeros up to a multiple
// of 4. The layout follows the kind of the variant, not the type code.
void ZaDgSumSectionIO::writeItem(std::uint32_t id, std::uint16_t type, const ZaVariant& value) {
  const int kind = value.varType();
  if (kind == (ZaVariant::kInt8 | ZaVariant::kArray)) {
    const ZaUInt8Array& bytes = value.getUInt8Array();
    // record() comes before the value's bytes, since the entry has to hold the offset at which
    // they start. It is called inside each case, so a kind that falls to the default leaves no
    // entry without a value.
    record(id);
    m_values.wrUInt32(type);
    m_values.wrUInt32(bytes.length());
    if (bytes.length()) m_values.wrBytes(bytes.getPtr(), bytes.length());
    padTo4(m_values);
    return;
  }
  switch (kind) {
    case ZaVariant::kString:
      record(id);
      // The code is fixed for strings whatever `type` says, because the layout written next must
      // match it: wide units here, 8-bit text in the next case.
      m_values.wrUInt32(kVtLpwstr);
      writeWide(m_values, value.getString());
      break;
    case ZaVariant::kAnsiString:
      record(id);
      m_values.wrUInt32(kVtLpstr);
      writeNarrow(m_values, value.getAnsiString());
      break;
    case ZaVariant::kBool:
      record(id);
      m_values.wrUInt32(type);
      // True is stored as -1, all 16 bits set, and the zero after it fills the value up to 4
      // bytes. readItem takes any nonzero value as true.
      m_values.wrInt16(value.getBool() ? -1 : 0);
      m_values.wrUInt16(0);
      break;
    case ZaVariant::kInt8:
      record(id);
      m_values.wrUInt32(type);
      m_values.wrUInt8(value.getUInt8());
      break;
    case ZaVariant::kInt16:
      record(id);
      m_values.wrUInt32(type);
      m_values.wrUInt16(value.getUInt16());
      break;
    case ZaVariant::kInt32:
      record(id);
      m_values.wrUInt32(type);
      m_values.wrUInt32(value.getUInt32());
      break;
    case ZaVariant::kInt64:
      record(id);
      m_values.wrUInt32(type);
      m_values.wrUInt64(value.getUInt64());
      break;
    case ZaVariant::kDouble: {
      record(id);
      m_values.wrUInt32(type);
      // Both real types are held as a double, so the type code decides between 4 and 8 bytes; a
      // kVtR4 value loses precision here.
      if (type == kVtR4) {
        float single = float(value.getDouble());
        std::uint32_t bits;
        std::memcpy(&bits, &single, 4);
        m_values.wrUInt32(bits);
      } else {
        m_values.wrDouble(value.getDouble());
      }
      break;
    }
    default:
      return;
  }
  padTo4(m_values);
}

// Writes the names of the custom properties as (id, name) pairs and, behind them, the values as
// ordinary items with the same ids. A null or empty dictionary still gets an entry with the count
// 0.
void ZaDgSumSectionIO::writeDictionary(std::uint32_t id, ZaRxDictionary* dictionary, std::uint16_t codePage) {
  record(id);
  const std::uint32_t count = dictionary ? dictionary->numEntries() : 0;
  m_values.wrUInt32(count);
  if (count == 0) return;
  // The values are held back until all pairs are out; written inside the loop, their bytes would
  // land between the names.
  std::vector<ZaDgPropertyValuePtr> values;
  for (ZaRxDictionaryIteratorPtr it = dictionary->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next()) {
    ZaDgPropertyValuePtr value = propertyOf(it->object().get());
    m_values.wrUInt32(value->getId());
    if (codePage == 1200) {
      writeWide(m_values, it->getKey());
      // An odd number of units, terminator included, is filled up with one more: "ab" takes 3
      // units and gets a fourth. readUserDictionary rounds its length up in the same way.
      if ((it->getKey().getLength() + 1) % 2) m_values.wrUInt16(0);
    } else {
      ZaAnsiString narrow;
      narrow = it->getKey();
      writeNarrow(m_values, narrow);
    }
    values.push_back(value);
  }
  for (const ZaDgPropertyValuePtr& value : values) writeItem(value->getId(), value->getType(), value->getValue());
}

// Names are written as wide text whatever the code page property says, and readStringDictionary
// reads them so; the two must change together.
void ZaDgSumSectionIO::writeNameDictionary(std::uint32_t id, const std::map<std::uint32_t, ZaString>& names) {
  record(id);
  m_values.wrUInt32(std::uint32_t(names.size()));
  for (const auto& [propertyId, name] : names) {
    m_values.wrUInt32(propertyId);
    writeWide(m_values, name);
    padTo4(m_values);
  }
}

void ZaDgSumSectionIO::writeSection(ZaDgRecordWriter& out) const {
  // The size, the count and 8 bytes for each entry come before the values, and entry offsets start
  // at the first value. With two entries the head is 8 + 16 = 24, so a value at offset 0 is listed
  // at 24. The stored size includes the head.
  const std::uint32_t head = 8 + 8 * m_entries.length();
  out.wrUInt32(head + m_values.data().length());
  out.wrUInt32(m_entries.length());
  for (const SPropID& entry : m_entries) {
    out.wrUInt32(entry.id);
    out.wrUInt32(head + entry.offset);
  }
  if (m_values.data().length()) out.wrBytes(m_values.data().getPtr(), m_values.data().length());
}

ZaString ZaDgSumSectionIO::readWString(ZaDgRecordReader& in) {
  // The top bit of the count is dropped. The last unit is taken as the terminator and never
  // becomes text: a count of 4 reads 4 units and keeps at most 3.
  std::uint32_t count = in.rdUInt32() & 0x7FFFFFFFu;
  return count ? readUnits(in, count, count - 1) : ZaString();
}

// Reads one value at the reader's position; null means an unlisted type, which callers skip.
// Trailing padding is not consumed, which is fine because callers seek to each value by its
// offset.
ZaDgPropertyValuePtr ZaDgSumSectionIO::readItem(ZaDgRecordReader& in, std::uint32_t id) {
  const std::uint32_t type = in.rdUInt32();
  ZaVariant value;
  switch (type) {
    case kVtI2:
    // Unsigned codes share the signed read: the bits are the same, and the type code kept in the
    // value still tells them apart when it is written back.
    case kVtUI2:
      value = ZaVariant(in.rdInt16());
      break;
    case kVtI4:
    case kVtUI4:
      value = ZaVariant(in.rdInt32());
      break;
    case kVtR4: {
      std::uint32_t bits = in.rdUInt32();
      float single;
      std::memcpy(&single, &bits, 4);
      value = ZaVariant(double(single));
      break;
    }
    case kVtR8:
      value = ZaVariant(in.rdDouble());
      break;
    case kVtBool:
      value = ZaVariant(in.rdInt16() != 0);
      break;
    case kVtI8:
    case kVtUI8:
    case kVtFiletime:
      value = ZaVariant(in.rdInt64());
      break;
    case kVtLpstr: {
      std::vector<char> bytes = readBytes(in, in.rdUInt32());
      // The stored length usually counts a terminator, so the text is cut at the first zero byte;
      // without one the whole field is kept.
      std::size_t length = 0;
      while (length < bytes.size() && bytes[length] != 0) ++length;
      value = ZaVariant(ZaAnsiString(bytes.data(), int(length)));
      break;
    }
    case kVtLpwstr:
      value = ZaVariant(readWString(in));
      break;
    case kVtBlob:
    case kVtCf: {
      const std::uint32_t declared = in.rdUInt32();
      // A declared size beyond the end is cut to what is left instead of throwing, so a shortened
      // blob still yields its first bytes.
      const std::uint32_t size = std::min(declared, in.remaining());
      ZaBinaryData bytes;
      bytes.resize(size);
      if (size) in.rdBytes(bytes.asArrayPtr(), size);
      value.setUInt8Array(bytes);
      break;
    }
    default:
      return ZaDgPropertyValuePtr();
  }
  return ZaDgPropertyValueImpl::createObject(id, std::uint16_t(type), value);
}

void readStringDictionary(ZaDgRecordReader& in, std::map<std::uint32_t, ZaString>& names) {
  std::uint32_t count = in.rdUInt32();
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t id = in.rdUInt32();
    // The length counts units with the terminator, hence length - 1 below.
    std::uint32_t length = in.rdUInt32();
    ZaString name = length ? readUnits(in, length, length - 1) : ZaString();
    // Each entry ends on a multiple of 4, as the writer leaves it.
    if (length % 2) in.rdUInt16();
    // Id 0 is the dictionary itself and cannot have a name; empty names are dropped as well.
    if (id != 0 && !name.isEmpty()) names[id] = name;
  }
  while (in.tell() % 4) in.rdUInt8();
}

// Collects the names that readData stored in the value objects, so that they are written back with
// their properties.
void createDictionaryMap(const ZaDgPropertyMap& properties, std::map<std::uint32_t, ZaString>& names) {
  for (const auto& [id, value] : properties)
    if (!value.isNull() && !value->getDictionaryString().isEmpty()) names[id] = value->getDictionaryString();
}

// The shared property map.

ZaString ZaDgSumPropertiesImpl::getString(std::uint32_t id) const {
  // Reads either string kind, widening 8-bit text; a missing property or one of another kind gives
  // an empty string.
  ZaDgPropertyValuePtr value = valueOf(m_properties, id);
  if (value.isNull()) return ZaString();
  const ZaVariant& v = value->getValue();
  if (v.varType() == ZaVariant::kString) return v.getString();
  if (v.varType() == ZaVariant::kAnsiString) return ZaString(v.getAnsiString());
  return ZaString();
}

void ZaDgSumPropertiesImpl::setString(std::uint32_t id, const ZaString& value) {
  put(id, kVtLpwstr, ZaVariant(value));
}

void ZaDgSumPropertiesImpl::put(std::uint32_t id, std::uint16_t type, const ZaVariant& value) {
  // Puts in a new value object rather than changing the old one, so a pointer obtained earlier
  // from getProperty keeps the former value.
  m_properties[id] = ZaDgPropertyValueImpl::createObject(id, type, value);
}

ZaTimeStamp ZaDgSumPropertiesImpl::getTime(std::uint32_t id) const {
  ZaDgPropertyValuePtr value = valueOf(m_properties, id);
  if (value.isNull() || value->getValue().varType() != ZaVariant::kInt64) return ZaTimeStamp();
  std::int64_t ticks = value->getValue().getInt64();
  // 0 ticks stand for "no time" and give a default time stamp, the counterpart of what setTime
  // stores for one.
  return ticks ? CDGUtil::GetSysTime(ticks) : ZaTimeStamp();
}

void ZaDgSumPropertiesImpl::setTime(std::uint32_t id, const ZaTimeStamp& time) {
  std::int64_t ticks = 0;
  if (!(time == ZaTimeStamp())) {
    std::int64_t seconds = time.packedValue();
    // Seconds since 1970 become ticks since 1601: 86400 gives 864000000000 + 116444736000000000 =
    // 116445600000000000. Times before 1970 are stored as 0, like an unset time.
    if (seconds >= 0) ticks = seconds * 10000000LL + kFileTimeOf1970;
  }
  put(id, kVtFiletime, ZaVariant(ticks));
}

// The summary information.

ZaDgSummaryInformationImpl::ZaDgSummaryInformationImpl() {
  // 1200 declares UTF-16 text, matching the wide strings that setString stores.
  put(kCodePageId, kVtI2, ZaVariant(std::int16_t(1200)));
  put(kLocaleId, kVtUI4, ZaVariant(std::uint32_t(1033)));
  setApplicationName(L"ZAV DGN SDK 26.4.0.0");
  setRevisionNumber(L"1");
  put(10, kVtFiletime, ZaVariant(std::int64_t(0)));
  put(11, kVtFiletime, ZaVariant(std::int64_t(0)));
  // Taken once, so that properties 12 and 13 start out equal.
  ZaTimeStamp now(ZaTimeStamp::kInitToUniversalTime);
  setTime(12, now);
  setTime(13, now);
}

void ZaDgSummaryInformationImpl::getThumbnailBitmap(ZaBinaryData& out) const {
  out.clear();
  ZaDgPropertyValuePtr value = valueOf(m_properties, 17);
  if (value.isNull() || value->getValue().varType() != (ZaVariant::kInt8 | ZaVariant::kArray)) return;
  const ZaUInt8Array& bytes = value->getValue().getUInt8Array();
  // The data must start with four 0xFF bytes and a 32-bit format of 8 or 2; the rest is the
  // bitmap. Anything else leaves `out` empty, as cleared at the start.
  if (bytes.length() < 8 || zadgLoad32(bytes.getPtr()) != 0xFFFFFFFFu) return;
  std::uint32_t format = zadgLoad32(bytes.getPtr() + 4);
  if (format != 8 && format != 2) return;
  for (std::uint32_t i = 8; i < bytes.length(); ++i) out.append(bytes[i]);
}

void ZaDgSummaryInformationImpl::setThumbnailBitmap(const ZaBinaryData& bitmap) {
  // An empty bitmap removes the property instead of storing a bare 8-byte prefix.
  if (bitmap.isEmpty()) {
    m_properties.erase(17);
    return;
  }
  ZaBinaryData bytes;
  for (int i = 0; i < 4; ++i) bytes.append(0xFF);
  // The low byte comes first, so getThumbnailBitmap loads these four bytes as the format 8.
  for (std::uint8_t b : {8, 0, 0, 0}) bytes.append(b);
  for (std::uint8_t b : bitmap) bytes.append(b);
  ZaVariant value;
  value.setUInt8Array(bytes);
  put(17, kVtCf, value);
}

ZaTimeStamp ZaDgSummaryInformationImpl::getTotalEditingTime() const {
  ZaDgPropertyValuePtr value = valueOf(m_properties, 10);
  if (value.isNull() || value->getValue().varType() != ZaVariant::kInt64) return ZaTimeStamp();
  std::int64_t msecs = value->getValue().getInt64();
  if (msecs <= 0) return ZaTimeStamp();
  ZaTimeStamp duration;
  // The stored number is a count of milliseconds, returned as whole days and a time of day.
  // 90061000 gives day 1 and (90061 % 86400) * 1000 = 3661000; parts of a second are dropped.
  duration.setJulianDate(std::uint32_t(msecs / 86400000), std::uint32_t(((msecs / 1000) % 86400) * 1000));
  return duration;
}

void ZaDgSummaryInformationImpl::setTotalEditingTime(const ZaTimeStamp& time) {
  // The inverse of getTotalEditingTime: day 1 and 3661000 ms give 90061000. The value goes under
  // the FILETIME code but is a duration, so getTime must not be used on it.
  std::int64_t msecs = std::int64_t(time.julianDay()) * 86400000 + time.msecsPastMidnight();
  put(10, kVtFiletime, ZaVariant(msecs));
}

std::uint32_t ZaDgSummaryInformationImpl::getSecurity() const {
  ZaDgPropertyValuePtr value = valueOf(m_properties, 19);
  if (value.isNull() || value->getValue().varType() != ZaVariant::kInt32) return 0;
  return value->getValue().getUInt32();
}

void ZaDgSummaryInformationImpl::setSecurity(std::uint32_t security) { put(19, kVtUI4, ZaVariant(security)); }

ZaDgPropertyValuePtr ZaDgSummaryInformationImpl::getProperty(std::uint32_t id) const { return valueOf(m_properties, id); }

void ZaDgSummaryInformationImpl::setProperty(std::uint32_t id, ZaDgPropertyValue* value) {
  // These ids hold the times and the security value, whose getters expect a fixed kind of variant,
  // so a value of arbitrary type is refused.
  if ((id >= 10 && id <= 13) || id == 19) throw ZaError(eNotApplicable);
  if (!value) throw ZaError(eNullObjectPointer);
  value->setId(id);
  // The map shares the caller's object, so later changes to it show up in the set, and its id was
  // overwritten just above.
  m_properties[id] = value;
}

void ZaDgSummaryInformationImpl::read(ZaDgFile* file) {
  ZaSmartPtr<ZaDgChunk> chunk = file ? file->getSubChunkByName(szSummaryInformationStream) : ZaSmartPtr<ZaDgChunk>();
  // A file without the stream is no error: the properties stay as they were.
  if (chunk.isNull()) return;
  const ZaDgChunk* stored = chunk.get();
  ZaDgRecordReader in(stored->getRawData(), stored->getRawDataSize());
  readData(in);
}

void ZaDgSummaryInformationImpl::write(ZaDgFile* file) {
  if (!file) throw ZaError(eNullObjectPointer);
  ZaDgRecordWriter out;
  writeData(out);
  putChunk(file, szSummaryInformationStream, out, true);
}

void ZaDgSummaryInformationImpl::readData(ZaDgRecordReader& in) {
  std::uint32_t sections = readStreamHeader(in);
  std::uint32_t offset = 0;
  bool found = false;
  for (std::uint32_t i = 0; i < sections && !found; ++i) {
    SectionEntry entry;
    in.rdBytes(entry.format, 16);
    entry.offset = in.rdUInt32();
    // The search ends at the first section with this format; other sections are passed over.
    if (isFormat(entry, kSummaryFormat)) {
      found = true;
      offset = entry.offset;
    }
  }
  if (!found) return;
  seekInSection(in, offset, 0);
  // Skips the section size, since readPairs expects the reader at the property count.
  in.rdUInt32();
  std::map<std::uint32_t, ZaString> names;
  for (const PropertyOffset& pair : readPairs(in)) {
    seekInSection(in, offset, pair.offset);
    if (pair.id == 0) {
      readStringDictionary(in, names);
      continue;
    }
    ZaDgPropertyValuePtr value = ZaDgSumSectionIO::readItem(in, pair.id);
    // Stored as it is read, so if a later value runs past the end and throws, the earlier ones are
    // already in the map.
    if (!value.isNull()) m_properties[pair.id] = value;
  }
  // Names are attached after the loop because the dictionary may come before the properties it
  // names, as it does in what writeData produces. Names without a property are dropped.
  for (const auto& [id, name] : names) {
    ZaDgPropertyValuePtr value = valueOf(m_properties, id);
    if (!value.isNull()) value->setDictionaryString(name);
  }
}

void ZaDgSummaryInformationImpl::writeData(ZaDgRecordWriter& out) {
  // Every write stamps property 13 with the current time, so writing changes the object as well as
  // the stream.
  setTime(13, ZaTimeStamp(ZaTimeStamp::kInitToUniversalTime));
  std::map<std::uint32_t, ZaString> names;
  createDictionaryMap(m_properties, names);
  writeStreamHeader(out, 1);
  out.wrBytes(kSummaryFormat, 16);
  // The one section starts right after the table: 28 bytes of header, 16 of format id and 4 for
  // this offset make 48.
  out.wrUInt32(48);
  ZaDgSumSectionIO section;
  section.writeNameDictionary(0, names);
  // Property 0 is the dictionary.
  for (const auto& [id, value] : m_properties)
    if (id != 0 && !value.isNull()) section.writeItem(id, value->getType(), value->getValue());
  section.writeSection(out);
}

// The document summary information.

ZaDgDocumentSummaryInformationImpl::ZaDgDocumentSummaryInformationImpl() : m_custom(zarxCreateRxDictionary()) {
  put(kCodePageId, kVtI2, ZaVariant(std::int16_t(1200)));
  put(kLocaleId, kVtUI4, ZaVariant(std::uint32_t(1033)));
  setCompany(L"Sarvon Consortium");
}

ZaDgPropertyValuePtr ZaDgDocumentSummaryInformationImpl::getProperty(std::uint32_t id) const {
  return valueOf(m_properties, id);
}

void ZaDgDocumentSummaryInformationImpl::setProperty(std::uint32_t id, ZaDgPropertyValue* value) {
  if (!value) throw ZaError(eNullObjectPointer);
  value->setId(id);
  m_properties[id] = value;
}

ZaDgPropertyValuePtr ZaDgDocumentSummaryInformationImpl::getCustomProperty(const ZaString& name) const {
  if (!m_custom->has(name)) return ZaDgPropertyValuePtr();
  return propertyOf(m_custom->getAt(name).get());
}

void ZaDgDocumentSummaryInformationImpl::setCustomProperty(const ZaString& name, ZaDgPropertyValue* value) {
  if (!value) {
    // A null value deletes the property of that name.
    m_custom->remove(name);
    return;
  }
  std::uint32_t entry = 0;
  m_custom->putAt(name, value, &entry);
  // Custom ids start at 2 because 0 is the dictionary and 1 the code page: entry 0 becomes
  // property 2. The id lives in the value object, so one object must not be stored under two
  // names.
  value->setId(entry + 2);
}

void ZaDgDocumentSummaryInformationImpl::setCustomProperties(ZaRxDictionary* properties) {
  if (!properties) throw ZaError(eNullObjectPointer);
  for (ZaRxDictionaryIteratorPtr it = properties->newIterator(ZaRx::kDictIdOrder); !it->done(); it->next())
    propertyOf(it->object().get())->setId(it->id() + 2);
  // The dictionary is shared, not copied. It is taken over after the loop, so an entry of the
  // wrong class throws while the old dictionary is still in place.
  m_custom = properties;
}

std::uint16_t ZaDgDocumentSummaryInformationImpl::userCodePage() const { return codePageOf(m_userProperties); }

void ZaDgDocumentSummaryInformationImpl::read(ZaDgFile* file) {
  ZaSmartPtr<ZaDgChunk> chunk =
      file ? file->getSubChunkByName(szDocumentSummaryInformationStream) : ZaSmartPtr<ZaDgChunk>();
  if (chunk.isNull()) return;
  const ZaDgChunk* stored = chunk.get();
  ZaDgRecordReader in(stored->getRawData(), stored->getRawDataSize());
  readData(in);
}

void ZaDgDocumentSummaryInformationImpl::write(ZaDgFile* file) {
  if (!file) throw ZaError(eNullObjectPointer);
  ZaDgRecordWriter out;
  writeData(out);
  putChunk(file, szDocumentSummaryInformationStream, out, false);
}

void ZaDgDocumentSummaryInformationImpl::readData(ZaDgRecordReader& in) {
  std::uint32_t sections = readStreamHeader(in);
  if (sections == 0) return;
  std::uint32_t first = 0, second = 0;
  for (std::uint32_t i = 0; i < sections; ++i) {
    SectionEntry entry;
    in.rdBytes(entry.format, 16);
    entry.offset = in.rdUInt32();
    // Both offsets are gathered before any section is read, so the order in the table does not
    // matter. An offset left at 0 means the section is absent.
    if (isFormat(entry, kDocSummaryFormat)) first = entry.offset;
    if (isFormat(entry, kUserDefinedFormat)) second = entry.offset;
  }
  if (first != 0) {
    seekInSection(in, first, 0);
    // A section that claims to be larger than the whole stream ends the reading, and the
    // user-defined section is then not read either.
    if (in.rdUInt32() > in.size()) return;
    for (const PropertyOffset& pair : readPairs(in)) {
      seekInSection(in, first, pair.offset);
      ZaDgPropertyValuePtr value = ZaDgSumSectionIO::readItem(in, pair.id);
      if (!value.isNull()) m_properties[pair.id] = value;
    }
  }
  if (second != 0) readUserSection(in, second);
}

void ZaDgDocumentSummaryInformationImpl::readUserSection(ZaDgRecordReader& in, std::uint32_t offset) {
  seekInSection(in, offset, 0);
  in.rdUInt32();
  bool hasDictionary = false;
  std::uint32_t dictionary = 0;
  for (const PropertyOffset& pair : readPairs(in)) {
    if (pair.id == 0) {
      hasDictionary = true;
      dictionary = pair.offset;
      // The dictionary's place is just noted, since it can be listed before the properties it
      // needs.
      continue;
    }
    seekInSection(in, offset, pair.offset);
    ZaDgPropertyValuePtr value = ZaDgSumSectionIO::readItem(in, pair.id);
    if (!value.isNull()) m_userProperties[pair.id] = value;
  }
  // Has to come last: it takes the code page from m_userProperties and moves the named values out
  // of that map.
  if (hasDictionary) readUserDictionary(in, std::uint64_t(offset) + dictionary);
}

// The names of the user-defined section's properties: each named property
// moves from the second map into the custom properties. A damaged
// dictionary ends quietly; what was moved stays moved.
void ZaDgDocumentSummaryInformationImpl::readUserDictionary(ZaDgRecordReader& in, std::uint64_t at) {
  const std::uint16_t codePage = userCodePage();
  try {
    if (at > in.size()) return;
    in.seek(std::uint32_t(at));
    std::uint32_t count = in.rdUInt32();
    for (std::uint32_t i = 0; i < count; ++i) {
      std::uint32_t id = in.rdUInt32();
      std::uint32_t length = in.rdUInt32();
      ZaString name;
      if (codePage == 1200) {
        // Wide names occupy an even number of units: a length of 3 reads 4, so the next id is
        // found at the right place.
        std::uint32_t units = length + (length % 2);
        name = readUnits(in, units, units);
      } else {
        name = narrowName(readBytes(in, length));
      }
      auto it = m_userProperties.find(id);
      // A name without a value is skipped, but its bytes have been read by now, so the following
      // entries are still found.
      if (it == m_userProperties.end()) continue;
      m_custom->putAt(name, it->second.get());
      // The value leaves this map once it is a custom property; otherwise writeData would write it
      // twice, here and through the dictionary.
      m_userProperties.erase(it);
    }
  } catch (const ZaError&) {
  }
}

void ZaDgDocumentSummaryInformationImpl::writeData(ZaDgRecordWriter& out) {
  writeStreamHeader(out, 2);
  out.wrBytes(kDocSummaryFormat, 16);
  // Section offsets are unknown until the sections are written, so zeros hold their places. The
  // slots lie at 28 + 16 = 44 and 44 + 4 + 16 = 64, and the first section starts at 68.
  const std::uint32_t firstSlot = out.tell();
  out.wrUInt32(0);
  out.wrBytes(kUserDefinedFormat, 16);
  const std::uint32_t secondSlot = out.tell();
  out.wrUInt32(0);
  auto patch = [&out](std::uint32_t slot) {
    const std::uint32_t here = out.tell();
    out.seek(slot);
    out.wrUInt32(here);
    // Back to the end, or the section would overwrite the table behind the slot.
    out.seek(here);
  };
  ZaDgSumSectionIO first;
  for (const auto& [id, value] : m_properties)
    if (!value.isNull()) first.writeItem(id, value->getType(), value->getValue());
  // Must run directly before writeSection, because it records the current position as the start of
  // that section.
  patch(firstSlot);
  first.writeSection(out);
  ZaDgSumSectionIO second;
  for (const auto& [id, value] : m_userProperties)
    if (!value.isNull()) second.writeItem(id, value->getType(), value->getValue());
  // The user map holds the code page and the unnamed properties; the custom ones follow as names
  // and values. The names use the code page that is also written in this section, so that a reader
  // decodes them alike.
  second.writeDictionary(0, m_custom.get(), userCodePage());
  patch(secondSlot);
  second.writeSection(out);
}

// Access from a database or a file.

ZaDgSummaryInformationPtr zadgGetSummaryInformation(ZaDgDatabase* database) {
  if (!database) return ZaDgSummaryInformationPtr();
  // Returns the database's own object, so changes made through it reach the database; the overload
  // that takes a path builds a separate one.
  return ZaDgSummaryInformationPtr(database->dbImpl()->m_summaryInformation.get());
}

ZaDgDocumentSummaryInformationPtr zadgGetDocumentSummaryInformation(ZaDgDatabase* database) {
  if (!database) return ZaDgDocumentSummaryInformationPtr();
  return ZaDgDocumentSummaryInformationPtr(database->dbImpl()->m_documentSummaryInformation.get());
}

namespace {
// The stream of that name as a plain chunk; null without a root storage.
ZaSmartPtr<ZaDgChunk> rootStreamChunk(const ZaString& path, const ZaString& name) {
  ZaSmartPtr<ZaDgOle2Storage> storage = ZaDgOle2Storage::openFileStorage(path);
  // Null means that the path is no compound file. An absent or unreadable file throws from
  // openFileStorage, and a chunk that cannot be made throws below.
  if (storage.isNull()) return ZaSmartPtr<ZaDgChunk>();
  ZaSmartPtr<ZaDgOle2Stream> stream = storage->openStream(name);
  ZaSmartPtr<ZaDgChunk> chunk = ZaDgChunk::createFromStream(stream.get(), false);
  if (chunk.isNull()) throw ZaError(eNullObjectPointer);
  return chunk;
}
}  // namespace

ZaDgSummaryInformationPtr zadgGetSummaryInformation(const ZaString& path) {
  ZaSmartPtr<ZaDgChunk> chunk = rootStreamChunk(path, szSummaryInformationStream);
  if (chunk.isNull()) return ZaDgSummaryInformationPtr();
  // The object starts with its constructor defaults, so whatever the stream lacks shows those, not
  // empty values.
  ZaSmartPtr<ZaDgSummaryInformationImpl> info = ZaRxObjectImpl<ZaDgSummaryInformationImpl>::createObject();
  const ZaDgChunk* stored = chunk.get();
  ZaDgRecordReader in(stored->getRawData(), stored->getRawDataSize());
  info->readData(in);
  // The returned pointer refers to the same object and keeps it alive after `info` goes out of
  // scope.
  return ZaDgSummaryInformationPtr(info.get());
}

ZaDgDocumentSummaryInformationPtr zadgGetDocumentSummaryInformation(const ZaString& path) {
  ZaSmartPtr<ZaDgChunk> chunk = rootStreamChunk(path, szDocumentSummaryInformationStream);
  if (chunk.isNull()) return ZaDgDocumentSummaryInformationPtr();
  ZaSmartPtr<ZaDgDocumentSummaryInformationImpl> info =
      ZaRxObjectImpl<ZaDgDocumentSummaryInformationImpl>::createObject();
  const ZaDgChunk* stored = chunk.get();
  ZaDgRecordReader in(stored->getRawData(), stored->getRawDataSize());
  // Fills the custom properties too, since readData goes on to the user-defined section. The
  // result is detached from the file: changing it does not alter the stream.
  info->readData(in);
  return ZaDgDocumentSummaryInformationPtr(info.get());
}
