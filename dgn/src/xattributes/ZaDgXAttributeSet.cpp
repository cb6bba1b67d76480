// Reading, writing and id assignment of XAttribute blocks and sets.
#include "dgn/xattributes/ZaDgXAttributeSet.h"

#include <zlib.h>

#include <cstring>

#include "runtime/rx/ZaError.h"

// Reads and writes a set of XAttribute blocks and gives out ids to blocks that come without one. A
// set is a 24-byte head, a block count and the blocks, each with a 16-byte head before its data.
// Ids are counted per handler, and m_idCache remembers the highest one registered.
ZA_CONS_DEFINE_MEMBERS(ZaDgXAttributeSet, ZaRxObject)

namespace {
constexpr std::uint32_t kDgXAttrBlockHead = 16;
constexpr std::uint32_t kDgXAttrSetHead = 24;
}  // namespace

void ZaDgXAttributeData::read(ZaDgRecordReader& in) {
  m_handlerId = in.rdUInt32();
  m_xAttrId = in.rdUInt32();
  std::uint32_t sizeWord = in.rdUInt32();
  m_extra = in.rdUInt32();
  // The top bit of the size word is a flag and the low 31 bits are the size: 0x80000010 means flag
  // set, 16 bytes.
  m_flag = (sizeWord & 0x80000000u) != 0;
  std::uint32_t size = sizeWord & 0x7FFFFFFFu;
  // Checked before the resize, so a corrupt size cannot cause a huge allocation.
  if (size > in.remaining()) throw ZaError(eEndOfFile);
  m_data.resize(size);
  in.rdBytes(m_data.asArrayPtr(), size);
}

void ZaDgXAttributeData::write(ZaDgRecordWriter& out) const {
  out.wrUInt32(m_handlerId);
  out.wrUInt32(m_xAttrId);
  out.wrUInt32((m_data.length() & 0x7FFFFFFFu) | (m_flag ? 0x80000000u : 0u));
  out.wrUInt32(m_extra);
  out.wrBytes(m_data.getPtr(), m_data.length());
}

ZaResult ZaDgXAttributeData::_unzip(const std::uint8_t* bytes, std::uint32_t size, ZaBinaryData& out) const {
  if (!bytes || size == 0) return eInvalidInput;
  // Bounded: a payload inflating beyond 1 GiB is treated as corrupt.
  const std::uint64_t limit = 1ull << 30;
  // uncompress needs the whole output buffer at once, so when it is too small the work restarts
  // with a larger one: 100 input bytes try 400, 500, 600 and so on. The 64-bit counter keeps 4 *
  // size from overflowing.
  for (std::uint64_t capacity = 4ull * size; capacity <= limit; capacity += size) {
    out.resize(ZaBinaryData::size_type(capacity));
    uLongf produced = uLongf(capacity);
    int rc = ::uncompress(out.asArrayPtr(), &produced, bytes, size);
    if (rc == Z_OK) {
      out.resize(ZaBinaryData::size_type(produced));
      return eOk;
    }
    if (rc != Z_BUF_ERROR) break;
  }
  out.resize(0);
  return eOutOfMemory;
}

void ZaDgXAttributeSet::read(ZaDgRecordReader& in) {
  std::uint32_t start = in.tell();
  m_leading = in.rdUInt32();
  std::uint32_t length = in.rdUInt32();
  m_third = in.rdUInt32();
  m_fourth = in.rdUInt32();
  m_handle = in.rdUInt64();
  if (length > in.remaining()) throw ZaError(eEndOfFile);
  std::uint32_t count = in.rdUInt32();
  // A block takes at least its 16-byte head, so 40 remaining bytes allow a count of 2 at most.
  // This bounds the resize below.
  if (count > in.remaining() / kDgXAttrBlockHead) throw ZaError(eEndOfFile);
  m_blocks.clear();
  m_blocks.resize(count);
  for (std::uint32_t i = 0; i < count; ++i) m_blocks[i].read(in);
  // The length counts from the end of the 24-byte head and includes the count word. Seeking there
  // skips bytes that the blocks did not use.
  std::uint32_t end = start + kDgXAttrSetHead + length;
  if (in.tell() != end) in.seek(end);
}

void ZaDgXAttributeSet::write(ZaDgRecordWriter& out) const {
  // The body is built separately because its length has to be written before it.
  ZaDgRecordWriter body(out.filerType());
  body.wrUInt32(m_blocks.length());
  for (const ZaDgXAttributeData& block : m_blocks) block.write(body);
  out.wrUInt32(m_leading);
  out.wrUInt32(body.data().length());
  out.wrUInt32(m_third);
  out.wrUInt32(m_fourth);
  out.wrUInt64(m_handle);
  out.wrBytes(body.data().getPtr(), body.data().length());
}

std::uint32_t ZaDgXAttributeSet::getAvailableAttributeId(std::uint32_t handlerId) const {
  auto cached = m_idCache.find(handlerId);
  // The cache holds the highest registered id, so the next one is free of a scan. Without an entry
  // the blocks are searched, and a handler with no blocks starts at 0.
  if (cached != m_idCache.end()) return cached->second + 1;
  std::uint32_t next = 0;
  for (const ZaDgXAttributeData& block : m_blocks)
    if (block.m_handlerId == handlerId && block.m_xAttrId >= next) next = block.m_xAttrId + 1;
  return next;
}

void ZaDgXAttributeSet::registerBusyAttributeId(std::uint32_t handlerId, std::uint32_t xAttrId) {
  auto [it, added] = m_idCache.emplace(handlerId, xAttrId);
  if (!added && xAttrId > it->second) it->second = xAttrId;
}

void ZaDgXAttributeSet::addXAttributeData(const ZaDgXAttributeData& block) {
  ZaDgXAttributeData copy = block;
  // An id of 0 asks for one to be assigned. For a new handler, three such blocks get 0, 1 and 2.
  if (copy.m_xAttrId == 0) {
    copy.m_xAttrId = getAvailableAttributeId(copy.m_handlerId);
    registerBusyAttributeId(copy.m_handlerId, copy.m_xAttrId);
  }
  m_blocks.append(copy);
}

void ZaDgXAttributeSet::removeXAttributeData(std::uint32_t handlerId) {
  m_idCache.erase(handlerId);
  // Runs backwards so that removing a block does not shift those still to be visited.
  for (std::uint32_t i = m_blocks.length(); i-- > 0;)
    if (m_blocks[i].m_handlerId == handlerId) m_blocks.removeAt(i);
}

bool ZaDgXAttributeSet::hasHandler(std::uint32_t handlerId) const {
  for (const ZaDgXAttributeData& block : m_blocks)
    if (block.m_handlerId == handlerId) return true;
  return false;
}
