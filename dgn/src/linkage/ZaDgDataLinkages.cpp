// The database, filter member, XML and reference attach path linkages and
// their readers.
#include "dgn/linkage/ZaDgDataLinkages.h"
#include "ZaDgLinkageHelpers.h"

#include <vector>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/elements/ZaDgUtil.h"
#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDgDBLinkage, ZaDgAttributeLinkage)
ZA_DEFINE_MEMBERS_EX(ZaDgFilterMemberLinkage, ZaDgAttributeLinkage, L"ZaDgFilterMemberLinkage",
                     ::zaRxNewObject<ZaDgFilterMemberLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgXmlLinkage, ZaDgAttributeLinkage, L"ZaDgXmlLinkage", ::zaRxNewObject<ZaDgXmlLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgReferenceAttachPathLinkage, ZaDgAttributeLinkage, L"ZaDgReferenceAttachPathLinkage",
                     ::zaRxNewObject<ZaDgReferenceAttachPathLinkageImpl>)

namespace {
/// Primary id by database type.
constexpr std::uint16_t kDBPrimaryIds[] = {0x0F81, 0x0020, 0x3948, 0x3A77, 0x5E62,
                                           0x5800, 0x6091, 0x71FB, 0x4F58, 0x1971};
constexpr std::uint32_t kXmlContainerWords = 6;

/// `count` bytes of the reader as a narrow string decoded the DGN way.
ZaString readNarrowText(ZaDgRecordReader& in, std::uint32_t count) {
  ZaBinaryData bytes;
  bytes.resize(count + 1);
  in.rdBytes(bytes.asArrayPtr(), count);
  bytes.asArrayPtr()[count] = 0;
  return Dgn8::getString(bytes);
}

/// `count` bytes of the reader as UTF-16 units, ending before a zero unit.
ZaString readWideText(ZaDgRecordReader& in, std::uint32_t count) {
  if (count > in.remaining()) throw ZaError(eEndOfFile);
  std::vector<std::uint8_t> bytes(count);
  in.rdBytes(bytes.data(), count);
  ZaString text;
  for (std::uint32_t i = 0; i + 1 < count; i += 2) {
    const wchar_t unit = wchar_t(bytes[i] | bytes[i + 1] << 8);
    if (unit == 0) break;
    text += unit;
  }
  return text;
}

void writeWideText(ZaDgRecordWriter& out, const ZaString& text) {
  for (int i = 0; i < text.getLength(); ++i) out.wrUInt16(std::uint16_t(text.getAt(i)));
}

void padToEight(ZaDgRecordWriter& out) {
  while (out.tell() % 8) out.wrUInt8(0);
}
}  // namespace

// ----- Database linkage -----
std::uint16_t ZaDgDBLinkage::primaryIdOf(DBType type) {
  if (type > kLastDBType) throw ZaError(eIllegalEntityType);
  return kDBPrimaryIds[type];
}

bool ZaDgDBLinkage::typeOf(std::uint16_t primaryId, DBType& type) {
  for (std::uint32_t i = 0; i <= kLastDBType; ++i) {
    if (kDBPrimaryIds[i] != primaryId) continue;
    type = DBType(i);
    return true;
  }
  return false;
}

ZaSmartPtr<ZaDgDBLinkage> ZaDgDBLinkage::createObject(DBType type) {
  if (!desc()) throw ZaError(eNotInitializedYet);
  return ZaSmartPtr<ZaDgDBLinkage>(ZaRxObjectImpl<ZaDgDBLinkageImpl>::createObject(type).get());
}

ZaDgDBLinkageImpl::ZaDgDBLinkageImpl(DBType type) : m_type(type) { m_header.setPrimaryId(primaryIdOf(type)); }

void ZaDgDBLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt16(kKnownFlags);
  out.wrUInt16(m_entity);
  out.wrUInt32(m_msLink);
  out.wrUInt32(m_linkWord);
  zadg_linkage::copyOut(out, data);
}

ZaDgAttributeLinkageHeader ZaDgDBLinkageImpl::getLinkageHeader(bool recompute) const {
  ZaDgAttributeLinkageHeader header = m_header;
  if (recompute) {
    ZaBinaryData payload;
    getData(payload);
    header.setLinkageDataSize(payload.length() + ZaDgAttributeLinkageHeader::getRawDataSize());
  }
  return header;
}

void ZaDgDBLinkageImpl::setLinkageHeader(const ZaDgAttributeLinkageHeader& header) {
  m_header.setInfoLinkageFlag(header.getInfoLinkageFlag());
  m_header.setModifiedFlag(header.getModifiedFlag());
}

void ZaDgDBLinkageImpl::setMSLink(std::uint32_t link) {
  if (link >= 0x80000000u) throw ZaError(eInvalidInput);
  m_msLink = link;
}

ZaDgAttributeLinkagePtr readDBLinkage(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  ZaDgAttributeLinkageHeader header;
  header.setLinkageHeaderValue(in.rdUInt32());
  ZaDgDBLinkage::DBType type;
  if (!ZaDgDBLinkage::typeOf(header.getPrimaryId(), type)) return {};
  ZaSmartPtr<ZaDgDBLinkage> linkage = ZaDgDBLinkage::createObject(type);
  if (in.rdUInt16() != ZaDgDBLinkage::kKnownFlags) return {};
  linkage->setTableEntityId(in.rdUInt16());
  // A link the setter would refuse keeps the record as its bytes rather than
  // failing every linkage query of the element.
  const std::uint32_t msLink = in.rdUInt32();
  if (msLink >= 0x80000000u) return {};
  linkage->setMSLink(msLink);
  static_cast<ZaDgDBLinkageImpl*>(linkage.get())->setLinkWord(in.rdUInt32());
  linkage->setLinkageHeader(header);
  return ZaDgAttributeLinkagePtr(linkage.get());
}

// ----- Filter member linkage -----
ZaDgAttributeLinkagePtr ZaDgFilterMemberLinkageImpl::createObject(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<ZaDgFilterMemberLinkage> linkage = zadg_linkage::createThrough<ZaDgFilterMemberLinkage>();
  if (!static_cast<ZaDgFilterMemberLinkageImpl*>(linkage.get())->setItemData(record, size)) return {};
  return ZaDgAttributeLinkagePtr(linkage.get());
}

bool ZaDgFilterMemberLinkageImpl::setItemData(const std::uint8_t* record, std::uint32_t size) {
  if (!record || size <= 4) throw ZaError(eInvalidInput);
  m_header.setLinkageHeaderValue(zadgLoad32(record));
  return setData(record + 4, size - 4);
}

bool ZaDgFilterMemberLinkageImpl::setData(const std::uint8_t* payload, std::uint32_t size) {
  ZaDgRecordReader in(payload, size);
  m_memberId = in.rdUInt32();
  m_type = ZaDgFilterMemberType(in.rdInt16());
  in.rdUInt16();
  const std::uint32_t nameBytes = in.rdUInt32();
  const std::uint32_t expressionBytes = in.rdUInt32();
  const std::uint32_t total = in.rdUInt32();
  if (nameBytes > in.remaining()) throw ZaError(eEndOfFile);
  if (nameBytes) m_name = readNarrowText(in, nameBytes);
  // The stored total decides whether the expression is there, as written.
  if (expressionBytes && std::uint64_t(size) >= std::uint64_t(total) + 20 && expressionBytes <= in.remaining())
    m_expression = readNarrowText(in, expressionBytes);
  return true;
}

void ZaDgFilterMemberLinkageImpl::getData(ZaBinaryData& data) const {
  const ZaAnsiString name(m_name, CP_CNT), expression(m_expression, CP_CNT);
  const std::uint32_t a = std::uint32_t(name.getLength()), b = std::uint32_t(expression.getLength());
  ZaDgRecordWriter out;
  out.wrUInt32(m_memberId);
  out.wrUInt16(std::uint16_t(m_type));
  out.wrUInt16(0);
  out.wrUInt32(a);
  out.wrUInt32(b);
  out.wrUInt32(a + b);
  out.wrBytes(name.c_str(), a);
  out.wrBytes(expression.c_str(), b);
  // The texts are padded to a multiple of 8 on their own, after the 20 fixed
  // bytes: so the record with its header word is one too.
  for (std::uint32_t n = (a + b) % 8 ? 8 - (a + b) % 8 : 0; n; --n) out.wrUInt8(0);
  zadg_linkage::copyOut(out, data);
}

// ----- XML linkage -----
void ZaDgXmlLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  for (std::uint32_t i = 0; i < kXmlContainerWords; ++i) in.rdUInt32();
  const std::uint32_t nameBytes = in.rdUInt32();
  if (nameBytes) m_name = readWideText(in, nameBytes);
  const std::uint32_t xmlBytes = in.rdUInt32();
  if (xmlBytes) m_xml = readWideText(in, xmlBytes);
}

void ZaDgXmlLinkageImpl::getData(ZaBinaryData& data) const {
  const std::uint32_t total = 2 * std::uint32_t(m_name.getLength() + m_xml.getLength()) + 20;
  ZaDgRecordWriter out;
  for (std::uint32_t word : {1u, 0u, total, 1u, total, total - 8}) out.wrUInt32(word);
  // A text's zero unit is counted in its size, so the reader finds the next
  // size right after it.
  for (const ZaString* text : {&m_name, &m_xml}) {
    const std::uint32_t units = text->isEmpty() ? 0 : std::uint32_t(text->getLength()) + 1;
    out.wrUInt32(2 * units);
    writeWideText(out, *text);
    if (units) out.wrUInt16(0);
  }
  padToEight(out);
  zadg_linkage::copyOut(out, data);
}

ZaDgAttributeLinkagePtr readXmlLinkage(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<ZaDgXmlLinkage> linkage = zadg_linkage::createThrough<ZaDgXmlLinkage>();
  linkage->readData(record, size);
  return ZaDgAttributeLinkagePtr(linkage.get());
}

// ----- Reference attach path linkage -----
void ZaDgReferenceAttachPathLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  m_keptWords[0] = in.rdUInt32();
  m_keptWords[1] = in.rdUInt32();
  const std::uint32_t length = in.rdUInt32();
  if (length > in.remaining() / 8) throw ZaError(eEndOfFile);
  for (std::uint32_t i = 0; i < length; ++i) m_path.append(in.rdUInt64());
}

void ZaDgReferenceAttachPathLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_keptWords[0]);
  out.wrUInt32(m_keptWords[1]);
  out.wrUInt32(getPathLength());
  for (std::uint64_t id : m_path) out.wrUInt64(id);
  zadg_linkage::copyOut(out, data);
}

std::uint64_t ZaDgReferenceAttachPathLinkageImpl::getPathItem(std::uint32_t index) const {
  return index < getPathLength() ? m_path[index] : 0;
}

void ZaDgReferenceAttachPathLinkageImpl::setPathItem(std::uint64_t id, std::uint32_t index) {
  if (index < getPathLength()) m_path.setAt(index, id);
}

void ZaDgReferenceAttachPathLinkageImpl::deletePathItem(std::uint32_t index) {
  if (index < getPathLength()) m_path.removeAt(index);
}

ZaDgAttributeLinkagePtr readReferenceAttachPathLinkage(const std::uint8_t* record, std::uint32_t size) {
  try {
    ZaSmartPtr<ZaDgReferenceAttachPathLinkage> linkage = zadg_linkage::createThrough<ZaDgReferenceAttachPathLinkage>();
    linkage->readData(record, size);
    return ZaDgAttributeLinkagePtr(linkage.get());
  } catch (const ZaError&) {
    return {};
  }
}
