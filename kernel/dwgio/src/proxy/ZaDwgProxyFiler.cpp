// The filer of conversions between objects and proxies.
#include "dwgio/proxy/ZaDwgProxyFiler.h"

#include "runtime/rx/ZaError.h"

ZaDwgProxyFiler::ZaDwgProxyFiler(ZaDbDatabase* db, ZaDb::DwgVersion version, ZaDb::MaintReleaseVer maint)
    : m_pDb(db), m_version(version), m_maint(maint) {}

ZaDwgProxyFiler::ZaDwgProxyFiler(ZaDbDatabase* db, const ZaProxyStuff* stuff)
    : m_pDb(db), m_version(ZaDb::kDHL_CURRENT), m_maint(ZaDb::kMReleaseCurrent) {
  if (!stuff) return;
  std::int32_t maint = 0;
  m_version = ZaDb::DwgVersion(stuff->drawingFormat(&maint));
  m_maint = ZaDb::MaintReleaseVer(maint);
}

ZaDwgProxyFiler::~ZaDwgProxyFiler() = default;

ZaDb::DwgVersion ZaDwgProxyFiler::dwgVersion(ZaDb::MaintReleaseVer* maint) const {
  if (maint) *maint = m_maint;
  return m_version;
}

void ZaDwgProxyFiler::openW(ZaBitBinaryData& data, ZaBitBinaryData* strings) {
  ZaDwgStream::openW(data);
  m_pDataBits = &data;
  m_pStringBits = strings;
  m_pStrings.reset();
  if (strings) {
    m_pStrings = std::make_unique<ZaStaticRxObject<ZaDwgR21Stream>>();
    m_pStrings->openW(*strings);
  }
  m_ids.clear();
  m_readPos = -1;
}

void ZaDwgProxyFiler::openR(const ZaBitBinaryData* data, const ZaBitBinaryData* strings) {
  ZaDwgStream::openR(data);
  m_pDataBits = m_pStringBits = nullptr;
  m_pStrings.reset();
  if (strings && !strings->isEmpty()) {
    m_pStrings = std::make_unique<ZaStaticRxObject<ZaDwgR21Stream>>();
    m_pStrings->openR(strings);
  }
  m_readPos = 0;
}

std::uint64_t ZaDwgProxyFiler::bytesLeft() const {
  std::uint64_t left = ZaDwgStream::bytesLeft();
  if (m_pStrings) left += m_pStrings->bytesLeft();
  const std::size_t read = m_readPos < 0 ? m_ids.size() : std::min(std::size_t(m_readPos), m_ids.size());
  return left + (m_ids.size() - read);
}

// The base cuts the buffer at the position, so the position goes to the
// end first: a filer that sought back keeps everything it wrote.
void ZaDwgProxyFiler::close() {
  if (m_pStrings) {
    const std::uint64_t stringBits = m_pStrings->length();
    m_pStrings->seek(0, ZaDb::kSeekFromEnd);
    m_pStrings->close();
    if (m_pStringBits) m_pStringBits->setBitSize(stringBits);
    m_pStrings.reset();
  }
  if (m_pDataBits) {
    const std::uint64_t bits = length();
    seek(0, ZaDb::kSeekFromEnd);
    ZaDwgStream::close();
    m_pDataBits->setBitSize(bits);
  } else {
    ZaDwgStream::close();
  }
  m_pDataBits = m_pStringBits = nullptr;
}

std::uint64_t ZaDwgProxyFiler::getStringStreamSizeInBits() const { return m_pStrings ? m_pStrings->length() : 0; }

ZaString ZaDwgProxyFiler::rdString() { return m_pStrings ? m_pStrings->rdString() : ZaDwgStream::rdString(); }

void ZaDwgProxyFiler::wrString(const ZaString& value) {
  if (m_pStrings) m_pStrings->wrString(value);
  else ZaDwgStream::wrString(value);
}

void ZaDwgProxyFiler::rdObjectIdRef(ZaDbObjectId& id, ZaDb::ReferenceType* kind) {
  const ZaDbTypedId& entry = nextId();
  id = entry.id;
  if (kind) *kind = ZaDb::ReferenceType(entry.kind);
}

const ZaDbTypedId& ZaDwgProxyFiler::nextId() {
  if (m_readPos < 0 || std::size_t(m_readPos) >= m_ids.size()) throw ZaError_InvalidIndex();
  return m_ids[std::size_t(m_readPos++)];
}
