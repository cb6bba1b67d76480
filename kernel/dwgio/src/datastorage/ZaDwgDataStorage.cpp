// The data-storage file: segment index, schema names, data index, data
// segments and page segments, every offset and count checked against the
// file's bytes.
#include "dwgio/datastorage/ZaDwgDataStorage.h"

#include <algorithm>
#include <map>

#include "runtime/io/ZaByteReader.h"
#include "database/root/ZaDbFileLiterals.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zadwg_datastorage {

// Eight bytes skipped, eight 32-bit fields and eight more bytes skipped, as SegmentHeader::read
// takes them.
constexpr std::size_t kSegmentHeaderSize = 48;
// Shared by three tables: the segment index has a 64-bit start and a 32-bit size per entry, the
// schema and data indexes three 32-bit fields each.
constexpr std::size_t kEntrySize = 12;
// A record header gives its own size first; four bytes to skip, a 64-bit handle and a 32-bit
// offset make up the 20.
constexpr std::int32_t kRecordHeaderSize = 20;
// Stands where a record's length would be when its bytes lie in page segments.
constexpr std::uint32_t kBlobMarker = 0xBB106BB1u;
constexpr std::size_t kMaxNameLength = 255;
/// Streams of fetched records grow by pages of a blob page's size.
constexpr std::uint64_t kFetchPageSize = 0xFFFB0;
/// A blob page segment's fields before its page length.
constexpr std::size_t kBlobFieldsBeforeLength = 24;
/// File header fields by their position.
enum HeaderField { kSegIdxOffset = 6, kSegIdxCount = 8, kSchIdxSegment = 9, kDatIdxSegment = 10 };

/// ZaError(eEndOfFile) when `r` ran past its bytes.
void checked(const ZaByteReader& r) {
  if (r.failed()) throw ZaError(eEndOfFile);
}

/// A name: bytes up to a zero byte, of which the first 255 are kept.
std::string readName(ZaByteReader& r) {
  std::string name;
  // Tested inside the loop and after it, so running out of bytes throws and does not pass for the
  // end of a name.
  for (std::uint8_t c = r.u8(); c != 0; c = r.u8()) {
    checked(r);
    // Bytes past the limit are still read, so the next name starts in the right place.
    if (name.size() < kMaxNameLength) name.push_back(char(c));
  }
  checked(r);
  return name;
}

/// `count` fixed-size entries must fit the bytes left.
std::uint32_t countFitting(ZaByteReader& r, std::int64_t count, std::size_t entrySize) {
  // Dividing the bytes left avoids a product that could overflow: 100 bytes left admit 8 entries
  // of 12. Callers size their vectors by the result, so a damaged count cannot ask for more
  // entries than the file could hold. `r` is a reference, so a count read in the call's own
  // arguments is already off remaining().
  if (count < 0 || std::uint64_t(count) > r.remaining() / entrySize) throw ZaError(eEndOfFile);
  return std::uint32_t(count);
}

/// The smallest property: flags, name index and value count.
constexpr std::size_t kMinPropertySize = 10;
/// Unit sizes of the property types; 14 takes its own.
constexpr std::uint32_t kTypeSize[16] = {0, 0, 2, 1, 2, 4, 8, 1, 2, 4, 8, 4, 8, 0, 0, 0};

/// One property: fields by its flags and type, then its values.
void readProperty(ZaDs::StoredProperty& p, ZaByteReader& r) {
  p.flags = r.i32le();
  p.nameIndex = r.u32le();
  std::uint32_t unit = 0;
  // With flag 4 no type is stored, the unit stays 0 and the values come out empty.
  if (!(p.flags & 4)) {
    p.type = r.i32le();
    if (p.type == 14) p.customSize = r.i32le();
    // Types past the table have no values this reader can size.
    if (p.type < 0 || p.type > 15) throw ZaError(eInvalidIndex);
    unit = p.type == 14 ? std::uint32_t(p.customSize) : kTypeSize[p.type];
  }
  // Flags are compared whole here, not bit by bit as above, so flags 9 would read neither extra
  // field.
  if (p.flags == 1) p.extra1 = r.i32le();
  else if (p.flags == 8) p.extra8 = r.i32le();
  std::int16_t count = r.i16le();
  checked(r);
  if (count < 0) throw ZaError(eEndOfFile);
  // Two values of type 10 need 16 bytes left. A negative custom size turns into a huge unit and is
  // refused here once there is a value to read.
  if (unit != 0 && std::uint64_t(count) * unit > r.remaining()) throw ZaError(eEndOfFile);
  p.values.assign(std::size_t(count), {});
  for (auto& v : p.values) {
    std::span<const std::uint8_t> bytes = r.bytes(unit);
    v.assign(bytes.begin(), bytes.end());
  }
  checked(r);
}

/// An empty stream for `size` bytes.
ZaSmartPtr<ZaStreamBuf> fetchStream(std::uint64_t size) {
  // An empty record still gets a page of one byte, a 5000-byte one a page of 5000, and anything
  // above the limit grows page by page.
  const std::uint64_t page = std::clamp<std::uint64_t>(size, 1, kFetchPageSize);
  return ZaSmartPtr<ZaStreamBuf>(ZaMemoryStream::createNew(std::uint32_t(page)).get());
}

/// Appends `bytes` to `out`.
void putAll(ZaStreamBuf& out, std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) out.putBytes(bytes.data(), std::uint32_t(bytes.size()));
}

/// The bytes of the page whose segment starts at `at` of `section`; a
/// page longer than `entrySize`, its entry's length, is a damaged file.
std::span<const std::uint8_t> blobPage(std::span<const std::uint8_t> section, std::uint64_t at, std::uint32_t entrySize) {
  ZaByteReader r(section);
  // A position past the end becomes one byte beyond the section. Narrowing it to size_t directly
  // could cut it down to an offset that points at other data.
  r = r.from(std::size_t(std::min<std::uint64_t>(at, section.size() + 1)));
  // The page length is thus read 72 bytes into the segment and the page's bytes start at 80.
  r.skip(kSegmentHeaderSize + kBlobFieldsBeforeLength);
  std::uint64_t size = r.u64le();
  checked(r);
  if (size > entrySize) throw ZaError(eDwgNeedsRecovery);
  std::span<const std::uint8_t> bytes = r.bytes(std::size_t(size));
  checked(r);
  return bytes;
}

}  // namespace zadwg_datastorage

// The bytes are already held, so the section is not used. As in the other locators, the stream is
// rewound for the caller to read from the first byte.
ZaSmartPtr<ZaStreamBuf> ZaDs::DataInMemory::GetData(std::span<const std::uint8_t>) const {
  ZaSmartPtr<ZaStreamBuf> out = zadwg_datastorage::fetchStream(m_bytes.size());
  zadwg_datastorage::putAll(*out, m_bytes);
  out->rewind();
  return out;
}

ZaSmartPtr<ZaStreamBuf> ZaDs::DataInFileAsRecord::GetData(std::span<const std::uint8_t> section) const {
  // Position and size are not added, since the sum could wrap. At position 100 of a 120-byte
  // section the size may be 20 at most; the first test keeps the subtraction from going below
  // zero.
  if (m_position > section.size() || m_size > section.size() - m_position) throw ZaError(eEndOfFile);
  ZaSmartPtr<ZaStreamBuf> out = zadwg_datastorage::fetchStream(m_size);
  zadwg_datastorage::putAll(*out, section.subspan(std::size_t(m_position), m_size));
  out->rewind();
  return out;
}

// Joins the pages in list order. The stream may end up shorter than the claimed size, because a
// page may hold less than its entry says, though not more.
ZaSmartPtr<ZaStreamBuf> ZaDs::DataInFileAsBlob::GetData(std::span<const std::uint8_t> section) const {
  ZaSmartPtr<ZaStreamBuf> out = zadwg_datastorage::fetchStream(claimedSize());
  for (const Page& page : m_pages) zadwg_datastorage::putAll(*out, zadwg_datastorage::blobPage(section, page.position, page.size));
  out->rewind();
  return out;
}

// An upper bound taken from the page entries alone, without touching the pages; the 64-bit sum
// keeps 32-bit sizes from wrapping.
std::uint64_t ZaDs::DataInFileAsBlob::claimedSize() const {
  std::uint64_t total = 0;
  for (const Page& page : m_pages) total += page.size;
  return total;
}

std::vector<std::uint8_t> ZaDs::fetchData(const DataLocator& locator, std::span<const std::uint8_t> section) {
  ZaSmartPtr<ZaStreamBuf> stream = locator.GetData(section);
  std::vector<std::uint8_t> bytes(std::size_t(stream->length()));
  for (std::size_t at = 0; at < bytes.size();) {
    // getBytes is given a 32-bit count, so long data is copied in steps of at most 0x40000000
    // bytes.
    const std::size_t n = std::min<std::size_t>(bytes.size() - at, 0x40000000);
    stream->getBytes(bytes.data() + at, std::uint32_t(n));
    at += n;
  }
  return bytes;
}

/// The eight 32-bit fields of a segment's common header.
struct ZaDs::FileReader::SegmentHeader {
  std::uint32_t fields[8] = {};
  // Fields are numbered from 1, so `n` must be 1 to 8. Below, 3 serves as the segment's size,
  // while 7 and 8 are offsets from its start in units of 16 bytes.
  std::uint32_t field(int n) const { return fields[n - 1]; }

  static SegmentHeader read(ZaByteReader& r) {
    SegmentHeader h;
    r.skip(8);  // signature and name: not checked
    for (std::uint32_t& f : h.fields) f = r.u32le();
    r.skip(8);
    zadwg_datastorage::checked(r);
    return h;
  }
};

ZaDs::RecordType ZaDs::recordTypeOf(const std::string& schemaName) {
  if (schemaName == ZaDbFileLiterals::kDsSchemaAsmData) return kAcisDataRecord;
  if (schemaName == ZaDbFileLiterals::kDsSchemaThumbnail) return kThumbnailRecord;
  return kUnknownRecord;
}

// All records are located, and their claimed sizes summed, before any data is copied. Afterwards
// each record owns its bytes and its locator is dropped.
void ZaDs::FileReader::read() {
  locate();
  for (StoredRecord& record : m_records) {
    record.data = fetchData(*record.locator, m_bytes);
    record.locator.reset();
  }
}

// The order is fixed: the segment index resolves segment numbers for every later step, the schema
// index supplies the entries and names for readSchDat, and readData needs both the data index and
// the schema names.
void ZaDs::FileReader::locate() {
  ZaByteReader r(m_bytes.data(), m_bytes.size());
  for (std::int32_t& field : m_header) field = r.i32le();
  zadwg_datastorage::checked(r);
  readSegIdx();
  readSchIdx();
  readSchDat();
  readDatIdx();
  readData();
}

ZaByteReader ZaDs::FileReader::readerAt(std::uint64_t at) const {
  ZaByteReader all(m_bytes.data(), m_bytes.size());
  return all.from(std::size_t(std::min<std::uint64_t>(at, std::uint64_t(all.size()) + 1)));
}

std::uint64_t ZaDs::FileReader::segmentStart(std::uint32_t index) const {
  // Segment numbers from the file are resolved here. A negative header field cast to unsigned
  // becomes a huge index and is refused too.
  if (index >= m_segments.size()) throw ZaError(eInvalidIndex);
  return m_segments[index];
}

void ZaDs::FileReader::readSegIdx() {
  using namespace zadwg_datastorage;
  std::int64_t offset = m_header[kSegIdxOffset];
  if (offset < 0) throw ZaError(eEndOfFile);
  ZaByteReader r = readerAt(std::uint64_t(offset));
  SegmentHeader::read(r);
  std::uint32_t count = countFitting(r, m_header[kSegIdxCount], kEntrySize);
  m_segments.resize(count);
  for (std::uint64_t& start : m_segments) {
    // An entry's place in the table is its segment number; only the start is kept.
    start = r.u64le();
    r.skip(4);  // the size
  }
  checked(r);
}

void ZaDs::FileReader::readSchIdx() {
  using namespace zadwg_datastorage;
  std::uint64_t start = segmentStart(std::uint32_t(m_header[kSchIdxSegment]));
  ZaByteReader r = readerAt(start);
  SegmentHeader head = SegmentHeader::read(r);
  std::int32_t n = r.i32le();
  // Without schemas the name list stays empty, typeOf then knows no type, and readRecord keeps no
  // record.
  if (n == 0) return;
  r.skip(4);
  std::vector<std::uint32_t> nameIndexes(countFitting(r, n, kEntrySize));
  m_schemaEntries.resize(nameIndexes.size());
  for (std::size_t i = 0; i < nameIndexes.size(); ++i) {
    nameIndexes[i] = r.u32le();
    // Braces evaluate from left to right, so the two reads follow the file's order.
    m_schemaEntries[i] = {r.u32le(), r.u32le()};
  }
  checked(r);
  // The name table's offset is in units of 16 bytes: a field of 5 puts it 80 bytes after the
  // segment's start.
  ZaByteReader names = readerAt(start + 16 * std::uint64_t(head.field(7)));
  std::vector<std::string> table(countFitting(names, names.i32le(), 1));
  for (std::string& name : table) name = readName(names);
  // An index outside the table gives an empty name and not an error, so that names and entries
  // stay matched by position for readSchDat and typeOf.
  for (std::uint32_t index : nameIndexes) m_schemaNames.push_back(index < table.size() ? table[index] : std::string());
}

void ZaDs::FileReader::readSchDat() {
  // Several schemas may share a segment, so each segment's property names are read once and kept
  // here.
  std::map<std::uint32_t, std::vector<std::string>> names;
  m_schemas.resize(m_schemaEntries.size());
  for (std::uint32_t j = 0; j < m_schemaEntries.size(); ++j) {
    const SchemaEntry& e = m_schemaEntries[j];
    // The entry's offset counts from the end of the segment's header, unlike the name table's,
    // which counts from the segment's start.
    ZaByteReader r = readerAt(segmentStart(e.segment) + zadwg_datastorage::kSegmentHeaderSize + e.offset);
    StoredSchema& schema = m_schemas[j];
    schema.index = j;
    schema.name = m_schemaNames[j];
    readSchema(schema, r);
    auto found = names.find(e.segment);
    if (found == names.end()) found = names.emplace(e.segment, propertyNames(e.segment)).first;
    for (StoredProperty& p : schema.properties) {
      // A property's bad name index is an error, whereas a schema's only leaves the name empty.
      if (p.nameIndex >= found->second.size()) throw ZaError(eInvalidIndex);
      p.name = found->second[p.nameIndex];
      // The index pointed into this segment's own table, so once the name is resolved it is
      // replaced by an all-ones mark.
      p.nameIndex = 0xFFFFFFFFu;
    }
  }
}

std::vector<std::string> ZaDs::FileReader::propertyNames(std::uint32_t segment) const {
  using namespace zadwg_datastorage;
  std::uint64_t start = segmentStart(segment);
  ZaByteReader r = readerAt(start);
  SegmentHeader head = SegmentHeader::read(r);
  ZaByteReader names = readerAt(start + 16 * std::uint64_t(head.field(7)));
  std::vector<std::string> table(countFitting(names, names.i32le(), 1));
  for (std::string& name : table) name = readName(names);
  return table;
}

void ZaDs::FileReader::readDatIdx() {
  using namespace zadwg_datastorage;
  std::uint64_t start = segmentStart(std::uint32_t(m_header[kDatIdxSegment]));
  ZaByteReader r = readerAt(start);
  SegmentHeader::read(r);
  std::uint32_t n = r.u32le();
  r.skip(4);
  m_dataIndex.resize(countFitting(r, std::int64_t(n), kEntrySize));
  for (DataEntry& e : m_dataIndex) {
    e.segment = r.u32le();
    e.headerOffset = r.u32le();
    e.schemaIndex = r.u32le();
  }
  checked(r);
}

void ZaDs::FileReader::readData() {
  std::map<std::uint32_t, std::vector<std::uint32_t>> bySegment;
  // Entries with segment 0 are passed over. Grouping lets each data segment be read once with its
  // entries in index order, which readDataSegment needs to measure the room between neighbours.
  // Records therefore come out by ascending segment number.
  for (std::uint32_t i = 0; i < m_dataIndex.size(); ++i)
    if (m_dataIndex[i].segment != 0) bySegment[m_dataIndex[i].segment].push_back(i);
  for (const auto& [segment, entries] : bySegment) readDataSegment(segment, entries);
}

// Returns one head per entry, in the same order, so the caller can pair them by position; a head
// that was not recognised keeps `found` unset.
std::vector<ZaDs::FileReader::RecordHead> ZaDs::FileReader::readHeads(std::uint64_t bodyStart,
                                                                      const std::vector<std::uint32_t>& entries) const {
  std::vector<RecordHead> heads(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    ZaByteReader r = readerAt(bodyStart + m_dataIndex[entries[i]].headerOffset);
    if (r.i32le() != zadwg_datastorage::kRecordHeaderSize) {
      // Tells the two cases apart: running out of bytes throws, while a header with another size
      // is merely skipped.
      zadwg_datastorage::checked(r);
      continue;
    }
    r.skip(4);
    heads[i] = {true, r.u64le(), r.u32le()};
    zadwg_datastorage::checked(r);
  }
  return heads;
}

void ZaDs::FileReader::readDataSegment(std::uint32_t segment, const std::vector<std::uint32_t>& entries) {
  std::uint64_t start = segmentStart(segment);
  ZaByteReader r = readerAt(start);
  SegmentHeader head = SegmentHeader::read(r);
  std::vector<RecordHead> heads = readHeads(start + zadwg_datastorage::kSegmentHeaderSize, entries);
  std::uint64_t dataStart = start + 16 * std::uint64_t(head.field(8));
  // The last record's room runs to the segment's end, its padding included.
  auto toEnd = [&head](std::uint32_t offset) {
    // Signed arithmetic lets a damaged offset go below zero, which becomes no room. With a size of
    // 1024, a data start of 10 units and an offset of 200, the room is 1024 - 160 - 200 = 664.
    std::int64_t room = std::int64_t(head.field(3)) - 16 * std::int64_t(head.field(8)) - offset;
    return std::uint64_t(std::max<std::int64_t>(room, 0));
  };
  for (std::size_t i = 0; i < heads.size(); ++i) {
    if (!heads[i].found) continue;
    std::uint64_t room = toEnd(heads[i].offset);
    if (i + 1 < heads.size()) {
      // Offsets 0 and 96 leave the first record 96 bytes. If the next offset lies before this one
      // the gap is negative, and the room up to the segment's end is kept.
      std::int32_t gap = std::int32_t(heads[i + 1].offset - heads[i].offset);
      if (gap >= 0) room = std::uint64_t(gap);
    }
    readRecord(dataStart + heads[i].offset, room, heads[i], m_dataIndex[entries[i]]);
  }
}

// Decides from the first four bytes whether the data follows in place or lies in page segments.
// Only a locator is stored; nothing is copied yet.
void ZaDs::FileReader::readRecord(std::uint64_t at, std::uint64_t room, const RecordHead& head, const DataEntry& entry) {
  using namespace zadwg_datastorage;
  ZaByteReader r = readerAt(at);
  std::uint32_t length = r.u32le();
  checked(r);
  RecordType type = typeOf(entry.schemaIndex);
  StoredRecord record{head.handle, type, entry.schemaIndex, {}};
  // The length field counts towards the room, so a length of 92 just fits 96. The second test
  // catches wrapping: 0xFFFFFFFE plus 4 becomes 2, which would otherwise seem to fit.
  if (std::uint32_t(length + 4) <= room && length + 4u >= length) {
    if (type == kUnknownRecord) return;
    record.locator = std::make_shared<DataInFileAsRecord>(at + 4, length);
  } else if (length == kBlobMarker) {
    if (type == kUnknownRecord) return;
    record.locator = locateBlob(at + 4);
  } else {
    // A length that neither fits nor is the marker drops this record alone; the rest of the file
    // is still read.
    return;
  }
  // Counted before the record is stored, so a file whose records claim too much fails before
  // read() copies any data.
  take(record.locator->claimedSize());
  m_records.push_back(std::move(record));
}

// Past 32 bytes of fields come the pages, each a segment number and a size. The numbers are
// resolved to positions here, so a bad one fails while locating; the page bytes are read later by
// GetData.
std::shared_ptr<const ZaDs::DataLocator> ZaDs::FileReader::locateBlob(std::uint64_t at) const {
  using namespace zadwg_datastorage;
  ZaByteReader r = readerAt(at);
  r.skip(8);  // total length: the pages tell
  std::int32_t count = r.i32le();
  r.skip(20);
  checked(r);
  auto blob = std::make_shared<DataInFileAsBlob>();
  blob->m_pages.resize(countFitting(r, count, 8));
  for (DataInFileAsBlob::Page& page : blob->m_pages) {
    std::uint32_t segment = r.u32le();
    page.size = r.u32le();
    checked(r);
    page.position = segmentStart(segment);
  }
  return blob;
}

// Both lists start with a 16-bit count, and a negative one is refused by countFitting. Properties
// vary in size, so their count is held against the smallest possible one, and readProperty checks
// the rest.
void ZaDs::FileReader::readSchema(StoredSchema& schema, ZaByteReader& r) const {
  using namespace zadwg_datastorage;
  schema.attrDataIndices.resize(countFitting(r, r.i16le(), 8));
  for (std::uint64_t& index : schema.attrDataIndices) index = r.u64le();
  schema.properties.resize(countFitting(r, r.i16le(), kMinPropertySize));
  for (StoredProperty& p : schema.properties) readProperty(p, r);
}

// An index past the names and a name that recordTypeOf does not know give the same result, and
// readRecord leaves such records out.
ZaDs::RecordType ZaDs::FileReader::typeOf(std::uint32_t schemaIndex) const {
  return schemaIndex < m_schemaNames.size() ? recordTypeOf(m_schemaNames[schemaIndex]) : kUnknownRecord;
}

void ZaDs::FileReader::take(std::uint64_t bytes) {
  // Each record's bytes lie in the file once: more would be records
  // sharing theirs.
  m_taken += bytes;
  if (m_taken > m_bytes.size()) throw ZaError(eDwgNeedsRecovery);
}
