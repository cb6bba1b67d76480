// The filer of conversions between objects and proxies.
#include "dwgio/proxy/ZaDwgProxyFiler.h"

#include <algorithm>

#include "runtime/rx/ZaError.h"

ZaDwgProxyFiler::ZaDwgProxyFiler(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint)
    : m_pDb(db), m_version(version), m_maint(maint) {}

ZaDb::DwgVersion ZaDwgProxyFiler::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = m_maint;
  return m_version;
}

void ZaDwgProxyFiler::openW(ZaBinaryData& data, ZaBinaryData* strings) {
  ZaDwgStream::openW(data);
  m_hasStrings = strings != nullptr;
  if (strings) m_strings.openW(*strings);
  m_ids.clear();
  m_nextId = 0;
}

void ZaDwgProxyFiler::openR(const ZaBitBinaryData* data, const ZaBitBinaryData* strings,
                            const std::vector<ZaDbTypedId>& refs) {
  ZaDwgStream::openR(data);
  m_hasStrings = strings != nullptr && strings->getBitSize() != 0;
  if (m_hasStrings) m_strings.openR(strings);
  m_ids = refs;
  m_nextId = 0;
}

std::uint64_t ZaDwgProxyFiler::bytesLeft() const {
  std::uint64_t left = ZaDwgStream::bytesLeft();
  if (m_hasStrings) left += m_strings.bytesLeft();
  return left + (m_ids.size() - std::min(m_nextId, m_ids.size()));
}

void ZaDwgProxyFiler::close() {
  if (m_hasStrings) m_strings.close();
  m_hasStrings = false;
  ZaDwgStream::close();
}

std::uint64_t ZaDwgProxyFiler::stringBits() const { return m_hasStrings ? std::uint64_t(m_strings.tell()) : 0; }

ZaString ZaDwgProxyFiler::rdString() { return m_hasStrings ? m_strings.rdString() : ZaDwgStream::rdString(); }

void ZaDwgProxyFiler::wrString(const ZaString& value) {
  if (m_hasStrings) m_strings.wrString(value);
  else ZaDwgStream::wrString(value);
}

ZaDbObjectId ZaDwgProxyFiler::nextId() {
  if (m_nextId >= m_ids.size()) throw ZaError_DwgObjectImproperlyRead();
  return m_ids[m_nextId++].id;
}
