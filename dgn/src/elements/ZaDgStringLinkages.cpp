// String linkages (id 0x56D2: a string id and a text) read and written on an
// element's raw linkage bytes, and raw linkages appended from a payload.
#include <cstring>

#include "dgn/elements/ZaDgElementImpl.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/linkage/ZaDgRecordLinkages.h"

namespace {
// Encodes, decodes and looks up string linkages in an element's linkage collection. A record holds
// a header word, the string id at byte 4, the text's byte length at 8 and the text from 12.
// Lookups narrow by linkage id first and then compare string ids; the getter decodes the match,
// while the setter builds a whole new record and replaces, adds or removes it.
constexpr std::uint16_t kDgStringLinkageId = 0x56D2;

std::uint32_t zadgStringIdOf(const ZaBinaryData& bytes) {
  // A record too short to hold an id reports 0xFFFFFFFF instead of reading past its end.
  return bytes.length() >= 8 ? zadgLoad32(bytes.getPtr() + 4) : 0xFFFFFFFFu;
}
}  // namespace

ZaString zadgStringLinkageText(const std::uint8_t* p, std::uint32_t size) {
  if (!p || size < 12) return ZaString();
  std::uint32_t length = zadgLoad32(p + 8);
  std::uint32_t available = size - 12;
  // The stored length is cut to the bytes really present, so a truncated record yields a shorter
  // text and no read beyond it.
  if (length > available) length = available;
  if (length == 0) return ZaString();
  bool wide = length >= 2 && p[12] == 0xFF && p[13] > 0xF0;
  if (!wide) return ZaString(reinterpret_cast<const char*>(p + 12), int(length), CP_CNT);
  std::uint32_t units = (length - 2) / 2;
  // A first unit of 1 after the marker means eight-bit text from byte 16; the marker and that unit
  // take 4 of the length, so 5 is the least that leaves a character.
  if (length >= 5 && zadgLoad16(p + 14) == 1)
    return ZaString(reinterpret_cast<const char*>(p + 16), int(length - 4), CP_UNDEFINED);
  while (units > 0 && zadgLoad16(p + 14 + 2 * (units - 1)) == 0) --units;
  std::wstring text;
  for (std::uint32_t i = 0; i < units; ++i) text.push_back(wchar_t(zadgLoad16(p + 14 + 2 * i)));
  return ZaString(text.c_str());
}

ZaBinaryData zadgStringLinkageRecord(std::uint32_t stringId, const ZaString& text) {
  const std::uint32_t n = std::uint32_t(text.getLength());
  // The 14 fixed bytes are header, id and length at 4 each plus the 2-byte marker; "AB" needs 18
  // bytes and stores a length of 6.
  ZaDgAttributeLinkageHeader header(kDgStringLinkageId, 2 * n + 14);
  ZaBinaryData record;
  record.resize(header.getLinkageDataSize(), 0);
  std::uint8_t* p = record.asArrayPtr();
  zadgStore32(p, header.getLinkageHeaderValue());
  zadgStore32(p + 4, stringId);
  zadgStore32(p + 8, 2 * n + 2);
  p[12] = 0xFF;
  p[13] = 0xFD;
  for (std::uint32_t i = 0; i < n; ++i) {
    const std::uint32_t unit = std::uint32_t(text.c_str()[i]);
    p[14 + 2 * i] = std::uint8_t(unit);
    p[15 + 2 * i] = std::uint8_t(unit >> 8);
  }
  return record;
}

ZaDgLinkageData::iterator ZaDgElementImpl::findStringLinkage(std::uint32_t stringId) {
  auto range = m_linkages.items().equal_range(kDgStringLinkageId);
  for (auto it = range.first; it != range.second; ++it)
    if (zadgStringIdOf(it->second.data) == stringId) return it;
  return m_linkages.items().end();
}

ZaString ZaDgElementImpl::getStringLinkage(std::uint32_t stringId) const {
  auto it = const_cast<ZaDgElementImpl*>(this)->findStringLinkage(stringId);
  return it == m_linkages.items().end() ? ZaString()
                                        : zadgStringLinkageText(it->second.data.getPtr(), it->second.data.length());
}

void ZaDgElementImpl::setStringLinkage(std::uint32_t stringId, const ZaString& text) {
  auto found = findStringLinkage(stringId);
  // Empty text means removal, so no empty linkage is stored; with nothing found there is nothing
  // to remove.
  if (text.isEmpty()) {
    if (found != m_linkages.items().end()) m_linkages.removeItem(found);
  } else {
    const ZaBinaryData record = zadgStringLinkageRecord(stringId, text);
    if (found != m_linkages.items().end())
      m_linkages.setItem(found, record.getPtr(), record.length());
    else
      m_linkages.addItem(record.getPtr(), record.length());
  }
  if (stringId == 38) updateLinkageBasedData(kDgStringLinkageId, true);
}

void ZaDgElementImpl::addLinkageData(std::uint16_t linkageId, const ZaBinaryData& payload) {
  ZaDgAttributeLinkageHeader header(linkageId, payload.length() + 4);
  std::uint32_t size = header.getLinkageDataSize();
  if (size < 4) return;
  ZaBinaryData record;
  record.resize(size, 0);
  zadgStore32(record.asArrayPtr(), header.getLinkageHeaderValue());
  // The copy is bounded by both the payload and the room after the header word; bytes not covered
  // stay zero.
  std::uint32_t copied = payload.length() < size - 4 ? payload.length() : size - 4;
  if (copied) std::memcpy(record.asArrayPtr() + 4, payload.getPtr(), copied);
  m_linkages.addItem(record.getPtr(), size);
}
