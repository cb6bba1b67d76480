// Fuzz target of the little-endian value reads on a flat memory stream: the
// first bytes pick a sequence of reads and seeks over the rest.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/io/ZaFlatMemStream.h"
#include "runtime/testsupport/ZaFuzzSupport.h"
#include "runtime/io/ZaPlatformStreamer.h"

namespace {

// One read or seek chosen by `op`; past the end the stream throws.
void step(ZaStreamBuf& s, std::uint8_t op) {
  double d[3];
  switch (op % 8) {
    case 0: ZaPlatformStreamer::rdInt16(s); break;
    case 1: ZaPlatformStreamer::rdInt32(s); break;
    case 2: ZaPlatformStreamer::rdInt64(s); break;
    case 3: ZaPlatformStreamer::rdDouble(s); break;
    case 4: ZaPlatformStreamer::rd2Doubles(s, d); break;
    case 5: ZaPlatformStreamer::rd3Doubles(s, d); break;
    case 6: s.seek(std::int64_t(op >> 3) - 16, ZaDb::kSeekFromCurrent); break;
    default: s.seek(std::int64_t(op >> 3), ZaDb::kSeekFromStart); break;
  }
}

// Text from a buffer: a counted run within it and a zero-ended one.
void unicodeText(const std::uint8_t* data, std::size_t size) {
  // Whole units only, so the zero unit appended is where the reader looks.
  std::vector<std::uint8_t> buffer(data, data + (size & ~std::size_t(1)));
  buffer.push_back(0);
  buffer.push_back(0);
  const std::uint8_t* cursor = buffer.data();
  ZaPlatformStreamer::getUnicodeStrFromBuffer(cursor, static_cast<int>(size / 2));
  cursor = buffer.data();
  ZaPlatformStreamer::getUnicodeStrFromBuffer(cursor, -1);
  zafuzz::check(cursor <= buffer.data() + buffer.size(), "zero-ended read ran past its end");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::size_t ops = std::min<std::size_t>(data[0] % 32, size - 1);
  std::vector<std::uint8_t> body(data + 1 + ops, data + size);
  body.push_back(0);  // a block even for no bytes; the stream's end excludes it
  ZaFlatMemStreamPtr stream = ZaFlatMemStream::createNew(body.data(), body.size() - 1);
  for (std::size_t i = 0; i < ops; ++i) {
    const std::uint64_t before = stream->tell();
    try {
      step(*stream, data[1 + i]);
    } catch (const ZaError& e) {
      zafuzz::expectCode(e, {eEndOfFile});
      zafuzz::check(stream->tell() == before, "a failed read moved the stream");
    }
    zafuzz::check(stream->tell() <= stream->length(), "position past the end");
  }
  unicodeText(body.data(), body.size() - 1);
  return 0;
}
