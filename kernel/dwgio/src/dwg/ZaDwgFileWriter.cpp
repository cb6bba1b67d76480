// The writer of R2000 drawing files.
#include "dwgio/dwg/ZaDwgFileWriter.h"

#include <algorithm>
#include <cstring>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDate.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/objects/ZaDbDictionary.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/entity/ZaDbEntity.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObject.h"
#include "database/object/ZaDbObjectImpl.h"
#include "database/root/ZaDbStub.h"
#include "database/database/ZaDbSummaryInfoR15.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"
#include "dwg/paged/ZaDwgR18WriterParts.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "dwgio/proxy/ZaDbProxyEntity.h"
#include "runtime/rx/ZaError.h"

namespace zadwg_writer {

// Builds complete drawing files in memory, for R13 to R2000 as one run of sections and for R2004
// as named sections handed to a paged writer. The loader supplies the version, the records that
// can be copied as they were read and the controller of the write streams; the database supplies
// the rest. In the older layouts each section is appended to one body and its place noted as a
// locator. The file header lists those locators, so it is made last and copied into room kept at
// the front. Objects come before their map, which needs the offset of each record written.
constexpr std::uint16_t kCrcSeed = 0xC0C1;
// Limit on the entry bytes of one map chunk; the chunk's size word counts itself as well, so it
// reaches 2034 at most.
constexpr std::size_t kMapChunkEntries = 2032;
constexpr int kLocators = 6;

using Bytes = std::vector<std::uint8_t>;

/// What the R13, R14 and R2000 layouts do differently.
struct Form {
  ZaDb::DwgVersion version = ZaDb::kDHL_1015;
  const char* text = "AC1015";
  /// R13 files have no auxiliary header, hence one locator less, and keep
  /// their template before the objects.
  bool r13() const { return version <= ZaDb::kDHL_1012; }
  /// R13 and R14 records give their data size after the extended data and
  /// graphics, R2000 records right after the type.
  bool sizeAfterPrefix() const { return version <= ZaDb::kDHL_1014; }
  int locators() const { return r13() ? 5 : 6; }
  // Must equal what putFileHeader writes: 25 bytes of fields up to the locator count, 9 for each
  // locator, a check sum of 2 and a sentinel of 16. That is 97 bytes with six locators and 88 with
  // five.
  std::size_t fileHeaderBytes() const { return 25 + 9 * std::size_t(locators()) + 2 + 16; }
};

// A source of any version other than these three is refused here, before anything is written.
Form formOf(const ZaDwgFileLoader& source) {
  switch (source.getDwgVer(nullptr)) {
    case ZaDb::kDHL_1012:
      return Form{ZaDb::kDHL_1012, "AC1012"};
    case ZaDb::kDHL_1014:
      return Form{ZaDb::kDHL_1014, "AC1014"};
    case ZaDb::kDHL_1015:
      return Form{};
    default:
      throw ZaError(eNotApplicable);
  }
}

void put16(Bytes& out, std::uint16_t v) {
  out.push_back(std::uint8_t(v));
  out.push_back(std::uint8_t(v >> 8));
}

void put32(Bytes& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

// Overwrites four bytes already present, for a size known only after its data; the vector does not
// grow.
void set32(Bytes& out, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out[at + i] = std::uint8_t(v >> (8 * i));
}

void putBytes(Bytes& out, const std::uint8_t* data, std::size_t size) { out.insert(out.end(), data, data + size); }

void putEndSentinel(Bytes& out, const std::uint8_t* start) {
  for (int i = 0; i < 16; ++i) out.push_back(std::uint8_t(~start[i]));
}

/// Start sentinel, size, data, check sum over size and data, end sentinel.
void putFramed(Bytes& out, const std::uint8_t* sentinel, const Bytes& data) {
  putBytes(out, sentinel, 16);
  std::size_t from = out.size();
  put32(out, std::uint32_t(data.size()));
  putBytes(out, data.data(), data.size());
  // The sum starts at the size field, so `from` is taken after the sentinel has been written.
  put16(out, ZaDwgCrc16::update(kCrcSeed, out.data() + from, out.size() - from));
  putEndSentinel(out, sentinel);
}

/// A write stream over `buffer` whose controller is `loader`.
ZaSmartPtr<ZaDwgFileStream> writeStream(ZaBinaryData& buffer, const ZaDwgFileLoader& loader) {
  ZaSmartPtr<ZaDwgFileStream> s = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
  // The stream takes a non-const controller, though the loader reaches the writers as const.
  s->setFileController(const_cast<ZaDwgFileLoader*>(&loader));
  s->openW(buffer);
  return s;
}

Bytes closed(ZaDwgFileStream& s, ZaBinaryData& buffer) {
  // The stream is closed before its buffer is copied out, so the copy holds everything the stream
  // wrote.
  s.close();
  return Bytes(buffer.getPtr(), buffer.getPtr() + buffer.length());
}

Bytes headerData(ZaDbDatabase* db, const ZaDwgFileLoader& loader) {
  ZaBinaryData buffer;
  ZaSmartPtr<ZaDwgFileStream> s = writeStream(buffer, loader);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  impl->dwgOutFields(s.get(), db);
  impl->dwgOutChecksum(s.get());
  return closed(*s, buffer);
}

Bytes classesData(const ZaDwgFileLoader& loader, const std::vector<ZaDwgClassRecord>& classes) {
  ZaBinaryData buffer;
  ZaSmartPtr<ZaDwgFileStream> s = writeStream(buffer, loader);
  for (const ZaDwgClassRecord& c : classes) {
    s->wrInt16(c.number);
    s->wrInt16(c.proxyFlags);
    s->wrString(c.appName);
    s->wrString(c.className);
    s->wrString(c.dxfName);
    s->wrBool(c.wasZombie);
    s->wrInt16(c.itemClassId);
  }
  return closed(*s, buffer);
}

/// The record of an object of its own class: type, data size, handle,
/// extended data, fields, then the references after the data bits.
Bytes objectData(ZaDbObject* object, std::int16_t type, std::uint64_t handle, const ZaDwgFileLoader& loader) {
  // Two streams are filled side by side: the data bits, and the references that have to follow
  // them. The size field holds the bit position where the data ends, which is known only once the
  // fields are written, so a zero is put there first and replaced later.
  ZaBinaryData data, refs;
  ZaSmartPtr<ZaDwgFileStream> s = writeStream(data, loader);
  ZaSmartPtr<ZaDwgFileStream> ids = writeStream(refs, loader);
  s->wrInt16(zadbDwgRecordType(object, *s, type));
  const bool late = s->dwgVersion() <= ZaDb::kDHL_1014;
  // For R2000 the size field stands here, straight after the type; for R13 and R14 the position is
  // taken again after the graphics.
  std::int64_t sizeAt = s->tell();
  if (!late) s->wrRawUInt32(0);
  s->wrDbHandle(ZaDbHandle(handle));
  ZaDbSystemInternals::getImpl(object)->dwgOutXData(s.get());
  zadbDwgWriteEntityGraphics(*s, object);
  if (late) {
    sizeAt = s->tell();
    s->wrRawUInt32(0);
  }
  // From here the references go to their own stream. What was written before, the extended data
  // and graphics, keeps its references within the data bits.
  s->setIdStream(ids.get());
  zadwgWriteRecordFields(object, s.get());
  std::int64_t end = s->tell();
  s->seek(sizeAt, ZaDb::kSeekFromStart);
  s->wrRawUInt32(std::uint32_t(end));
  // Back to the end of the data, as the references must be appended there and not after the size
  // field just filled in.
  s->seek(end, ZaDb::kSeekFromStart);
  ZaBitBinaryData bits;
  // The bit count is taken before closing, because the buffer's length counts whole bytes: 13 bits
  // of references occupy two bytes, and setBitSize below drops the three left over.
  std::int64_t refBits = ids->tell();
  ids->close();
  bits.resize(refs.length());
  if (refs.length()) std::memcpy(bits.asArrayPtr(), refs.getPtr(), refs.length());
  bits.setBitSize(std::uint64_t(refBits));
  s->wrEndBits(bits);
  return closed(*s, data);
}

// The size is stored in words of 15 bits, lowest first, with the top bit of the first word
// announcing a second. A record of 40000 bytes (0x9C40) gives 0x1C40 with the top bit set, so
// 0x9C40, then 1. The check sum covers the size words as well as the data.
void putRecord(Bytes& out, const Bytes& data) {
  std::size_t from = out.size();
  std::uint32_t size = std::uint32_t(data.size());
  if (size < 0x8000) {
    put16(out, std::uint16_t(size));
  } else {
    put16(out, std::uint16_t((size & 0x7FFF) | 0x8000));
    put16(out, std::uint16_t(size >> 15));
  }
  putBytes(out, data.data(), data.size());
  put16(out, ZaDwgCrc16::update(kCrcSeed, out.data() + from, out.size() - from));
}

// Seven bits to a byte, lowest first, with 0x80 set while more follow: 300 becomes 0xAC, 0x02. The
// loop runs at least once, so zero still takes one byte.
void putModular(Bytes& out, std::uint64_t value) {
  do {
    std::uint8_t byte = value & 0x7F;
    value >>= 7;
    out.push_back(std::uint8_t(byte | (value ? 0x80 : 0)));
  } while (value);
}

// The last byte keeps 0x40 for the sign and has only six bits for the number, so the loop goes on
// until the rest is below 0x40. Thus -100 becomes 0xE4, 0x40: all its bits fit the first byte, but
// the sign needs another.
void putSignedModular(Bytes& out, std::int64_t value) {
  bool negative = value < 0;
  std::uint64_t magnitude = negative ? std::uint64_t(-value) : std::uint64_t(value);
  while (magnitude >= 0x40) {
    out.push_back(std::uint8_t((magnitude & 0x7F) | 0x80));
    magnitude >>= 7;
  }
  out.push_back(std::uint8_t(magnitude | (negative ? 0x40 : 0)));
}

void putMapChunk(Bytes& out, const Bytes& entries) {
  std::size_t from = out.size();
  // The size counts its own two bytes but not the check sum. Size and check sum are stored high
  // byte first, unlike the numbers put16 writes.
  std::uint16_t size = std::uint16_t(entries.size() + 2);
  out.push_back(std::uint8_t(size >> 8));
  out.push_back(std::uint8_t(size));
  putBytes(out, entries.data(), entries.size());
  std::uint16_t crc = ZaDwgCrc16::update(kCrcSeed, out.data() + from, out.size() - from);
  out.push_back(std::uint8_t(crc >> 8));
  out.push_back(std::uint8_t(crc));
}

// Each entry is the step from the one before. Handles 5 and 8 at offsets 100 and 160 give (5, 100)
// and (3, 60). The handle step is unsigned, so the entries must be sorted by handle; offsets may
// go back, hence the signed form. The list is taken by value because sorting reorders it.
void putObjectMap(Bytes& out, std::vector<std::pair<std::uint64_t, std::uint32_t>> entries) {
  std::sort(entries.begin(), entries.end());
  Bytes chunk;
  std::uint64_t handle = 0;
  std::int64_t offset = 0;
  for (const auto& [h, o] : entries) {
    Bytes entry;
    putModular(entry, h - handle);
    putSignedModular(entry, std::int64_t(o) - offset);
    // An entry that would overfill the chunk opens the next one, where the steps start again from
    // zero; it is therefore coded anew with its full handle and offset.
    if (chunk.size() + entry.size() > kMapChunkEntries) {
      putMapChunk(out, chunk);
      chunk.clear();
      entry.clear();
      putModular(entry, h);
      putSignedModular(entry, std::int64_t(o));
    }
    chunk.insert(chunk.end(), entry.begin(), entry.end());
    handle = h;
    offset = o;
  }
  if (!chunk.empty()) putMapChunk(out, chunk);
  // A chunk without entries, of size 2, ends the map, and is written even when there are no
  // objects.
  putMapChunk(out, Bytes());
}

void putPreview(Bytes& out, const ZaThumbnailImage& image, std::uint64_t base) {
  putBytes(out, ZaDwgSentinels::kPreviewStart, 16);
  const std::pair<std::uint8_t, const Bytes*> parts[] = {{1, &image.header}, {2, &image.bmp}, {3, &image.wmf},
                                                         {6, &image.png}};
  // The parts are counted first because the offset of the first image depends on the length of the
  // directory, nine bytes for each part present.
  std::uint8_t count = 0;
  for (const auto& p : parts) count = std::uint8_t(count + (p.second->empty() ? 0 : 1));
  std::size_t sizeAt = out.size();
  put32(out, 0);
  out.push_back(count);
  // `base` is the place of `out` within the file. With base 0, 200 bytes written so far and two
  // parts, the first image starts at 218. The images must then follow in the same order as their
  // directory entries.
  std::uint32_t at = std::uint32_t(base + out.size() + 9u * count);
  for (const auto& p : parts) {
    if (p.second->empty()) continue;
    out.push_back(p.first);
    put32(out, at);
    put32(out, std::uint32_t(p.second->size()));
    at += std::uint32_t(p.second->size());
  }
  for (const auto& p : parts) putBytes(out, p.second->data(), p.second->size());
  // The size covers the count, directory and images, but neither itself nor the sentinels.
  set32(out, sizeAt, std::uint32_t(out.size() - sizeAt - 4));
  putEndSentinel(out, ZaDwgSentinels::kPreviewStart);
}

}  // namespace zadwg_writer

namespace zadwg_writer {

/// A date as its Julian day and milliseconds past midnight.
void putDate(Bytes& out, const ZaDbDate& date) {
  put32(out, date.timeStamp().julianDay());
  put32(out, date.timeStamp().msecsPastMidnight());
}

/// The aux header with the version code `code` and release `maint`: the
/// drawing's number of saves, raised for this one (as is the second save
/// counter), its dates, handle seed and kept value.
void putAuxHeader(Bytes& out, std::uint16_t code, std::uint32_t maint, ZaDbDatabase* db) {
  // Releases are longs from 2018 on.
  auto putRelease = [&out, code](std::uint32_t value) {
    if (code >= ZaDb::kDHL_3200a) put32(out, value);
    else put16(out, std::uint16_t(value));
  };
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  const std::uint32_t saves = impl->numberOfSaves() + 1;
  // The raised counts are stored in the database itself, so every call counts as one more save.
  impl->setNumberOfSaves(saves);
  impl->setSecondSaveCount(impl->secondSaveCount() + 1);
  // The count is split over two words: `low` takes up to 0x7FFF and `high` what is beyond. 12
  // saves give 12 and 0; 0x8001 saves give 0x7FFF and 2.
  const std::uint16_t high = std::uint16_t(saves >= 0x7FFF ? saves - 0x7FFF : 0);
  const std::uint16_t low = std::uint16_t(saves - high);
  const std::uint8_t start[] = {0xFF, 0x77, 0x01};
  putBytes(out, start, 3);
  put16(out, code);
  putRelease(maint);
  put32(out, saves);
  put32(out, 0xFFFFFFFF);
  put16(out, low);
  put16(out, high);
  put32(out, 0);
  for (int i = 0; i < 2; ++i) {
    put16(out, code);
    putRelease(maint);
  }
  for (std::uint16_t v : {5, 0x893, 5, 0x893, 0, 1}) put16(out, v);
  for (int i = 0; i < 5; ++i) put32(out, 0);
  putDate(out, impl->getTDUCREATE());
  putDate(out, impl->getTDUUPDATE());
  const std::uint64_t seed = std::uint64_t(db->handseed());
  // A handle seed of 0x7FFFFFFF or more is not written here; all bits set stand in its place.
  put32(out, seed < 0x7FFFFFFF ? std::uint32_t(seed) : 0xFFFFFFFFu);
  put32(out, impl->educationalStamp());
  put16(out, 0);
  put16(out, std::uint16_t(low - high));
  for (int i = 0; i < 3; ++i) put32(out, 0);
  put32(out, saves);
  for (int i = 0; i < 4; ++i) put32(out, 0);
}

/// The free space: R13 and R14 give TDUUPDATE, R2000 TDUPDATE.
void putFreeSpace(Bytes& out, std::uint32_t objects, std::uint32_t objectsStart, ZaDbDatabase* db, bool r2000) {
  put32(out, 0);
  put32(out, objects);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  putDate(out, r2000 ? impl->getTDUPDATE() : impl->getTDUUPDATE());
  put32(out, objectsStart);
  out.push_back(4);
  for (std::uint32_t v : {0x32u, 0x64u, 0x200u, 0xFFFFFFFFu}) {
    put32(out, v);
    put32(out, 0);
  }
}

/// The record under `handle` with the type code `type`; none for an erased
/// object, unless the load erased it and its owner's record is kept.
Bytes recordOf(ZaDbDatabase* db, std::uint64_t handle, std::int16_t type, const ZaDwgFileLoader& source) {
  Bytes kept;
  std::uint64_t handleBits = 0;
  // Asked before the object is looked up, so a record the source offers as unchanged is copied as
  // it stands, whether or not its object is now erased.
  if (source.unchangedRecord(handle, kept, handleBits)) return kept;
  ZaDbObjectId id = db->getZaDbObjectId(ZaDbHandle(handle));
  ZaRxObject* object = id.isNull() || id.isErased() ? nullptr : static_cast<ZaDbStub*>(id)->getObject();
  if (auto* standIn = dynamic_cast<ZaDbDwgStandIn*>(object)) return standIn->data();
  // Without a database object or a type code there is nothing to encode; putObjects leaves out an
  // empty record.
  if (!dynamic_cast<ZaDbObject*>(object) || type == 0) return Bytes();
  ZaSmartPtr<ZaDbObject> opened = id.openObject(ZaDb::kForRead);
  return objectData(opened.get(), type, handle, source);
}

/// The objects region: those the source read and those made since, owners
/// before what they own; `entries` receives each record's handle and offset.
void putObjects(Bytes& out, ZaDbDatabase* db, const ZaDwgFileLoader& source,
                std::vector<std::pair<std::uint64_t, std::uint32_t>>& entries) {
  std::vector<std::pair<std::uint64_t, std::int16_t>> all;
  for (const auto& entry : source.objectMap()) all.emplace_back(entry.first, source.recordType(entry.first));
  for (const auto& added : zadwgObjectsToAppend(db, source)) all.push_back(added);
  // The order concerns only where the records lie in the file; putObjectMap sorts its entries by
  // handle itself.
  for (const auto& [handle, type] : zadwgOwnershipOrder(db, std::move(all))) {
    Bytes record = recordOf(db, handle, type, source);
    // A record left out gets no map entry either, so its handle is simply absent from the file's
    // map.
    if (record.empty()) continue;
    zadwgCheckRecordSize(db, handle, record.size(), source.getDwgVer(nullptr));
    // The offset is that of the record's size word, so it is taken before putRecord. It counts
    // from the start of `out`: the start of the file for R13 to R2000, the start of the objects
    // section for R2004.
    entries.emplace_back(handle, std::uint32_t(out.size()));
    putRecord(out, record);
  }
}

void putFileHeader(Bytes& out, const ZaDwgFileLoader& source, const Form& form,
                   const ZaDwgSectionLocator (&locators)[kLocators], std::uint32_t imageSeeker) {
  putBytes(out, reinterpret_cast<const std::uint8_t*>(form.text), 6);
  out.insert(out.end(), 5, 0);
  out.push_back(source.fileHeader().maintRelease);
  out.push_back(1);
  put32(out, imageSeeker);
  // The version and release of the program that saved (R2000 on).
  const bool r2000 = form.version >= ZaDb::kDHL_1015;
  out.push_back(r2000 ? 0x21 : 0);
  out.push_back(r2000 ? 0x37 : 0);
  put16(out, std::uint16_t(source.fileHeader().codePage));
  const int count = form.locators();
  put32(out, std::uint32_t(count));
  // The locators are numbered by their place in the array, so an R13 header, with five, leaves out
  // the last slot.
  for (int i = 0; i < count; ++i) {
    out.push_back(std::uint8_t(i));
    put32(out, locators[i].seeker);
    put32(out, locators[i].size);
  }
  // The sum covers every byte before it, starting from 0 instead of kCrcSeed, and is then combined
  // with a mask that depends on the number of locators. It has to come after the last locator.
  put16(out, std::uint16_t(ZaDwgCrc16::update(0, out.data(), out.size()) ^ zadwgFileHeaderCrcMask(std::uint32_t(count))));
  putBytes(out, ZaDwgSentinels::kFileHeaderEnd, 16);
}

}  // namespace zadwg_writer

namespace zadwg_writer {

/// The sections of a file after its header, with their locators.
struct Layout {
  // The body begins with zeros where the file header will go, so body.size() is at every step the
  // offset in the finished file. The locators and the object map rely on this.
  explicit Layout(const Form& f) : form(f), body(f.fileHeaderBytes(), 0) {}
  Form form;
  Bytes body;
  ZaDwgSectionLocator locators[kLocators];
  std::uint32_t imageSeeker = 0;
  std::uint32_t objectsStart = 0;

  // Call it right after a section is written: the section is taken to run from `from` to the
  // present end of the body.
  void close(int record, std::size_t from) {
    locators[record] = ZaDwgSectionLocator{std::uint32_t(from), std::uint32_t(body.size() - from)};
  }
};

/// The template: no description, then MEASUREMENT.
void putTemplate(Layout& l, ZaDbDatabase* db) {
  // Two words, four bytes in all; putObjectSections gives that size to the template's locator
  // before this is called.
  std::size_t at = l.body.size();
  put16(l.body, 0);
  put16(l.body, std::uint16_t(ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT()));
  l.close(ZaDwgFileSectionsInfo::kTemplate, at);
}

/// Aux header (not in R13), preview, header variables, classes, the R13
/// template and the gap before the objects (512 bytes with the template).
void putLeadingSections(Layout& l, ZaDbDatabase* db, const ZaDwgFileLoader& source, const ZaThumbnailImage& preview) {
  std::size_t at = l.body.size();
  if (!l.form.r13()) {
    putAuxHeader(l.body, std::uint16_t(l.form.version), source.fileHeader().maintRelease, db);
    l.close(ZaDwgFileSectionsInfo::kAuxHeader, at);
  }
  // The preview has no locator; the file header gives its offset in a field of its own.
  l.imageSeeker = std::uint32_t(l.body.size());
  // Base 0, since offsets in the body are file offsets already.
  putPreview(l.body, preview, 0);
  at = l.body.size();
  putFramed(l.body, ZaDwgSentinels::kHeaderStart, headerData(db, source));
  l.close(ZaDwgFileSectionsInfo::kHeader, at);
  at = l.body.size();
  putFramed(l.body, ZaDwgSentinels::kClassesStart, classesData(source, zadwgClassesToWrite(db, source)));
  l.close(ZaDwgFileSectionsInfo::kClasses, at);
  std::size_t gap = 512;
  if (l.form.r13()) {
    putTemplate(l, db);
    // The four bytes of the R13 template come out of the gap, so 508 zeros follow it and the
    // objects start at the same distance from the classes as in the other versions.
    gap -= l.locators[ZaDwgFileSectionsInfo::kTemplate].size;
  }
  l.body.insert(l.body.end(), gap, 0);
}

/// A handle record of the second header: its byte count, index and the
/// handle's bytes, most significant first.
void putHandleRecord(ZaDwgFileStream& s, std::uint8_t index, std::uint64_t handle) {
  // Leading zero bytes are dropped: handle 0x1A2 gives count 2, the index, then 0x01 and 0xA2.
  // Handle 0 gives count 0 and no bytes, which is how an absent table is written.
  std::uint8_t count = 0;
  for (std::uint64_t v = handle; v != 0; v >>= 8) ++count;
  s.wrUInt8(count);
  s.wrUInt8(index);
  for (unsigned i = count; i-- > 0;) s.wrUInt8(std::uint8_t(handle >> (8 * i)));
}

/// The second header at `at`: the file header's fields and locators again,
/// with the handles of the tables and standard dictionaries.
Bytes secondHeaderBytes(ZaDbDatabase* db, const ZaDwgFileLoader& source, const Layout& l, std::uint32_t at) {
  ZaBinaryData buffer;
  ZaSmartPtr<ZaDwgFileStream> s = writeStream(buffer, source);
  // The numbers here go through the bit stream and vary in length with their value, so the size of
  // the whole is known only by building it.
  s->wrInt32(std::int32_t(at));
  s->wrBytes(l.form.text, 6);
  const std::uint8_t zeros[5] = {};
  s->wrBytes(zeros, 5);
  s->wrUInt8(source.fileHeader().maintRelease);
  s->wrUInt8(1);
  s->wrInt16(0x617);
  s->wrRawUInt16(std::uint16_t(source.fileHeader().codePage));
  s->wrInt32(l.form.locators());
  for (int i = 0; i < l.form.locators(); ++i) {
    s->wrUInt8(std::uint8_t(i));
    s->wrInt32(std::int32_t(l.locators[i].seeker));
    s->wrInt32(std::int32_t(l.locators[i].size));
  }
  const ZaDbDatabaseIds& ids = ZaDbDatabaseImpl::getImpl(db)->dbIds();
  const ZaDbObjectId tables[13] = {db->getBlockTableId(), db->getLayerTableId(), db->getTextStyleTableId(),
                                   db->getLinetypeTableId(), db->getViewTableId(), db->getUCSTableId(),
                                   db->getViewportTableId(), db->getRegAppTableId(), db->getDimStyleTableId(),
                                   ids.vxTable, ids.namedObjectsDict, ids.mlineStyleDict, ids.groupDict};
  // Fourteen records: the handle seed under index 0, then the thirteen ids above under 1 to 13.
  // The order of the array sets the index of each and must stay as it is.
  s->wrInt16(14);
  putHandleRecord(*s, 0, std::uint64_t(db->handseed()));
  for (std::uint8_t i = 0; i < 13; ++i)
    putHandleRecord(*s, std::uint8_t(i + 1), tables[i].isNull() ? 0 : std::uint64_t(tables[i].getHandle()));
  Bytes data = closed(*s, buffer);
  Bytes out;
  const bool tail = !l.form.r13();
  putBytes(out, ZaDwgSentinels::kSecondHeaderStart, 16);
  // The size counts itself (4), the data, the check sum (2) and, except in R13, the 8 bytes after
  // it, but not the sentinels. 300 bytes of data give 306 for R13 and 314 otherwise.
  put32(out, std::uint32_t(data.size() + 6 + (tail ? 8 : 0)));
  putBytes(out, data.data(), data.size());
  // Starts after the 16 bytes of the sentinel, so the size is covered too.
  put16(out, ZaDwgCrc16::update(kCrcSeed, out.data() + 16, out.size() - 16));
  if (tail) {
    put32(out, 0);
    put32(out, 0);
  }
  putEndSentinel(out, ZaDwgSentinels::kSecondHeaderStart);
  return out;
}

/// Objects, object map, free space, second header and (R14 on) template.
void putObjectSections(Layout& l, ZaDbDatabase* db, const ZaDwgFileLoader& source) {
  // Taken before the first object is written; the free space section records it.
  l.objectsStart = std::uint32_t(l.body.size());
  std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;
  putObjects(l.body, db, source, entries);
  std::size_t at = l.body.size();
  // The map can be written only now, when putObjects has noted the offset of each record.
  putObjectMap(l.body, entries);
  l.close(ZaDwgFileSectionsInfo::kObjectMap, at);
  at = l.body.size();
  putFreeSpace(l.body, std::uint32_t(entries.size()), l.objectsStart, db, l.form.version >= ZaDb::kDHL_1015);
  l.close(ZaDwgFileSectionsInfo::kFreeSpace, at);
  // The R13 template was written before the objects and has its locator, so the second header is
  // built once and ends the file.
  if (l.form.r13()) {
    Bytes second = secondHeaderBytes(db, source, l, std::uint32_t(l.body.size()));
    putBytes(l.body, second.data(), second.size());
    return;
  }
  // The template's locator is known before it is written: it follows the
  // second header, which lists every locator.
  // Offsets past 255 take the same bits whatever their value, so the size
  // found with the placeholder is the size written.
  std::uint32_t secondAt = std::uint32_t(l.body.size());
  l.locators[ZaDwgFileSectionsInfo::kTemplate] = {secondAt, 4};
  std::size_t secondSize = secondHeaderBytes(db, source, l, secondAt).size();
  // With the second header at 50000 and 300 bytes long, the template is listed at 50300, which is
  // where putTemplate then writes it. Nothing may be put between the two.
  l.locators[ZaDwgFileSectionsInfo::kTemplate].seeker = secondAt + std::uint32_t(secondSize);
  Bytes second = secondHeaderBytes(db, source, l, secondAt);
  putBytes(l.body, second.data(), second.size());
  // putTemplate sets the locator again, to the same offset and size, and the file header takes it
  // from there.
  putTemplate(l, db);
}

}  // namespace zadwg_writer

namespace zadwg_writer {

// Gives a null pointer, not an error, where the database, the dictionary's id or the object behind
// it is missing or erased; callers must test the result.
ZaSmartPtr<ZaDbDictionary> namedObjects(ZaDbDatabase* db, ZaDb::OpenMode mode) {
  ZaDbObjectId nod = db ? db->getNamedObjectsDictionaryId() : ZaDbObjectId();
  if (nod.isNull() || nod.isErased() || !static_cast<ZaDbStub*>(nod)->getObject()) return ZaSmartPtr<ZaDbDictionary>();
  return ZaDbDictionary::cast(nod.openObject(mode).get());
}

}  // namespace zadwg_writer

// m_made is null where the drawing already had a properties entry or none could be made. The
// destructor then changes nothing, so only an entry made for this save is taken out again.
ZaDwgR15PropertiesScope::ZaDwgR15PropertiesScope(ZaDbDatabase* db)
    : m_db(db), m_made(zadwgPutR15DocumentProperties(db)) {}

ZaDwgR15PropertiesScope::~ZaDwgR15PropertiesScope() {
  if (m_made.isNull()) return;
  // An error leaving a destructor would end the program, above all while another error is already
  // passing through, so a ZaError stops here.
  try {
    ZaSmartPtr<ZaDbDictionary> nod = zadwg_writer::namedObjects(m_db, ZaDb::kForWrite);
    // The entry leaves the dictionary before its object is erased, so the dictionary does not keep
    // an id of an erased object.
    if (nod) nod->remove(ZaDbFileLiterals::kDwgPropsEntry);
    if (ZaSmartPtr<ZaDbObject> made = m_made.openObject(ZaDb::kForWrite)) made->erase();
  } catch (const ZaError&) {
    // The drawing keeps the entry: it holds nothing but the properties.
  }
}

ZaDbObjectId zadwgPutR15DocumentProperties(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbDictionary> nod = zadwg_writer::namedObjects(db, ZaDb::kForRead);
  if (!nod) return ZaDbObjectId();
  // Must be found out before createSummaryInfoForR15 runs, since afterwards an old entry and a new
  // one look alike.
  const bool had = !nod->getAt(ZaDbFileLiterals::kDwgPropsEntry).isNull();
  // The dictionary is let go during the call and opened afresh below, so no read of it is held
  // while the entry is put in.
  nod = ZaSmartPtr<ZaDbDictionary>();
  createSummaryInfoForR15(db, 0);
  if (had) return ZaDbObjectId();
  nod = zadwg_writer::namedObjects(db, ZaDb::kForRead);
  return nod ? nod->getAt(ZaDbFileLiterals::kDwgPropsEntry) : ZaDbObjectId();
}

// Narrower than the function it calls: a source of R13 or R14 is refused here, and the preview is
// the source's own.
void zadwgWriteR2000(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& out) {
  if (!db) throw ZaError(eNoDatabase);
  if (source.getDwgVer(nullptr) != ZaDb::kDHL_1015) throw ZaError(eNotApplicable);
  zadwgWriteR13To2000(db, source, out);
}

void zadwgWriteR13To2000(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& out,
                         const ZaThumbnailImage* preview) {
  if (!db) throw ZaError(eNoDatabase);
  const zadwg_writer::Form form = zadwg_writer::formOf(source);
  // Must be in place before the objects are written, so that the properties entry is among them.
  // It lasts to the end of the function and takes the entry out again even when writing fails.
  ZaDwgR15PropertiesScope properties(db);
  zadwg_writer::Layout layout(form);
  // A preview passed by the caller replaces the source's; either is first cut down to what the
  // version takes.
  zadwg_writer::putLeadingSections(layout, db, source,
                                   zadwgPreviewForVersion(preview ? *preview : source.previewImage(), form.version));
  zadwg_writer::putObjectSections(layout, db, source);
  zadwg_writer::Bytes head;
  zadwg_writer::putFileHeader(head, source, form, layout.locators, layout.imageSeeker);
  // The header goes over the zeros kept for it and must have just their length, or it would run
  // into the first section.
  std::copy(head.begin(), head.end(), layout.body.begin());
  // `out` is touched only here, so an error on the way leaves the caller's bytes as they were.
  out.swap(layout.body);
}

namespace zadwg_writer {

void writeClassRecordsR18(ZaDbDwgFiler& s, const std::vector<ZaDwgClassRecord>& classes) {
  // The records are preceded by the highest class number, not their count: classes 500 and 503
  // give 503, and an empty list gives 0.
  std::int32_t highest = 0;
  for (const ZaDwgClassRecord& c : classes) highest = std::max<std::int32_t>(highest, c.number);
  s.wrInt32(highest);
  s.wrBool(true);
  for (const ZaDwgClassRecord& c : classes) {
    s.wrInt16(c.number);
    s.wrInt16(c.proxyFlags);
    s.wrString(c.appName);
    s.wrString(c.className);
    s.wrString(c.dxfName);
    s.wrBool(c.wasZombie);
    s.wrInt16(c.itemClassId);
    s.wrInt32(c.numObjects);
    s.wrInt32(c.classVersion);
    s.wrInt32(c.maintVersion);
    s.wrInt32(0);
    s.wrInt32(0);
  }
}

Bytes classesDataR18(const ZaDwgFileLoader& loader, const std::vector<ZaDwgClassRecord>& classes) {
  ZaBinaryData buffer;
  ZaSmartPtr<ZaDwgFileStream> s = writeStream(buffer, loader);
  writeClassRecordsR18(*s, classes);
  return closed(*s, buffer);
}

/// The named sections of an R2004 file and their bodies.
std::vector<std::pair<const char*, Bytes>> pagedSections(ZaDbDatabase* db, const ZaDwgFileLoader& source) {
  Bytes header, classes, objects, handles, templ;
  putFramed(header, ZaDwgSentinels::kHeaderStart, headerData(db, source));
  putFramed(classes, ZaDwgSentinels::kClassesStart, classesDataR18(source, zadwgClassesToWrite(db, source)));
  // These four bytes are part of the section, so the first record lies at offset 4 and map offsets
  // count from the start of the section.
  put32(objects, 0x0DCA);
  std::vector<std::pair<std::uint64_t, std::uint32_t>> entries;
  // Fills `entries`, so it must run before the object map is made from them.
  putObjects(objects, db, source, entries);
  putObjectMap(handles, entries);
  put16(templ, 0);
  put16(templ, std::uint16_t(ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT()));
  namespace L = ZaDbFileLiterals;
  return {{L::kDwgSectionHeader, header}, {L::kDwgSectionClasses, classes}, {L::kDwgSectionHandles, handles},
          {L::kDwgSectionObjects, objects}, {L::kDwgSectionTemplate, templ}};
}

}  // namespace zadwg_writer

void zadwgWriteR2004(ZaDbDatabase* db, const ZaDwgFileLoader& source, std::vector<std::uint8_t>& out) {
  if (!db) throw ZaError(eNoDatabase);
  if (source.getDwgVer(nullptr) != ZaDb::kDHL_1800) throw ZaError(eNotApplicable);
  ZaDwgR18PagedWriter writer;
  auto sections = zadwg_writer::pagedSections(db, source);
  // Every section is created before any data is written, so the two loops go over the same list
  // one after the other.
  for (const auto& [name, body] : sections) writer.createSection(name, 0x7400, 2, 0);
  for (const auto& [name, body] : sections) writer.writeSection(name, body.data(), body.size());
  ZaDwgR18PlainHeader plain;
  plain.version = "AC1018";
  out = writer.finish(plain);
}

// Works on a copy and leaves the caller's image whole. PNG data is dropped first for versions
// below kDHL_1027, and the metafile goes only if more than three entries are still left. With all
// four present, an R2000 file thus keeps its metafile, while a kDHL_1027 file gives it up and
// keeps the PNG.
ZaThumbnailImage zadwgPreviewForVersion(const ZaThumbnailImage& image, ZaDb::DwgVersion version) {
  ZaThumbnailImage kept = image;
  if (version < ZaDb::kDHL_1027) kept.png.clear();
  if (kept.getNumEntries() > 3) kept.wmf.clear();
  return kept;
}

// Lets other writers use the same layout; `base` is the file offset at which `out` begins, and is
// added to the image offsets in the directory.
void zadwgPutPreview(std::vector<std::uint8_t>& out, const ZaThumbnailImage& image, std::uint64_t base) {
  zadwg_writer::putPreview(out, image, base);
}
