// The chunk classes of V8 design files: reading a stream into a chunk,
// inflating the zlib part of a zip chunk in one bounded pass, compressing
// it again, and the factory that picks the class by the stream's name.
#include "dgn/fileio/ZaDgChunk.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/fileio/ZaDgOle2Storage.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "dgn/registry/ZaDgClassConstants.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/ZaError.h"

// Holds the bytes of one stream and turns them into usable form. Base chunks keep the stream as it
// is; zip chunks leave a header of fixed length in the clear and hold the rest inflated in memory,
// compressing it again only while saving. Element chunks read counts and record offsets straight
// from the inflated bytes, whereas XAttribute chunks parse them into sets and write the sets back
// over the bytes before saving. Loading therefore runs in a fixed order: read the raw bytes,
// inflate, then parse.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDgChunk, ZaRxObject)
ZA_CONS_DEFINE_MEMBERS(ZaDgBaseChunk, ZaDgChunk)
ZA_CONS_DEFINE_MEMBERS(ZaDgZipChunk, ZaDgBaseChunk)
ZA_CONS_DEFINE_MEMBERS(ZaDgElementChunk, ZaDgZipChunk)
ZA_CONS_DEFINE_MEMBERS(ZaDgXAttributeChunk, ZaDgZipChunk)

ZaSmartPtr<ZaDgBaseChunk> ZaDgBaseChunk::createObject(const ZaString& name) { return ZaRxObjectImpl<ZaDgBaseChunk>::createObject(name); }
ZaSmartPtr<ZaDgZipChunk> ZaDgZipChunk::createObject(const ZaString& name, std::uint32_t headerLength) {
  return ZaRxObjectImpl<ZaDgZipChunk>::createObject(name, headerLength);
}
ZaSmartPtr<ZaDgElementChunk> ZaDgElementChunk::createObject(const ZaString& name) { return ZaRxObjectImpl<ZaDgElementChunk>::createObject(name); }
ZaSmartPtr<ZaDgXAttributeChunk> ZaDgXAttributeChunk::createObject(const ZaString& name) {
  return ZaRxObjectImpl<ZaDgXAttributeChunk>::createObject(name);
}

// Turns bad_alloc into a ZaError, the type the block loader catches, so a stream too large for
// memory is dropped instead of ending the load.
ZaResult ZaDgBaseChunk::SetRawDataSize(std::uint32_t size) {
  try {
    m_data.resize(size);
  } catch (const std::bad_alloc&) {
    throw ZaError(eOutOfMemory);
  }
  return eOk;
}

// Grows the data when the range ends past it but does not shrink it. The end is summed in 64 bits:
// offset 0xFFFFFFF0 plus length 0x20 gives 0x100000010 and is refused, where 32 bits would wrap to
// 0x10. With null bytes the call only makes room.
ZaResult ZaDgBaseChunk::writeRawData(std::uint32_t offset, const std::uint8_t* bytes, std::uint32_t length) {
  std::uint64_t end = std::uint64_t(offset) + length;
  if (end > 0xFFFFFFFFu) return eInvalidInput;
  if (end > getRawDataSize()) {
    if (ZaResult rc = SetRawDataSize(std::uint32_t(end)); rc != eOk) return rc;
  }
  if (bytes && length) std::memcpy(getRawData() + offset, bytes, length);
  return eOk;
}

// Same range rule as the overload above, but a range that is too long throws instead of returning
// a code.
void ZaDgBaseChunk::writeRawData(std::uint32_t offset, ZaStreamBuf* stream, std::uint32_t length) {
  std::uint64_t end = std::uint64_t(offset) + length;
  if (end > 0xFFFFFFFFu) throw ZaError(eInvalidInput);
  if (end > getRawDataSize()) SetRawDataSize(std::uint32_t(end));
  if (length) stream->getBytes(getRawData() + offset, length);
}

ZaResult ZaDgBaseChunk::Load(ZaDgOle2Stream* stream) {
  if (!stream) throw ZaError(eInvalidInput);
  // Read in pieces that double: a size the directory claims beyond the
  // bytes the stream holds costs at most twice those bytes, and copying the
  // growing buffer stays linear in the size.
  constexpr std::uint32_t kPiece = 1u << 20;
  const std::uint32_t size = stream->getSize();
  // Emptied first, so that loading again does not start from the size of the old content.
  SetRawDataSize(0);
  for (std::uint32_t done = 0; done < size;) {
    // A stream of 5 MiB is read in pieces of 1, 1, 2 and 1 MiB: each piece is as long as what is
    // already read, at least kPiece and at most the remainder.
    std::uint32_t n = std::min(std::max(kPiece, done), size - done);
    SetRawDataSize(done + n);
    stream->getBytes(getRawData() + done, n);
    done += n;
  }
  return eOk;
}

ZaResult ZaDgBaseChunk::Save(ZaDgOle2Stream* stream) {
  if (!stream) throw ZaError(eInvalidInput);
  if (getRawDataSize()) stream->putBytes(getRawData(), getRawDataSize());
  return eOk;
}

ZaResult ZaDgZipChunk::Load(ZaDgOle2Stream* stream) {
  ZaResult rc = ZaDgBaseChunk::Load(stream);
  return rc == eOk ? InitAfterLoad() : rc;
}

// Replaces the compressed part by its inflated form behind the header. With a header of 20 bytes
// and 120 bytes of data, 100 bytes are inflated; if they give 500, the data ends up 520 long. Data
// no longer than the header has nothing to inflate and is left alone.
ZaResult ZaDgZipChunk::InitAfterLoad() {
  if (getRawDataSize() <= m_headerLength) return eOk;
  ZaBinaryData inflated;
  // Inflates into a separate buffer, because the result is written over the very bytes it is read
  // from. On failure the raw data still holds what the stream held.
  if (ZaResult rc = _unzip(getRawData() + m_headerLength, getRawDataSize() - m_headerLength, inflated); rc != eOk) return rc;
  if (std::uint64_t(m_headerLength) + inflated.length() > 0xFFFFFFFFu) return eOutOfMemory;
  if (ZaResult rc = SetRawDataSize(m_headerLength + std::uint32_t(inflated.length())); rc != eOk) return rc;
  return inflated.isEmpty() ? eOk : writeRawData(m_headerLength, inflated.getPtr(), std::uint32_t(inflated.length()));
}

// Compresses into a temporary buffer, so the data in memory stays inflated and usable after
// saving. Data shorter than the header is written as far as it goes, with no zlib part.
ZaResult ZaDgZipChunk::Save(ZaDgOle2Stream* stream) {
  if (!stream) throw ZaError(eInvalidInput);
  std::uint32_t head = std::min(m_headerLength, getRawDataSize());
  if (head) stream->putBytes(getRawData(), head);
  if (getRawDataSize() <= m_headerLength) return eOk;
  std::uint8_t* packed = nullptr;
  std::uint32_t packedLength = 0;
  ZaResult rc = _zip(getRawData() + m_headerLength, getRawDataSize() - m_headerLength, &packed, &packedLength);
  if (rc == eOk) stream->putBytes(packed, packedLength);
  // Also needed when _zip fails, since it can return an error with the buffer still allocated;
  // freeing null does nothing.
  std::free(packed);
  return rc;
}

// On success the caller owns *out and releases it with std::free. Empty input is refused, which is
// why Save returns before calling this when only the header is there.
ZaResult ZaDgZipChunk::_zip(const std::uint8_t* bytes, std::uint32_t length, std::uint8_t** out, std::uint32_t* outLength) {
  if (!out) return eInvalidInput;
  *out = nullptr;
  if (length == 0 || !outLength || !bytes) return eInvalidInput;
  // First guess at the room needed: 50 bytes get 63, 1000 bytes get 1022. Should compress find it
  // too small, the next pass uses compressBound, zlib's own upper limit.
  uLong capacity = length + (length <= 100 ? 13 : length / 100 + 12);
  for (;;) {
    std::free(*out);
    *out = static_cast<std::uint8_t*>(std::malloc(capacity));
    if (!*out) return eOutOfMemory;
    uLongf produced = capacity;
    int z = compress(*out, &produced, bytes, length);
    *outLength = std::uint32_t(produced);
    if (z == Z_OK) return eOk;
    if (z != Z_BUF_ERROR) return eOutOfMemory;
    capacity = compressBound(length);
  }
}

// Inflates piece by piece, as the final size is not known beforehand. Success needs the zlib end
// marker: a stream that is damaged, cut short or over the cap empties out and returns
// eOutOfMemory, so that code does not only mean a lack of memory here.
ZaResult ZaDgZipChunk::_unzip(const std::uint8_t* bytes, std::uint32_t length, ZaBinaryData& out) {
  if (!bytes || length == 0) return eInvalidInput;
  // Deflate cannot expand data by much more than 1032 to 1, so real output stays below this limit:
  // 100 bytes in allow 103264 out. The limit also keeps the size within 32 bits.
  const std::uint64_t cap = std::min<std::uint64_t>(std::uint64_t(length) * 1032 + 64, 0xFFFFFFFFu);
  z_stream z{};
  if (inflateInit(&z) != Z_OK) return eOutOfMemory;
  z.next_in = const_cast<Bytef*>(bytes);
  z.avail_in = length;
  std::vector<std::uint8_t> result;
  std::uint8_t piece[65536];
  int rc = Z_OK;
  while (rc == Z_OK) {
    z.next_out = piece;
    z.avail_out = sizeof piece;
    rc = inflate(&z, Z_NO_FLUSH);
    // Only the part of the piece that inflate filled is appended; avail_out is what it left
    // unused.
    result.insert(result.end(), piece, piece + (sizeof piece - z.avail_out));
    if (result.size() > cap) rc = Z_DATA_ERROR;
    if (rc == Z_BUF_ERROR && z.avail_in == 0) break;  // the stream stops before its end
  }
  inflateEnd(&z);
  if (rc != Z_STREAM_END) {
    out.resize(0);
    return eOutOfMemory;
  }
  out.resize(result.size());
  if (!result.empty()) std::memcpy(out.asArrayPtr(), result.data(), result.size());
  return eOk;
}

// Reads the first four bytes, lowest first: 2C 01 00 00 is 300. The top byte is cast before the
// shift so that it cannot run into the sign bit of an int. This is the stored number;
// getElementOffsets may find fewer records.
std::uint32_t ZaDgElementChunk::getElementsCount() const {
  const std::uint8_t* b = getRawData();
  return getRawDataSize() < 4 ? 0 : std::uint32_t(b[0] | b[1] << 8 | b[2] << 16) | std::uint32_t(b[3]) << 24;
}

// Walks the records from offset 16, each giving its own length, and stops at the stored count or
// at the first record that does not fit. Offsets found before that point are kept.
std::vector<std::uint32_t> ZaDgElementChunk::getElementOffsets() const {
  std::vector<std::uint32_t> offsets;
  const std::uint8_t* b = getRawData();
  std::uint64_t size = getRawDataSize();
  std::uint32_t count = getElementsCount();
  auto load32 = [b](std::uint64_t at) {
    return std::uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16) | std::uint32_t(b[at + 3]) << 24;
  };
  // A record that ends exactly at the end of the data is whole and kept.
  for (std::uint64_t at = 16; offsets.size() < count && at + 12 <= size;) {
    if (load32(at) != 0) break;
    // The word at offset 8 counts 16-bit units after the first 12 bytes' leading word, so 34 units
    // make 2 * 34 + 4 = 72 bytes and the next record starts at 88. The sum is 64 bits wide to hold
    // the largest count, and is at least 4, so the walk moves on.
    std::uint64_t length = 2ull * load32(at + 8) + 4;
    if (at + length > size) break;
    offsets.push_back(std::uint32_t(at));
    at += length;
  }
  return offsets;
}

bool ZaDgElementChunk::isLastChunk() const { return getRawDataSize() >= 8 && (getRawData()[4] & 1) != 0; }

bool ZaDgElementChunk::isEncryptedChunk() const { return getRawDataSize() >= 8 && (getRawData()[4] & 4) != 0; }

// The fixed names are compared before the '$' test, and other names fall back to a base chunk that
// keeps its bytes as read. Only the design file header has an uncompressed part, of 20 bytes.
ZaSmartPtr<ZaDgChunk> ZaDgChunk::create(const ZaString& name) {
  std::wstring n(name.c_str());
  if (n.empty()) return ZaDgBaseChunk::createObject(name);
  if (n == szDesignFileHeader.c_str()) return ZaDgZipChunk::createObject(name, 20);
  if (n == szDesignFileManifest.c_str() || n == szModelHeaderStream.c_str() || n == szDesignFileIndexStream.c_str())
    return ZaDgZipChunk::createObject(name, 0);
  if (n[0] == L'$') return ZaDgElementChunk::createObject(name);
  return ZaDgBaseChunk::createObject(name);
}

ZaSmartPtr<ZaDgChunk> ZaDgChunk::createFromStream(ZaDgOle2Stream* stream, bool rawOnly) {
  if (!stream) throw ZaError(eNullObjectPointer);
  ZaSmartPtr<ZaDgChunk> chunk = create(stream->getName());
  if (rawOnly) chunk->LoadBase(stream);
  else chunk->Load(stream);
  return chunk;
}

// A handle without a set gives null, the normal answer for an element without XAttributes; a
// position outside m_sets means the index and the list disagree, and throws.
ZaSmartPtr<ZaDgXAttributeSet> ZaDgXAttributeChunk::getXAttributeSetByHandle(std::uint64_t handle) const {
  auto it = m_index.find(handle);
  if (it == m_index.end()) return {};
  if (it->second >= m_sets.size()) throw ZaError(eInvalidIndex);
  return m_sets[it->second];
}

// For a repeated handle the index moves to the newest set; the earlier one stays in m_sets and is
// still saved.
void ZaDgXAttributeChunk::addXAttributeSet(ZaDgXAttributeSet* set) {
  m_sets.emplace_back(set);
  m_index[set->elementHandle()] = m_sets.size() - 1;
}

// Uses the base Load rather than the zip one, so the data is inflated once, in InitAfterLoad.
ZaResult ZaDgXAttributeChunk::Load(ZaDgOle2Stream* stream) {
  ZaResult rc = ZaDgBaseChunk::Load(stream);
  return rc == eOk ? InitAfterLoad() : rc;
}

// Inflates first, then parses the count, the header words and the sets. A set that throws a
// ZaError while reading ends the loop, keeping the sets before it, and the result is still eOk.
ZaResult ZaDgXAttributeChunk::InitAfterLoad() {
  if (ZaResult rc = ZaDgZipChunk::InitAfterLoad(); rc != eOk) return rc;
  ZaDgRecordReader in(getRawData(), getRawDataSize());
  std::uint32_t count = in.rdUInt32();
  for (std::uint32_t& word : m_words) word = in.rdUInt32();
  for (std::uint32_t i = 0; i < count; ++i) {
    if (!ZaDgXAttributeSet::desc()) throw ZaError(eNotInitializedYet);
    ZaSmartPtr<ZaDgXAttributeSet> set = ZaDgXAttributeSet::cast(ZaDgXAttributeSet::desc()->create().get());
    try {
      set->read(in);
    } catch (const ZaError&) {
      break;
    }
    addXAttributeSet(set.get());
    // Skips the word that follows each set; Save writes a 1 in that place.
    in.rdUInt32();
  }
  return eOk;
}

// Rebuilds the stream content from m_sets, with the header words n, 2, 0, n: three sets begin with
// 3, 2, 0, 3. It has to be in the raw data before the zip Save runs, which compresses from there.
ZaResult ZaDgXAttributeChunk::Save(ZaDgOle2Stream* stream) {
  ZaDgRecordWriter out;
  std::uint32_t n = std::uint32_t(m_sets.size());
  for (std::uint32_t word : {n, 2u, 0u, n}) out.wrUInt32(word);
  for (const ZaSmartPtr<ZaDgXAttributeSet>& set : m_sets) {
    set->write(out);
    out.wrUInt32(1);
  }
  writeRawData(0, out.data().getPtr(), std::uint32_t(out.data().length()));
  return ZaDgZipChunk::Save(stream);
}
