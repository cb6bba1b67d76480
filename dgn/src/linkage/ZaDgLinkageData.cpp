// The linkage header word and the raw linkage container of an element.
#include "dgn/linkage/ZaDgLinkageData.h"

#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "runtime/rx/ZaError.h"

// Packs and unpacks the 32-bit word that begins a linkage record, and keeps an element's records
// as raw bytes under their primary id. ZaDgLinkageData::readData cuts a run of linkages at the
// sizes these words give, and writeData joins the stored records again. Records added or replaced
// singly pass through checkedCopy, which insists that header and byte count agree.
ZaDgAttributeLinkageHeader::ZaDgAttributeLinkageHeader() : m_value(0x00001000u) {}

ZaDgAttributeLinkageHeader::ZaDgAttributeLinkageHeader(std::uint16_t primaryId, std::uint32_t size)
    : m_value(0x00001000u) {
  set(primaryId, size);
}

// The id must come first: it sets or clears the user data flag, on which setLinkageDataSize
// depends.
void ZaDgAttributeLinkageHeader::set(std::uint16_t primaryId, std::uint32_t size) {
  setPrimaryId(primaryId);
  setLinkageDataSize(size);
}

std::uint16_t ZaDgAttributeLinkageHeader::getPrimaryId() const {
  return getUserDataFlag() ? std::uint16_t(m_value >> 16) : 0;
}

void ZaDgAttributeLinkageHeader::setPrimaryId(std::uint16_t primaryId) {
  setUserDataFlag(primaryId != 0);
  m_value = (m_value & 0xFFFFu) | (std::uint32_t(primaryId) << 16);
}

std::uint32_t ZaDgAttributeLinkageHeader::getLinkageDataSize() const {
  if (!getUserDataFlag()) return 8;
  // The count leaves out the first 2 bytes, so 7 words mean 16 bytes. The remote form below counts
  // the whole record in units of 2 << shift bytes.
  if (!getRemoteFlag()) return getSizeInWords() * 2u + 2u;
  return getSizeInWords() * (2u << getSizeShift());
}

void ZaDgAttributeLinkageHeader::setLinkageDataSize(std::uint32_t size) {
  setRemoteFlag(false);
  setSizeShift(0);
  if (!getUserDataFlag()) {
    setSizeInWords(0);
    return;
  }
  if (size < 256) {
    // A zero size has no count of its own; it takes the smallest record.
    std::uint32_t rounded = size == 0 ? 8 : (size + 7) & ~7u;
    // 20 bytes round up to 24 and are stored as 11 words, which read back as 24.
    setSizeInWords(std::uint16_t(rounded / 2 - 1));
    return;
  }
  // Sizes beyond a 4-bit shift cannot be expressed; the largest shift is kept.
  for (std::uint32_t shift = 1; shift <= 15; ++shift) {
    // 1022 bytes would need 256 units of 4, one too many for the count, so shift 2 stores 128
    // units of 8, read back as 1024.
    std::uint64_t unit = 2ull << shift;
    std::uint64_t words = (size + unit - 1) / unit;
    if (words <= 255 || shift == 15) {
      setSizeShift(std::uint16_t(shift));
      setSizeInWords(std::uint16_t(words > 255 ? 255 : words));
      setRemoteFlag(true);
      return;
    }
  }
}

void ZaDgLinkageData::readData(const std::uint8_t* data, std::uint32_t size) {
  m_items.clear();
  if (!data) return;
  std::uint32_t pos = 0;
  while (size - pos >= 4) {
    ZaDgAttributeLinkageHeader header;
    header.setLinkageHeaderValue(zadgLoad32(data + pos));
    std::uint32_t length = header.getLinkageDataSize();
    // A record that claims more than is left ends the read; the items before it are kept. This
    // also keeps pos within size, so the subtraction cannot wrap.
    if (length > size - pos) break;
    // A size of 0 takes all the remaining bytes, otherwise the loop would not advance.
    if (length == 0) length = size - pos;
    Item item;
    item.data.resize(length);
    std::memcpy(item.data.asArrayPtr(), data + pos, length);
    m_items.emplace(header.getPrimaryId(), std::move(item));
    pos += length;
  }
}

// With clearModified the bit is cleared in the stored items too, not just in the output.
void ZaDgLinkageData::writeData(ZaBinaryData& out, bool clearModified) const {
  out.clear();
  for (auto& [id, item] : m_items) {
    // The modified bit sits in the second byte, which even a 2-byte record has.
    if (clearModified && item.data.length() >= 2 && (item.data[1] & 0x20)) item.data[1] &= 0xDF;
    out.append(item.data);
  }
}

ZaBinaryData ZaDgLinkageData::checkedCopy(const std::uint8_t* record, std::uint32_t size) {
  if (!record || size < 4) throw ZaError(eInvalidInput);
  ZaDgAttributeLinkageHeader header;
  header.setLinkageHeaderValue(zadgLoad32(record));
  if (header.getLinkageDataSize() != size) throw ZaError(eInvalidInput);
  ZaBinaryData bytes;
  bytes.resize(size);
  std::memcpy(bytes.asArrayPtr(), record, size);
  return bytes;
}

ZaDgLinkageData::iterator ZaDgLinkageData::addItem(const std::uint8_t* record, std::uint32_t size) {
  ZaBinaryData bytes = checkedCopy(record, size);
  ZaDgAttributeLinkageHeader header;
  header.setLinkageHeaderValue(zadgLoad32(record));
  return m_items.emplace(header.getPrimaryId(), Item{std::move(bytes)});
}

// The item keeps its old key, so the new record should have the same primary id. If the check
// throws, the old bytes remain.
void ZaDgLinkageData::setItem(iterator pos, const std::uint8_t* record, std::uint32_t size) {
  pos->second.data = checkedCopy(record, size);
}
