// The string, element version and B-rep linkages and their readers.
#include "dgn/linkage/ZaDgRecordLinkages.h"
#include "ZaDgLinkageHelpers.h"

#include <bit>
#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/linkage/ZaDgPropertyLinkages.h"
#include "runtime/rx/ZaError.h"

// Builds string, element version and B-rep linkages and gives back their payloads without the
// header word. The createObject functions make the implementation classes directly instead of
// going through a class descriptor. The string linkage leaves its record layout to
// zadgStringLinkageText and zadgStringLinkageRecord, while the other two read and write their
// fields one after another.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgStringLinkage, ZaDgAttributeLinkage)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgElementVersionLinkage, ZaDgAttributeLinkage)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgBrepLinkage, ZaDgAttributeLinkage)

namespace {
/// The payload of a whole record: its bytes after the header word.
void payloadOf(const ZaBinaryData& record, ZaBinaryData& data) {
  // A record of 4 bytes or fewer gives an empty payload; the test also keeps the unsigned
  // subtraction from wrapping.
  const std::uint32_t n = record.length() > 4 ? record.length() - 4 : 0;
  data.resize(n);
  if (n) std::memcpy(data.asArrayPtr(), record.getPtr() + 4, n);
}
}  // namespace

ZaSmartPtr<ZaDgStringLinkage> ZaDgStringLinkage::createObject(std::uint32_t stringId) {
  ZaSmartPtr<ZaDgStringLinkageImpl> linkage = ZaRxObjectImpl<ZaDgStringLinkageImpl>::createObject();
  linkage->setStringId(stringId);
  return ZaSmartPtr<ZaDgStringLinkage>(linkage.get());
}

ZaDgAttributeLinkagePtr ZaDgStringLinkageImpl::createObject(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<ZaDgStringLinkageImpl> linkage = ZaRxObjectImpl<ZaDgStringLinkageImpl>::createObject();
  // The id lies in bytes 4 to 7, right after the header. A shorter record leaves the id of a new
  // object.
  if (record && size >= 8) linkage->m_stringId = zadgLoad32(record + 4);
  linkage->m_text = zadgStringLinkageText(record, size);
  return ZaDgAttributeLinkagePtr(linkage.get());
}

void ZaDgStringLinkageImpl::getData(ZaBinaryData& data) const {
  // The helper builds a complete record, so its header has to be cut off to leave the payload.
  payloadOf(zadgStringLinkageRecord(m_stringId, m_text), data);
}

ZaDgAttributeLinkagePtr ZaDgElementVersionLinkageImpl::createObject(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<ZaDgElementVersionLinkageImpl> linkage = ZaRxObjectImpl<ZaDgElementVersionLinkageImpl>::createObject();
  linkage->readData(record, size);
  return ZaDgAttributeLinkagePtr(linkage.get());
}

void ZaDgElementVersionLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  const std::uint32_t word = in.rdUInt32();
  m_version = in.rdUInt32();
  // Both words are read before the header is changed, so an error in reading leaves the object as
  // it was.
  m_header.setLinkageHeaderValue(word);
}

void ZaDgElementVersionLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_version);
  data = out.data();
}

ZaDgAttributeLinkagePtr ZaDgBrepLinkage::createObject(std::uint16_t flag1, std::uint16_t flag2, double scale) {
  ZaSmartPtr<ZaDgBrepLinkageImpl> linkage = ZaRxObjectImpl<ZaDgBrepLinkageImpl>::createObject();
  linkage->setFlag1(flag1);
  linkage->setFlag2(flag2);
  linkage->setScale(scale);
  return ZaDgAttributeLinkagePtr(linkage.get());
}

ZaDgAttributeLinkagePtr ZaDgBrepLinkageImpl::createObject(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<ZaDgBrepLinkageImpl> linkage = ZaRxObjectImpl<ZaDgBrepLinkageImpl>::createObject();
  // The fields need 16 bytes (4 + 2 + 2 + 8). A null or shorter record still gives a linkage, with
  // the values of a new object, and not a null pointer.
  if (record && size >= 16) {
    ZaDgRecordReader in(record, size);
    linkage->m_header.setLinkageHeaderValue(in.rdUInt32());
    linkage->m_flag1 = in.rdUInt16();
    linkage->m_flag2 = in.rdUInt16();
    // An infinite, NaN or subnormal scale becomes 0, so a caller that divides by the scale must
    // expect 0.
    linkage->m_scale = zadg_linkage::saneDouble(in.rdDouble());
  }
  return ZaDgAttributeLinkagePtr(linkage.get());
}

// Writes 12 bytes in the order createObject reads them; with the header they reach the 16 bytes it
// asks for.
void ZaDgBrepLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt16(m_flag1);
  out.wrUInt16(m_flag2);
  out.wrDouble(m_scale);
  data = out.data();
}
