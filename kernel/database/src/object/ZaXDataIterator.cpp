// The extended-data iterator: walking, typed access, and conversion of items
// to and from result buffers and DXF groups.
#include "database/object/ZaXDataIterator.h"

#include <cstring>
#include <type_traits>

#include "runtime/io/ZaByteReader.h"
#include "runtime/rx/ZaError.h"

namespace {
using K = ZaDxfCode;

// A code is stored as one byte holding its distance from 1000, so a smaller code has no stored
// form.
void checkCode(int code) {
  if (code < 1000) throw ZaError(eInvalidGroupCode);
}
}  // namespace

ZA_NO_CONS_DEFINE_MEMBERS(ZaXDataIterator, ZaRxObject)

ZaXDataIteratorImpl* ZaXDataIteratorImpl::getImpl(ZaXDataIterator* iterator) { return iterator->m_pImpl; }

ZaXDataIterator::ZaXDataIterator() : m_pImpl(new ZaXDataIteratorImpl) {}

// Takes ownership of impl; the destructor deletes it.
ZaXDataIterator::ZaXDataIterator(ZaXDataIteratorImpl* impl) : m_pImpl(impl) {}

ZaXDataIterator::~ZaXDataIterator() { delete m_pImpl; }

bool ZaXDataIterator::done() const { return m_pImpl->position() >= m_pImpl->bufferSize(); }

// The buffer may hold other applications behind this one. In an array of 100 bytes with an
// application ending at 40, this is true from position 40 on, while done() turns true only at 100.
bool ZaXDataIterator::atEndOfApp() const { return done() || m_pImpl->position() >= m_pImpl->end(); }

// Stops on the match without stepping over it. Without fromStart the current item is tested first,
// so call next() before looking for a further match.
bool ZaXDataIterator::seek(int code, bool fromStart) {
  if (fromStart) start();
  for (; !atEndOfApp(); next())
    if (curRestype() == code) return true;
  return false;
}

bool ZaXDataIterator::seek(int code, const ZaString& text, bool fromStart) {
  // Only the first pass may restart; later ones go on behind the item that had the right code but
  // another text. The comparison ignores case.
  for (bool first = fromStart; seek(code, first); first = false, next()) {
    ZaDxfCode::Type kind = m_pImpl->type();
    if ((kind == K::kKindName || kind == K::kKindString) && getString().iCompare(text) == 0) return true;
  }
  return false;
}

// Removes the bytes from keepUpTo up to, but not including, resumeAt and leaves the position at
// the seam. cut(10, 25) drops bytes 10 to 24. Both offsets should be item boundaries, or the walk
// afterwards starts inside an item.
void ZaXDataIterator::cut(unsigned keepUpTo, unsigned resumeAt) {
  ZaBinaryData* data = m_pImpl->buffer();
  if (!data || keepUpTo > resumeAt || resumeAt > data->size()) throw ZaError_InvalidIndex();
  if (keepUpTo < resumeAt) data->removeSubArray(keepUpTo, resumeAt - 1);
  data->setPhysicalLength(data->size());
  m_pImpl->setPosition(keepUpTo);
}

template <class T>
void ZaXDataIterator::setRaw(int code, T value) {
  // The order matters in all setters. A bad code is refused before the buffer changes,
  // beforeWriteItem still needs the old code to measure the old item, and the address is taken
  // last because resizing can move the array.
  checkCode(code);
  m_pImpl->beforeWriteItem(sizeof(T));
  m_pImpl->setRestype(code);
  std::uint8_t* p = m_pImpl->buffer()->asArrayPtr() + m_pImpl->position() + m_pImpl->restypeSize();
  auto bits = static_cast<std::make_unsigned_t<T>>(value);
  // The low byte goes first whatever the machine's byte order: a 16-bit -2 is stored as FE FF.
  for (unsigned i = 0; i < sizeof(T); ++i) p[i] = std::uint8_t(bits >> (8 * i));
}

// These getters check that enough bytes are left, not that the code fits the type. The caller
// picks the getter by the item's kind.
bool ZaXDataIterator::getBool() const { return m_pImpl->itemBytes(1).u8() != 0; }
std::int8_t ZaXDataIterator::getInt8() const { return m_pImpl->itemBytes(1).i8(); }
std::int16_t ZaXDataIterator::getInt16() const { return m_pImpl->itemBytes(2).i16le(); }
std::int32_t ZaXDataIterator::getInt32() const { return m_pImpl->itemBytes(4).i32le(); }
std::int64_t ZaXDataIterator::getInt64() const { return m_pImpl->itemBytes(8).i64le(); }

double ZaXDataIterator::getDouble() const {
  const std::uint8_t* p = m_pImpl->need(8);
  return getValidDouble(p);
}

void ZaXDataIterator::getPoint3d(ZaGePoint3d& point) const {
  // One check covers all 24 bytes; getValidDouble then moves p on by 8 for each coordinate.
  const std::uint8_t* p = m_pImpl->need(24);
  point.x = getValidDouble(p);
  point.y = getValidDouble(p);
  point.z = getValidDouble(p);
}

void ZaXDataIterator::getBinaryChunk(ZaBinaryData& bytes) const {
  // The count byte is read first to learn the full length, then count and data are checked
  // together: a count of 3 asks for 4 bytes.
  ZaByteReader r = m_pImpl->itemBytes(1u + m_pImpl->itemBytes(1).u8());
  const std::span<const std::uint8_t> chunk = r.bytes(r.u8());
  bytes.setLogicalLength(0);
  for (std::uint8_t b : chunk) bytes.append(b);
}

void ZaXDataIterator::setInt8(int code, std::int8_t value) { setRaw(code, value); }
void ZaXDataIterator::setInt16(int code, std::int16_t value) { setRaw(code, value); }
void ZaXDataIterator::setInt32(int code, std::int32_t value) { setRaw(code, value); }
void ZaXDataIterator::setInt64(int code, std::int64_t value) { setRaw(code, value); }

void ZaXDataIterator::setDouble(int code, double value) {
  // Passing the bit pattern as an integer lets setRaw store the double with its low byte first,
  // without changing its value.
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  setRaw(code, bits);
}

void ZaXDataIterator::setPoint3d(int code, const ZaGePoint3d& point) {
  checkCode(code);
  m_pImpl->beforeWriteItem(24);
  m_pImpl->setRestype(code);
  std::uint8_t* p = m_pImpl->buffer()->asArrayPtr() + m_pImpl->position() + m_pImpl->restypeSize();
  const double xyz[3] = {point.x, point.y, point.z};
  std::memcpy(p, xyz, sizeof xyz);
}

void ZaXDataIterator::setBinaryChunk(int code, const ZaBinaryData& bytes) {
  checkCode(code);
  // The count is a single byte, so 255 bytes fit and 256 are refused.
  if (bytes.size() > 255) throw ZaError(eInvalidInput);
  unsigned n = unsigned(bytes.size());
  m_pImpl->beforeWriteItem(1 + n);
  m_pImpl->setRestype(code);
  std::uint8_t* p = m_pImpl->buffer()->asArrayPtr() + m_pImpl->position() + m_pImpl->restypeSize();
  p[0] = std::uint8_t(n);
  if (n) std::memcpy(p + 1, bytes.getPtr(), n);
}
