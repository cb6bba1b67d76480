// The element records and XAttribute sets of the real-world V8 files, read
// at run time: every record head parses, its headers and linkage area write
// back byte for byte, every XAttribute set does the same, and a census per
// element type of how many records the class map gives a class and how many
// of those its class reads without error, and a census per linkage id of how
// many records read as typed linkages and write the stored payload back, and
// the same per XAttribute handler.
#include <cstdio>
#include <map>
#include <string>

#include "DgTestModule.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "dgn/xattributes/ZaDgXAttribute.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "elements/DgCompoundScan.h"

namespace zatest_DgRealWorldRecordsTest {
using namespace zatest_DgCompoundScan;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
// This fallback is relative, so the directory the test is started from decides whether drawings
// are found. Finding none skips the test and does not fail it.
const char* const kRoot = "../shared/realworld";
#endif

// Each count narrows the one before it: readByClass <= withClass <= records. The gap between the
// first two is types the class map does not know, the gap between the last two is records whose
// class did not take them.
struct Census {
  std::uint32_t records = 0, withClass = 0, readByClass = 0;
};

/// The line, curve and cell types: every record of them gets its class and
/// reads through it.
constexpr std::uint32_t kCurveAndCellTypes[] = {2, 3, 4, 6, 11, 12, 14, 15, 16, 22, 34, 35};

// recordExact is raised for any record that comes back unchanged, eligible or not, so it can be
// larger than recordEligible. The maps are ordered, which keeps the printed tables sorted by type,
// linkage id and handler.
struct Totals {
  std::size_t files = 0, records = 0, headerExact = 0, recordExact = 0, recordEligible = 0, linkageRecords = 0;
  std::size_t sets = 0, setsExact = 0;
  std::map<std::uint32_t, Census> byType;
  struct LinkageCount {
    std::size_t records = 0, typed = 0, writtenBack = 0;
  };
  std::map<std::uint16_t, LinkageCount> byLinkageId;
  std::map<std::uint32_t, LinkageCount> byHandlerId;
};

// Copies the bytes out, so the result does not depend on the writer that owns the data.
Bytes writtenBytes(const ZaBinaryData& data) { return Bytes(data.getPtr(), data.getPtr() + data.length()); }

class DgRealWorldRecords : public DgModuleTest {
 protected:
  // Runs one record through the three checks and the census. tableSubtype is state carried from
  // record to record of a chunk, so records must be passed in stored order. A failed head parse
  // leaves just this method: the record is not counted, and the caller goes on with the next one.
  void scanRecord(const Bytes& chunk, std::size_t at, std::size_t size, std::uint32_t& tableSubtype) {
    const std::uint8_t* record = chunk.data() + at;
    ZaDgRecordHead head;
    ASSERT_TRUE(zadgParseRecordHead(record, std::uint32_t(size), head)) << "record at " << at << " type " << (chunk[at + 4] | chunk[at + 5] << 8) << " flags "
                                                                   << (chunk[at + 6] | chunk[at + 7] << 8) << " size " << size
                                                                   << " fixed " << le32(chunk, at + 12) * 2 + 4;
    ++m_totals.records;
    std::uint16_t type = std::uint16_t(head.header.type);
    // The key needs the subtype left by the records before this one, so it is computed before the
    // next statement replaces it.
    std::uint32_t key = zadgRecordClassKey(record, head, tableSubtype);
    // A type 96 record sets the subtype from its level, type 95 records keep it, and any other
    // type clears it. With records 96 (level 3), 95, 95, 2, 95, the first two 95s see 3 and the
    // last one sees 0.
    tableSubtype = type == 96 ? head.header.level : type == 95 ? tableSubtype : 0;
    // The display part is looked at just when the head has one; a record without it is looked up
    // as not 3D.
    bool is3d = head.hasDisplay && (head.display.properties & Dgn8::kProp3d);
    Census& census = m_totals.byType[type];
    ++census.records;
    ZaRxClass* cls = zaDgnClassMap()->findClass(type, ZaDgnClassMap::lookupKey(type, key, is3d));
    if (cls) ++census.withClass;
    checkHeaders(record, head);
    ZaDgElementPtr element = checkRecord(record, head, key);
    // The class must match exactly. A proxy standing in for a class that could not read the record
    // does not count as read by that class.
    if (cls && !element.isNull() && element->isA() == cls) ++census.readByClass;
  }

  // The headers as the element record reads and writes them.
  void checkHeaders(const std::uint8_t* record, const ZaDgRecordHead& head) {
    // The reader is limited to the fixed part, so a header read cannot run on into the linkages.
    // The writer must give 36 bytes, or 108 with display data, and just that many leading bytes of
    // the record are compared. A difference is not reported here; it shows at the end, when
    // headerExact falls short of records.
    CDGDispHeader header;
    ZaDgRecordReader in(record, head.fixedSize);
    header.dgnInFields(in);
    ZaDgRecordWriter out;
    header.dgnOutFields(out);
    Bytes written = writtenBytes(out.data());
    EXPECT_EQ(written.size(), 36u + (head.hasDisplay ? 72u : 0u));
    if (std::memcmp(written.data(), record, written.size()) == 0) ++m_totals.headerExact;
  }

  // The whole record through its element (class or proxy): the copy filer
  // keeps the linkages' modified bits, so the bytes come back unchanged
  // whenever the linkages were stored by ascending primary id.
  ZaDgElementPtr checkRecord(const std::uint8_t* record, const ZaDgRecordHead& head, std::uint32_t key) {
    ZaDgElementPtr element;
    // An error is turned into a test failure and a null element, so one bad record does not end
    // the scan of the remaining files. The caller checks for null before it asks for the class.
    try {
      element = zadgElementFromRecord(record, head.recordSize, ZaDg::kFileFiler, key);
    } catch (const ZaError& e) {
      ADD_FAILURE() << "type " << head.header.type << ": error " << int(e.code());
      return element;
    }
    if (element.isNull()) {
      ADD_FAILURE() << "type " << head.header.type << ": no element";
      return element;
    }
    m_totals.linkageRecords += element->impl()->linkages().count();
    countLinkages(*element);
    ZaDgRecordWriter out(ZaDg::kCopyFiler);
    element->dgnOut(out);
    Bytes written = writtenBytes(out.data());
    bool sorted = linkagesSorted(record + head.fixedSize, head.recordSize - head.fixedSize);
    bool exact = written.size() == head.recordSize && std::memcmp(written.data(), record, written.size()) == 0;
    if (exact) ++m_totals.recordExact;
    // Exact bytes are demanded just of records whose linkages are in order and whose head has
    // neither of the two flags. The others are still counted in recordExact when they happen to
    // match.
    if (sorted && !head.invalidAttributeOffset && !head.fixedBeyondRecord) {
      ++m_totals.recordEligible;
      EXPECT_TRUE(exact) << "type " << head.header.type;
    }
    // The length must agree even where the linkage order may change, so a lost or added linkage
    // also shows in records exempt from the byte comparison.
    EXPECT_EQ(written.size(), head.recordSize);
    return element;
  }

  // Every linkage through the factory: no reader throws on a real record.
  void countLinkages(const ZaDgElement& element) {
    // A linkage the factory does not know comes back as a proxy and raises just the record count,
    // so records minus typed is the number of unread ones. A throw leaves this method, and the
    // element's remaining linkages go uncounted.
    for (const auto& [id, item] : element.impl()->linkages().items()) {
      auto& count = m_totals.byLinkageId[id];
      ++count.records;
      ZaDgAttributeLinkagePtr linkage;
      ASSERT_NO_THROW(linkage = zadgGetLinkageFactory()->createObject(id, item.data.getPtr(),
                                                                     std::uint32_t(item.data.length())))
          << "linkage id " << id;
      if (ZaDgProxyLinkage::cast(linkage.get()).get()) continue;
      ++count.typed;
      if (writesBack(*linkage, item.data)) ++count.writtenBack;
    }
  }

  // Every XAttribute through the factory: no kind throws on a real block.
  void countXAttribute(const ZaDgXAttributeData& block) {
    auto& count = m_totals.byHandlerId[block.m_handlerId];
    ++count.records;
    ZaRxObjectPtr object;
    ASSERT_NO_THROW(object = zadgGetXAttributeFactory()->createObject(block.m_handlerId, block.m_xAttrId, block.m_data,
                                                                      nullptr))
        << "handler " << block.m_handlerId;
    if (ZaDgProxyXAttribute::cast(object.get()).get()) return;
    ++count.typed;
    ZaBinaryData written;
    ZaDgXAttribute::cast(object.get())->writeData(written);
    // The lengths are compared first, which keeps memcmp within both buffers. No padding is
    // allowed here, unlike in writesBack for linkages.
    if (written.length() == block.m_data.length() &&
        std::memcmp(written.getPtr(), block.m_data.getPtr(), written.length()) == 0)
      ++count.writtenBack;
  }

  // The payload written is the stored one, up to zero padding.
  static bool writesBack(const ZaDgAttributeLinkage& linkage, const ZaBinaryData& record) {
    ZaBinaryData payload;
    linkage.getData(payload);
    // The stored bytes start with a four-byte header that getData does not return. For a stored
    // linkage of 12 bytes and a written payload of 6, stored is 8, bytes 4 to 9 must match, and
    // bytes 10 and 11 must be zero.
    const std::uint32_t stored = record.length() - 4, written = payload.length();
    if (written > stored || std::memcmp(payload.getPtr(), record.getPtr() + 4, written) != 0) return false;
    for (std::uint32_t i = 4 + written; i < record.length(); ++i)
      if (record.getPtr()[i]) return false;
    return true;
  }

  // Tells whether the primary ids never fall from one linkage to the next. Equal neighbours are in
  // order: 1, 5, 5, 9 is sorted, 5, 1 is not.
  static bool linkagesSorted(const std::uint8_t* area, std::uint32_t size) {
    std::uint32_t at = 0, last = 0;
    while (size - at >= 4) {
      ZaDgAttributeLinkageHeader h;
      h.setLinkageHeaderValue(zadgLoad32(area + at));
      std::uint32_t length = h.getLinkageDataSize();
      // A zero length would keep the loop in place, and one past the end would step outside the
      // area. Either ends the walk with what was read so far taken as sorted. The check also keeps
      // at <= size, so the unsigned size - at cannot wrap.
      if (length == 0 || length > size - at) return true;
      if (h.getPrimaryId() < last) return false;
      last = h.getPrimaryId();
      at += length;
    }
    return true;
  }

  void scanXAttributes(const Bytes& chunk) {
    if (chunk.size() < 16) return;
    std::uint32_t count = le32(chunk, 0);
    ZaDgRecordReader in(chunk.data(), std::uint32_t(chunk.size()));
    in.seek(16);
    // The count is a stored value, so the bytes left limit the loop as well. Sets start after the
    // first 16 bytes of the chunk.
    for (std::uint32_t i = 0; i < count && in.remaining() >= 28; ++i) {
      std::uint32_t start = in.tell();
      ZaSmartPtr<ZaDgXAttributeSet> set = ZaDgXAttributeSet::createObject();
      // If a set cannot be read, the position of the next one is unknown, so the rest of the chunk
      // is given up.
      ASSERT_NO_THROW(set->read(in));
      ZaDgRecordWriter out;
      set->write(out);
      ++m_totals.sets;
      for (const ZaDgXAttributeData& block : set->blocks()) countXAttribute(block);
      // The length is taken before the four bytes that follow a set are skipped, since those are
      // not part of what the set writes.
      std::uint32_t length = in.tell() - start;
      if (out.data().length() == length && std::memcmp(out.data().getPtr(), chunk.data() + start, length) == 0)
        ++m_totals.setsExact;
      if (in.remaining() >= 4) in.rdUInt32();
    }
  }

  void scanFile(const std::string& path) {
    DgCompoundFile file(path);
    ++m_totals.files;
    for (const DgStream& stream : file.streams()) {
      // The element test comes first, so a stream that fits both patterns is read as elements.
      // Streams of neither kind are passed over before they are inflated.
      bool elements = isElementChunk(stream.path);
      bool xattributes = !elements && stream.path.find(L"A/$") != std::wstring::npos;
      if (!elements && !xattributes) continue;
      Bytes chunk = inflateChunk(stream.bytes);
      if (xattributes) {
        scanXAttributes(chunk);
        continue;
      }
      // The subtype starts at 0 for each chunk, so no state crosses from one stream to another.
      std::uint32_t tableSubtype = 0;
      for (auto [at, size] : chunkRecords(chunk)) scanRecord(chunk, at, size, tableSubtype);
    }
  }

  Totals m_totals;
};

TEST_F(DgRealWorldRecords, RecordsAndXAttributeSetsWriteBackAndGetTheirClasses) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  for (const std::string& path : files) scanFile(path);
  std::printf("V8 files %zu, element records %zu, linkages %zu, XAttribute sets %zu\n", m_totals.files,
              m_totals.records, m_totals.linkageRecords, m_totals.sets);
  std::printf("written back exactly: headers %zu, whole records %zu (of %zu with linkages by ascending id and a"
              " sound attribute offset), XAttribute sets %zu\n",
              m_totals.headerExact, m_totals.recordExact, m_totals.recordEligible, m_totals.setsExact);
  std::printf("type  records  with class  read by class\n");
  for (const auto& [type, census] : m_totals.byType)
    std::printf("%4u  %7u  %10u  %13u\n", type, census.records, census.withClass, census.readByClass);
  std::printf("linkage id  records  typed  written back\n");
  for (const auto& [id, count] : m_totals.byLinkageId)
    std::printf("    0x%04x  %7zu  %5zu  %12zu\n", id, count.records, count.typed, count.writtenBack);
  std::printf("XAttribute handler  blocks  typed  written back\n");
  for (const auto& [id, count] : m_totals.byHandlerId)
    std::printf("        0x%08x  %6zu  %5zu  %12zu\n", id, count.records, count.typed, count.writtenBack);
  for (std::uint32_t type : kCurveAndCellTypes) {
    auto it = m_totals.byType.find(type);
    // Uses find because operator[] would add an empty census for a type the drawings do not
    // contain.
    if (it == m_totals.byType.end()) continue;
    EXPECT_EQ(it->second.withClass, it->second.records) << "type " << type;
    EXPECT_EQ(it->second.readByClass, it->second.records) << "type " << type;
  }
  // Without this floor, the two equalities below would also hold for a scan that read nothing, as
  // 0 == 0. They demand exactness of each header and set, while whole records are judged in
  // checkRecord.
  EXPECT_GT(m_totals.records, 1000u);
  EXPECT_EQ(m_totals.headerExact, m_totals.records);
  EXPECT_EQ(m_totals.setsExact, m_totals.sets);
}
}  // namespace zatest_DgRealWorldRecordsTest
