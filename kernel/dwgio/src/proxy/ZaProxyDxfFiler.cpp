// DXF items in DWG bit streams: group codes and values in the data stream,
// texts in the string stream, object ids in a reference list.
#include "dwgio/proxy/ZaProxyDxfFiler.h"

#include <cstring>

#include "database/object/ZaDxfCode.h"
#include "runtime/rx/ZaError.h"

namespace zadb_proxy_dxf_filer {
constexpr int kLastJoinedStrings = 25;
constexpr std::uint32_t kMaxChunk = 65535;

bool endsSubclass(int code) { return code == 0 || code == 100 || code == 101 || code == 1001; }

ZaBitBinaryData bitsFrom(const std::vector<std::uint8_t>& bytes, std::uint64_t count) {
  ZaBitBinaryData bits;
  bits.resize(ZaBinaryData::size_type(bytes.size()));
  if (!bytes.empty()) std::memcpy(bits.asArrayPtr(), bytes.data(), bytes.size());
  bits.setBitSize(count);
  return bits;
}

void bitsInto(const ZaBitBinaryData& bits, std::uint64_t count, std::vector<std::uint8_t>& bytes,
              std::uint64_t& bitCount) {
  bytes.assign(bits.asArrayPtr(), bits.asArrayPtr() + (count + 7) / 8);
  bitCount = count;
}
}  // namespace zadb_proxy_dxf_filer

namespace ZPDF = zadb_proxy_dxf_filer;

void ZaProxyDxfFiler::openR(ZaDbDatabase* db, ZaDwgStream* data, ZaDwgStream* strings,
                            std::vector<ZaDbTypedId>* refs) {
  m_pDb = db;
  m_pData = data;
  m_pStrings = strings ? strings : data;
  m_pRefs = refs;
  m_nextRef = 0;
  m_valueInData = true;
  m_state = kReady;
}

void ZaProxyDxfFiler::openW(ZaDbDatabase* db, ZaDwgStream* data, ZaDwgStream* strings,
                            std::vector<ZaDbTypedId>* refs) {
  openR(db, data, strings, refs);
  m_state = kWriting;
}

ZaDb::DwgVersion ZaProxyDxfFiler::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  return m_pData ? m_pData->dwgVersion(maint) : ZaDbDxfFiler::dwgVersion(maint);
}

bool ZaProxyDxfFiler::dataAtEnd() const { return m_pData == nullptr || m_pData->isEof(); }

int ZaProxyDxfFiler::peekCode() {
  if (m_state == kReady) {
    m_code = m_pData->rdInt16();
    m_state = kPeeked;
  }
  return m_code;
}

// ---- item sequence ----

int ZaProxyDxfFiler::nextItem() {
  if (m_state == kValuePending) {
    skipData();
    m_state = kReady;
  }
  if (m_state == kReady) m_code = m_pData->rdInt16();
  m_state = kValuePending;
  m_valuePos = m_pData->tell();
  m_valueInData = true;
  return m_code;
}

void ZaProxyDxfFiler::pushBackItem() {
  m_state = kPeeked;
  ZaDwgStream* stream = m_valueInData ? m_pData : m_pStrings;
  stream->seek(m_valuePos, ZaDb::kSeekFromStart);
}

bool ZaProxyDxfFiler::atEOF() { return dataAtEnd() || ZPDF::endsSubclass(peekCode()); }

bool ZaProxyDxfFiler::atEndOfObject() { return dataAtEnd() || peekCode() == 0; }

bool ZaProxyDxfFiler::atExtendedData() { return !dataAtEnd() && peekCode() == 1001; }

bool ZaProxyDxfFiler::atEmbeddedObjectStart() {
  if (peekCode() != 101) return false;
  (void)m_pStrings->rdString();
  m_state = kReady;
  return true;
}

bool ZaProxyDxfFiler::atSubclassData(const ZaString& className) {
  if (peekCode() != 100) return false;
  std::int64_t mark = m_pStrings->tell();
  if (m_pStrings->rdString() == className) {
    m_state = kReady;
    return true;
  }
  m_pStrings->seek(mark, ZaDb::kSeekFromStart);
  return false;
}

void ZaProxyDxfFiler::skipData() {
  using K = ZaDxfCode;
  if (m_state == kReady) peekCode();
  m_state = kValuePending;
  K::Type kind = K::_getType(m_code);
  if (K::isTextKind(kind)) return (void)rdString();
  if (K::isObjectIdKind(kind)) return (void)rdObjectId();
  ZaGePoint3d point;
  ZaBinaryData chunk;
  switch (kind) {
    case K::kKindBool: return (void)rdBool();
    case K::kKindInt8:
    case K::kKindInt16: return (void)rdInt16();
    case K::kKindInt32: return (void)rdInt32();
    case K::kKindInt64: return (void)rdInt64();
    case K::kKindReal:
    case K::kKindAngle: return (void)rdDouble();
    case K::kKindPoint: return rdPoint3d(point);
    case K::kKindBinaryChunk: return rdBinaryChunk(chunk);
    default: m_state = kReady; return;
  }
}

// ---- reading values ----

void ZaProxyDxfFiler::takeValue() {
  if (m_state != kValuePending) throw ZaError(eBadDxfSequence);
  m_state = kReady;
}

void ZaProxyDxfFiler::rdString(ZaString& value) {
  takeValue();
  m_valuePos = m_pStrings->tell();
  m_valueInData = m_pStrings == m_pData;
  value = m_pStrings->rdString();
}

bool ZaProxyDxfFiler::rdBool() { return rdInt16() != 0; }
std::int8_t ZaProxyDxfFiler::rdInt8() { return std::int8_t(rdInt16()); }
std::uint8_t ZaProxyDxfFiler::rdUInt8() { return std::uint8_t(rdInt16()); }
std::uint16_t ZaProxyDxfFiler::rdUInt16() { return std::uint16_t(rdInt16()); }
std::uint32_t ZaProxyDxfFiler::rdUInt32() { return std::uint32_t(rdInt32()); }
std::uint64_t ZaProxyDxfFiler::rdUInt64() { return std::uint64_t(rdInt64()); }
double ZaProxyDxfFiler::rdAngle() { return rdDouble(); }

std::int16_t ZaProxyDxfFiler::rdInt16() {
  takeValue();
  return m_pData->rdInt16();
}

std::int32_t ZaProxyDxfFiler::rdInt32() {
  takeValue();
  return m_pData->rdInt32();
}

std::int64_t ZaProxyDxfFiler::rdInt64() {
  takeValue();
  return m_pData->rdInt64();
}

double ZaProxyDxfFiler::rdDouble() {
  takeValue();
  return m_pData->rdDouble();
}

ZaDbHandle ZaProxyDxfFiler::rdHandle() {
  takeValue();
  return m_pData->rdDbHandle();
}

ZaDbObjectId ZaProxyDxfFiler::rdObjectId() {
  takeValue();
  if (m_pRefs == nullptr || m_nextRef >= m_pRefs->size()) throw ZaError_InvalidIndex();
  return (*m_pRefs)[m_nextRef++].id;
}

void ZaProxyDxfFiler::rdPoint3d(ZaGePoint3d& value) {
  takeValue();
  value = m_pData->rdPoint3d();
}

void ZaProxyDxfFiler::rdPoint2d(ZaGePoint2d& value) {
  ZaGePoint3d p;
  rdPoint3d(p);
  value = ZaGePoint2d(p.x, p.y);
}

void ZaProxyDxfFiler::rdVector3d(ZaGeVector3d& value) {
  takeValue();
  value = m_pData->rdVector3d();
}

void ZaProxyDxfFiler::rdVector2d(ZaGeVector2d& value) {
  ZaGeVector3d v;
  rdVector3d(v);
  value = ZaGeVector2d(v.x, v.y);
}

void ZaProxyDxfFiler::rdScale3d(ZaGeScale3d& value) {
  takeValue();
  value = m_pData->rdScale3d();
}

void ZaProxyDxfFiler::rdBinaryChunk(ZaBinaryData& value) {
  takeValue();
  std::uint16_t count = std::uint16_t(m_pData->rdInt16());
  value.resize(count);
  if (count != 0) m_pData->rdBytes(value.asArrayPtr(), count);
}

// ---- writing items ----

void ZaProxyDxfFiler::wrName(int code, const ZaString& value) { wrString(code, value); }

void ZaProxyDxfFiler::wrString(int code, const ZaString& value) {
  m_pData->wrInt16(std::int16_t(code));
  m_pStrings->wrString(value);
}

void ZaProxyDxfFiler::wrInt16(int code, std::int16_t value) {
  m_pData->wrInt16(std::int16_t(code));
  m_pData->wrInt16(value);
}

void ZaProxyDxfFiler::wrBool(int code, bool value) { wrInt16(code, value ? 1 : 0); }
void ZaProxyDxfFiler::wrInt8(int code, std::int8_t value) { wrInt16(code, value); }
void ZaProxyDxfFiler::wrUInt8(int code, std::uint8_t value) { wrInt16(code, std::int16_t(value)); }
void ZaProxyDxfFiler::wrUInt16(int code, std::uint16_t value) { wrInt16(code, std::int16_t(value)); }
void ZaProxyDxfFiler::wrUInt32(int code, std::uint32_t value) { wrInt32(code, std::int32_t(value)); }
void ZaProxyDxfFiler::wrUInt64(int code, std::uint64_t value) { wrInt64(code, std::int64_t(value)); }
void ZaProxyDxfFiler::wrAngle(int code, double value, int precision) { wrDouble(code, value, precision); }

void ZaProxyDxfFiler::wrInt32(int code, std::int32_t value) {
  m_pData->wrInt16(std::int16_t(code));
  m_pData->wrInt32(value);
}

void ZaProxyDxfFiler::wrInt64(int code, std::int64_t value) {
  m_pData->wrInt16(std::int16_t(code));
  m_pData->wrInt64(value);
}

void ZaProxyDxfFiler::wrDouble(int code, double value, int /*precision*/) {
  m_pData->wrInt16(std::int16_t(code));
  m_pData->wrDouble(value);
}

void ZaProxyDxfFiler::wrHandle(int code, const ZaDbHandle& value) {
  m_pData->wrInt16(std::int16_t(code));
  m_pData->wrDbHandle(value);
}

void ZaProxyDxfFiler::wrObjectId(int code, const ZaDbObjectId& value) {
  m_pData->wrInt16(std::int16_t(code));
  if (m_pRefs != nullptr) m_pRefs->push_back(ZaDbTypedId{value, (code - 330) / 10});
  ++m_nextRef;
}

void ZaProxyDxfFiler::wrPoint3d(int code, const ZaGePoint3d& value, int /*precision*/) {
  m_pData->wrInt16(std::int16_t(code));
  m_pData->wrPoint3d(value);
}

void ZaProxyDxfFiler::wrPoint2d(int code, const ZaGePoint2d& value, int precision) {
  wrPoint3d(code, ZaGePoint3d(value.x, value.y, 0.0), precision);
}

void ZaProxyDxfFiler::wrVector3d(int code, const ZaGeVector3d& value, int /*precision*/) {
  m_pData->wrInt16(std::int16_t(code));
  m_pData->wrVector3d(value);
}

void ZaProxyDxfFiler::wrVector2d(int code, const ZaGeVector2d& value, int precision) {
  wrVector3d(code, ZaGeVector3d(value.x, value.y, 0.0), precision);
}

void ZaProxyDxfFiler::wrScale3d(int code, const ZaGeScale3d& value, int /*precision*/) {
  m_pData->wrInt16(std::int16_t(code));
  m_pData->wrScale3d(value);
}

void ZaProxyDxfFiler::wrBinaryChunk(int code, const std::uint8_t* bytes, std::uint32_t count) {
  m_pData->wrInt16(std::int16_t(code));
  if (count > ZPDF::kMaxChunk) throw ZaError(eInvalidInput);
  m_pData->wrInt16(std::int16_t(std::uint16_t(count)));
  if (count != 0) m_pData->wrBytes(bytes, count);
}

// ---- the proxy's own data ----

void ZaProxy2OrigDxfFiler::openR(ZaDbDatabase* db, ZaProxyStuff* proxy) {
  m_pProxy = proxy;
  m_dataBuf = ZPDF::bitsFrom(proxy->m_dataBits, proxy->m_dataBitCount);
  m_dataStream.openR(&m_dataBuf);
  m_stringsApart = !proxy->m_stringBits.empty();
  if (m_stringsApart) {
    m_stringBuf = ZPDF::bitsFrom(proxy->m_stringBits, proxy->m_stringBitCount);
    m_stringStream.openR(&m_stringBuf);
  }
  ZaProxyDxfFiler::openR(db, &m_dataStream, m_stringsApart ? &m_stringStream : nullptr, &proxy->m_references);
}

void ZaProxy2OrigDxfFiler::openW(ZaDbDatabase* db, ZaProxyStuff* proxy) {
  m_pProxy = proxy;
  m_dataBuf.setLogicalLength(0);
  m_dataStream.openW(m_dataBuf);
  m_stringsApart = proxy->m_dataVersion > ZPDF::kLastJoinedStrings;
  if (m_stringsApart) {
    m_stringBuf.setLogicalLength(0);
    m_stringStream.openW(m_stringBuf);
  }
  ZaProxyDxfFiler::openW(db, &m_dataStream, m_stringsApart ? &m_stringStream : nullptr, &proxy->m_references);
}

void ZaProxy2OrigDxfFiler::close() {
  if (m_state == kWriting) {
    m_dataStream.wrInt16(0);
    std::uint64_t bits = std::uint64_t(m_dataStream.tell());
    m_dataStream.close();
    ZPDF::bitsInto(m_dataBuf, bits, m_pProxy->m_dataBits, m_pProxy->m_dataBitCount);
    if (m_stringsApart) {
      bits = std::uint64_t(m_stringStream.tell());
      m_stringStream.close();
      ZPDF::bitsInto(m_stringBuf, bits, m_pProxy->m_stringBits, m_pProxy->m_stringBitCount);
    }
  } else {
    m_dataStream.close();
    if (m_stringsApart) m_stringStream.close();
  }
  m_state = kIdle;
}

ZaDb::DwgVersion ZaProxy2OrigDxfFiler::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (m_pProxy == nullptr) return ZaProxyDxfFiler::dwgVersion(maint);
  if (maint != nullptr) *maint = ZaDb::MaintReleaseVer(m_pProxy->m_maintVersion);
  return ZaDb::DwgVersion(m_pProxy->m_dataVersion);
}

// ---- re-encoding into an output stream ----

void ZaProxy2ProxyDxfFiler::openW(ZaDwgStream* out) { ZaProxyDxfFiler::openW(out->database(), out, out, nullptr); }

void ZaProxy2ProxyDxfFiler::close() {
  if (m_state == kWriting) m_pData->wrInt16(0);
  m_state = kIdle;
}

ZaDbObjectId ZaProxy2ProxyDxfFiler::rdObjectId() {
  takeValue();
  return ZaDbObjectId();
}

void ZaProxy2ProxyDxfFiler::wrObjectId(int code, const ZaDbObjectId& /*value*/) { m_pData->wrInt16(std::int16_t(code)); }
