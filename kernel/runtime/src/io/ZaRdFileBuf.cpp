// The read file buffer's block cache: eight 8-KiB slots, least recently
// used replaced first.
#include <algorithm>
#include <cstring>

#include "runtime/io/ZaFileBuf.h"
#include "io/ZaFileErrors.h"
#include "runtime/base/ZaMemory.h"

// Reads a file through cached blocks: m_blockStart names the wanted block, fill makes it current,
// and m_pNext and m_bytesLeft walk inside it. Seeks, byte and block reads and line scans share
// this state, so the position is m_blockStart plus the distance walked. open has to come first,
// because it measures the file and allocates the slots. The writing operations throw.
ZaRdFileBuf::~ZaRdFileBuf() { ZaRdFileBuf::close(); }

void ZaRdFileBuf::open(const ZaString& path, Zav::FileShareMode shareMode, Zav::FileAccessMode accessMode,
                       Zav::FileCreationDisposition disposition) {
  // Refused before the base open runs, so a file already open in this buffer stays open.
  if (accessMode & Zav::kFileWrite) zaThrowCantOpenFile(path);
  ZaBaseFileBuf::open(path, shareMode, accessMode, disposition);
  if (disposition != Zav::kOpenExisting && disposition != Zav::kOpenAlways) return;
  m_length = measureLength();
  // An empty file gets no slots; isEof then answers from the length alone.
  if (m_length <= 0) return;
  resetCache();
  for (Slot& slot : m_slots) {
    slot.data = static_cast<std::uint8_t*>(::zarxAlloc(kBlockSize));
    if (!slot.data) {
      // Some slots may already have memory, and close releases them before the error leaves.
      close();
      throw ZaError(eOutOfMemory);
    }
  }
  // The platform file stands at the end after measuring.
  m_physicalPos = m_length;
  // The current block is empty after resetCache, so this seek loads the first one.
  seek(0, ZaDb::kSeekFromStart);
}

void ZaRdFileBuf::close() {
  // Until resetCache runs, m_pData and m_pNext may still point into the memory released here.
  freeCache();
  resetCache();
  ZaBaseFileBuf::close();
}

void ZaRdFileBuf::resetCache() {
  m_physicalPos = 0;
  m_blockStart = 0;
  m_useCounter = 0;
  emptyBlock();
  for (Slot& slot : m_slots) {
    slot.offset = -1;
    slot.count = 0;
    slot.stamp = -1;
  }
}

void ZaRdFileBuf::freeCache() {
  // The exchange leaves null behind, so a second close does not free the same block again.
  for (Slot& slot : m_slots) ::zarxFree(std::exchange(slot.data, nullptr));
}

void ZaRdFileBuf::emptyBlock() {
  m_currentSlot = -1;
  m_pData = m_pNext = nullptr;
  m_bytesLeft = m_blockBytes = 0;
}

void ZaRdFileBuf::stamp() {
  // A higher stamp means more recent use; chooseSlot gives up the lowest.
  if (m_currentSlot >= 0) m_slots[m_currentSlot].stamp = static_cast<std::int32_t>(++m_useCounter);
}

bool ZaRdFileBuf::useCachedBlock() {
  for (int i = 0; i < kNumSlots; ++i) {
    if (m_slots[i].offset == m_blockStart && m_slots[i].data) {
      m_currentSlot = i;
      m_pData = m_pNext = m_slots[i].data;
      m_bytesLeft = m_blockBytes = m_slots[i].count;
      stamp();
      return true;
    }
  }
  return false;
}

int ZaRdFileBuf::chooseSlot() const {
  for (int i = 0; i < kNumSlots; ++i) {
    if (m_slots[i].offset == -1) return i;
  }
  int oldest = 0;
  for (int i = 1; i < kNumSlots; ++i) {
    // The strict comparison lets the lower index win a tie, and a negative stamp ranks as 0.
    // Stamps of 5, 2 and then 9 upwards pick slot 1.
    if (std::max(m_slots[i].stamp, 0) < std::max(m_slots[oldest].stamp, 0)) oldest = i;
  }
  return oldest;
}

// Makes the block at m_blockStart current, from a slot or from the file.
// On failure the block is empty and the read position is the block start.
bool ZaRdFileBuf::fill() {
  emptyBlock();
  if (useCachedBlock()) return true;
  const int i = chooseSlot();
  Slot& slot = m_slots[i];
  if (!slot.data || !m_pFile) return false;
  // Reading straight through needs no seeks, since the platform file already stands at the next
  // block.
  if (m_physicalPos != m_blockStart && ::fseeko(m_pFile, m_blockStart, SEEK_SET) != 0) return false;
  // An end mark left by an earlier short read could otherwise make fread return nothing.
  std::clearerr(m_pFile);
  const std::size_t n = std::fread(slot.data, 1, kBlockSize, m_pFile);
  m_physicalPos = m_blockStart + static_cast<std::int64_t>(n);
  if (n == 0) return false;
  // The slot is labelled only after a successful read, so a failed load never claims the new
  // block. The last block may be short: with 8192-byte blocks a 10000-byte file ends in one of
  // 1808.
  slot.offset = m_blockStart;
  slot.count = static_cast<std::int32_t>(n);
  m_currentSlot = i;
  m_pData = m_pNext = slot.data;
  m_bytesLeft = m_blockBytes = slot.count;
  stamp();
  return true;
}

std::uint64_t ZaRdFileBuf::tell() { return static_cast<std::uint64_t>(m_blockStart + (m_pNext - m_pData)); }

bool ZaRdFileBuf::isEof() {
  if (m_bytesLeft > 0) return false;
  if (m_length <= 0) return true;
  // This is more than a test: it moves on and loads the next block, and getBytes and the line scan
  // rely on that. At the end the block is empty, so repeated calls add 0 and stay put.
  m_blockStart += m_blockBytes;
  return !fill();
}

std::uint64_t ZaRdFileBuf::seek(std::int64_t offset, ZaDb::FilerSeekType seekType) {
  const std::int64_t position = static_cast<std::int64_t>(tell());
  std::int64_t target = offset;
  if (seekType == ZaDb::kSeekFromCurrent) {
    if (offset < -position) zaThrowFileException(eFileInternalErr, m_fileName);
    target = position + offset;
  } else if (seekType == ZaDb::kSeekFromEnd) {
    if (offset < -m_length) zaThrowFileException(eFileInternalErr, m_fileName);
    target = m_length + offset;
  }
  if (target < 0) zaThrowFileException(eFileInternalErr, m_fileName);
  // The cache holds nothing past the end: such a target is refused.
  if (target > std::max<std::int64_t>(m_length, 0)) throw ZaError(eEndOfFile);
  if (target < m_blockStart || target >= m_blockStart + m_blockBytes) {
    // Rounds down to the block holding the target: with 8192-byte blocks, 10000 gives 8192.
    m_blockStart = target - target % kBlockSize;
    if (!fill()) {
      // A target equal to a length that is a multiple of the block size has no block to load, yet
      // it is a valid position at the end.
      if (isEof()) return static_cast<std::uint64_t>(target);
      emptyBlock();
      throw ZaError(eEndOfFile);
    }
  }
  const auto inBlock = static_cast<std::int32_t>(target - m_blockStart);
  m_pNext = m_pData + inBlock;
  m_bytesLeft = m_blockBytes - inBlock;
  return static_cast<std::uint64_t>(target);
}

std::uint8_t ZaRdFileBuf::getByte() {
  stamp();
  if (m_bytesLeft <= 0) {
    m_blockStart += m_blockBytes;
    if (!fill()) throw ZaError(eEndOfFile);
  }
  --m_bytesLeft;
  return *m_pNext++;
}

void ZaRdFileBuf::getBytes(void* buffer, std::uint32_t numBytes) {
  // The whole request is checked first, so one that is too long throws with nothing copied: at
  // 9990 of 10000, 10 bytes pass and 11 do not. A negative length counts as 0.
  if (tell() + numBytes > static_cast<std::uint64_t>(std::max<std::int64_t>(m_length, 0))) {
    throw ZaError(eEndOfFile);
  }
  if (numBytes == 0) return;
  stamp();
  auto* out = static_cast<std::uint8_t*>(buffer);
  while (numBytes != 0) {
    if (isEof()) throw ZaError(eEndOfFile);
    // A request may cross blocks: 4 bytes from 8190 take 2 from the first 8192-byte block and 2
    // from the next.
    const std::uint32_t n = std::min(static_cast<std::uint32_t>(m_bytesLeft), numBytes);
    std::memcpy(out, m_pNext, n);
    out += n;
    m_pNext += n;
    m_bytesLeft -= static_cast<std::int32_t>(n);
    numBytes -= n;
  }
}

std::size_t ZaRdFileBuf::getBytesToLineEnd(std::string& out, std::size_t maxBytes) {
  std::size_t n = 0;
  while (n < maxBytes && !isEof()) {
    stamp();
    const std::uint8_t* end = m_pNext + std::min<std::size_t>(std::size_t(m_bytesLeft), maxBytes - n);
    const std::uint8_t* p = m_pNext;
    while (p != end && *p != '\r' && *p != '\n') ++p;
    const std::size_t run = std::size_t(p - m_pNext);
    out.append(reinterpret_cast<const char*>(m_pNext), run);
    m_pNext = p;
    m_bytesLeft -= static_cast<std::int32_t>(run);
    n += run;
    // Stopping short of the end means a line-end byte was found; it stays unread for the next
    // call. Otherwise the block or maxBytes ran out, and the loop condition decides.
    if (p != end) break;
  }
  return n;
}

void ZaRdFileBuf::putByte(std::uint8_t) { throw ZaError(eNotApplicable); }
void ZaRdFileBuf::putBytes(const void*, std::uint32_t) { throw ZaError(eNotApplicable); }
void ZaRdFileBuf::truncate() { throw ZaError(eNotApplicable); }
