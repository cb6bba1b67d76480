// The byte array, double array and bit mask linkages and their readers.
#include "dgn/linkage/ZaDgArrayLinkages.h"
#include "ZaDgLinkageHelpers.h"

#include <bit>
#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/linkage/ZaDgPropertyLinkages.h"
#include "runtime/rx/ZaError.h"

ZA_DEFINE_MEMBERS_EX(ZaDgByteArrayLinkage, ZaDgAttributeLinkage, L"ZaDgByteArrayLinkage",
                     ::zaRxNewObject<ZaDgByteArrayLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgDoubleArrayLinkage, ZaDgAttributeLinkage, L"ZaDgDoubleArrayLinkage",
                     ::zaRxNewObject<ZaDgDoubleArrayLinkageImpl>)
ZA_DEFINE_MEMBERS_EX(ZaDgBitMaskLinkage, ZaDgAttributeLinkage, L"ZaDgBitMaskLinkage",
                     ::zaRxNewObject<ZaDgBitMaskLinkageImpl>)


ZaDgAttributeLinkagePtr ZaDgByteArrayLinkageImpl::createObject(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<ZaDgByteArrayLinkage> linkage = zadg_linkage::createThrough<ZaDgByteArrayLinkage>();
  if (!static_cast<ZaDgByteArrayLinkageImpl*>(linkage.get())->setItemData(record, size))
    return ZaDgAttributeLinkagePtr();
  return ZaDgAttributeLinkagePtr(linkage.get());
}

bool ZaDgByteArrayLinkageImpl::setItemData(const std::uint8_t* record, std::uint32_t size) {
  if (!record || size <= 4) throw ZaError(eInvalidInput);
  m_header.setLinkageHeaderValue(zadgLoad32(record));
  return setData(record + 4, size - 4);
}

bool ZaDgByteArrayLinkageImpl::setData(const std::uint8_t* payload, std::uint32_t size) {
  ZaDgRecordReader in(payload, size);
  m_arrayId = in.rdUInt16();
  m_secondWord = in.rdUInt16();
  const std::uint32_t count = in.rdUInt32();
  if (count > in.remaining()) return false;
  m_bytes.resize(count);
  if (count) std::memcpy(m_bytes.asArrayPtr(), in.here(), count);
  return true;
}

void ZaDgByteArrayLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt16(m_arrayId);
  out.wrUInt16(m_secondWord);
  out.wrUInt32(m_bytes.length());
  if (m_bytes.length()) out.wrBytes(m_bytes.getPtr(), m_bytes.length());
  data = out.data();
}

ZaDgAttributeLinkagePtr ZaDgDoubleArrayLinkageImpl::createObject(const std::uint8_t* record, std::uint32_t size) {
  ZaSmartPtr<ZaDgDoubleArrayLinkage> linkage = zadg_linkage::createThrough<ZaDgDoubleArrayLinkage>();
  linkage->readData(record, size);
  return ZaDgAttributeLinkagePtr(linkage.get());
}

void ZaDgDoubleArrayLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  m_header.setLinkageHeaderValue(in.rdUInt32());
  m_arrayId = in.rdUInt32();
  const std::uint32_t count = in.rdUInt32();
  // The count is checked against the bytes before anything is kept.
  if (count > in.remaining() / 8) throw ZaError(eEndOfFile);
  for (std::uint32_t i = 0; i < count; ++i) m_items.push_back(zadg_linkage::saneDouble(in.rdDouble()));
}

void ZaDgDoubleArrayLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  out.wrUInt32(m_arrayId);
  out.wrUInt32(std::uint32_t(m_items.size()));
  for (double item : m_items) out.wrDouble(item);
  out.wrUInt32(0);
  data = out.data();
}

void ZaDgDoubleArrayLinkageImpl::setItem(std::uint32_t index, double value) {
  if (index < m_items.size()) m_items[index] = value;
}

void ZaDgDoubleArrayLinkageImpl::deleteItem(std::uint32_t index) {
  if (index < m_items.size()) m_items.erase(m_items.begin() + std::ptrdiff_t(index));
}

bool ZaDgBitMaskLinkageImpl::readRecord(const std::uint8_t* record, std::uint32_t size) {
  ZaDgRecordReader in(record, size);
  const std::uint32_t header = in.rdUInt32();
  const std::uint32_t id = in.rdUInt32();
  const std::uint32_t bits = in.rdUInt32();
  const std::uint32_t words = in.rdUInt32();
  // The word count is checked against the bytes before anything is kept.
  if (words > in.remaining() / 2) return false;
  m_header.setLinkageHeaderValue(header);
  m_id = id;
  m_bitCount = bits;
  m_mask.resize(2 * words);
  if (words) in.rdBytes(m_mask.asArrayPtr(), 2 * words);
  return true;
}

void ZaDgBitMaskLinkageImpl::readData(const std::uint8_t* record, std::uint32_t size) {
  if (!readRecord(record, size)) throw ZaError(eEndOfFile);
}

void ZaDgBitMaskLinkageImpl::getData(ZaBinaryData& data) const {
  ZaDgRecordWriter out;
  const std::uint32_t bytes = m_mask.length();
  out.wrUInt32(m_id);
  out.wrUInt32(m_bitCount);
  out.wrUInt32((bytes + 1) / 2);
  if (bytes) out.wrBytes(m_mask.getPtr(), bytes);
  for (std::uint32_t k = bytes; k % 8; ++k) out.wrUInt8(0);
  zadg_linkage::copyOut(out, data);
}
