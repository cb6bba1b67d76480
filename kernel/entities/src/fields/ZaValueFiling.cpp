// The typed value as an embedded record of DWG and DXF files: flags, data
// type, datum by data type and, from the 2007 format on, unit type, format
// and formatted text.
#include <cmath>
#include <cstring>

#include "database/database/ZaDbDatabase.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/fonts/ZaTextIterator.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/fields/ZaValue.h"
#include "runtime/text/ZaAnsiString.h"

namespace zavalue_filing {
// Divides the two record layouts. Above version 25 a record also has flags, unit type, format and
// formatted text; readers and writers must ask the same question or they lose step.
bool isNew(int version) { return version > 25; }

ZaCodePageId codePageOf(ZaDbFiler* filer) {
  ZaDbDatabase* db = filer->database();
  // Without a database the narrow text is coded as Windows-1252.
  return db ? db->dwgCodePage() : CP_ANSI_1252;
}

/// The data type a record carries: old files know no general text.
ZaValue::DataType filedType(ZaValue::DataType t, bool isNewFile) {
  return (!isNewFile && t == ZaValue::kGeneral) ? ZaValue::kUnknown : t;
}

// Writes the byte count first; an empty block is the count 0 alone. rdBlock is the counterpart.
void wrBlock(ZaDbDwgFiler* filer, const ZaBinaryData& bytes) {
  filer->wrInt32(std::int32_t(bytes.length()));
  if (!bytes.isEmpty()) filer->wrBytes(bytes.asArrayPtr(), bytes.length());
}

ZaBinaryData rdBlock(ZaDbDwgFiler* filer) {
  const std::int32_t n = filer->rdInt32();
  // The count comes from the file, so it is checked before it sizes the buffer; a negative one
  // would turn into a huge unsigned length.
  zadbCheckCount(filer, n, 1);
  ZaBinaryData bytes;
  bytes.resize(unsigned(n), 0);
  if (n > 0) filer->rdBytes(bytes.asArrayPtr(), unsigned(n));
  return bytes;
}

// Low byte first, closed by a zero pair that belongs to the block length: "A" becomes 41 00 00 00,
// and an empty text 00 00.
ZaBinaryData utf16(const ZaString& text) {
  ZaBinaryData bytes;
  for (int i = 0; i < text.getLength(); ++i) {
    const std::uint16_t u = std::uint16_t(text.getAt(i));
    bytes.append(std::uint8_t(u & 0xFF));
    bytes.append(std::uint8_t(u >> 8));
  }
  bytes.append(0);
  bytes.append(0);
  return bytes;
}

ZaString fromUtf16(const ZaBinaryData& bytes) {
  // Fewer than four bytes cannot hold a character and the closing pair. The check also keeps the
  // subtraction below from wrapping.
  if (bytes.length() < 4) return ZaString();
  std::wstring text;
  // Stops before the closing pair: for 41 00 00 00 only the first two bytes are read.
  for (unsigned i = 0; i + 1 < bytes.length() - 2; i += 2) text += wchar_t(bytes[i] | (bytes[i + 1] << 8));
  return ZaString(text.c_str(), int(text.size()));
}

// Eight bytes, lowest first, whatever the machine's byte order. -1 becomes eight FF bytes, which
// storeDate recognises as "no date".
ZaBinaryData packedSeconds(std::int64_t seconds) {
  ZaBinaryData bytes;
  for (int i = 0; i < 8; ++i) bytes.append(std::uint8_t(std::uint64_t(seconds) >> (8 * i)));
  return bytes;
}

std::int64_t readPackedSeconds(const ZaBinaryData& bytes) {
  std::uint64_t v = 0;
  // Bytes that are absent count as 0.
  for (unsigned i = 0; i < 8 && i < bytes.length(); ++i) v |= std::uint64_t(bytes[i]) << (8 * i);
  return std::int64_t(v);
}

ZaBinaryData dateBlock(const ZaValueImpl* impl, bool isNewFile) {
  ZaTimeStamp stamp;
  impl->getDate(stamp);
  // Old files store packed seconds in 8 bytes, new ones the 16-byte time-stamp buffer.
  if (!isNewFile) return packedSeconds(impl->dateBits() == -1 ? -1 : stamp.packedValue());
  ZaBinaryData bytes;
  bytes.resize(16, 0);
  setTimeStampToBuffer(stamp, bytes);
  return bytes;
}

/// A date block read back: the time-stamp buffer of new files, packed
/// seconds of old ones; a block too short for its layout reads as no date.
void storeDate(ZaValueImpl* impl, const ZaBinaryData& bytes, bool isNewFile) {
  ZaTimeStamp stamp;
  if (bytes.isEmpty()) { impl->setInt64(0); return; }
  // A new block needs 16 bytes and an old one 8; -1 is the "no date" mark that the getters test
  // for.
  if (isNewFile ? bytes.length() < 16 : bytes.length() < 8) { impl->setInt64(-1); return; }
  if (isNewFile) {
    getTimeStampFromBuffer(bytes, stamp);
  } else {
    // The stamp is cleared before the seconds are unpacked into it, as in set(long).
    stamp.setJulianDate(0, 0);
    const std::int64_t s = readPackedSeconds(bytes);
    if (s == -1) { impl->setInt64(-1); return; }
    stamp.setPackedValue(s);
  }
  impl->setDate(stamp);
}

/// A coordinate whose exponent bits are all zero or all one reads as 0.
double sane(const ZaBinaryData& bytes, unsigned at) {
  // A block too short for this coordinate gives 0, so a 2D or 3D point can be read from a
  // truncated block.
  if (at + 8 > bytes.length()) return 0;
  double v;
  std::memcpy(&v, bytes.asArrayPtr() + at, 8);
  const int e = std::fpclassify(v);
  // Only normal numbers pass; infinities, NaN and subnormals turn into 0.
  return (e == FP_NORMAL) ? v : 0.0;
}

ZaBinaryData coordinates(const double* v, int n) {
  ZaBinaryData bytes;
  bytes.resize(unsigned(8 * n), 0);
  std::memcpy(bytes.asArrayPtr(), v, std::size_t(8 * n));
  return bytes;
}

// Used when a record is marked invalid and may have no datum: it stores a zero of the variant type
// that fits the data type, in place of what the value held before.
void zeroDatum(ZaValueImpl* impl) {
  switch (impl->dataType) {
    case ZaValue::kDate: impl->setInt64(0); break;
    case ZaValue::kDouble: impl->setDouble(0); break;
    case ZaValue::kString: impl->setString(ZaString()); break;
    case ZaValue::kLong: impl->setInt32(0); break;
    case ZaValue::k3dPoint: impl->setPoint3d(ZaGePoint3d()); break;
    default: break;
  }
}
}  // namespace zavalue_filing

// The order is flags, data type, datum, unit type, format, formatted text, with the first and the
// last three for new files only. dwgInFields reads in the same order, so the two must change
// together.
void ZaValue::dwgOutFields(ZaDbDwgFiler* filer) const {
  using namespace zavalue_filing;
  const ZaValueImpl* impl = m_pImpl;
  const bool isNewFile = isNew(filer->dwgVersion());
  // A filer that is not a file filer gets UTF-16 even at an old version, so text does not pass
  // through a code page there.
  const bool utf = isNewFile || filer->filerType() != ZaDb::kFileFiler;
  if (isNewFile) filer->wrInt32(std::int32_t(impl->flags));
  const DataType t = filedType(impl->dataType, isNewFile);
  filer->wrInt32(t);
  // Old records have no flags to announce a missing datum, so they are given one even for an
  // invalid value.
  if (!isNewFile || isValid()) {
    switch (t) {
      // A placeholder that the reader takes in again, keeping the stream in step.
      case kUnknown: filer->wrInt32(0); break;
      case kLong: filer->wrInt32(impl->getInt32()); break;
      case kDouble: filer->wrDouble(impl->getDouble()); break;
      case kString: {
        // The variant may hold something other than text although the type says kString; an empty
        // text is written then.
        const ZaString text = impl->varType() == ZaVariant::kString ? impl->getString() : ZaString();
        if (utf) {
          wrBlock(filer, utf16(text));
        } else {
          const ZaAnsiString narrow(text, codePageOf(filer));
          ZaBinaryData bytes;
          for (int i = 0; i < narrow.getLength(); ++i) bytes.append(std::uint8_t(narrow.c_str()[i]));
          // The closing zero counts in the block length, and the reader takes it off again.
          bytes.append(0);
          wrBlock(filer, bytes);
        }
        break;
      }
      case kDate: wrBlock(filer, dateBlock(impl, isNewFile)); break;
      case kPoint: {
        const double v[2] = {impl->getPoint2d().x, impl->getPoint2d().y};
        wrBlock(filer, coordinates(v, 2));
        break;
      }
      case k3dPoint: {
        const ZaGePoint3d& p = impl->getPoint3d();
        const double v[3] = {p.x, p.y, p.z};
        wrBlock(filer, coordinates(v, 3));
        break;
      }
      case kObjectId: filer->wrSoftPointerId(impl->getObjectId()); break;
      case kGeneral:
        // Without binary data an empty block is still written, because the reader expects a count
        // here.
        wrBlock(filer, int(impl->varType()) == ZaFieldVariant::kBinaryData ? impl->getBinaryData() : ZaBinaryData());
        break;
      default: break;
    }
  }
  if (!isNewFile) return;
  filer->wrInt32(impl->unitType);
  filer->wrString(impl->format);
  filer->wrString(impl->formattedValue);
}

ZaResult ZaValue::dwgInFields(ZaDbDwgFiler* filer) {
  using namespace zavalue_filing;
  ZaValueImpl* impl = m_pImpl;
  const bool isNewFile = isNew(filer->dwgVersion());
  const bool utf = isNewFile || filer->filerType() != ZaDb::kFileFiler;
  // Old records carry no flags, so the value starts out as valid.
  impl->flags = isNewFile ? std::uint32_t(filer->rdInt32()) : 0u;
  impl->dataType = DataType(filer->rdInt32());
  // The writer left out the datum in this case; reading one would swallow the unit type and the
  // fields after it.
  if (isNewFile && (impl->flags & kValueInvalid)) {
    zeroDatum(impl);
  } else {
    switch (impl->dataType) {
      case kUnknown: case kLong: impl->setInt32(filer->rdInt32()); break;
      case kDouble: impl->setDouble(filer->rdDouble()); break;
      case kString:
      case kGeneral: {
        const ZaBinaryData bytes = rdBlock(filer);
        // The narrow form drops its closing zero, so a block of one byte or none is an empty text.
        if (utf) impl->setString(fromUtf16(bytes));
        else if (bytes.length() < 2) impl->setString(ZaString());
        else impl->setString(ZaString(reinterpret_cast<const char*>(bytes.asArrayPtr()), int(bytes.length() - 1),
                                      codePageOf(filer)));
        break;
      }
      case kDate: storeDate(impl, rdBlock(filer), isNewFile); break;
      case kPoint: {
        const ZaBinaryData b = rdBlock(filer);
        // The coordinates sit at bytes 0 and 8; a missing or abnormal one reads as 0.
        impl->setPoint2d(ZaGePoint2d(sane(b, 0), sane(b, 8)));
        break;
      }
      case k3dPoint: {
        const ZaBinaryData b = rdBlock(filer);
        impl->setPoint3d(ZaGePoint3d(sane(b, 0), sane(b, 8), sane(b, 16)));
        break;
      }
      case kObjectId: impl->setObjectId(filer->rdSoftPointerId()); break;
      default: break;
    }
  }
  if (!isNewFile) {
    // With no flags in the file, the data type alone decides here which values get other flags
    // than 0.
    if (impl->dataType == kUnknown || impl->dataType == kGeneral) impl->flags = 3;
    return eOk;
  }
  impl->unitType = UnitType(filer->rdInt32());
  impl->format = filer->rdString();
  impl->formattedValue = filer->rdString();
  return eOk;
}

namespace zavalue_filing {
// Up to 249 characters go into a single group 1. Longer text is split into groups 2 followed by a
// closing group 1, for example 2, 2, 1, which readGroup joins again.
void wrText(ZaDbDxfFiler* filer, const ZaString& text) {
  if (text.getLength() <= 249) return filer->wrString(1, text);
  ZaTextIterator it(text.c_str(), -1, true, codePageOf(filer), nullptr, nullptr);
  ZaString piece;
  for (int more = it.breakSafely(250, piece); more != 0; more = it.breakSafely(250, piece)) {
    // A result of 3 means that more text follows. Group 1 has to be the last one, since it marks
    // the datum as complete for the reader.
    filer->wrString(more == 3 ? 2 : 1, piece);
    if (more != 3) break;
  }
}
}  // namespace zavalue_filing

// Unlike the DWG form, this writes the datum groups for an invalid value as well.
void ZaValue::dxfOutFields(ZaDbDxfFiler* filer) const {
  using namespace zavalue_filing;
  const ZaValueImpl* impl = m_pImpl;
  const bool isNewFile = isNew(filer->dwgVersion());
  if (isNewFile) filer->wrInt32(93, std::int32_t(impl->flags));
  const DataType t = filedType(impl->dataType, isNewFile);
  // The type goes ahead of the datum because the reader needs it to interpret groups 11 and 310.
  filer->wrInt32(90, t);
  switch (t) {
    case kUnknown: filer->wrInt32(91, 0); break;
    case kLong: filer->wrInt32(91, impl->getInt32()); break;
    case kDouble: filer->wrDouble(140, impl->getDouble()); break;
    case kString: wrText(filer, impl->varType() == ZaVariant::kString ? impl->getString() : ZaString()); break;
    case kDate: {
      const ZaBinaryData bytes = dateBlock(impl, isNewFile);
      filer->wrInt32(92, std::int32_t(bytes.length()));
      filer->wrBinaryChunk(310, bytes);
      break;
    }
    // A 2D point shares group 11 with the 3D one and is written with z as 0; the data type tells
    // them apart on reading.
    case kPoint: filer->wrPoint3d(11, ZaGePoint3d(impl->getPoint2d().x, impl->getPoint2d().y, 0)); break;
    case k3dPoint: filer->wrPoint3d(11, impl->getPoint3d()); break;
    case kObjectId: filer->wrObjectId(330, impl->getObjectId()); break;
    default: break;
  }
  if (!isNewFile) return;
  filer->wrInt32(94, impl->unitType);
  filer->wrString(300, impl->format);
  filer->wrString(302, impl->formattedValue);
  // Ends the record in new files; dxfInFields stops when it meets group 304.
  filer->wrString(304, ZaDbFileLiterals::kValueEndMarker);
}

namespace zavalue_filing {
/// One group of a value record; false once the record ends.
bool readGroup(ZaValueImpl* impl, ZaDbDxfFiler* filer, int code, bool isNewFile, ZaString& text, bool& datum,
               ZaResult& result) {
  switch (code) {
    case 93: impl->flags = std::uint32_t(filer->rdInt32()); break;
    case 90:
      impl->dataType = ZaValue::DataType(filer->rdInt32());
      // Relies on group 93 having been read before 90, as dxfOutFields writes them. A datum group
      // that follows still replaces the zero.
      if (isNewFile && (impl->flags & ZaValue::kValueInvalid) && impl->dataType != ZaValue::k3dPoint) zeroDatum(impl);
      break;
    case 91: impl->setInt32(filer->rdInt32()); datum = true; break;
    case 140: impl->setDouble(filer->rdDouble()); datum = true; break;
    case 1:
      // Joined to the pieces from earlier groups 2, with `text` carried from call to call by
      // dxfInFields.
      text += filer->rdString();
      impl->setString(text);
      impl->dataType = ZaValue::kString;
      datum = true;
      break;
    // The datum is not marked complete here, so an old record goes on until its group 1.
    case 2: text += filer->rdString(); impl->setString(text); break;
    case 11: {
      ZaGePoint3d p;
      filer->rdPoint3d(p);
      if (impl->dataType == ZaValue::kPoint) impl->setPoint2d(ZaGePoint2d(p.x, p.y));
      else impl->setPoint3d(p);
      datum = true;
      break;
    }
    case 330: impl->setObjectId(filer->rdObjectId()); datum = true; break;
    // The length is read only to move past it; the chunk brings its own.
    case 92: filer->rdInt32(); break;
    case 310: {
      ZaBinaryData bytes;
      filer->rdBinaryChunk(bytes);
      // A chunk for another type records an error, but reading goes on so that the rest of the
      // record is still consumed.
      if (impl->dataType == ZaValue::kDate) storeDate(impl, bytes, isNewFile);
      else result = eInvalidResBuf;
      datum = true;
      break;
    }
    case 94: impl->unitType = ZaValue::UnitType(filer->rdInt32()); break;
    case 300: impl->format = filer->rdString(); break;
    case 302:
      impl->formattedValue = filer->rdString();
      // dxfOutFields writes no datum for general text, so its string is taken from the formatted
      // text.
      if (impl->dataType == ZaValue::kGeneral) impl->setString(impl->formattedValue);
      break;
    // The marker's text is consumed as well, leaving the filer at the first group after the
    // record.
    case 304: filer->rdString(); return false;
    default: break;
  }
  return true;
}

/// Data types that carry a datum group in old files.
bool hasDatum(ZaValue::DataType t) {
  switch (t) {
    case ZaValue::kUnknown: case ZaValue::kLong: case ZaValue::kDouble: case ZaValue::kString:
    case ZaValue::kDate: case ZaValue::kPoint: case ZaValue::k3dPoint: case ZaValue::kObjectId: return true;
    default: return false;
  }
}
}  // namespace zavalue_filing

// Reads groups until the record ends: at group 304 in new files, after the datum in old ones. The
// result is eOk unless a chunk did not fit its type.
ZaResult ZaValue::dxfInFields(ZaDbDxfFiler* filer) {
  using namespace zavalue_filing;
  ZaValueImpl* impl = m_pImpl;
  const bool isNewFile = isNew(filer->dwgVersion());
  impl->flags = 0;
  ZaString text;
  // `typeRead` is needed because the value may still have a data type from before, which says
  // nothing about this record.
  bool datum = false, typeRead = false;
  ZaResult result = eOk;
  while (!filer->atEOF()) {
    // Old records have no end marker. They end once the datum is in, or right after group 90 if
    // the type has none. The test stands before nextItem so that the following group, which
    // belongs to the caller, is not consumed.
    if (!isNewFile && (datum || (typeRead && !hasDatum(impl->dataType)))) break;
    const int code = filer->nextItem();
    if (code < 0) break;
    if (code == 90) typeRead = true;
    if (!readGroup(impl, filer, code, isNewFile, text, datum, result)) break;
  }
  return result;
}
