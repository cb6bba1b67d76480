// Reading the design-file header data record and the two opaque streams.
#include "dgn/database/ZaDgDesignFileHeaderData.h"

#include <chrono>
#include <cstring>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/registry/ZaDgClassConstants.h"
#include "runtime/rx/ZaError.h"

namespace {
/// Now in the DGN time unit: milliseconds since 1 January 1970.
double currentDgnTime() {
  using namespace std::chrono;
  // A double holds whole milliseconds exactly up to 2^53, so the conversion loses nothing for
  // present-day times.
  return double(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// The width read follows T: 2 bytes for a 16-bit type and 4 for any other, so the declared type of
// the target array decides how far the reader moves.
template <class T>
void readWords(ZaDgRecordReader& in, T* out, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if constexpr (sizeof(T) == 2) out[i] = T(in.rdUInt16());
    else out[i] = T(in.rdUInt32());
  }
}
}  // namespace

// Sets the values of a new record. The save time comes from the clock, so two calls can give
// different records.
void ZaDgDesignFileHeaderData::initialize() {
  std::memset(m_words4, 0, sizeof m_words4);
  std::memset(m_block16, 0, sizeof m_block16);
  std::memset(m_block256, 0, sizeof m_block256);
  std::memset(m_words113, 0, sizeof m_words113);
  std::memset(m_words3, 0, sizeof m_words3);
  std::memset(m_extension, 0, sizeof m_extension);
  m_words[0] = 1;
  m_words[1] = 4;
  m_defaultModelIs3D = 0;
  m_version = 8;
  m_subVersion = 104;
  m_format = 2;
  m_highestModelId = -1;
  m_defaultModelId = 0;
  m_highestUniqueId = 0;
  m_lastSaveTime = currentDgnTime();
  m_nextGraphicGroup = 0;
  m_nextTextNode = 1;
  m_word340 = 0;
  m_originalFormat = 2;
  m_modelSignatures = m_fileSignatures = m_primaryApplicationId = 0;
}

// A null file and an absent chunk both throw eInvalidInput. The local smart pointer keeps the
// chunk, and with it the raw bytes, in place while the other overload parses them.
void ZaDgDesignFileHeaderData::read(ZaDgFile* file) {
  if (!file) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDgChunk> chunk = file->getSubChunkByName(szDesignFileHeader);
  if (chunk.isNull()) throw ZaError(eInvalidInput);
  read(chunk->getRawData(), chunk->getRawDataSize());
}

// The order of the reads is the layout of the record, so moving one shifts every field after it.
// The size is checked before the first read, and a record that is too short throws with all
// members unchanged.
void ZaDgDesignFileHeaderData::read(const std::uint8_t* bytes, std::uint32_t size) {
  if (!bytes || size < kMinimumSize) throw ZaError(eInvalidInput);
  ZaDgRecordReader in(bytes, size);
  readWords(in, m_words, 2);
  readWords(in, m_words4, 4);
  in.rdBytes(m_block16, sizeof m_block16);
  in.rdBytes(m_block256, sizeof m_block256);
  m_defaultModelIs3D = in.rdInt32();
  m_version = in.rdUInt32();
  m_subVersion = in.rdUInt32();
  m_format = in.rdUInt32();
  m_highestModelId = in.rdInt32();
  m_defaultModelId = in.rdInt32();
  m_highestUniqueId = in.rdUInt64();
  m_lastSaveTime = in.rdDouble();  // zero, subnormal, infinite or NaN read as 0.0
  m_nextGraphicGroup = in.rdUInt32();
  m_nextTextNode = in.rdUInt32();
  m_word340 = in.rdInt32();
  readWords(in, m_words113, 113);
  readWords(in, m_words3, 3);
  m_originalFormat = in.rdUInt32();
  m_modelSignatures = in.rdUInt32();
  m_fileSignatures = in.rdUInt32();
  m_primaryApplicationId = in.rdUInt32();
  // Records from kMinimumSize up to just below kRecordSize are accepted without the extension.
  // m_extension then keeps what it held, which is zeros after initialize.
  if (size >= kRecordSize) readWords(in, m_extension, 193);
}

// Takes its own copy of the bytes, so the stream doesn't depend on the chunk afterwards. An empty
// chunk empties m_data and skips the memcpy, which must not be given a null pointer.
void ZaDgProxyChunk::read(ZaDgChunk* chunk) {
  if (!chunk) throw ZaError(eInvalidInput);
  m_data.resize(chunk->getRawDataSize());
  if (!m_data.isEmpty()) std::memcpy(m_data.asArrayPtr(), chunk->getRawData(), m_data.length());
}

// Looks the chunk up by m_name, the name the derived constructors pass in, then copies it with the
// overload above.
void ZaDgProxyChunk::read(ZaDgBlock* block) {
  if (!block) throw ZaError(eInvalidInput);
  ZaSmartPtr<ZaDgChunk> chunk = block->getSubChunkByName(m_name);
  if (chunk.isNull()) throw ZaError(eInvalidInput);
  read(chunk.get());
}

ZaDgSessionInformation::ZaDgSessionInformation() : ZaDgProxyChunk(szSessionInformation) { initialize(); }

// Emptying the array first makes the fill value reach all 208 bytes; resizing alone would leave
// bytes from an earlier read in place.
void ZaDgSessionInformation::initialize() { m_data.resize(0).resize(208, std::uint8_t(0xFF)); }

ZaDgDesignFileManifest::ZaDgDesignFileManifest() : ZaDgProxyChunk(szDesignFileManifest) { initialize(); }

// Empties the array before the fill as the session information does. The resize must come before
// the two writes, which need the bytes to exist.
void ZaDgDesignFileManifest::initialize() {
  m_data.resize(0).resize(276, std::uint8_t(0));
  m_data.asArrayPtr()[0] = 0x10;
  m_data.asArrayPtr()[1] = 0x01;
}
