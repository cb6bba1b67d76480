// The data-storage file assembled in memory: each segment framed by its
// 48-byte header (written last, over a placeholder) and padded to 64 bytes.
#include "dwgio/datastorage/ZaDsFileWriter.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <span>

#include "database/root/ZaDbFileLiterals.h"

namespace zads_file_writer {

namespace L = ZaDbFileLiterals;
constexpr std::uint64_t kSchIdxConstant = 0xAF10C;
// Takes the place of the 4-byte length that opens an inline payload, so the first four bytes tell
// the two payload forms apart.
constexpr std::uint32_t kBlobMarker = 0xBB106BB1u;
constexpr std::size_t kSegHeaderSize = 48;

/// Little-endian bytes with writes over what is already there.
struct DsOut {
  std::vector<std::uint8_t> b;
  std::size_t pos() const { return b.size(); }
  // Appends the low n bytes of v and drops the rest: le(0x1234, 4) gives 34 12 00 00. n may not
  // exceed 8, the width of v.
  void le(std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(std::uint8_t(v >> (8 * i)));
  }
  void setLe(std::size_t at, std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
  }
  void fill(std::size_t count, std::uint8_t byte) { b.insert(b.end(), count, byte); }
  void bytes(std::span<const std::uint8_t> data) { b.insert(b.end(), data.begin(), data.end()); }
  void name(const std::string& s) {
    bytes({reinterpret_cast<const std::uint8_t*>(s.data()), s.size()});
    b.push_back(0);
  }
  /// Fill with `byte` up to a multiple of `unit` from `start`.
  void alignFrom(std::size_t start, std::size_t unit, std::uint8_t byte) { fill((unit - (pos() - start) % unit) % unit, byte); }
};

/// One segment being written: its start and header fields 1 to 8.
struct DsSegment {
  const char* name;
  std::size_t start = 0;
  // Field i lands at byte 8 + 4 * i of the header. Those not set by the constructor, close or a
  // segment's writer stay zero.
  std::uint32_t fields[8] = {};

  // Reserves the header so that content can be appended at once; close fills it in when the size
  // is known. close writes bytes 0 to 39, and the last eight keep the 0x55 filler.
  DsSegment(DsOut& out, const char* segName, std::uint32_t index) : name(segName), start(out.pos()) {
    fields[0] = index;
    fields[1] = std::strcmp(segName, L::kDsSegBlob) == 0 ? 1 : 0;
    fields[4] = 1;
    out.fill(kSegHeaderSize, 0x55);
  }
  /// Pads the segment and writes its header; its real size.
  std::uint32_t close(DsOut& out) {
    // Padding comes before the size is taken, as the size counts it. With 20 bytes after the
    // header the segment has 68 bytes, gets 60 of 0x70 and closes at 128.
    out.alignFrom(start, 64, 0x70);
    std::uint32_t size = std::uint32_t(out.pos() - start);
    // A blob segment states its header size here instead of its full size; the full size still
    // goes back to the caller for the segment index.
    fields[2] = fields[1] ? std::uint32_t(kSegHeaderSize) : size;
    out.setLe(start, 0xD5AC, 2);
    std::memcpy(&out.b[start + 2], name, 6);
    for (int i = 0; i < 8; ++i) out.setLe(start + 8 + 4 * std::size_t(i), fields[i], 4);
    return size;
  }
};

struct BlobRef {
  std::uint64_t total = 0;
  std::uint32_t pageSize = 0, lastPageSize = 0;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> pages;  // segment index, size
};

struct DataIndexEntry {
  std::uint32_t segment, headerOffset, schemaIndex;
};

/// The whole file: segment index entries, data index and header fields.
class DsFileWriter {
 public:
  std::vector<std::uint8_t> write(const std::vector<ZaDs::StoredRecord>& records);

 private:
  // The index of the segment now being written. It moves on at addSegment, so blob pages and index
  // entries must take it before that call.
  std::uint32_t nextSegment() { return std::uint32_t(m_segments.size()); }
  void addSegment(std::size_t start, std::uint32_t size) { m_segments.push_back({start, size}); }
  void writeData(const std::vector<ZaDs::StoredRecord>& records, ZaDs::RecordType type, std::uint32_t schemaIndex);
  BlobRef writeBlob(const std::vector<std::uint8_t>& data);
  void writeDataSegment(const std::vector<const ZaDs::StoredRecord*>& records, const std::vector<BlobRef>& blobs,
                        std::uint32_t schemaIndex);
  void writeRecordPayload(const ZaDs::StoredRecord& record, const BlobRef& blob);
  void writeDatIdx();
  void writeSchDat(std::vector<ZaDs::StoredSchema>& schemas, const std::vector<ZaDs::SchemaAttributeData>& attrs);
  void writeSchIdx();
  void writeSearch(const std::vector<ZaDs::SchemaSearchData>& items);
  void writeSegIdx();
  void writeHeader();

  DsOut m_out;
  // Entry 0 stays zero and entry 1 is filled in by writeSegIdx, so the first segment written gets
  // index 2.
  std::vector<std::pair<std::uint64_t, std::uint32_t>> m_segments = {{0, 0}, {0, 0}};
  std::vector<DataIndexEntry> m_dataIndex;
  std::vector<std::array<std::uint32_t, 3>> m_schemaEntries;     // name index, segment, offset
  std::vector<std::array<std::uint32_t, 3>> m_attributeEntries;  // segment, offset, value
  std::vector<std::string> m_schemaNames;
  std::uint32_t m_header[14] = {};
};

// Keeps the field order that ZaDs::SchemaProperty::read expects; a change here needs one there.
void writeProperty(DsOut& out, const ZaDs::StoredProperty& p) {
  out.le(std::uint32_t(p.flags), 4);
  out.le(p.nameIndex, 4);
  if (!(p.flags & 4)) {
    out.le(std::uint32_t(p.type), 4);
    if (p.type == 14) out.le(std::uint32_t(p.customSize), 4);
  }
  if (p.flags == 1) out.le(std::uint32_t(p.extra1), 4);
  else if (p.flags == 8) out.le(std::uint32_t(p.extra8), 4);
  // No length goes with the values: a reader derives it from the type, so each must have exactly
  // the size its type implies.
  out.le(p.values.size(), 2);
  for (const auto& v : p.values) out.bytes(v);
}

void writeSchema(DsOut& out, const ZaDs::StoredSchema& s) {
  out.le(s.attrDataIndices.size(), 2);
  for (std::uint64_t i : s.attrDataIndices) out.le(i, 8);
  out.le(s.properties.size(), 2);
  for (const ZaDs::StoredProperty& p : s.properties) writeProperty(out, p);
}

/// Gives every property the index of its name in the table built here.
std::vector<std::string> propertyNames(std::vector<ZaDs::StoredSchema>& schemas) {
  std::vector<std::string> names;
  for (ZaDs::StoredSchema& s : schemas)
    for (ZaDs::StoredProperty& p : s.properties) {
      auto it = std::find(names.begin(), names.end(), p.name);
      // For a name not yet seen the index equals names.size(), the slot that push_back then fills.
      // It must be computed first, since push_back may invalidate the iterator. Equal names share
      // one index.
      p.nameIndex = std::uint32_t(it - names.begin());
      if (it == names.end()) names.push_back(p.name);
    }
  return names;
}

// The order matters: the data segments collect the data index entries, the schema data collects
// what the schema index lists, and the segment index needs the other segments closed. The header
// comes last because it holds their positions.
std::vector<std::uint8_t> DsFileWriter::write(const std::vector<ZaDs::StoredRecord>& records) {
  ZaDs::SchemaSet set = ZaDs::standardSchemas(records);
  // Room for the header, of which writeHeader fills 56 bytes; the rest stays zero. As 128 is a
  // multiple of 64 and each segment is padded to 64, every segment starts on a 64-byte boundary.
  m_out.fill(128, 0);
  writeData(records, ZaDs::kAcisDataRecord, 1);
  writeData(records, ZaDs::kThumbnailRecord, 0);
  writeDatIdx();
  writeSchDat(set.schemas, set.attributeData);
  writeSchIdx();
  writeSearch(set.searchData);
  writeSegIdx();
  writeHeader();
  return std::move(m_out.b);
}

void DsFileWriter::writeData(const std::vector<ZaDs::StoredRecord>& records, ZaDs::RecordType type, std::uint32_t schemaIndex) {
  std::vector<const ZaDs::StoredRecord*> ofType = ZaDs::recordsOfType(records, type);
  std::vector<BlobRef> blobs(ofType.size());
  // Blob pages are segments of their own and are closed before the data segment opens; its
  // payloads then name them by index. blobs runs parallel to ofType.
  for (std::size_t i = 0; i < ofType.size(); ++i)
    if (ofType[i]->data.size() > ZaDs::kInlineRecordLimit) blobs[i] = writeBlob(ofType[i]->data);
  writeDataSegment(ofType, blobs, schemaIndex);
}

BlobRef DsFileWriter::writeBlob(const std::vector<std::uint8_t>& data) {
  BlobRef ref;
  ref.total = data.size();
  // The remainder joins the last page rather than making another. With P for the page size, 2P + 5
  // bytes give a count of 2 and pages of P and P + 5; anything under 2P is one page.
  std::uint64_t count = ref.total >= ZaDs::kBlobPageSize ? ref.total / ZaDs::kBlobPageSize : 1;
  ref.pageSize = std::uint32_t(count == 1 ? ref.total : ZaDs::kBlobPageSize);
  ref.lastPageSize = std::uint32_t(count == 1 ? ref.total : ZaDs::kBlobPageSize + ref.total % ZaDs::kBlobPageSize);
  std::uint64_t offset = 0;
  for (std::uint32_t page = 0; offset < ref.total; ++page) {
    std::uint32_t size = page + 1 < count ? ref.pageSize : ref.lastPageSize;
    ref.pages.push_back({nextSegment(), size});
    DsSegment seg(m_out, L::kDsSegBlob, nextSegment());
    m_out.le(ref.total, 8);
    m_out.le(offset, 8);
    m_out.le(page, 4);
    m_out.le(count, 4);
    m_out.le(size, 8);
    m_out.bytes(std::span(data).subspan(std::size_t(offset), size));
    seg.fields[7] = page;
    addSegment(seg.start, seg.close(m_out));
    offset += size;
  }
  return ref;
}

void DsFileWriter::writeDataSegment(const std::vector<const ZaDs::StoredRecord*>& records, const std::vector<BlobRef>& blobs,
                                    std::uint32_t schemaIndex) {
  std::uint32_t index = nextSegment();
  DsSegment seg(m_out, L::kDsSegData, index);
  std::size_t table = m_out.pos();
  // Rounds up to the next multiple of 16 above the table, leaving at least four bytes of filler:
  // one record takes 32 bytes for its 20, four take 96 for their 80.
  m_out.fill((20 * records.size() + 16) / 16 * 16, 0x62);
  std::size_t area = m_out.pos();
  // Start of the payload area in 16-byte units from the segment start; for one record (48 + 32) /
  // 16 = 5.
  seg.fields[7] = std::uint32_t((area - seg.start) / 16);
  for (std::size_t i = 0; i < records.size(); ++i) {
    std::size_t head = table + 20 * i;
    m_out.setLe(head, 20, 4);
    m_out.setLe(head + 4, 1, 4);
    m_out.setLe(head + 8, records[i]->handle, 8);
    m_out.setLe(head + 16, m_out.pos() - area, 4);
    writeRecordPayload(*records[i], blobs[i]);
    m_dataIndex.push_back({index, std::uint32_t(20 * i), schemaIndex});
  }
  addSegment(seg.start, seg.close(m_out));
}

void DsFileWriter::writeRecordPayload(const ZaDs::StoredRecord& record, const BlobRef& blob) {
  if (blob.pages.empty()) {
    m_out.le(record.data.size(), 4);
    m_out.bytes(record.data);
    return;
  }
  m_out.le(kBlobMarker, 4);
  m_out.le(blob.total, 8);
  m_out.le(blob.pages.size(), 4);
  // Byte count of the payload after its marker: 32 fixed bytes and 8 for each page, so 56 for
  // three pages.
  m_out.le(8 * blob.pages.size() + 32, 4);
  m_out.le(blob.pageSize, 4);
  m_out.le(blob.lastPageSize, 4);
  m_out.le(0, 8);
  for (const auto& [segment, size] : blob.pages) {
    m_out.le(segment, 4);
    m_out.le(size, 4);
  }
}

void DsFileWriter::writeDatIdx() {
  m_header[10] = nextSegment();
  DsSegment seg(m_out, L::kDsSegDatIdx, nextSegment());
  m_out.le(m_dataIndex.size(), 4);
  m_out.le(0, 4);
  for (const DataIndexEntry& e : m_dataIndex) {
    m_out.le(e.segment, 4);
    m_out.le(e.headerOffset, 4);
    m_out.le(e.schemaIndex, 4);
  }
  addSegment(seg.start, seg.close(m_out));
}

void DsFileWriter::writeSchDat(std::vector<ZaDs::StoredSchema>& schemas, const std::vector<ZaDs::SchemaAttributeData>& attrs) {
  // Must run before the schemas are written, as writeSchema files the name indexes set here.
  std::vector<std::string> names = propertyNames(schemas);
  std::uint32_t index = nextSegment();
  DsSegment seg(m_out, L::kDsSegSchDat, index);
  std::size_t body = m_out.pos();
  for (const ZaDs::SchemaAttributeData& a : attrs) {
    // Offsets count from body, after the segment header. value2 goes to the schema index alone,
    // while the other two values are stored in this segment.
    m_attributeEntries.push_back({index, std::uint32_t(m_out.pos() - body), a.value2});
    m_out.le(a.value0, 4);
    m_out.le(a.value1, 4);
  }
  for (std::size_t j = 0; j < schemas.size(); ++j) {
    m_schemaNames.push_back(schemas[j].name);
    m_schemaEntries.push_back({std::uint32_t(j), index, std::uint32_t(m_out.pos() - body)});
    writeSchema(m_out, schemas[j]);
  }
  // The name table must start on a 16-byte unit, because field 6 gives its place in such units. At
  // 100 bytes, 12 of 0x73 are added and the field becomes 7.
  m_out.alignFrom(seg.start, 16, 0x73);
  seg.fields[6] = std::uint32_t((m_out.pos() - seg.start) / 16);
  m_out.le(names.size(), 4);
  for (const std::string& n : names) m_out.name(n);
  addSegment(seg.start, seg.close(m_out));
}

void DsFileWriter::writeSchIdx() {
  m_header[9] = nextSegment();
  DsSegment seg(m_out, L::kDsSegSchIdx, nextSegment());
  m_out.le(m_schemaEntries.size(), 4);
  m_out.le(0, 4);
  for (const auto& e : m_schemaEntries)
    for (std::uint32_t v : e) m_out.le(v, 4);
  m_out.le(kSchIdxConstant, 8);
  m_out.le(m_attributeEntries.size(), 4);
  m_out.le(0, 4);
  for (const auto& e : m_attributeEntries)
    for (std::uint32_t v : e) m_out.le(v, 4);
  m_out.alignFrom(seg.start, 16, 0x73);
  seg.fields[6] = std::uint32_t((m_out.pos() - seg.start) / 16);
  m_out.le(m_schemaNames.size(), 4);
  for (const std::string& n : m_schemaNames) m_out.name(n);
  addSegment(seg.start, seg.close(m_out));
}

void DsFileWriter::writeSearch(const std::vector<ZaDs::SchemaSearchData>& items) {
  m_header[11] = nextSegment();
  DsSegment seg(m_out, L::kDsSegSearch, nextSegment());
  m_out.le(items.size(), 4);
  for (const ZaDs::SchemaSearchData& item : items) {
    m_out.le(item.schemaIndex, 4);
    m_out.le(item.ids.size(), 8);
    for (std::uint64_t id : item.ids) m_out.le(id, 8);
    m_out.le(item.idLists.size(), 4);
    m_out.le(0, 4);
    for (const auto& list : item.idLists) {
      m_out.le(list.size(), 4);
      for (const auto& entry : list) {
        m_out.le(entry.id, 8);
        m_out.le(entry.values.size(), 8);
        for (std::uint64_t v : entry.values) m_out.le(v, 8);
      }
    }
  }
  addSegment(seg.start, seg.close(m_out));
}

void DsFileWriter::writeSegIdx() {
  DsSegment seg(m_out, L::kDsSegSegIdx, 1);
  // The segment lists itself, so its size is needed before it is closed; this repeats the rounding
  // that close does. With eight entries 48 + 96 = 144 becomes 192.
  std::size_t size = (kSegHeaderSize + 12 * m_segments.size() + 63) / 64 * 64;
  m_segments[1] = {seg.start, std::uint32_t(size)};
  for (const auto& [offset, segSize] : m_segments) {
    m_out.le(offset, 8);
    m_out.le(segSize, 4);
  }
  seg.close(m_out);
  m_header[6] = std::uint32_t(seg.start);
  m_header[8] = std::uint32_t(m_segments.size());
}

void DsFileWriter::writeHeader() {
  const std::uint32_t constants[6] = {L::kDsFileSignature, 0x80, 2, 2, 0, 1};
  std::copy(std::begin(constants), std::end(constants), m_header);
  m_header[13] = std::uint32_t(m_out.pos());
  for (int i = 0; i < 14; ++i) m_out.setLe(4 * std::size_t(i), m_header[i], 4);
}

}  // namespace zads_file_writer

// Each call takes a new writer, since the index entries and segment list gather up over one write
// and are not reset.
std::vector<std::uint8_t> ZaDs::writeFile(const std::vector<StoredRecord>& records) {
  return zads_file_writer::DsFileWriter().write(records);
}
