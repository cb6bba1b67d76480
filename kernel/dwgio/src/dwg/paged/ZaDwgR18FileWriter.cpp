// Saving drawings read from paged files in their own version: the bodies
// of R2007 and later split into main data, texts and references, and the
// source's other sections carried over.
#include "dwgio/dwg/paged/ZaDwgR18FileWriter.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <tuple>

#include "runtime/io/ZaByteReader.h"
#include "dwgio/dwg/paged/ZaDbAppInfo.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/filing/ZaDbDwgVersion.h"
#include "database/entity/ZaDbEntity.h"
#include "database/filedeps/ZaFileDependency.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/root/ZaDbStub.h"
#include "dwgio/datastorage/ZaDsFileWriter.h"
#include "dwgio/datastorage/ZaDsRecordsSet.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/paged/ZaDwgFileSecurity.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/ZaDwgFileDepList.h"
#include "dwgio/dwg/ZaDwgSummaryInfo.h"
#include "dwgio/dwg/ZaDwgTraceSection.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/paged/ZaDwgR18GapsTree.h"
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"
#include "dwg/paged/ZaDwgR18WriterParts.h"
#include "dwgio/dwg/paged/ZaDwgR21FileController.h"
#include "dwgio/dwg/paged/ZaDwgR21PagedWriter.h"
#include "dwgio/dwg/ZaDwgR24ObjectType.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_pagedsave {

using Bytes = std::vector<std::uint8_t>;
using MapEntries = std::vector<std::pair<std::uint64_t, std::uint32_t>>;
namespace L = ZaDbFileLiterals;

/// Texts of 2^30 bits and more have no length in the record's end words.
constexpr std::uint64_t kMaxTextBits = std::uint64_t(1) << 30;
constexpr std::uint32_t kObjectsStart = 0x0DCA;

/// A file stream whose texts, once a text stream is set, go there.
class SplitStream : public ZaDwgFileStream {
 public:
  void setTextStream(ZaDwgStream* texts) { m_pTexts = texts; }
  ZaDwgStream* stringStream() const override { return m_pTexts; }
  void wrString(const ZaString& value) override {
    if (m_pTexts) m_pTexts->wrString(value);
    else ZaDwgFileStream::wrString(value);
  }

 private:
  ZaDwgStream* m_pTexts = nullptr;
};

/// The first `bits` bits of `data`.
ZaBitBinaryData bitsOf(const ZaBinaryData& data, std::uint64_t bits) {
  ZaBitBinaryData out;
  std::size_t bytes = std::size_t((bits + 7) / 8);
  out.resize(ZaBinaryData::size_type(bytes));
  if (bytes) std::memcpy(out.asArrayPtr(), data.getPtr(), bytes);
  out.setBitSize(bits);
  return out;
}

/// The length of a record's texts, read backwards from the data's end:
/// the high word (when needed), the low 15 bits, the flag.
void putTextLength(ZaDwgStream& s, std::uint64_t bits) {
  if (bits == 0) {
    s.wrBool(false);
    return;
  }
  if (bits >= kMaxTextBits) throw ZaError(eStringTooLong);
  if (bits >= 0x8000) s.wrRawUInt16(std::uint16_t(bits >> 15));
  s.wrRawUInt16(std::uint16_t((bits & 0x7FFF) | (bits >= 0x8000 ? 0x8000 : 0)));
  s.wrBool(true);
}

/// The streams of one body: main data, texts (R2007 and later) and
/// references, joined in that order when the body closes.
class Body {
 public:
  explicit Body(const ZaDwgFileLoader& loader) : m_split(loader.getDwgVer(nullptr) >= ZaDb::kDHL_2100a) {
    auto* controller = const_cast<ZaDwgFileLoader*>(&loader);
    m_s->setFileController(controller);
    m_ids->setFileController(controller);
    m_s->openW(m_main);
    m_t->openW(m_texts);
    m_ids->openW(m_refs);
  }
  SplitStream& stream() { return *m_s; }
  /// From here on texts and references go to their own streams.
  void divide() {
    m_s->setIdStream(m_ids.get());
    if (m_split) m_s->setTextStream(m_t.get());
  }
  /// Appends the texts and their length (R2007 and later); the data's end
  /// in bits.
  std::uint64_t closeData() {
    if (m_split) {
      std::uint64_t bits = std::uint64_t(m_t->tell());
      m_s->setTextStream(nullptr);
      m_s->wrEndBits(bitsOf(m_texts, bits));
      putTextLength(*m_s, bits);
    }
    return std::uint64_t(m_s->tell());
  }
  /// Writes `value` as the raw 32-bit word at bit `at`.
  void patch32(std::int64_t at, std::uint32_t value) {
    std::int64_t end = m_s->tell();
    m_s->seek(at, ZaDb::kSeekFromStart);
    m_s->wrRawUInt32(value);
    m_s->seek(end, ZaDb::kSeekFromStart);
  }
  /// Appends the references; the body's bytes.
  Bytes close() {
    m_s->setIdStream(nullptr);
    m_s->wrEndBits(bitsOf(m_refs, std::uint64_t(m_ids->tell())));
    m_s->close();
    return Bytes(m_main.getPtr(), m_main.getPtr() + m_main.length());
  }

 private:
  bool m_split;
  ZaBinaryData m_main, m_texts, m_refs;
  ZaSmartPtr<SplitStream> m_s = ZaRxObjectImpl<SplitStream>::createObject();
  ZaSmartPtr<ZaDwgR21Stream> m_t = ZaRxObjectImpl<ZaDwgR21Stream>::createObject();
  ZaSmartPtr<ZaDwgFileStream> m_ids = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
};

bool splitForm(const ZaDwgFileLoader& source) { return source.getDwgVer(nullptr) >= ZaDb::kDHL_2100a; }

/// Header and classes sizes with a high part: 2018 files, and 2010 and 2013
/// files of a maintenance release above 3.
bool wideSizes(const ZaDwgFileLoader& source) {
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  ZaDb::DwgVersion version = source.getDwgVer(&maint);
  return version >= ZaDb::kDHL_3200a || (version >= ZaDb::kDHL_2400a && int(maint) > 3);
}

/// A body as a section between sentinels: size (with its high part when
/// wide), body, CRC-16, end sentinel.
Bytes framed(const std::uint8_t* sentinel, const Bytes& body, bool wide) {
  Bytes out;
  if (!wide) {
    zadwg_writer::putFramed(out, sentinel, body);
    return out;
  }
  out.assign(sentinel, sentinel + 16);
  Bytes sized;
  for (int i = 0; i < 8; ++i) sized.push_back(std::uint8_t(std::uint64_t(body.size()) >> (8 * i)));
  sized.insert(sized.end(), body.begin(), body.end());
  std::uint16_t crc = ZaDwgCrc16::update(0xC0C1, sized.data(), sized.size());
  sized.push_back(std::uint8_t(crc));
  sized.push_back(std::uint8_t(crc >> 8));
  out.insert(out.end(), sized.begin(), sized.end());
  for (int i = 0; i < 16; ++i) out.push_back(std::uint8_t(~sentinel[i]));
  return out;
}

}  // namespace zadwg_pagedsave

namespace zadwg_pagedsave {

Bytes headerBody(ZaDbDatabase* db, const ZaDwgFileLoader& source) {
  if (!splitForm(source)) return zadwg_writer::headerData(db, source);
  Body body(source);
  body.stream().wrRawUInt32(0);
  body.divide();
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  impl->dwgOutFields(&body.stream(), db);
  impl->dwgOutChecksum(&body.stream());
  body.patch32(0, std::uint32_t(body.closeData()));
  return body.close();
}

/// Class records of R2007 and later: as in R2004 files, with the texts
/// apart.
Bytes classesBody(const ZaDwgFileLoader& source, const std::vector<ZaDwgClassRecord>& classes) {
  if (!splitForm(source)) return zadwg_writer::classesDataR18(source, classes);
  Body body(source);
  SplitStream& s = body.stream();
  s.wrRawUInt32(0);
  body.divide();
  zadwg_writer::writeClassRecordsR18(s, classes);
  body.patch32(0, std::uint32_t(body.closeData()));
  return body.close();
}

/// One object record and, from 2010 on, the bits of its reference part.
struct Record {
  Bytes bytes;
  std::uint64_t handleBits = 0;
};

/// The record of an object of its own class: type, (before 2010) data size,
/// handle, extended data, fields; texts and references after the data.
Record ownRecord(ZaDbObject* object, std::int16_t type, std::uint64_t handle, const ZaDwgFileLoader& source) {
  Body body(source);
  SplitStream& s = body.stream();
  std::int64_t sizeAt = -1;
  type = zadbDwgRecordType(object, s, type);
  if (source.getDwgVer(nullptr) >= ZaDb::kDHL_2400a) {
    zaDwgR24WrDwgType(s, std::uint16_t(type));
  } else {
    s.wrInt16(type);
    sizeAt = s.tell();
    s.wrRawUInt32(0);
  }
  s.wrDbHandle(ZaDbHandle(handle));
  ZaDbSystemInternals::getImpl(object)->dwgOutXData(&s);
  zadbDwgWriteEntityGraphics(s, object);
  body.divide();
  zadwgWriteRecordFields(object, &s);
  std::uint64_t dataBits = body.closeData();
  if (sizeAt >= 0) body.patch32(sizeAt, std::uint32_t(dataBits));
  Record record;
  record.bytes = body.close();
  record.handleBits = std::uint64_t(record.bytes.size()) * 8 - dataBits;
  return record;
}

}  // namespace zadwg_pagedsave

namespace zadwg_pagedsave {

/// One section of the source container, as its map describes it.
struct SectionInfo {
  std::string name;
  std::uint64_t length = 0;
  std::uint64_t pageSize = 0;
  std::uint32_t compression = 2;
  std::uint64_t encryption = 0;
  std::uint64_t hash = 0;
  std::uint64_t encoding = 4;
  bool compressed = true;
};

/// The container of the drawing the source read, its sections read as
/// needed.
class Source {
 public:
  explicit Source(const ZaDwgFileLoader& loader) : m_loader(loader) {
    if (dynamic_cast<const ZaDwgSaveController*>(&loader)) {
      // A save made fresh: no section of a file read is carried over.
      m_fresh = true;
      if (loader.getDwgVer(nullptr) <= ZaDb::kDHL_1015) throw ZaError(eNotApplicable);
      return;
    }
    if (auto* r18 = dynamic_cast<const ZaDwgR18FileLoader*>(&loader)) m_r18 = r18->container();
    if (auto* r21 = dynamic_cast<const ZaDwgR21FileLoader*>(&loader)) m_r21 = r21->container();
    if (!m_r18 && !m_r21) throw ZaError(eNotApplicable);
    if (m_r18) listR18();
    else listR21();
  }
  bool r2007() const { return m_fresh ? m_loader.getDwgVer(nullptr) == ZaDb::kDHL_1021 : m_r21 != nullptr; }
  bool fresh() const { return m_fresh; }
  const ZaDwgFileLoader& loader() const { return m_loader; }
  /// The R2004-family container, null for R2007 files.
  const ZaDwgR18FileController* r18() const { return m_r18; }
  const std::vector<SectionInfo>& sections() const { return m_sections; }
  /// Reading decodes pages into the container's buffers, which the saved
  /// drawing does not see.
  Bytes read(const std::string& name) const {
    Bytes out;
    if (m_fresh) return out;
    if (m_r18) const_cast<ZaDwgR18FileController*>(m_r18)->readSection(name, out);
    else const_cast<ZaDwgR21FileController*>(m_r21)->readSection(name, out);
    return out;
  }

 private:
  void listR18() {
    for (const ZaDwgR18FileSection& s : m_r18->sections())
      m_sections.push_back({s.name, s.length, s.pageSize, s.compression, s.encryption, 0, 0, s.compression == 2});
  }
  void listR21() {
    for (const ZaDwgR21FileSection& s : m_r21->sections()) {
      bool compressed = false;
      for (const auto& p : s.pages) compressed = compressed || p.compressedSize < p.dataSize;
      m_sections.push_back({s.name, s.length, s.maxPageSize, 0, s.encryption, s.hashCode, s.encoding, compressed});
    }
  }

  const ZaDwgFileLoader& m_loader;
  const ZaDwgR18FileController* m_r18 = nullptr;
  const ZaDwgR21FileController* m_r21 = nullptr;
  std::vector<SectionInfo> m_sections;
  bool m_fresh = false;
};

/// The bits of the reference part of the record at `offset` of the source's
/// objects section (2010 and later record heads).
std::uint64_t sourceHandleBits(const Bytes& objects, std::uint32_t offset) {
  ZaByteReader in = ZaByteReader(objects.data(), objects.size()).from(offset);
  zadwgReadModularShort(in);
  return zadwgReadModularChar(in);
}

void putRecord24(Bytes& out, const Record& record) {
  std::size_t from = out.size();
  std::uint32_t size = std::uint32_t(record.bytes.size());
  auto put16 = [&out](std::uint32_t v) {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  };
  if (size < 0x8000) {
    put16(size);
  } else {
    put16((size & 0x7FFF) | 0x8000);
    put16(size >> 15);
  }
  zadwg_writer::putModular(out, record.handleBits);
  out.insert(out.end(), record.bytes.begin(), record.bytes.end());
  std::uint16_t crc = ZaDwgCrc16::update(0xC0C1, out.data() + from, out.size() - from);
  put16(crc);
}

}  // namespace zadwg_pagedsave

namespace zadwg_pagedsave {

/// The objects section and the object map's entries.
class ObjectsWriter {
 public:
  ObjectsWriter(ZaDbDatabase* db, const Source& source) : m_db(db), m_source(source) {
    m_r24 = source.loader().getDwgVer(nullptr) >= ZaDb::kDHL_2400a;
  }
  Bytes write(MapEntries& entries) {
    Bytes out;
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(kObjectsStart >> (8 * i)));
    for (const auto& [handle, type] : zadwgOwnershipOrder(m_db, objects())) {
      auto read = m_source.loader().objectMap().find(handle);
      Record record = recordOf(handle, type, read == m_source.loader().objectMap().end() ? 0 : read->second);
      put(out, entries, handle, record);
    }
    return out;
  }

  /// The objects section `read` followed by the records of the objects
  /// changed or made since: unchanged records (and stand-ins) keep their
  /// places; erased objects leave the map, their bytes unused.
  Bytes append(const Bytes& read, MapEntries& entries) {
    Bytes out = read;
    const ZaDwgFileLoader& loader = m_source.loader();
    for (const auto& [handle, type] : objects()) {
      auto at = loader.objectMap().find(handle);
      if (at != loader.objectMap().end() && at->second < read.size() && keptInPlace(handle)) {
        entries.emplace_back(handle, at->second);
        continue;
      }
      put(out, entries, handle, recordOf(handle, type, at == loader.objectMap().end() ? 0 : at->second), true);
    }
    return out;
  }

 private:
  /// The objects the source read, then those made since, in handle order.
  std::vector<std::pair<std::uint64_t, std::int16_t>> objects() const {
    std::vector<std::pair<std::uint64_t, std::int16_t>> all;
    const ZaDwgFileLoader& loader = m_source.loader();
    for (const auto& entry : loader.objectMap()) all.emplace_back(entry.first, loader.recordType(entry.first));
    for (const auto& added : zadwgObjectsToAppend(m_db, loader)) all.push_back(added);
    std::sort(all.begin(), all.end());
    return all;
  }
  /// An object whose record the file holds as it stands (one the load
  /// erased too, while its owner keeps its record).
  bool keptInPlace(std::uint64_t handle) const {
    ZaDbObjectId id = m_db->getZaDbObjectId(ZaDbHandle(handle));
    ZaRxObject* object = id.isNull() || id.isErased() ? nullptr : static_cast<ZaDbStub*>(id)->getObject();
    if (dynamic_cast<ZaDbDwgStandIn*>(object)) return true;
    Record kept;
    return m_source.loader().unchangedRecord(handle, kept.bytes, kept.handleBits);
  }
  void put(Bytes& out, MapEntries& entries, std::uint64_t handle, const Record& record, bool appended = false) {
    if (record.bytes.empty()) return;
    zadwgCheckRecordSize(m_db, handle, record.bytes.size(), m_source.loader().getDwgVer(nullptr), appended);
    entries.emplace_back(handle, std::uint32_t(out.size()));
    if (m_r24) putRecord24(out, record);
    else zadwg_writer::putRecord(out, record.bytes);
  }

  Record recordOf(std::uint64_t handle, std::int16_t type, std::uint32_t offset) {
    ZaDbObjectId id = m_db->getZaDbObjectId(ZaDbHandle(handle));
    ZaRxObject* object = id.isNull() || id.isErased() ? nullptr : static_cast<ZaDbStub*>(id)->getObject();
    if (auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(object)) return keptRecord(*standIn, offset);
    Record kept;
    if (m_source.loader().unchangedRecord(handle, kept.bytes, kept.handleBits)) return kept;
    if (!dynamic_cast<ZaDbObject*>(object) || type == 0) return Record();
    ZaSmartPtr<ZaDbObject> opened = id.openObject(ZaDb::kForRead);
    return ownRecord(opened.get(), type, handle, m_source.loader());
  }
  Record keptRecord(const ZaDbDwgStandIn& standIn, std::uint32_t offset) {
    Record record{standIn.data(), 0};
    if (!m_r24) return record;
    if (!m_objectsRead) m_objects = m_source.read(L::kDwgSectionObjects);
    m_objectsRead = true;
    record.handleBits = sourceHandleBits(m_objects, offset);
    return record;
  }

  ZaDbDatabase* m_db;
  const Source& m_source;
  bool m_r24 = false;
  bool m_objectsRead = false;
  Bytes m_objects;
};

/// The object free space of a drawing saved fresh: no obsolete bytes, the
/// number of objects, the update time, where the records start in their
/// section (before 2010) and four pairs; 64-bit values from 2010 on.
Bytes freshObjFreeSpace(ZaDbDatabase* db, ZaDb::DwgVersion version, std::uint64_t objects) {
  const int width = version >= ZaDb::kDHL_2400a ? 8 : 4;
  Bytes out;
  auto put = [&out](std::uint64_t v, int n) {
    for (int i = 0; i < n; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
  };
  put(0, width);
  put(objects, width);
  const ZaDbDate date = ZaDbDatabaseImpl::getImpl(db)->getTDUPDATE();
  put(date.timeStamp().julianDay(), 4);
  put(date.timeStamp().msecsPastMidnight(), 4);
  if (width == 4) put(0, 4);
  out.push_back(4);
  for (std::uint64_t v : {50u, 100u, 512u, 0xFFFFFFFFu}) {
    put(v, width);
    put(0, width);
  }
  return out;
}

/// The sections made again from the database, by name; without the
/// objects section and object map when `objects` is false.
std::map<std::string, Bytes> madeSections(ZaDbDatabase* db, const Source& source, bool objects = true) {
  const ZaDwgFileLoader& loader = source.loader();
  bool wide = wideSizes(loader);
  std::map<std::string, Bytes> made;
  made[L::kDwgSectionHeader] = framed(ZaDwgSentinels::kHeaderStart, headerBody(db, loader), wide);
  made[L::kDwgSectionClasses] = framed(ZaDwgSentinels::kClassesStart, classesBody(loader, zadwgClassesToWrite(db, loader)), wide);
  if (objects) {
    MapEntries entries;
    made[L::kDwgSectionObjects] = ObjectsWriter(db, source).write(entries);
    if (source.fresh())
      made[L::kDwgSectionObjFreeSpace] = freshObjFreeSpace(db, loader.getDwgVer(nullptr), entries.size());
    zadwg_writer::putObjectMap(made[L::kDwgSectionHandles], entries);
  }
  Bytes& templ = made[L::kDwgSectionTemplate];
  templ = {0, 0};
  std::uint16_t measurement = std::uint16_t(ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT());
  templ.push_back(std::uint8_t(measurement));
  templ.push_back(std::uint8_t(measurement >> 8));
  return made;
}

}  // namespace zadwg_pagedsave

namespace zadwg_pagedsave {

/// One section to write: its settings and bytes; the preview section's
/// bytes are made where it is written, its images placed by file offset.
struct Planned {
  SectionInfo info;
  Bytes bytes;
  const ZaThumbnailImage* preview = nullptr;
  /// Sections are written in rising rank, those of equal rank in map order.
  int writeRank = 0;
};

/// The sections in the order of their pages: in map order, then those of
/// rising rank.
std::vector<const Planned*> inWritingOrder(const std::vector<Planned>& all) {
  std::vector<const Planned*> order;
  for (const Planned& p : all) order.push_back(&p);
  std::stable_sort(order.begin(), order.end(), [](const Planned* a, const Planned* b) { return a->writeRank < b->writeRank; });
  return order;
}

/// The preview section's bytes whose data starts at `base`.
Bytes previewBytes(const ZaThumbnailImage& image, std::uint64_t base) {
  Bytes out;
  zadwgPutPreview(out, image, base);
  return out;
}

/// The preview section is stored plain in one page: the images' length
/// and 0x40, rounded up to 32 bytes; 0x400 without images.
std::uint64_t previewPageSize(const ZaThumbnailImage& image) {
  const std::uint64_t images = image.header.size() + image.bmp.size() + image.wmf.size() + image.png.size();
  if (images == 0) return 0x400;
  return (images + 0x40 + 31) / 32 * 32;
}

SectionInfo previewDefaults(const ZaThumbnailImage& image, bool r2007) {
  SectionInfo info;
  info.name = L::kDwgSectionPreview;
  info.pageSize = previewPageSize(image);
  info.compression = 1;
  info.compressed = false;
  if (r2007) info.hash = 0x40AA0473, info.encoding = 1;
  return info;
}

/// The preview section made for `image` in place of the source's, or
/// after the sections of a save made fresh.
void planPreview(std::vector<Planned>& all, const ZaThumbnailImage& image, bool r2007) {
  auto at = std::find_if(all.begin(), all.end(), [](const Planned& p) { return p.info.name == L::kDwgSectionPreview; });
  if (at == all.end()) at = all.insert(all.end(), Planned{});
  at->info = previewDefaults(image, r2007);
  at->bytes.clear();
  at->preview = &image;
}

/// The application information is stored plain, in pages of its own size:
/// 0x80 bytes in 2004 files, 0x300 from 2007 on.
SectionInfo appInfoDefaults(const std::string& name, bool r2007, ZaDb::DwgVersion version) {
  if (r2007) return {name, 0, 0x300, 0, 0, 0x3FA0043E, 1, false};
  return {name, 0, version >= ZaDb::kDHL_2400a ? 0x300u : 0x80u, 1, 0, 0, 4, false};
}

/// Settings of a made section the source lacks (R2007 values by name).
SectionInfo madeDefaults(const std::string& name, bool r2007, ZaDb::DwgVersion version) {
  if (name == L::kDwgSectionAppInfo) return appInfoDefaults(name, r2007, version);
  // The file dependency list is stored plain in small pages.
  if (name == L::kDwgSectionFileDepList)
    return r2007 ? SectionInfo{name, 0, 0x100, 0, 2, 0x6C4205CA, 1, false} : SectionInfo{name, 0, 0x80, 1, 0, 0, 4, false};
  struct Row {
    const char* name;
    std::uint64_t hash, pageSize;
  };
  const Row rows[] = {{L::kDwgSectionHeader, 0x32B803D9, 0x800},     {L::kDwgSectionClasses, 0x3F54045F, 0xF800},
                      {L::kDwgSectionHandles, 0x3F6E0450, 0xF800},   {L::kDwgSectionObjects, 0x674C05A9, 0xF800},
                      {L::kDwgSectionTemplate, 0x4A1404CE, 0x400},   {L::kDwgSectionRevHistory, 0x60A205B3, 0x1000},
                      {L::kDwgSectionAuxHeader, 0x54F0050A, 0x800},   {L::kDwgSectionObjFreeSpace, 0x77E2061F, 0xF800}};
  SectionInfo info;
  info.name = name;
  info.pageSize = 0x7400;
  if (!r2007) return info;
  for (const Row& row : rows)
    if (name == row.name) info = {name, 0, row.pageSize, 0, 0, row.hash, 4, true};
  return info;
}

/// The source's sections in its order, made ones in place of theirs, the
/// signature and a security section not made again left out, then the made
/// sections the source lacks.
std::vector<Planned> plan(const Source& source, std::map<std::string, Bytes> made) {
  std::vector<Planned> all;
  for (const SectionInfo& info : source.sections()) {
    if (info.name == L::kDwgSectionSignature) continue;
    if (info.name == L::kDwgSectionSecurity && !made.count(info.name)) continue;
    auto found = made.find(info.name);
    if (found == made.end()) {
      all.push_back({info, info.length ? source.read(info.name) : Bytes()});
      continue;
    }
    all.push_back({info, std::move(found->second)});
    made.erase(found);
  }
  const ZaDb::DwgVersion version = source.loader().getDwgVer(nullptr);
  for (auto& [name, bytes] : made) all.push_back({madeDefaults(name, source.r2007(), version), std::move(bytes)});
  return all;
}

/// A drawing saved fresh lays its sections out as the format has them: the
/// map starts with the unnamed section, which keeps id 0 (2004 family
/// only), and lists the named ones in a fixed order; their pages follow
/// in another fixed order. Sections the lists lack follow in both.
void orderFresh(std::vector<Planned>& all, bool r2007) {
  const char* const mapOrder[] = {"", L::kDwgSectionSecurity, L::kDwgSectionFileDepList, L::kDwgSectionDataStorage,
                                  L::kDwgSectionTrace, L::kDwgSectionVbaProject, L::kDwgSectionAppInfo,
                                  L::kDwgSectionPreview, L::kDwgSectionSummaryInfo, L::kDwgSectionRevHistory,
                                  L::kDwgSectionObjects, L::kDwgSectionObjFreeSpace, L::kDwgSectionTemplate,
                                  L::kDwgSectionHandles, L::kDwgSectionClasses, L::kDwgSectionAuxHeader,
                                  L::kDwgSectionHeader};
  const char* const writeOrder[] = {L::kDwgSectionTrace, L::kDwgSectionSummaryInfo, L::kDwgSectionPreview,
                                    L::kDwgSectionVbaProject, L::kDwgSectionAppInfo, L::kDwgSectionFileDepList,
                                    L::kDwgSectionDataStorage, L::kDwgSectionRevHistory, L::kDwgSectionSecurity,
                                    L::kDwgSectionObjects, L::kDwgSectionObjFreeSpace, L::kDwgSectionTemplate,
                                    L::kDwgSectionHandles, L::kDwgSectionClasses, L::kDwgSectionAuxHeader,
                                    L::kDwgSectionHeader};
  auto rank = [](const auto& names, const std::string& name) {
    const auto at = std::find_if(std::begin(names), std::end(names), [&](const char* n) { return name == n; });
    return int(at - std::begin(names));
  };
  if (!r2007) {
    SectionInfo unnamed;
    unnamed.pageSize = 0x7400;
    all.insert(all.begin(), Planned{unnamed, {}});
  }
  std::stable_sort(all.begin(), all.end(), [&](const Planned& a, const Planned& b) {
    return rank(mapOrder, a.info.name) < rank(mapOrder, b.info.name);
  });
  for (Planned& p : all) p.writeRank = rank(writeOrder, p.info.name);
}

/// The file dependency list of a drawing saved fresh is stored in one page
/// sized for its entries: 0x80 bytes per entry in 2004-family files, 0x80
/// per entry and half an entry in R2007 files; 0x80 (R2007: 0x100) for
/// one entry or none.
void sizeFreshFileDepList(ZaDbDatabase* db, std::vector<Planned>& all, bool r2007) {
  const ZaSmartPtr<ZaFileDependencyManager> manager = db->fileDependencyManager();
  const std::uint64_t n = manager ? manager->countEntries() : 0;
  for (Planned& p : all) {
    if (p.info.name != L::kDwgSectionFileDepList) continue;
    if (r2007) p.info.pageSize = n < 2 ? 0x100 : (n + n / 2) * 0x80;
    else p.info.pageSize = n < 2 ? 0x80 : n * 0x80;
  }
}

/// The revision history of a drawing saved fresh: no revisions.
Bytes freshRevHistory(bool r2007) {
  Bytes out(r2007 ? 16 : 12, 0);
  if (r2007) out[8] = 1;
  return out;
}

/// The plain header's address of the section, when it is one that has one.
void noteAddress(ZaDwgR18PlainHeader& plain, const std::string& name, std::uint64_t address) {
  if (name == L::kDwgSectionPreview) plain.previewAddress = std::uint32_t(address);
  if (name == L::kDwgSectionSummaryInfo) plain.summaryInfoAddress = std::uint32_t(address);
  if (name == L::kDwgSectionVbaProject) plain.vbaProjectAddress = std::uint32_t(address);
  if (name == L::kDwgSectionAppInfo) plain.appInfoAddress = std::uint32_t(address);
}

ZaDwgR18PlainHeader plainHeader(ZaDbDatabase* db, const ZaDwgFileLoader& source) {
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  ZaDwgR18PlainHeader plain;
  plain.version = ZaDb::DwgVersionToStr(source.getDwgVer(&maint));
  plain.maintenanceVersion = std::uint32_t(maint);
  plain.codePage = std::int16_t(db->dwgCodePage());
  return plain;
}

/// The protection of a save: the crypt service and the flags that mark
/// the data sections (bit 0) and the property sections (bit 1) encrypted.
struct Protection {
  std::unique_ptr<ZaDbCrypt> crypt;
  std::uint32_t flags = 0;

  /// The section's encryption: 1 where the flags protect it, else as it
  /// was, pages read deciphered being written plain.
  std::uint32_t encryptionOf(const SectionInfo& info) const {
    const std::string& n = info.name;
    if (n == L::kDwgSectionObjects || n == L::kDwgSectionHandles || n == L::kDwgSectionClasses ||
        n == L::kDwgSectionHeader)
      return flags & 1;
    if (n == L::kDwgSectionPreview || n == L::kDwgSectionSummaryInfo) return (flags >> 1) & 1;
    return info.encryption == 1 ? 0 : std::uint32_t(info.encryption);
  }
};

/// A drawing whose security parameters ask for protection (bit 0 or 1 and
/// a password) gets the security section, made by the host's crypt service.
Protection protectionFor(ZaDbDatabase* db, std::map<std::string, Bytes>& made) {
  Protection protection;
  ZaSecurityParams params;
  if (!db->securityParams(params) || !(params.nFlags & 3)) return protection;
  protection.crypt = zadwgCreateCrypt();
  made[L::kDwgSectionSecurity] = zadwgWriteSecurity(params, *protection.crypt);
  protection.flags = params.nFlags & ~0x10u;
  return protection;
}

Bytes writeR18(const std::vector<Planned>& all, ZaDwgR18PlainHeader plain, const Protection& protection) {
  ZaDwgR18PagedWriter writer;
  writer.setCrypt(protection.crypt.get());
  plain.securityFlags = protection.flags;
  for (const Planned& p : all)
    writer.createSection(p.info.name, std::uint32_t(p.info.pageSize), p.info.compression,
                         protection.encryptionOf(p.info));
  for (const Planned* planned : inWritingOrder(all)) {
    const Planned& p = *planned;
    const Bytes bytes = p.preview ? previewBytes(*p.preview, writer.nextSectionAddress()) : Bytes();
    const Bytes& data = p.preview ? bytes : p.bytes;
    if (data.empty()) continue;
    noteAddress(plain, p.info.name, writer.writeSection(p.info.name, data.data(), data.size()));
  }
  return writer.finish(plain);
}

Bytes writeR21(const std::vector<Planned>& all, ZaDwgR18PlainHeader plain, std::uint64_t seed,
               const Protection& protection) {
  ZaDwgR21PagedWriter writer(seed);
  writer.setCrypt(protection.crypt.get());
  plain.securityFlags = protection.flags;
  for (const Planned& p : all)
    writer.createSection({p.info.name, p.info.hash, p.info.pageSize, protection.encryptionOf(p.info), p.info.encoding,
                          p.info.compressed});
  for (const Planned* planned : inWritingOrder(all)) {
    const Planned& p = *planned;
    // Pages of R2007 files are coded: the images are placed by their
    // offsets in the section.
    const Bytes bytes = p.preview ? previewBytes(*p.preview, 0) : Bytes();
    const Bytes& data = p.preview ? bytes : p.bytes;
    if (data.empty()) continue;
    noteAddress(plain, p.info.name, writer.writeSection(p.info.name, data.data(), data.size()));
  }
  return writer.finish(plain);
}

/// Whether the drawing's security parameters ask for a signature.
bool signingAsked(ZaDbDatabase* db) {
  // A signature needs no password: the parameters count whatever the answer.
  ZaSecurityParams params;
  db->securityParams(params);
  return (params.nFlags & 0x10) != 0;
}

/// A drawing that asks for a signature, saved as `out`, is signed by the
/// host's crypt service (none registered: ZaError(eDecryptionError)) over
/// the stored data of its pages and laid out again with the signature
/// section last, the other pages unchanged; a service in no signing mode,
/// or one that makes no signature, leaves the file unsigned.
/// `out` laid out again with the signature section `bytes` last.
void addSignature(Bytes bytes, const Protection& protection, std::vector<Planned>& all,
                  const ZaDwgR18PlainHeader& plain, Bytes& out) {
  SectionInfo info;
  info.name = L::kDwgSectionSignature;
  info.pageSize = 0x7400;
  info.compression = 1;
  all.push_back({info, std::move(bytes), nullptr, std::numeric_limits<int>::max()});
  out = writeR18(all, plain, protection);
}

bool signR18(ZaDbDatabase* db, const Protection& protection, std::vector<Planned>& all,
             const ZaDwgR18PlainHeader& plain, Bytes& out) {
  if (!signingAsked(db)) return false;
  ZaSecurityParams params;
  db->securityParams(params);
  std::unique_ptr<ZaDbCrypt> own = zadwgCreateCrypt();
  if (!own->digitalSignatureModeLaunched()) return false;
  ZaDwgDigitalSignature signature;
  if (!zadwgSignPaged(*own, params, out, signature)) return false;
  addSignature(zadwgWriteSignature(signature), protection, all, plain, out);
  return true;
}

/// The signature of the file read goes on with a save not signed anew
/// only while it still holds for what it covered: the stored data of the
/// file made must be those of the file read. Otherwise the save carries
/// none, as a signature over other data would be false.
void carrySignature(const Source& source, const Protection& protection, std::vector<Planned>& all,
                    const ZaDwgR18PlainHeader& plain, Bytes& out) {
  const ZaDwgR18FileController* read = source.r18();
  const ZaDwgR18FileSection* section = read ? read->findSection(L::kDwgSectionSignature) : nullptr;
  if (!section || section->length == 0 || !zadwgSameSignedData(*read, out)) return;
  const Bytes kept = source.read(L::kDwgSectionSignature);
  // A record that does not read is not carried.
  try {
    zadwgReadSignature(kept);
  } catch (const ZaError&) {
    return;
  }
  addSignature(kept, protection, all, plain, out);
}

}  // namespace zadwg_pagedsave

namespace zadwg_pagedsave {

using RecordFacts = std::vector<std::tuple<int, std::uint64_t, std::vector<std::uint8_t>>>;

RecordFacts factsOf(const std::vector<ZaDs::StoredRecord>& records) {
  RecordFacts facts;
  for (const ZaDs::StoredRecord& r : records) facts.emplace_back(int(r.type), r.handle, r.data);
  std::sort(facts.begin(), facts.end());
  return facts;
}

/// A drawing saved in its file's version keeps the file's data storage,
/// unless its records, with the layouts' previews, are no longer those of
/// the file (a preview changed since the read): then the section is made
/// again from them. A section that cannot be read stays as read.
void remakeChangedDataStorage(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::map<std::string, Bytes>& made) {
  try {
    // Without the save's conversion (a write of the drawing as read) the
    // layouts' previews are added here, for this write only.
    ZaDs::SaveRecordsScope previews(db);
    ZaDs::saveLayoutPreviews(db);
    const std::vector<ZaDs::StoredRecord> live = ZaDs::liveRecords(db);
    if (live.empty() || factsOf(live) == factsOf(ZaDs::recordsOfSource(db, source))) return;
    made[L::kDwgSectionDataStorage] = ZaDs::writeFile(live);
  } catch (const ZaError&) {
    // The records cannot be compared; the file's own are written.
  }
}

}  // namespace zadwg_pagedsave

void zadwgWritePaged(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& out,
                     std::uint64_t randomSeed, const ZaThumbnailImage* preview) {
  using namespace zadwg_pagedsave;
  if (!db) throw ZaError(eNoDatabase);
  Source container(source);
  std::map<std::string, Bytes> made = madeSections(db, container);
  // The document properties as the database holds them, where the file had them.
  const char* summary = ZaDbFileLiterals::kDwgSectionSummaryInfo;
  const auto& kept = container.sections();
  if (container.fresh() ||
      std::any_of(kept.begin(), kept.end(), [summary](const SectionInfo& s) { return s.name == summary; }))
    made[summary] = zadwgWriteSummaryInfo(db, source.getDwgVer(nullptr) >= ZaDb::kDHL_2100a, source.summaryWords());
  // The files the drawing depends on now, from its manager.
  made[L::kDwgSectionFileDepList] =
      zadwgWriteFileDepList(db, source.getDwgVer(nullptr) >= ZaDb::kDHL_2100a, int(source.getDwgVer(nullptr)));
  // The trace bytes the drawing's storage holds.
  if (Bytes trace; zadwgTraceSection(db, int(source.getDwgVer(nullptr)), trace))
    made[L::kDwgSectionTrace] = std::move(trace);
  // The aux header counts the save (R2007 files read without one are
  // written without one).
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  const ZaDb::DwgVersion version = source.getDwgVer(&maint);
  if (!container.r2007() || container.fresh() || std::any_of(kept.begin(), kept.end(),
                                        [](const SectionInfo& s) { return s.name == L::kDwgSectionAuxHeader; }))
    zadwg_writer::putAuxHeader(made[L::kDwgSectionAuxHeader], std::uint16_t(version), std::uint32_t(maint), db);
  // A save made fresh makes the data storage again from its records, and
  // names this application as the one that saved the drawing.
  auto* fresh = dynamic_cast<const ZaDwgSaveController*>(&source);
  if (fresh && !fresh->dsRecords().empty()) made[L::kDwgSectionDataStorage] = ZaDs::writeFile(fresh->dsRecords());
  if (!fresh && version > ZaDb::kDHL_1024) remakeChangedDataStorage(db, source, made);
  if (fresh) {
    made[L::kDwgSectionAppInfo] =
        zadwgAppInfoSection(ZaDbAppInfo(ZaDbDatabaseImpl::getImpl(db)->appServices()), version);
    made[L::kDwgSectionRevHistory] = freshRevHistory(container.r2007());
  }
  ZaDwgR18PlainHeader plain = plainHeader(db, source);
  // R2007 files of the first releases keep their pages plain: a protected
  // drawing is refused rather than saved open.
  Protection protection = protectionFor(db, made);
  if (protection.crypt && container.r2007() && plain.maintenanceVersion <= 1) throw ZaError(eNotImplementedYet);
  std::vector<Planned> all = plan(container, made);
  const ZaThumbnailImage image = zadwgPreviewForVersion(preview ? *preview : source.previewImage(), version);
  planPreview(all, image, container.r2007());
  if (fresh) {
    orderFresh(all, container.r2007());
    sizeFreshFileDepList(db, all, container.r2007());
  }
  if (container.r2007()) {
    out = writeR21(all, plain, randomSeed, protection);
    return;
  }
  out = writeR18(all, plain, protection);
  if (!signR18(db, protection, all, plain, out)) carrySignature(container, protection, all, plain, out);
}

namespace zadwg_pagedsave {

/// The plain header's addresses of the sections kept in place: their first
/// page's data.
void keptAddresses(ZaDwgR18PlainHeader& plain, const ZaDwgR18FileController& container) {
  for (const ZaDwgR18FileSection& s : container.sections()) {
    if (s.pages.empty()) continue;
    auto page = container.pageIndex().find(s.pages.front().id);
    if (page != container.pageIndex().end()) noteAddress(plain, s.name, container.pageList()[page->second].offset + 32);
  }
}

}  // namespace zadwg_pagedsave

namespace zadwg_pagedsave {

/// The object map keeps its pages when the save changes nothing of it: no
/// record appended and the same objects at the same offsets.
void keepUnchangedMap(const Source& source, bool objectsChanged, MapEntries entries,
                           std::map<std::string, Bytes>& made) {
  std::sort(entries.begin(), entries.end());
  const ZaDwgObjectMap& read = source.loader().objectMap();
  const bool handlesChanged = objectsChanged || !std::equal(entries.begin(), entries.end(), read.begin(), read.end(),
                                                             [](const auto& a, const auto& b) {
                                                               return a.first == b.first && a.second == b.second;
                                                             });
  if (!handlesChanged) made.erase(L::kDwgSectionHandles);
}

}  // namespace zadwg_pagedsave

namespace zadwg_pagedsave {

/// The preview written anew into the file's gaps: the one given, else the
/// source's, in the form of the file's version.
void rewritePreview(ZaDwgR18PagedWriter& writer, ZaDwgR18PlainHeader& plain, const ZaDwgFileLoader& source,
                    const ZaThumbnailImage* preview) {
  const ZaThumbnailImage image = zadwgPreviewForVersion(preview ? *preview : source.previewImage(),
                                                        source.getDwgVer(nullptr));
  zadwgRewritePagedPreview(writer, plain, image);
}

/// The document properties as the drawing holds them now, where the file
/// has them: in one plain page of their length rounded up to 32 bytes and
/// 32 more; `plain` takes the new address.
void rewriteSummaryInfo(ZaDbDatabase* db, ZaDwgR18PagedWriter& writer, ZaDwgR18PlainHeader& plain,
                        const ZaDwgFileLoader& source) {
  const bool wide = source.getDwgVer(nullptr) >= ZaDb::kDHL_2100a;
  const Bytes bytes = zadwgWriteSummaryInfo(db, wide, source.summaryWords());
  const std::uint32_t pageSize = std::uint32_t((bytes.size() + 31) / 32 * 32 + 32);
  const std::uint64_t address =
      writer.rewriteInOnePage(L::kDwgSectionSummaryInfo, pageSize, [&bytes](std::uint64_t) { return bytes; });
  if (address != 0) plain.summaryInfoAddress = std::uint32_t(address);
}

/// The aux header counts this save too and takes the drawing's stamps and
/// handle seed, where the file has one.
void remakeAuxHeader(ZaDbDatabase* db, const Source& source, std::map<std::string, Bytes>& made) {
  if (!source.r18()->findSection(L::kDwgSectionAuxHeader)) return;
  ZaDb::MaintReleaseVer maint = ZaDb::MaintReleaseVer(0);
  const ZaDb::DwgVersion version = source.loader().getDwgVer(&maint);
  zadwg_writer::putAuxHeader(made[L::kDwgSectionAuxHeader], std::uint16_t(version), std::uint32_t(maint), db);
}

}  // namespace zadwg_pagedsave

std::uint64_t zadwgRewritePagedPreview(ZaDwgR18PagedWriter& writer, ZaDwgR18PlainHeader& plain,
                                       const ZaThumbnailImage& image) {
  using namespace zadwg_pagedsave;
  const std::uint64_t address = writer.rewriteInOnePage(L::kDwgSectionPreview, std::uint32_t(previewPageSize(image)),
                                                        [&image](std::uint64_t base) { return previewBytes(image, base); });
  if (address != 0) plain.previewAddress = std::uint32_t(address);
  return address;
}

void zadwgSavePagedIncrementally(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& file,
                                 const ZaThumbnailImage* preview) {
  using namespace zadwg_pagedsave;
  if (!db) throw ZaError(eNoDatabase);
  Source container(source);
  if (!container.r18()) throw ZaError(eNotApplicable);
  std::map<std::string, Bytes> made = madeSections(db, container, false);
  // The classes keep their pages unless the drawing gained classes.
  if (zadwgClassesToWrite(db, source).size() == source.classes().size()) made.erase(L::kDwgSectionClasses);
  // The objects section keeps its pages: changed and new records follow
  // the records read, and the object map points at them.
  MapEntries entries;
  const Bytes read = container.read(L::kDwgSectionObjects);
  const Bytes objects = ObjectsWriter(db, container).append(read, entries);
  zadwg_writer::putObjectMap(made[L::kDwgSectionHandles], entries);
  keepUnchangedMap(container, objects.size() != read.size(), entries, made);
  remakeAuxHeader(db, container, made);
  ZaDwgR18PlainHeader plain = plainHeader(db, source);
  keptAddresses(plain, *container.r18());
  // The caller's bytes stay as they are until the save has succeeded.
  ZaDwgR18PagedWriter writer(file, *container.r18());
  writer.dropSection(L::kDwgSectionSignature);
  writer.appendToSection(L::kDwgSectionObjects, objects);
  // First, so that a preview as read goes back into its own place.
  rewritePreview(writer, plain, source, preview);
  rewriteSummaryInfo(db, writer, plain, source);
  for (const auto& [name, bytes] : made) {
    // A section the file lacks stays out, as it was.
    if (!writer.rewriteSection(name) || bytes.empty()) continue;
    writer.writeSection(name, bytes.data(), bytes.size());
  }
  file = writer.finish(plain);
}

namespace zadwg_pagedsave {

/// The file's free gaps and obsolete object records in per cent of its
/// `length` bytes, the integer part; past the gap count a model is built
/// for, more than any limit.
double wastePercent(const Source& source, std::size_t length) {
  IncSaveNamespace::IncrementalInfo info;
  try {
    source.r18()->fillIncrementalInfo(info);
  } catch (const ZaError&) {
    return HUGE_VAL;
  }
  const double waste = double(info.gapsTree().getTotalSizeOfGaps()) + double(zadwgObsoleteObjectBytes(source.loader()));
  return std::trunc(waste / double(length) * 100.0);
}

}  // namespace zadwg_pagedsave

std::uint64_t zadwgObsoleteObjectBytes(const ZaDwgFileLoader& source) {
  const zadwg_pagedsave::Source container(source);
  const zadwg_pagedsave::Bytes objects = container.read(ZaDbFileLiterals::kDwgSectionObjects);
  if (objects.size() <= 4) return 0;
  const bool r24 = source.getDwgVer(nullptr) >= ZaDb::kDHL_2400a;
  std::set<std::uint32_t> offsets;
  for (const auto& [handle, offset] : source.objectMap()) offsets.insert(offset);
  std::uint64_t live = 4;
  for (std::uint32_t offset : offsets) {
    if (offset >= objects.size()) continue;
    ZaByteReader in = ZaByteReader(objects.data(), objects.size()).from(offset);
    const std::uint64_t size = zadwgReadModularShort(in);
    if (r24) zadwgReadModularChar(in);
    if (!in.ok()) continue;
    // The reader starts at the record: its position is the head's length.
    live += std::min<std::uint64_t>(in.position() + size + 2, objects.size() - offset);
  }
  return live < objects.size() ? objects.size() - live : 0;
}

bool zadwgSavePaged(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& file, int isavePercent,
                    std::uint64_t randomSeed, const ZaThumbnailImage* preview) {
  using namespace zadwg_pagedsave;
  if (!db) throw ZaError(eNoDatabase);
  Source container(source);
  // Protected drawings are saved whole.
  ZaSecurityParams params;
  const bool protectedNow = db->securityParams(params) && (params.nFlags & 3);
  const bool protectedFile = container.r18() && container.r18()->findSection(L::kDwgSectionSecurity);
  // After a failed save the file may be partly rewritten: the next is whole.
  const bool failedBefore = ZaDbDatabaseImpl::getImpl(db)->lastSaveFailed();
  // A drawing recovered with errors keeps no page of its damaged file.
  const bool damagedRead = source.auditErrorCount() != 0;
  // The pages kept are those of the file read: bytes saved since (a full
  // or an incremental save) are another file, saved whole.
  const bool fileAsRead = container.r18() && std::ranges::equal(file, container.r18()->fileBytes());
  // A signature is made over the whole file: drawings asking for one are saved whole.
  bool incremental = !protectedNow && !protectedFile && !failedBefore && !damagedRead && !signingAsked(db) &&
                     fileAsRead && isavePercent > 0 && !file.empty() &&
                     wastePercent(container, file.size()) <= double(isavePercent);
  zadwgTrackSave(db, source.getDwgVer(nullptr), [&] {
    zadwgCheckNoneOpenForWrite(db);
    if (incremental) zadwgSavePagedIncrementally(db, source, file, preview);
    else zadwgWritePaged(db, source, file, randomSeed, preview);
  });
  if (incremental) return true;
  ZaDbDatabaseImpl::getImpl(db)->setLastSaveFailed(false);
  source.setAuditErrorCount(0);
  return false;
}
