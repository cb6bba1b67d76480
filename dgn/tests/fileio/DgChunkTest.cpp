// The chunks of V8 files: the class a stream name gives, raw and full
// loading, inflation of the zlib part with its bound, compression, and the
// raw-data operations.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdlib>

#include "DgTestModule.h"
#include "database/storage/ZaStructuredStorage.h"
#include "database/testsupport/CfbTestBuilder.h"
#include "dgn/fileio/ZaDgChunk.h"
#include "dgn/fileio/ZaDgOle2Storage.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgChunkTest {
using namespace zatest_CfbTestBuilder;
using zatest_DgTestModule::DgModuleTest;

// compressBound gives the worst-case size and compress2 sets n to the real one, to which out is
// cut. An empty payload still yields a valid stream that is not empty.
Bytes zlibOf(const Bytes& payload, int level = 6) {
  uLongf n = compressBound(uLong(payload.size()));
  Bytes out(n);
  compress2(out.data(), &n, payload.data(), uLong(payload.size()), level);
  out.resize(n);
  return out;
}

// Takes its first argument by value, so a test can put the same header in front of several
// payloads.
Bytes cat(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// A compound file of one stream, opened through a memory stream.
class DgChunk : public DgModuleTest {
 protected:
  // Each call replaces m_buf and m_root, which back the stream it returns, so a test loads its
  // chunk from one stream before asking for the next.
  ZaSmartPtr<ZaDgOle2Stream> streamOf(const std::u16string& name, const Bytes& bytes) {
    CfbBuilder b;
    // add may grow entries. C++17 evaluates the right side of an assignment first, so entries[0]
    // is looked up only after the growth.
    b.entries[0].child = b.add(name, 2, bytes);
    Bytes file = b.build();
    m_buf = ZaMemoryStream::createNew(4096);
    m_buf->putBytes(file.data(), std::uint32_t(file.size()));
    // Writing left the position at the end, and the storage is to be read from the first byte.
    m_buf->seek(0, ZaDb::kSeekFromStart);
    auto* source = static_cast<SsrwInputSource*>(std::calloc(1, sizeof(SsrwInputSource)));
    source->context = m_buf.get();
    m_root = ZaDgOle2Storage::openFileStorage(source);
    return m_root->openStream(ZaString(std::wstring(name.begin(), name.end()).c_str()));
  }
  // A chunk without data returns a null pointer, so the size is checked before any bytes are
  // copied.
  Bytes raw(const ZaDgChunk* c) { return c->getRawDataSize() ? Bytes(c->getRawData(), c->getRawData() + c->getRawDataSize()) : Bytes(); }

  ZaSmartPtr<ZaMemoryStream> m_buf;
  // Declared after m_buf and therefore destroyed before it, while the buffer the storage reads
  // from still exists.
  ZaSmartPtr<ZaDgOle2Storage> m_root;
};

TEST_F(DgChunk, TheNamePicksTheClass) {
  struct Case {
    const wchar_t* name;
    ZaRxClass* cls;
    std::uint32_t header;
  };
  const Case cases[] = {
      {L"", ZaDgBaseChunk::desc(), 0},        {L"Dgn~H", ZaDgZipChunk::desc(), 20},   {L"Dgn~Mf", ZaDgZipChunk::desc(), 0},
      {L"Dgn~Mh", ZaDgZipChunk::desc(), 0},   {L"Dgn~Mix", ZaDgZipChunk::desc(), 0},  {L"$", ZaDgElementChunk::desc(), 16},
      {L"$12", ZaDgElementChunk::desc(), 16}, {L"Dgn~S", ZaDgBaseChunk::desc(), 0},   {L"dgn~h", ZaDgBaseChunk::desc(), 0},
      {L"^AH", ZaDgBaseChunk::desc(), 0},     {L"Zav~SH", ZaDgBaseChunk::desc(), 0},
  };
  for (const Case& c : cases) {
    ZaSmartPtr<ZaDgChunk> chunk = ZaDgChunk::create(c.name);
    EXPECT_EQ(chunk->isA(), c.cls) << ZaString(c.name).c_str();
    // Chunks that do not cast to a zip chunk skip this check, so the header of 0 in their rows is
    // only a filler.
    if (auto zip = ZaDgZipChunk::cast(chunk.get()); !zip.isNull()) {
      EXPECT_EQ(zip->headerLength(), c.header);
    }
    EXPECT_EQ(std::wstring(chunk->getName().c_str()), c.name);
  }
}

TEST_F(DgChunk, ZipChunksInflateAfterTheirHeader) {
  Bytes header(16, 0x01), payload(5000);
  // A varied pattern, so that misplaced bytes show up: index 8 gives 248, and index 9 gives 279 %
  // 251 = 28.
  for (std::size_t i = 0; i < payload.size(); ++i) payload[i] = std::uint8_t(i * 31 % 251);
  Bytes stored = cat(header, zlibOf(payload));
  ZaSmartPtr<ZaDgChunk> full = ZaDgChunk::createFromStream(streamOf(u"$1", stored).get(), false);
  EXPECT_EQ(raw(full.get()), cat(header, payload));
  ZaSmartPtr<ZaDgChunk> rawOnly = ZaDgChunk::createFromStream(streamOf(u"$1", stored).get(), true);
  EXPECT_EQ(raw(rawOnly.get()), stored);
  EXPECT_EQ(rawOnly->InitAfterLoad(), eOk);
  EXPECT_EQ(raw(rawOnly.get()), cat(header, payload));
  // A header alone, and an empty zlib stream, inflate to the header.
  ZaSmartPtr<ZaDgChunk> h20 = ZaDgChunk::createFromStream(streamOf(u"Dgn~H", Bytes(20, 7)).get(), false);
  // The stream is exactly as long as the header, which leaves nothing to inflate; that counts as
  // success.
  EXPECT_EQ(raw(h20.get()), Bytes(20, 7));
  ZaSmartPtr<ZaDgChunk> empty = ZaDgChunk::createFromStream(streamOf(u"$2", cat(header, zlibOf({}))).get(), false);
  EXPECT_EQ(raw(empty.get()), header);
  // The count is a 32-bit word of the header. All header bytes are 0x01 here, so this shows the
  // width but not the position of the word.
  EXPECT_EQ(ZaDgElementChunk::cast(full.get())->getElementsCount(), 0x01010101u);
}

TEST_F(DgChunk, DamagedZlibKeepsTheBytesAsRead) {
  Bytes header(16, 0), payload(3000, 'a');
  Bytes packed = zlibOf(payload);
  // Half a zlib stream: the data begins correctly but never reaches its end.
  Bytes cut = cat(header, Bytes(packed.begin(), packed.begin() + long(packed.size() / 2)));
  Bytes flipped = cat(header, packed);
  // Index 21 is byte 5 of the zlib stream, past the 16-byte chunk header and the two zlib header
  // bytes, so the damage lies in the compressed data.
  flipped[16 + 5] ^= 0xFF;
  // The third case fails at once, since 0x55 0x55 is no valid zlib header.
  for (const Bytes& bad : {cut, flipped, cat(header, Bytes(40, 0x55))}) {
    ZaSmartPtr<ZaDgChunk> loaded = ZaDgChunk::createFromStream(streamOf(u"$1", bad).get(), true);
    // All three kinds of damage report the same code, and the chunk must still hold its stored
    // bytes afterwards, so inflation may not overwrite them before it has succeeded.
    EXPECT_EQ(loaded->InitAfterLoad(), eOutOfMemory);
    EXPECT_EQ(raw(loaded.get()), bad);
  }
}

TEST_F(DgChunk, InflationIsBoundedByTheDeflateRatio) {
  // 40 MB of zeros, the most compressible payload, still inflates: deflate
  // stays below the bound.
  Bytes zeros(40u << 20, 0);
  Bytes packed = zlibOf(zeros, 9);
  ZaBinaryData out;
  EXPECT_EQ(ZaDgZipChunk::_unzip(packed.data(), std::uint32_t(packed.size()), out), eOk);
  EXPECT_EQ(out.length(), zeros.size());
  // Deflate needs at least 2 bits for a match of at most 258 bytes, hence 258 * 4 = 1032 to 1. For
  // these 41943040 bytes the packed form must exceed 40642 bytes.
  EXPECT_LT(double(zeros.size()) / double(packed.size()), 1032.0);
  EXPECT_EQ(ZaDgZipChunk::_unzip(nullptr, 4, out), eInvalidInput);
  // Called directly, _unzip refuses an empty input, although a chunk that consists of its header
  // alone loads without error.
  EXPECT_EQ(ZaDgZipChunk::_unzip(packed.data(), 0, out), eInvalidInput);
}

TEST_F(DgChunk, ZipAndRawDataOperations) {
  std::uint8_t* out = nullptr;
  std::uint32_t n = 0;
  const std::uint8_t one = 'x';
  // _zip allocates the result and the caller releases it with std::free.
  EXPECT_EQ(ZaDgZipChunk::_zip(&one, 1, &out, &n), eOk);
  Bytes back(1);
  uLongf backLength = 1;
  EXPECT_EQ(uncompress(back.data(), &backLength, out, n), Z_OK);
  EXPECT_EQ(back[0], 'x');
  std::free(out);
  EXPECT_EQ(ZaDgZipChunk::_zip(&one, 0, &out, &n), eInvalidInput);
  // out still held the freed pointer from the first call, so null here proves that a refused call
  // resets it.
  EXPECT_EQ(out, nullptr);
  EXPECT_EQ(ZaDgZipChunk::_zip(&one, 1, nullptr, &n), eInvalidInput);
  ZaSmartPtr<ZaDgChunk> c = ZaDgChunk::create(L"Dgn~S");
  EXPECT_EQ(c->getRawData(), nullptr);
  const std::uint8_t abc[3] = {'a', 'b', 'c'};
  // Writing past the end grows the chunk: offset 10 plus 3 bytes makes 13, with the last byte at
  // index 12.
  EXPECT_EQ(c->writeRawData(10, abc, 3), eOk);
  EXPECT_EQ(c->getRawDataSize(), 13u);
  EXPECT_EQ(c->getRawData()[12], 'c');
  EXPECT_EQ(c->writeRawData(0, abc, 1), eOk);
  EXPECT_EQ(c->getRawDataSize(), 13u);  // never shortens
  // 0xFFFFFFF0 + 0x20 would wrap to 0x10 in 32 bits. The call has to be refused before any
  // copying, as abc holds only 3 bytes.
  EXPECT_EQ(c->writeRawData(0xFFFFFFF0u, abc, 0x20), eInvalidInput);
  EXPECT_THROW(ZaDgChunk::createFromStream(nullptr, false), ZaError);
  ZaSmartPtr<ZaDgChunk> x = ZaDgChunk::create(L"$3");
  c->setXAttributeChunk(x.get());
  EXPECT_EQ(c->getXAttributeChunk().get(), x.get());
  c->setChunkId(7);
  EXPECT_EQ(c->getChunkId(), 7u);
}
}  // namespace zatest_DgChunkTest
