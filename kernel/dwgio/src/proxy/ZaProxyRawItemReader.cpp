// Items kept in their text-file form read back as typed values.
#include "proxy/ZaProxyRawItemReader.h"

#include <cmath>

#include "database/object/ZaDxfCode.h"
#include "dxf/ZaDxfTextCodec.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaStrToD.h"

// Walks a list of raw items with a single cursor and types each value only when an rd method asks
// for it. nextItem moves m_next past an item and returns its code, and the rd methods then read
// the item just before m_next, so nextItem has to come first. Point and vector reads take their
// further coordinates from the following items by moving the same cursor. open copies neither the
// items nor the source filer: it keeps the pointers and rewinds.
void ZaProxyRawItemReader::open(ZaDbCommonDxfFilerImpl* source, const ZaDxfRawItems* items) {
  m_pSource = source;
  m_pItems = items;
  m_next = 0;
  m_hasCurrent = false;
}

void ZaProxyRawItemReader::refuse() { throw ZaError(eNotApplicable); }

ZaDbDatabase* ZaProxyRawItemReader::database() const { return m_pSource ? m_pSource->database() : nullptr; }

ZaDb::DwgVersion ZaProxyRawItemReader::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  return m_pSource ? m_pSource->dwgVersion(maint) : ZaDbDxfFiler::dwgVersion(maint);
}

int ZaProxyRawItemReader::peekCode() const {
  return m_pItems && m_next < m_pItems->size() ? (*m_pItems)[m_next].code : -1;
}

// Section markers count as an end too, and stay unread, so the caller can go on with
// atSubclassData, atEmbeddedObjectStart or atExtendedData.
bool ZaProxyRawItemReader::atEOF() {
  const int code = peekCode();
  return code < 0 || code == 0 || code == 100 || code == 101 || code == 1001;
}
// Codes 0 and -1 (list used up) end the object; the markers 100, 101 and 1001 do not.
bool ZaProxyRawItemReader::atEndOfObject() { return peekCode() <= 0; }
bool ZaProxyRawItemReader::atExtendedData() { return peekCode() == 1001; }

bool ZaProxyRawItemReader::atSubclassData(const ZaString& className) {
  if (peekCode() != 100) return false;
  ++m_next;
  // rdString reads the item before m_next, so the marker must be current while its name is
  // compared.
  m_hasCurrent = true;
  if (rdString() == className) return true;
  --m_next;
  return false;
}

bool ZaProxyRawItemReader::atEmbeddedObjectStart() {
  if (peekCode() != 101) return false;
  ++m_next;
  m_hasCurrent = false;
  return true;
}

int ZaProxyRawItemReader::nextItem() {
  const int code = peekCode();
  if (code < 0) throw ZaError(eEndOfFile);
  ++m_next;
  m_hasCurrent = true;
  return code;
}

// Clearing the flag makes a second call in a row harmless: the cursor goes back by one item at
// most.
void ZaProxyRawItemReader::pushBackItem() {
  if (m_hasCurrent && m_next > 0) --m_next;
  m_hasCurrent = false;
}

const ZaDxfRawItem& ZaProxyRawItemReader::current() const {
  if (!m_hasCurrent || m_next == 0) throw ZaError(eBadDxfSequence);
  return (*m_pItems)[m_next - 1];
}

std::int64_t ZaProxyRawItemReader::integer() const { return zadxf::parseInt64(current().value.c_str()); }
double ZaProxyRawItemReader::real() const { return zaStrToD(current().value.c_str()); }

void ZaProxyRawItemReader::rdString(ZaString& value) {
  // caretDecode works in place, so it gets a copy; the kept item must stay as read.
  std::string bytes = current().value;
  zadxf::caretDecode(bytes);
  value = m_pSource->decodeText(bytes.data(), int(bytes.size()));
}

ZaDbHandle ZaProxyRawItemReader::rdHandle() { return ZaDbHandle(current().value.c_str()); }

ZaDbObjectId ZaProxyRawItemReader::rdObjectId() {
  const int code = current().code;
  return m_pSource->idForHandle(rdHandle(), code);
}

double ZaProxyRawItemReader::rdDouble() {
  const double v = real();
  // Groups of the angle kind hold degrees: 180 is returned as pi. Other kinds pass unchanged.
  return ZaDxfCode::_getType(current().code) == ZaDxfCode::kKindAngle ? v * zadxf::kPi / 180.0 : v;
}

double ZaProxyRawItemReader::rdAngle() { return real() * zadxf::kPi / 180.0; }

// On another code neither the cursor nor target changes, so the caller's default stands.
bool ZaProxyRawItemReader::takeComponent(int code, double& target) {
  if (peekCode() != code) return false;
  ++m_next;
  target = real();
  return true;
}

ZaGePoint3d ZaProxyRawItemReader::triple() {
  const int code = current().code;
  ZaGePoint3d p(real(), 0.0, 0.0);
  // With code 10 in hand, y is taken from a following 20 and z from a following 30. A missing one
  // stays 0, so a 10 followed directly by 30 still gets its z.
  takeComponent(code + 10, p.y);
  takeComponent(code + 20, p.z);
  return p;
}

void ZaProxyRawItemReader::rdPoint3d(ZaGePoint3d& value) { value = triple(); }
void ZaProxyRawItemReader::rdPoint2d(ZaGePoint2d& value) {
  const ZaGePoint3d p = triple();
  value = ZaGePoint2d(p.x, p.y);
}
void ZaProxyRawItemReader::rdVector3d(ZaGeVector3d& value) {
  const ZaGePoint3d p = triple();
  value = ZaGeVector3d(p.x, p.y, p.z);
}
void ZaProxyRawItemReader::rdVector2d(ZaGeVector2d& value) {
  const ZaGePoint3d p = triple();
  value = ZaGeVector2d(p.x, p.y);
}
void ZaProxyRawItemReader::rdScale3d(ZaGeScale3d& value) {
  const ZaGePoint3d p = triple();
  value = ZaGeScale3d(p.x, p.y, p.z);
}

void ZaProxyRawItemReader::rdBinaryChunk(ZaBinaryData& value) {
  std::vector<std::uint8_t> bytes;
  zadxf::hexDecode(current().value, bytes);
  value.resize(ZaBinaryData::size_type(bytes.size()));
  if (!bytes.empty()) std::copy(bytes.begin(), bytes.end(), value.asArrayPtr());
}
