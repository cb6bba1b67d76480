// The flat memory streams' run-time class and factories.
#include "runtime/io/ZaFlatMemStream.h"

#include "runtime/base/ZaMemory.h"

// Builds memory streams over one contiguous block, with init recording the block and its first and
// last positions. ZaFlatMemStream is given its block by the caller, whereas the managed kind
// allocates one and frees it on destruction.
ZA_NO_CONS_DEFINE_MEMBERS(ZaFlatMemStream, ZaStreamBuf)

void ZaFlatMemStream::init(void* block, std::uint64_t size, std::uint64_t startPos) {
  // A wrapped end would make every bounds check pass.
  if (startPos + size < startPos) throw ZaError(eInvalidInput);
  m_pData = static_cast<std::uint8_t*>(block);
  m_nCurPos = startPos;
  // The end is exclusive: size 100 from start 50 covers positions 50 to 149.
  m_nEndPos = startPos + size;
}

ZaSmartPtr<ZaFlatMemStream> ZaFlatMemStream::createNew(void* block, std::uint64_t size, std::uint64_t startPos) {
  ZaSmartPtr<ZaFlatMemStream> stream = ZaRxObjectImpl<ZaFlatMemStream>::createObject();
  stream->init(block, size, startPos);
  return stream;
}

ZaSmartPtr<ZaFlatMemStream> ZaFlatMemStreamManaged::createNew(std::uint64_t size) {
  ZaSmartPtr<ZaFlatMemStreamManaged> stream = ZaRxObjectImpl<ZaFlatMemStreamManaged>::createObject();
  if (size != 0) {
    // A size that does not fit size_t is treated as out of memory; narrowing it would allocate too
    // small a block.
    void* block = size <= SIZE_MAX ? ::zarxAlloc(static_cast<std::size_t>(size)) : nullptr;
    if (!block) throw ZaError(eOutOfMemory);
    stream->init(block, size, 0);
  }
  return ZaSmartPtr<ZaFlatMemStream>(stream.get());
}

ZaFlatMemStreamManaged::~ZaFlatMemStreamManaged() { ::zarxFree(m_pData); }
