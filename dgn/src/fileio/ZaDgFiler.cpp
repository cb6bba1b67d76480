// The stream filer's byte encoding, the 2D/3D conversion filers, the copy
// filer and the id filer.
#include "dgn/fileio/ZaDgFiler.h"

#include <cstring>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/fileio/ZaDgFileController.h"
#include "runtime/rx/ZaError.h"

// Moves typed values to and from a byte stream, with variants that change the layout of points or
// supply no data at all. The stream filer reduces its values to rdBytes and wrBytes, copying
// numbers in host byte order, and replaces doubles that are not normal numbers with zero on
// reading. The 2D/3D filers override point and vector calls so that a caller of one dimension can
// work on a stream of the other. The id filer answers byte reads with zeros and needs no stream.
// Filers look up the file controller once, when they are constructed.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgFiler, ZaRxObject)

namespace {
// Returns the 11 exponent bits without the sign: 0x3FF for 1.0, 0 for zero and denormals, 0x7FF
// for infinities and NaN.
std::uint32_t exponentOf(double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, 8);
  return std::uint32_t(bits >> 52) & 0x7FF;
}

// Gives null when there is no database, or when it holds no controller of this class.
ZaDgFilerController* controllerOf(ZaDgDatabase* database) {
  if (!database) return nullptr;
  return dynamic_cast<ZaDgFilerController*>(database->dbImpl()->m_fileController.get());
}
}  // namespace

void ZaDgFiler::setController(ZaDgFilerController*) { throw ZaError(eNotApplicable); }

void* ZaDgFiler::rdAddress() {
  // The pointer's value itself travels as 8 bytes, so it has meaning only within the process that
  // wrote it.
  void* address = nullptr;
  rdBytes(&address, 8);
  return address;
}

void ZaDgFiler::wrAddress(const void* address) { wrBytes(&address, 8); }

// The stream filer.

ZaDgFileFiler::ZaDgFileFiler(ZaStreamBuf* stream, ZaDgDatabase* database)
    : m_stream(stream), m_pDatabase(database), m_pController(controllerOf(database)) {}

ZaDgFilerPtr ZaDgFileFiler::createObject(ZaStreamBuf* stream, ZaDgDatabase* database) {
  return ZaRxObjectImpl<ZaDgFileFiler, ZaDgFiler>::createObject(stream, database);
}

void ZaDgFileFiler::seek(std::int32_t offset, ZaDb::FilerSeekType from) { m_stream->seek(std::int64_t(offset), from); }
std::uint64_t ZaDgFileFiler::tell() const { return m_stream->tell(); }
std::uint64_t ZaDgFileFiler::length() const { return m_stream->length(); }
void ZaDgFileFiler::rewind() { m_stream->seek(0, ZaDb::kSeekFromStart); }

void ZaDgFileFiler::rdBytes(void* buffer, std::uint32_t count) {
  // A count of zero does not reach the stream, so the buffer may then be null.
  if (count) m_stream->getBytes(buffer, count);
}

void ZaDgFileFiler::wrBytes(const void* buffer, std::uint32_t count) {
  if (count) m_stream->putBytes(buffer, count);
}

template <class T>
static T readImage(ZaDgFileFiler& filer) {
  T value;
  filer.rdBytes(&value, sizeof(T));
  return value;
}

std::int8_t ZaDgFileFiler::rdInt8() { return readImage<std::int8_t>(*this); }
std::uint8_t ZaDgFileFiler::rdUInt8() { return readImage<std::uint8_t>(*this); }
std::int16_t ZaDgFileFiler::rdInt16() { return readImage<std::int16_t>(*this); }
std::int32_t ZaDgFileFiler::rdInt32() { return readImage<std::int32_t>(*this); }
std::int64_t ZaDgFileFiler::rdInt64() { return readImage<std::int64_t>(*this); }
float ZaDgFileFiler::rdFloat() { return readImage<float>(*this); }
ZaDbHandle ZaDgFileFiler::rdDbHandle() { return ZaDbHandle(readImage<std::uint64_t>(*this)); }

void ZaDgFileFiler::wrDbHandle(const ZaDbHandle& handle) {
  std::uint64_t value = std::uint64_t(handle);
  wrBytes(&value, 8);
}

double ZaDgFileFiler::rdDouble() {
  double value = readImage<double>(*this);
  std::uint32_t exponent = exponentOf(value);
  // Zero, denormals, infinities and NaN come back as 0.0, so later geometry does not meet them;
  // negative zero loses its sign too.
  return exponent == 0 || exponent == 0x7FF ? 0.0 : value;
}

double ZaDgFileFiler::rdDouble(bool& invalid) {
  double value = readImage<double>(*this);
  std::uint32_t exponent = exponentOf(value);
  // This return leaves the flag untouched, so the caller must set it to false beforehand, as the
  // point readers below do.
  if (exponent == 0) return 0.0;
  invalid = exponent == 0x7FF;
  return invalid ? 0.0 : value;
}

ZaGePoint2d ZaDgFileFiler::rdPoint2d() {
  // x is read in its own statement because the order in which call arguments are evaluated is not
  // fixed; two reads in one call could swap the coordinates.
  double x = rdDouble();
  return ZaGePoint2d(x, rdDouble());
}

ZaGePoint3d ZaDgFileFiler::rdPoint3d() {
  double x = rdDouble();
  double y = rdDouble();
  return ZaGePoint3d(x, y, rdDouble());
}

ZaGePoint2d ZaDgFileFiler::rdPoint2d(bool& invalid) {
  // Each coordinate has its own flag because rdDouble overwrites the one it is given: with a
  // shared flag, a good y would hide a bad x. The bad coordinate reads as 0.0 and the other keeps
  // its value.
  bool bad[2] = {false, false};
  double x = rdDouble(bad[0]);
  double y = rdDouble(bad[1]);
  invalid = bad[0] || bad[1];
  return ZaGePoint2d(x, y);
}

ZaGePoint3d ZaDgFileFiler::rdPoint3d(bool& invalid) {
  bool bad[3] = {false, false, false};
  double x = rdDouble(bad[0]);
  double y = rdDouble(bad[1]);
  double z = rdDouble(bad[2]);
  invalid = bad[0] || bad[1] || bad[2];
  return ZaGePoint3d(x, y, z);
}

ZaGeVector2d ZaDgFileFiler::rdVector2d() {
  // The qualified call fixes the layout at two doubles, whatever a derived filer makes of
  // rdPoint2d.
  ZaGePoint2d p = ZaDgFileFiler::rdPoint2d();
  return ZaGeVector2d(p.x, p.y);
}

ZaGeVector3d ZaDgFileFiler::rdVector3d() {
  ZaGePoint3d p = ZaDgFileFiler::rdPoint3d();
  return ZaGeVector3d(p.x, p.y, p.z);
}

ZaGeQuaternion ZaDgFileFiler::rdQuaternion() {
  double w = rdDouble(), x = rdDouble(), y = rdDouble(), z = rdDouble();
  // Four zeros describe no rotation, so they become the identity. Components that rdDouble turned
  // into 0.0 count as zeros here.
  if (w == 0.0 && x == 0.0 && y == 0.0 && z == 0.0) return ZaGeQuaternion::kIdentity;
  return ZaGeQuaternion(w, x, y, z);
}

void ZaDgFileFiler::wrPoint2d(const ZaGePoint2d& p) {
  wrDouble(p.x);
  wrDouble(p.y);
}

void ZaDgFileFiler::wrPoint3d(const ZaGePoint3d& p) {
  wrDouble(p.x);
  wrDouble(p.y);
  wrDouble(p.z);
}

void ZaDgFileFiler::wrVector2d(const ZaGeVector2d& v) { ZaDgFileFiler::wrPoint2d(ZaGePoint2d(v.x, v.y)); }
void ZaDgFileFiler::wrVector3d(const ZaGeVector3d& v) { ZaDgFileFiler::wrPoint3d(ZaGePoint3d(v.x, v.y, v.z)); }

void ZaDgFileFiler::wrQuaternion(const ZaGeQuaternion& q) {
  // The order w, x, y, z is the one rdQuaternion expects, in 4 times 8 bytes.
  const double values[4] = {q.w, q.x, q.y, q.z};
  wrBytes(values, 32);
}

// A plain stream has no way to turn ids into references, so the eight id calls throw; raw handles
// go through rdDbHandle and wrDbHandle.
ZaDgElementId ZaDgFileFiler::rdSoftOwnershipId() { throw ZaError(eNotApplicable); }
ZaDgElementId ZaDgFileFiler::rdHardOwnershipId() { throw ZaError(eNotApplicable); }
ZaDgElementId ZaDgFileFiler::rdHardPointerId() { throw ZaError(eNotApplicable); }
ZaDgElementId ZaDgFileFiler::rdSoftPointerId() { throw ZaError(eNotApplicable); }
void ZaDgFileFiler::wrSoftOwnershipId(const ZaDgElementId&) { throw ZaError(eNotApplicable); }
void ZaDgFileFiler::wrHardOwnershipId(const ZaDgElementId&) { throw ZaError(eNotApplicable); }
void ZaDgFileFiler::wrSoftPointerId(const ZaDgElementId&) { throw ZaError(eNotApplicable); }
void ZaDgFileFiler::wrHardPointerId(const ZaDgElementId&) { throw ZaError(eNotApplicable); }

// Strings: no length and no terminator are written; the records that
// store them write those themselves.

// A size read from a hostile record must not size the scratch array beyond
// the bytes there are.
void ZaDgFileFiler::checkLeft(std::uint32_t size) const {
  std::uint64_t at = tell(), end = length();
  // The position is compared first so that the unsigned subtraction cannot wrap. At 90 of 100
  // bytes, a size of 10 passes and 11 throws.
  if (at > end || size > end - at) throw ZaError(eEndOfFile);
}

// A negative size reads up to a zero unit. Otherwise size counts bytes, not characters, and that
// many are consumed even when the text ends early: with size 6, the bytes 41 00 00 00 42 00 give
// "A" and the stream moves on by 6.
ZaString ZaDgFileFiler::rdUnicodeString(std::int32_t size) {
  std::wstring text;
  if (size < 0) {
    text.reserve(512);
    for (std::uint16_t unit; (unit = std::uint16_t(rdInt16())) != 0;) text.push_back(wchar_t(unit));
    return ZaString(text.c_str());
  }
  checkLeft(std::uint32_t(size));
  m_scratch.resize(std::uint32_t(size));
  rdBytes(m_scratch.asArrayPtr(), std::uint32_t(size));
  // Units are stored low byte first. With an odd size the last byte is consumed but belongs to no
  // unit.
  for (std::int32_t i = 0; i + 1 < size; i += 2) {
    wchar_t unit = wchar_t(m_scratch[std::uint32_t(i)] | m_scratch[std::uint32_t(i + 1)] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  return ZaString(text.c_str());
}

ZaAnsiString ZaDgFileFiler::rdAnsiString(std::int32_t size) {
  if (size < 0) {
    m_scratch.clear();
    // Reserving room up front saves repeated growth while the bytes are appended one at a time.
    if (m_scratch.physicalLength() < 512) m_scratch.setPhysicalLength(512);
    std::uint8_t byte;
    do {
      byte = rdUInt8();
      m_scratch.append(byte);
    } while (byte != 0);
    // The loop also appended the closing zero, so the array can be read as a C string.
    return ZaAnsiString(reinterpret_cast<const char*>(m_scratch.asArrayPtr()));
  }
  checkLeft(std::uint32_t(size));
  // One byte more than was stored, because the record need not hold a terminator; the zero is put
  // there after the read.
  m_scratch.resize(std::uint32_t(size) + 1);
  rdBytes(m_scratch.asArrayPtr(), std::uint32_t(size));
  m_scratch[std::uint32_t(size)] = 0;
  return ZaAnsiString(reinterpret_cast<const char*>(m_scratch.asArrayPtr()));
}

void ZaDgFileFiler::wrUnicodeString(const ZaString& text) {
  const wchar_t* chars = text.c_str();
  std::uint32_t n = std::uint32_t(std::wcslen(chars));
  // An empty string writes nothing, so a reader can tell it only from the length or terminator
  // that the record stores.
  if (n == 0) return;
  m_scratch.resize(2 * n);
  for (std::uint32_t i = 0; i < n; ++i) {
    // Low byte first, as rdUnicodeString expects: "AB" is written as 41 00 42 00.
    m_scratch[2 * i] = std::uint8_t(chars[i]);
    m_scratch[2 * i + 1] = std::uint8_t(std::uint32_t(chars[i]) >> 8);
  }
  wrBytes(m_scratch.asArrayPtr(), 2 * n);
}

void ZaDgFileFiler::wrAnsiString(const ZaAnsiString& text) { wrBytes(text.c_str(), std::uint32_t(text.getLength())); }

// The copy and conversion filers.

ZaDgFilerPtr ZaDgCopyFiler::createObject(ZaStreamBuf* stream, ZaDgDatabase* database) {
  return ZaRxObjectImpl<ZaDgCopyFiler, ZaDgFiler>::createObject(stream, database);
}

ZaDgFilerPtr ZaDg2dTo3dFiler::createObject(ZaStreamBuf* stream) {
  // No database is passed, so a conversion filer has no controller.
  return ZaRxObjectImpl<ZaDg2dTo3dFiler, ZaDgFiler>::createObject(stream, nullptr);
}

ZaGePoint2d ZaDg2dTo3dFiler::rdPoint2d() {
  // The stream holds three doubles for the point; z is read to keep the position right and then
  // dropped.
  ZaGePoint3d p = ZaDgFileFiler::rdPoint3d();
  return ZaGePoint2d(p.x, p.y);
}

ZaGeVector2d ZaDg2dTo3dFiler::rdVector2d() {
  // The unqualified call reaches the override above, so a vector also consumes three doubles.
  ZaGePoint2d p = rdPoint2d();
  return ZaGeVector2d(p.x, p.y);
}

// A zero z fills the third place, so the point takes 24 bytes and rdPoint2d of this filer reads it
// back unchanged.
void ZaDg2dTo3dFiler::wrPoint2d(const ZaGePoint2d& p) { ZaDgFileFiler::wrPoint3d(ZaGePoint3d(p.x, p.y, 0.0)); }
void ZaDg2dTo3dFiler::wrVector2d(const ZaGeVector2d& v) { ZaDgFileFiler::wrPoint3d(ZaGePoint3d(v.x, v.y, 0.0)); }

ZaDgFilerPtr ZaDg3dTo2dFiler::createObject(ZaStreamBuf* stream) {
  return ZaRxObjectImpl<ZaDg3dTo2dFiler, ZaDgFiler>::createObject(stream, nullptr);
}

ZaGePoint3d ZaDg3dTo2dFiler::rdPoint3d() {
  // Only two doubles are in the stream; reading a third would eat into the next value.
  ZaGePoint2d p = ZaDgFileFiler::rdPoint2d();
  return ZaGePoint3d(p.x, p.y, 0.0);
}

ZaGeVector3d ZaDg3dTo2dFiler::rdVector3d() {
  ZaGePoint3d p = rdPoint3d();
  return ZaGeVector3d(p.x, p.y, p.z);
}

// z is lost: (1, 2, 3) is written as 1, 2 and reads back as (1, 2, 0).
void ZaDg3dTo2dFiler::wrPoint3d(const ZaGePoint3d& p) { ZaDgFileFiler::wrPoint2d(ZaGePoint2d(p.x, p.y)); }
void ZaDg3dTo2dFiler::wrVector3d(const ZaGeVector3d& v) { ZaDgFileFiler::wrPoint2d(ZaGePoint2d(v.x, v.y)); }

// The id filer.

ZaDgIdFiler::ZaDgIdFiler(ZaDgDatabase* database) : m_pDatabase(database), m_pController(controllerOf(database)) {}

ZaDgFilerPtr ZaDgIdFiler::createObject(ZaDgDatabase* database) {
  return ZaRxObjectImpl<ZaDgIdFiler, ZaDgFiler>::createObject(database);
}

void ZaDgIdFiler::rdBytes(void* buffer, std::uint32_t count) {
  // Nothing is consumed from anywhere: the caller gets zeros, and a null buffer is tolerated.
  if (buffer && count) std::memset(buffer, 0, count);
}
