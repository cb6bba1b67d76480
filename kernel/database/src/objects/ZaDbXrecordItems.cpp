// Xrecord items: the two layouts of the item array, appending a result
// buffer as an item and decoding an item into one.
#include <cstring>

#include "runtime/text/ZaAnsiString.h"
#include "runtime/io/ZaByteReader.h"
#include "filing/ZaDbCodePage.h"
#include "database/objects/ZaDbXrecord.h"
#include "runtime/rx/ZaError.h"
#include "runtime/io/ZaPlatformStreamer.h"

namespace {
using K = ZaDxfCode;

// Stores the low 16 bits, low byte first, so 0x0102 becomes 02 01. Higher bits are dropped, which
// is why callers check or mask the value beforehand.
void xrecordWriteLE16(std::uint8_t* p, unsigned v) {
  p[0] = std::uint8_t(v);
  p[1] = std::uint8_t(v >> 8);
}

[[noreturn]] void xrecordBadItem() { throw ZaError(eInvalidGroupCode); }

/// Data bytes of the fixed-size kinds; 0 for text, binary and no kind.
unsigned fixedSize(K::Type kind) {
  switch (kind) {
    case K::kKindNone:
    case K::kKindBinaryChunk: return 0;
    case K::kKindBool:
    case K::kKindInt8: return 1;
    case K::kKindInt16: return 2;
    case K::kKindInt32: return 4;
    case K::kKindPoint: return 24;
    // Whatever is neither listed nor text takes 8 bytes: 64-bit integers, reals, angles and also
    // references, which are stored as 8-byte handles.
    default: return K::isTextKind(kind) ? 0 : 8;
  }
}

/// Writes a fixed-size value of `size` bytes as one item.
void writeFixed(ZaDbXrecordIteratorImpl& it, int code, const void* value, unsigned size) {
  // Room for the data has to be made first; the pointer returned is for the data alone, while
  // setRestype fills the two code bytes at the item's position.
  std::uint8_t* p = it.beforeWriteItem(size);
  std::memcpy(p, value, size);
  it.setRestype(code);
}

/// Writes the buffer's value; false when the code stores nothing.
bool writeItem(ZaDbXrecordIteratorImpl& it, const ZaResBuf* rb, int code, K::Type kind) {
  // Text and references are settled before the switch, which has no cases for them and would
  // report them as storing nothing.
  if (K::isTextKind(kind)) {
    it.setString(code, rb->getString());
    return true;
  }
  if (K::isObjectIdKind(kind)) {
    // A reference code above 4999 is turned down before the buffer is touched, and
    // zaDbXrecordAddItem reports it as eInvalidGroupCode.
    if (code > 4999) return false;
    it.setHandle(code, rb->getHandle());
    return true;
  }
  switch (kind) {
    case K::kKindBool: {
      std::uint8_t b = rb->getBool() ? 1 : 0;
      writeFixed(it, code, &b, 1);
      return true;
    }
    case K::kKindInt8: {
      std::int8_t v = rb->getInt8();
      writeFixed(it, code, &v, 1);
      return true;
    }
    case K::kKindInt16: {
      std::int16_t v = rb->getInt16();
      writeFixed(it, code, &v, 2);
      return true;
    }
    case K::kKindInt32: {
      std::int32_t v = rb->getInt32();
      writeFixed(it, code, &v, 4);
      return true;
    }
    case K::kKindInt64: {
      std::int64_t v = rb->getInt64();
      writeFixed(it, code, &v, 8);
      return true;
    }
    case K::kKindReal:
    case K::kKindAngle: {
      double v = rb->getDouble();
      writeFixed(it, code, &v, 8);
      return true;
    }
    case K::kKindPoint: {
      const ZaGePoint3d& p = rb->getPoint3d();
      // The coordinates are gathered into one array so that the 24 bytes can be copied in a single
      // block, in x, y, z order.
      const double v[3] = {p.x, p.y, p.z};
      writeFixed(it, code, v, 24);
      return true;
    }
    case K::kKindBinaryChunk: {
      const ZaBinaryData& bytes = rb->getBinaryChunk();
      // The length is kept in one byte, so 255 is the largest chunk an item can hold; a longer one
      // throws before any room is made.
      if (bytes.size() > 255) throw ZaError(eInvalidInput);
      std::uint8_t* p = it.beforeWriteItem(1 + bytes.size());
      p[0] = std::uint8_t(bytes.size());
      // An empty chunk is still an item: its data is the single count byte 0.
      if (!bytes.isEmpty()) std::memcpy(p + 1, bytes.getPtr(), bytes.size());
      it.setRestype(code);
      return true;
    }
    default: return false;
  }
}

/// Reads a double of an item; one that is not a valid, non-zero IEEE value reads as 0.
double xrecordDouble(ZaByteReader& r) {
  const std::span<const std::uint8_t> raw = r.bytes(8);
  if (raw.empty()) return 0.0;
  const std::uint8_t* p = raw.data();
  return getValidDouble(p);
}

/// Decodes a value of a non-text, non-reference kind into `rb`.
void readValue(ZaDbXrecordIteratorImpl& it, ZaResBuf& rb, K::Type kind) {
  // dataSize() throws for a code without a kind and measures the item, so the reader covers this
  // item's data only.
  ZaByteReader r = it.itemBytes(it.dataSize());
  switch (kind) {
    case K::kKindBool: rb.setBool(r.u8() != 0); break;
    case K::kKindInt8: rb.setInt8(r.i8()); break;
    case K::kKindInt16: rb.setInt16(r.i16le()); break;
    case K::kKindInt32: rb.setInt32(r.i32le()); break;
    case K::kKindInt64: rb.setInt64(r.i64le()); break;
    case K::kKindReal:
    case K::kKindAngle: rb.setDouble(xrecordDouble(r)); break;
    case K::kKindPoint: {
      // x and y are read in their own declarators because the order in which call arguments are
      // evaluated is unspecified; only z may be read inside the call.
      const double x = xrecordDouble(r), y = xrecordDouble(r);
      rb.setPoint3d(ZaGePoint3d(x, y, xrecordDouble(r)));
      break;
    }
    case K::kKindBinaryChunk: {
      const std::span<const std::uint8_t> chunk = r.bytes(r.u8());
      ZaBinaryData bytes;
      for (std::uint8_t b : chunk) bytes.append(b);
      rb.setBinaryChunk(bytes);
      break;
    }
    default: break;
  }
}
}  // namespace

unsigned ZaDbXrecordIteratorImpl::storedTextCount(unsigned headerBytes, unsigned unitBytes) {
  // Takes the count stored at the start of the data and cuts it to what the buffer can still hold.
  // With a count of 10, two-byte units and 13 bytes left, 20 exceeds 13 and the result is 6. The
  // subtraction is unsigned, so the code and header must already lie inside the buffer.
  unsigned n = itemBytes(headerBytes).u16le();
  unsigned available = bufferSize() - position() - 2 - headerBytes;
  return n * unitBytes > available ? available / unitBytes : n;
}

unsigned ZaDbXrecordIteratorImpl::dataSize() {
  // Zero can mean "not measured yet" because no valid item has empty data: text and binary items
  // count their own header bytes.
  if (m_sizeCache) return unsigned(m_sizeCache);
  K::Type kind = type();
  unsigned size = fixedSize(kind);
  if (kind == K::kKindNone) xrecordBadItem();
  if (K::isTextKind(kind)) size = 3 + storedTextCount(3, 1);
  if (kind == K::kKindBinaryChunk) size = 1u + itemBytes(1).u8();
  // The check comes before the size is cached, so a throw here leaves nothing remembered.
  need(size);
  m_sizeCache = int(size);
  return size;
}

// Only text differs in this layout: a two-byte count and two bytes per unit, without a code page
// byte. "ABC" takes 8 data bytes here and 6 in the base layout.
unsigned ZaDbXrecordR21IteratorImpl::dataSize() {
  if (m_sizeCache || !K::isTextKind(type())) return ZaDbXrecordIteratorImpl::dataSize();
  m_sizeCache = int(2 + 2 * storedTextCount(2, 2));
  return unsigned(m_sizeCache);
}

int ZaDbXrecordIteratorImpl::curRestype() const {
  // The sum is made in 64 bits so that a position near the 32-bit limit cannot wrap round and pass
  // the check.
  if (!m_pData || std::uint64_t(m_position) + 2 > m_pData->size()) throw ZaError_InvalidIndex();
  return ZaByteReader(m_pData->getPtr(), m_pData->size()).u16leAt(m_position);
}

void ZaDbXrecordIteratorImpl::setRestype(int code) {
  if (!m_pData || std::uint64_t(m_position) + 2 > m_pData->size()) throw ZaError_InvalidIndex();
  xrecordWriteLE16(m_pData->asArrayPtr() + m_position, unsigned(code) & 0xFFFF);
  // A cached kind belongs to the code just overwritten.
  m_typeCache = 0;
}

ZaString ZaDbXrecordIteratorImpl::getString() {
  const unsigned n = storedTextCount(3, 1);
  ZaByteReader r = itemBytes(3 + n);
  // The count was already read and limited by storedTextCount, so only the code page byte is still
  // wanted from the header.
  r.skip(2);
  const auto codepage = ZaCodePageId(r.u8());
  const std::string_view text = r.chars(n);
  return ZaString(text.data(), int(text.size()), codepage);
}

void ZaDbXrecordIteratorImpl::setString(int code, const ZaString& text) {
  ZaCodePageId codepage = zaDbSystemCodePage();
  ZaAnsiString narrow(text, codepage);
  // The count is of bytes after conversion to the system code page, not of characters in the
  // original text.
  unsigned n = unsigned(narrow.getLength());
  if (n > 0xFFFF) throw ZaError(eInvalidInput);
  std::uint8_t* p = beforeWriteItem(3 + n);
  setRestype(code);
  xrecordWriteLE16(p, n);
  p[2] = std::uint8_t(codepage);
  if (n) std::memcpy(p + 3, narrow.c_str(), n);
}

ZaString ZaDbXrecordR21IteratorImpl::getString() {
  unsigned n = storedTextCount(2, 2);
  const std::uint8_t* p = need(2 + 2 * n) + 2;
  return ZaPlatformStreamer::getUnicodeStrFromBuffer(p, int(n));
}

void ZaDbXrecordR21IteratorImpl::setString(int code, const ZaString& text) {
  unsigned n = unsigned(text.getLength());
  // The count has 16 bits; checking it before beforeWriteItem leaves the buffer alone when the
  // text is too long.
  if (n > 0xFFFF) throw ZaError(eInvalidInput);
  std::uint8_t* p = beforeWriteItem(2 + 2 * n);
  setRestype(code);
  xrecordWriteLE16(p, n);
  p += 2;
  ZaPlatformStreamer::putUnicodeStrToBuffer(text, p);
}

ZaDbHandle ZaDbXrecordIteratorImpl::getHandle() {
  return ZaDbHandle(itemBytes(8).u64le());
}

void ZaDbXrecordIteratorImpl::setHandle(int code, const ZaDbHandle& handle) {
  std::uint8_t* p = beforeWriteItem(8);
  setRestype(code);
  std::uint64_t value = handle;
  // Least significant byte first, as getHandle reads it: 0x1A2 is stored as A2 01 followed by six
  // zeros.
  for (int i = 0; i < 8; ++i, value >>= 8) p[i] = std::uint8_t(value);
}

ZaResult zaDbXrecordAddItem(ZaDbXrecordIteratorImpl& it, const ZaResBuf* rb) {
  int code = rb->restype();
  if (code < 0 || code > 0xFFFF) return eInvalidGroupCode;
  // Code 0 and codes above 4999 are still written and stepped over, yet the result is
  // eInvalidGroupCode. A caller must not take that result to mean that nothing was added.
  ZaResult result = (code == 0 || code > 4999) ? eInvalidGroupCode : eOk;
  try {
    if (!writeItem(it, rb, code, ZaDxfCode::_getType(code))) return eInvalidGroupCode;
  } catch (const ZaError& e) {
    // A ZaError becomes a result code, and the iterator does not move on.
    return e.code();
  }
  it.next();
  return result;
}

unsigned zaDbXrecordRbSize(const ZaResBuf* rb, bool r15) {
  K::Type kind = ZaDxfCode::_getType(rb->restype());
  if (K::isTextKind(kind)) {
    ZaString text = rb->getString();
    // The extra bytes are the two of the code plus the text header: 2 + 3 in the older layout, 2 +
    // 2 in the newer. "ABC" gives 8 and 10.
    return r15 ? unsigned(ZaAnsiString(text, zaDbSystemCodePage()).getLength()) + 5 : 2u * unsigned(text.getLength()) + 4;
  }
  if (kind == K::kKindBinaryChunk) return unsigned(rb->getBinaryChunk().size()) + 3;
  return 2 + fixedSize(kind);
}

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbXrecordIterator, ZaRxObject)

bool ZaDbXrecordIterator::done() const {
  return !m_pImpl || !m_pImpl->buffer() || m_pImpl->position() >= m_pImpl->bufferSize();
}

bool ZaDbXrecordIterator::next() {
  if (done()) return false;
  m_pImpl->next();
  // True means there is an item to read at the new position, not merely that a step was taken.
  return !done();
}

ZaSmartPtr<ZaResBuf> ZaDbXrecordIterator::getCurResbuf(ZaDbDatabase*) const {
  int code = m_pImpl->curRestype();
  K::Type kind = m_pImpl->type();
  if (kind == K::kKindNone) return ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> rb = ZaResBuf::newRb(code);
  if (K::isTextKind(kind)) {
    rb->setString(m_pImpl->getString());
  } else if (K::isObjectIdKind(kind)) {
    // A reference code above 4999 gives a buffer that carries the code but has no handle set.
    if (code <= 4999) rb->setHandle(m_pImpl->getHandle());
  } else {
    readValue(*m_pImpl, *rb, kind);
  }
  // The size itself is dropped, but measuring still throws if the item does not fit, which matters
  // for a reference whose data was not read above.
  m_pImpl->dataSize();
  return rb;
}
