// Small R2004, R2007, 2010 and 2018 drawings made here: header variables
// of zeros, a classes body, one dictionary record and the object map, in
// the paged containers of the library's writers. Seeds of the dwg_file
// fuzz target and drawings of the loader tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "database/object/ZaBinaryData.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/database/ZaThumbnailImage.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileSections.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/ZaDwgFileWriter.h"
#include "dwgio/dwg/paged/ZaDwgR18PagedWriter.h"
#include "dwgio/dwg/paged/ZaDwgR21PagedWriter.h"
#include "dwgio/dwg/ZaDwgR24ObjectType.h"
#include "dwgio/dwg/ZaDwgStream.h"

namespace zaseeds {

using Bytes = std::vector<std::uint8_t>;
namespace L = ZaDbFileLiterals;

/// Record forms: R2004, R2007, 2010, 2013 and later.
enum class Kind { r2004, r2007, r2010, r2013 };

inline void putLE(Bytes& out, std::uint64_t value, int count) {
  for (int i = 0; i < count; ++i) out.push_back(std::uint8_t(value >> (8 * i)));
}

inline void putCrc(Bytes& out, std::size_t from) {
  putLE(out, ZaDwgCrc16::update(0xC0C1, out.data() + from, out.size() - from), 2);
}

/// The dictionary record's bits; `dataBits` the main data's end.
inline Bytes dictionaryBits(Kind kind, std::uint32_t placeholder, std::uint64_t& dataBits) {
  ZaBinaryData buffer;
  ZaSmartPtr<ZaDwgStream> s = ZaRxObjectImpl<ZaDwgStream>::createObject();
  s->openW(buffer);
  if (kind >= Kind::r2010) zaDwgR24WrDwgType(*s, 42);
  else s->wrInt16(42);
  if (kind < Kind::r2010) s->wrRawUInt32(placeholder);
  s->wrHandleParts(0, 0x20);
  s->wrInt16(0);     // no extended data
  s->wrInt32(0);     // reactors
  s->wrBool(true);   // no extension dictionary
  if (kind == Kind::r2013) s->wrBool(false);  // no data storage
  s->wrInt32(0);     // entries
  s->wrInt16(0);     // cloning
  s->wrUInt8(0);     // soft entries
  if (kind != Kind::r2004) s->wrBool(false);  // no string data
  dataBits = std::uint64_t(s->tell());
  s->wrHandleParts(4, 0);  // owner
  s->close();
  return Bytes(buffer.asArrayPtr(), buffer.asArrayPtr() + buffer.length());
}

inline Bytes objectsSection(Kind kind) {
  std::uint64_t dataBits = 0;
  dictionaryBits(kind, 0, dataBits);
  Bytes payload = dictionaryBits(kind, std::uint32_t(dataBits), dataBits);
  Bytes out;
  putLE(out, 0x0DCA, 4);
  putLE(out, payload.size(), 2);
  if (kind >= Kind::r2010) out.push_back(std::uint8_t(payload.size() * 8 - dataBits));
  out.insert(out.end(), payload.begin(), payload.end());
  putCrc(out, 4);
  return out;
}

inline Bytes handlesSection() {
  Bytes chunk = {0x00, 0x04, 0x20, 0x04};  // handle 0x20 at offset 4
  std::uint16_t crc = ZaDwgCrc16::update(0xC0C1, chunk.data(), chunk.size());
  chunk.push_back(std::uint8_t(crc >> 8));
  chunk.push_back(std::uint8_t(crc));
  for (std::uint8_t b : {0x00, 0x02, 0x01, 0xD0}) chunk.push_back(b);
  return chunk;
}

/// `wide`: the size has a high part (2018 files).
inline Bytes framed(const std::uint8_t* sentinel, const Bytes& body, bool wide) {
  Bytes out(sentinel, sentinel + 16);
  std::size_t from = out.size();
  putLE(out, body.size(), wide ? 8 : 4);
  out.insert(out.end(), body.begin(), body.end());
  putCrc(out, from);
  for (int i = 0; i < 16; ++i) out.push_back(std::uint8_t(~sentinel[i]));
  return out;
}

/// The header variables of `db` as an R2004 file holds them.
inline Bytes headerR2004(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDwgFileLoader> version = ZaRxObjectImpl<ZaDwgFileLoader>::createObject();
  version->setDwgVer(ZaDb::kDHL_1800, ZaDb::MaintReleaseVer(0));
  ZaBinaryData buffer;
  ZaSmartPtr<ZaDwgFileStream> s = ZaRxObjectImpl<ZaDwgFileStream>::createObject();
  s->setFileController(version.get());
  s->openW(buffer);
  ZaDbDatabaseImpl* impl = ZaDbDatabaseImpl::getImpl(db);
  impl->dwgOutFields(s.get(), db);
  impl->dwgOutChecksum(s.get());
  s->close();
  return Bytes(buffer.getPtr(), buffer.getPtr() + buffer.length());
}

/// A body split as R2007 and later ones are: its data size, `mainBytes`
/// of zeros, texts of `textBits` zero bits (empty ones), the texts' length
/// and flag, then `handles` null references.
inline Bytes splitZeros(std::uint32_t mainBytes, std::uint32_t textBits, std::uint32_t handles) {
  std::uint64_t dataBits = (std::uint64_t(mainBytes) + (textBits + 17 + 7) / 8) * 8;
  Bytes out(dataBits / 8, 0);
  for (int i = 0; i < 4; ++i) out[std::size_t(i)] = std::uint8_t(dataBits >> (8 * i));
  auto setBit = [&out](std::uint64_t bit) { out[bit / 8] |= std::uint8_t(0x80 >> (bit % 8)); };
  setBit(dataBits - 1);
  std::uint16_t word = std::uint16_t(textBits);
  std::uint16_t swapped = std::uint16_t((word >> 8) | (word << 8));
  for (int i = 0; i < 16; ++i)
    if (swapped & (0x8000 >> i)) setBit(dataBits - 17 + std::uint64_t(i));
  out.insert(out.end(), handles, 0x40);
  return out;
}

struct Section {
  const char* name;
  Bytes data;
};

/// The sections of a drawing of `kind`; R2004 ones take the header of `db`.
inline std::vector<Section> sections(Kind kind, ZaDbDatabase* db, bool wide = false) {
  Bytes header = kind == Kind::r2004 ? headerR2004(db) : splitZeros(12000, 18 * 400, 400);
  Bytes classes = kind == Kind::r2004 ? Bytes(64, 0) : splitZeros(64, 18 * 16, 4);
  return {{L::kDwgSectionHeader, framed(ZaDwgSentinels::kHeaderStart, header, wide)},
          {L::kDwgSectionClasses, framed(ZaDwgSentinels::kClassesStart, classes, wide)},
          {L::kDwgSectionHandles, handlesSection()},
          {L::kDwgSectionObjects, objectsSection(kind)}};
}

/// A small preview: a header and a bitmap of a few bytes.
inline ZaThumbnailImage seedPreview() {
  ZaThumbnailImage image;
  image.header.assign(80, 0x11);
  image.bmp.assign(96, 0x22);
  return image;
}

/// With `withPreview`, the preview section follows, plain in one page, its
/// images placed by file offset.
inline Bytes pagedR18(const char* version, Kind kind, ZaDbDatabase* db, bool withPreview = false) {
  ZaDwgR18PagedWriter writer;
  std::vector<Section> all = sections(kind, db, std::string(version) == "AC1032");
  for (const Section& s : all) writer.createSection(s.name, 0x7400, 2, 0);
  if (withPreview) writer.createSection(L::kDwgSectionPreview, 0x400, 1, 0);
  for (const Section& s : all) writer.writeSection(s.name, s.data.data(), s.data.size());
  ZaDwgR18PlainHeader plain;
  plain.version = version;
  if (withPreview) {
    Bytes preview;
    zadwgPutPreview(preview, seedPreview(), writer.nextSectionAddress());
    plain.previewAddress = std::uint32_t(writer.writeSection(L::kDwgSectionPreview, preview.data(), preview.size()));
  }
  return writer.finish(plain);
}

inline Bytes pagedR21() {
  ZaDwgR21PagedWriter writer(0x5EED);
  std::vector<Section> all = sections(Kind::r2007, nullptr);
  for (const Section& s : all) writer.createSection({s.name});
  for (const Section& s : all) writer.writeSection(s.name, s.data.data(), s.data.size());
  ZaDwgR18PlainHeader plain;
  plain.version = "AC1021";
  return writer.finish(plain);
}

}  // namespace zaseeds
