// Parsing of record heads and making elements from records.
#include "dgn/elements/ZaDgRecordHead.h"

#include <cstring>

#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/registry/ZaDgnClassMap.h"
#include "runtime/rx/ZaError.h"

namespace {
// Turns the bytes of one record into an element. The head is parsed first for sizes and flags;
// then a key, taken from the level or from a field at a fixed offset, finds the class in the class
// map. When no class is found, or the class cannot read the record, a proxy chosen by the display
// and complex flags reads the same bytes. A head that does not parse gives a null pointer, while a
// proxy that fails to read throws.
std::uint32_t zadgHeadKeyAt(const std::uint8_t* bytes, const ZaDgRecordHead& head, std::uint32_t offset,
                            std::uint32_t width) {
  if (offset + width > head.recordSize) return 0;
  if (width == 1) return bytes[offset];
  // Two-byte keys are sign-extended, so 0xFFFF becomes 0xFFFFFFFF.
  if (width == 2) return std::uint32_t(std::int32_t(std::int16_t(zadgLoad16(bytes + offset))));
  return zadgLoad32(bytes + offset);
}

ZaRxClass* zadgHeadProxyClass(const ZaDgRecordHead& head) {
  if (head.isComplex) return head.hasDisplay ? ZaDgComplexProxyGraphicsElement::desc() : ZaDgComplexProxyElement::desc();
  return head.hasDisplay ? ZaDgProxyGraphicsElement::desc() : ZaDgProxyElement::desc();
}
}  // namespace

bool zadgParseRecordHead(const std::uint8_t* bytes, std::uint32_t size, ZaDgRecordHead& head) {
  head = ZaDgRecordHead();
  if (!bytes || size < Dgn8::SElementHeader::m_rawDataSize) return false;
  ZaDgRecordReader in(bytes, size);
  Dgn8::readElementHeader(in, head.header);
  // Sizes are stored as counts of 16-bit words after the first 4 bytes: 20 words make 44 bytes.
  // The sum is made in 64 bits because a large count would wrap in 32 and pass the size check.
  std::uint64_t total = 2ull * std::uint32_t(head.header.wordsToFollow) + 4;
  std::uint64_t fixed = 2ull * std::uint32_t(head.header.attributeOffset) + 4;
  if (total > size) return false;
  head.recordSize = std::uint32_t(total);
  head.invalidAttributeOffset = head.header.attributeOffset == 0;
  if (head.invalidAttributeOffset) fixed = total;
  // Some writers store a fixed part longer than the record: the record's
  // own size bounds it, as the element reader limits it.
  head.fixedBeyondRecord = fixed > total;
  if (head.fixedBeyondRecord) fixed = total;
  head.fixedSize = std::uint32_t(fixed);
  // Depends on the fixed size, so it has to follow the corrections above.
  head.hasDisplay = Dgn8::hasDisplayHeader(head.header.type, head.header.flags, head.fixedSize);
  head.isComplex = (head.header.flags & Dgn8::kHdrComplex) != 0;
  // A complex record with a display header needs 36 + 72 + 4 = 112 bytes; the check comes before
  // the reads that follow.
  std::uint32_t need = 36 + (head.hasDisplay ? 72 : 0) + (head.isComplex ? 4 : 0);
  if (need > head.fixedSize) return false;
  ZaDgRecordReader fixedPart(bytes, head.fixedSize);
  fixedPart.seek(36);
  if (head.hasDisplay) Dgn8::readDisplayHeader(fixedPart, head.display);
  if (head.isComplex) head.childCount = fixedPart.rdInt32();
  return true;
}

std::uint32_t zadgRecordClassKey(const std::uint8_t* bytes, const ZaDgRecordHead& head,
                                 std::uint32_t rememberedTableSubtype) {
  switch (head.header.type) {
    case 33:
      return zadgHeadKeyAt(bytes, head, 137, 1);
    case 91:
      return zadgHeadKeyAt(bytes, head, 36, 2);
    case 105:
      return zadgHeadKeyAt(bytes, head, 112, 4);
    case 95:
      // A level of 0 falls back to the subtype that the caller remembers.
      return head.header.level ? head.header.level : rememberedTableSubtype;
    default:
      return head.header.level;
  }
}

ZaDgElementPtr zadgElementFromRecord(const std::uint8_t* bytes, std::uint32_t size, ZaDg::FilerType filerType,
                                     std::uint32_t rememberedTableSubtype) {
  ZaDgRecordHead head;
  if (!zadgParseRecordHead(bytes, size, head)) return ZaDgElementPtr();
  std::uint16_t type = std::uint16_t(head.header.type);
  // The display properties are filled in only when the record has a display header, hence the
  // order of the two tests.
  bool is3d = head.hasDisplay && (head.display.properties & Dgn8::kProp3d);
  std::uint32_t key = zadgRecordClassKey(bytes, head, rememberedTableSubtype);
  ZaRxClass* cls = zaDgnClassMap() ? zaDgnClassMap()->findClass(type, ZaDgnClassMap::lookupKey(type, key, is3d))
                                   : nullptr;
  // The reader sees the record's own bytes. A record whose attribute offset
  // is 0 is read as all fixed part, its offset taken from its size.
  ZaBinaryData patched;
  // The change is made in a copy, so the caller's bytes stay as they are. The copy lives to the
  // end of the function because both the class and the proxy read from it.
  if (head.invalidAttributeOffset) {
    patched.resize(head.recordSize);
    std::memcpy(patched.asArrayPtr(), bytes, head.recordSize);
    zadgStore32(patched.asArrayPtr() + 12, std::uint32_t(head.header.wordsToFollow));
    bytes = patched.getPtr();
  }
  if (cls) {
    // A record its class cannot read (fields past its end) is kept as a
    // proxy, so that its bytes are not lost.
    ZaDgElementPtr element = ZaDgElement::cast(cls->create());
    try {
      ZaDgRecordReader in(bytes, head.recordSize, filerType);
      if (!element.isNull() && element->dgnIn(in) == eOk) return element;
    } catch (const ZaError& e) {
      // Only these two codes lead on to the proxy; other errors pass to the caller. A result other
      // than eOk also falls through to it.
      if (e.code() != eEndOfFile && e.code() != eInvalidInput) throw;
    }
  }
  ZaRxClass* proxy = zadgHeadProxyClass(head);
  if (!proxy) throw ZaError(eNotInitializedYet);
  ZaDgElementPtr element = ZaDgElement::cast(proxy->create());
  // A new reader starts again at the first byte, wherever the failed attempt stopped.
  ZaDgRecordReader in(bytes, head.recordSize, filerType);
  ZaResult r = element->dgnIn(in);
  if (r != eOk) throw ZaError(r);
  return element;
}
