// Item layouts of extended data: sizes, codes, texts and handles, each read
// checked against the bytes left in the buffer.
#include <algorithm>
#include <cstring>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/io/ZaByteReader.h"
#include "filing/ZaDbCodePage.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaPlatformStreamer.h"
#include "database/object/ZaXDataIterator.h"

namespace {
// Fills bytes that beforeWriteItem has opened up, until the setter that called it writes the code
// and value.
constexpr std::uint8_t kFiller = 0xCD;

void itemWriteLE16(std::uint8_t* p, unsigned v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}


[[noreturn]] void badItem() { throw ZaError(eInvalidGroupCode); }
// Text lengths are stored in 16 bits, and itemWriteLE16 would silently drop the higher bits of a
// longer one.
void checkTextLength(unsigned length) {
  if (length > 0xFFFF) throw ZaError(eInvalidInput);
}
}  // namespace

// A pattern the check does not accept reads as 0.0. The cursor moves on by 8 either way, so the
// coordinates after it are still read from the right place.
double getValidDouble(const std::uint8_t*& cursor) {
  double value = 0.0;
  if (isValidNonZeroIEEEDouble(cursor)) std::memcpy(&value, cursor, sizeof value);
  cursor += 8;
  return value;
}

// Keeps a pointer to the caller's buffer, which must outlive the iterator's use. The cached type
// and size belong to the item at m_position, so whatever moves the position clears them.
void ZaXDataIteratorImpl::init(ZaBinaryData* data, unsigned start, unsigned end) {
  m_pData = data;
  m_position = start;
  m_end = end;
  clearCaches();
}

void ZaXDataIteratorImpl::start() {
  m_position = 0;
  clearCaches();
}

// Steps over the code and the data. An unknown code or a truncated item throws in dataSize(), and
// the position stays where it was.
void ZaXDataIteratorImpl::next() {
  m_position += dataSize() + unsigned(restypeSize());
  clearCaches();
}

void ZaXDataIteratorImpl::setPosition(unsigned position) {
  m_position = position;
  clearCaches();
}

ZaDxfCode::Type ZaXDataIteratorImpl::type() {
  if (m_typeCache == 0) m_typeCache = ZaDxfCode::_getType(curRestype());
  return ZaDxfCode::Type(m_typeCache);
}

const std::uint8_t* ZaXDataIteratorImpl::data() const { return m_pData->getPtr() + m_position + restypeSize(); }

// Checks that count bytes of data follow the code, within both the buffer and the application. The
// sum is 64-bit so that a large position cannot wrap round. With a one-byte code at position 30, 8
// bytes would end at 39, which throws if the application ends at 35.
const std::uint8_t* ZaXDataIteratorImpl::need(unsigned count) const {
  std::uint64_t endOfData = std::uint64_t(m_position) + unsigned(restypeSize()) + count;
  // An application's values never reach into the bytes after its end.
  std::uint64_t limit = m_pData ? std::min<std::uint64_t>(m_pData->size(), m_end) : 0;
  if (endOfData > limit) badItem();
  return data();
}

unsigned ZaXDataIteratorImpl::dataSize() {
  // Zero means not yet measured; no item has an empty data part, so it cannot be a real size.
  if (m_sizeCache) return unsigned(m_sizeCache);
  unsigned size = 8;
  switch (type()) {
    case ZaDxfCode::kKindNone: badItem();
    case ZaDxfCode::kKindName:
    // Code 1002 is a brace kept as one byte in both layouts. Other texts are measured by
    // textDataSize(), which the R21 class replaces.
    case ZaDxfCode::kKindString: size = curRestype() == 1002 ? 1 : textDataSize(); break;
    case ZaDxfCode::kKindBool:
    case ZaDxfCode::kKindInt8: size = 1; break;
    case ZaDxfCode::kKindInt16: size = 2; break;
    case ZaDxfCode::kKindInt32: size = 4; break;
    case ZaDxfCode::kKindPoint: size = 24; break;
    case ZaDxfCode::kKindBinaryChunk: size = 1u + itemBytes(1).u8(); break;
    default: break;
  }
  need(size);  // a truncated item is refused before anyone steps over it
  m_sizeCache = int(size);
  return size;
}

ZaByteReader ZaXDataIteratorImpl::itemBytes(unsigned count) const { return ZaByteReader(need(count), count); }

// A 16-bit length, a code page byte, then the characters: a two-character single-byte text takes 3
// + 2 = 5 bytes.
unsigned ZaXDataIteratorImpl::textDataSize() { return 3u + itemBytes(3).u16le(); }

int ZaXDataIteratorImpl::curRestype() const {
  if (!m_pData || m_position >= m_pData->size()) throw ZaError_InvalidIndex();
  return m_pData->getPtr()[m_position] + 1000;
}

void ZaXDataIteratorImpl::setRestype(int code) {
  if (code < 1000) badItem();
  if (!m_pData || m_position >= m_pData->size()) throw ZaError_InvalidIndex();
  m_pData->at(m_position) = std::uint8_t(code - 1000);
  // Only the type is forgotten. The cached size was just set by beforeWriteItem for the new value
  // and must survive.
  m_typeCache = 0;
}

// Makes room for a value at the current position: appends an item at the buffer's end, otherwise
// resizes the current item and keeps those behind it. Going from 5 data bytes to 8 inserts 3 after
// the old data; going to 2 removes the last 3. The position does not move.
std::uint8_t* ZaXDataIteratorImpl::beforeWriteItem(unsigned newDataSize) {
  unsigned size = bufferSize();
  if (!m_pData || m_position > size) throw ZaError_InvalidIndex();
  unsigned rs = unsigned(restypeSize());
  if (m_position == size) {
    m_pData->resize(size + rs + newDataSize, kFiller);
  } else {
    unsigned old = dataSize();
    unsigned at = m_position + rs + old;
    if (newDataSize > old) m_pData->insert(m_pData->begin_non_const() + at, newDataSize - old, kFiller);
    if (newDataSize < old) m_pData->removeSubArray(m_position + rs + newDataSize, at - 1);
  }
  m_sizeCache = int(newDataSize);
  return m_pData->asArrayPtr() + m_position + rs;
}

ZaString ZaXDataIteratorImpl::getString() {
  if (curRestype() == 1002) return itemBytes(1).u8() ? L"}" : L"{";
  ZaByteReader r = itemBytes(3 + itemBytes(3).u16le());
  const std::uint16_t n = r.u16le();
  const auto codepage = ZaCodePageId(r.u8());
  const std::string_view text = r.chars(n);
  return ZaString(text.data(), int(text.size()), codepage);
}

void ZaXDataIteratorImpl::setString(int code, const ZaString& text) {
  if (code < 1000) badItem();
  if (code == 1002) {
    beforeWriteItem(1);
    setRestype(code);
    // Anything that does not start with a closing brace, the empty text included, is stored as an
    // opening one.
    m_pData->at(m_position + 1) = text.getLength() > 0 && text.c_str()[0] == L'}' ? 1 : 0;
    return;
  }
  ZaCodePageId codepage = zaDbSystemCodePage();
  // The text is converted first because the stored length counts bytes in the code page, not
  // characters.
  ZaAnsiString narrow(text, codepage);
  unsigned n = unsigned(narrow.getLength());
  checkTextLength(n);
  beforeWriteItem(3 + n);
  setRestype(code);
  std::uint8_t* p = m_pData->asArrayPtr() + m_position + 1;
  itemWriteLE16(p, n);
  p[2] = std::uint8_t(codepage);
  if (n) std::memcpy(p + 3, narrow.c_str(), n);
}

// Handles are stored with the high byte first, unlike the numbers: handle 0x2F is seven zero bytes
// and then 2F.
ZaDbHandle ZaXDataIteratorImpl::getHandle() {
  return ZaDbHandle(itemBytes(8).u64be());
}

void ZaXDataIteratorImpl::setHandle(int code, const ZaDbHandle& handle) {
  if (code < 1000) badItem();
  beforeWriteItem(8);
  setRestype(code);
  std::uint8_t* p = m_pData->asArrayPtr() + m_position + restypeSize();
  std::uint64_t value = handle;
  for (int i = 7; i >= 0; --i, value >>= 8) p[i] = std::uint8_t(value);
}

// A 16-bit count of two-byte units and no code page byte, so a two-unit text takes 2 + 4 = 6
// bytes.
unsigned ZaXDataR21IteratorImpl::textDataSize() { return 2u + 2u * itemBytes(2).u16le(); }

ZaString ZaXDataR21IteratorImpl::getString() {
  if (curRestype() == 1002) return itemBytes(1).u8() ? L"}" : L"{";
  const unsigned n = itemBytes(2).u16le();
  // The whole text is checked against the buffer before any unit is read, so the loop below needs
  // no check of its own.
  ZaByteReader r = itemBytes(2 + 2 * n);
  r.skip(2);
  const std::uint8_t* units = r.data() + 2;
  // The value ends at its first zero unit, if it holds one.
  unsigned length = 0;
  while (length < n && r.u16le() != 0) ++length;
  return ZaPlatformStreamer::getUnicodeStrFromBuffer(units, int(length));
}

void ZaXDataR21IteratorImpl::setString(int code, const ZaString& text) {
  // Braces are laid out alike in both formats, and the base version also refuses codes below 1000.
  if (code == 1002 || code < 1000) return ZaXDataIteratorImpl::setString(code, text);
  unsigned m = unsigned(text.getLength());
  checkTextLength(m);
  beforeWriteItem(2 + 2 * m);
  setRestype(code);
  std::uint8_t* p = m_pData->asArrayPtr() + m_position + 1;
  itemWriteLE16(p, m);
  p += 2;
  ZaPlatformStreamer::putUnicodeStrToBuffer(text, p);
}
