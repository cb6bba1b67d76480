// The paged container's pieces: page checksum and CRC-32, the masked file
// header, the LZ coder, and whole containers built in memory, sound and
// damaged.
#include <gtest/gtest.h>

#include <random>

#include "runtime/io/ZaByteReader.h"
#include "dwgio/dwg/paged/ZaDwgR18FileController.h"
#include "ZaDwgR18TestContainer.h"
#include "runtime/testsupport/ZaMutation.h"
#include "runtime/testsupport/ZaTestSupport.h"

namespace zatest_ZaDwgR18ContainerTest {
using namespace zatest_dwgr18;

// Checks the paged container code from its smallest parts up: checksum functions against fixed
// values, the file header block, the LZ coder on exact and broken streams, then containers from
// buildContainer. Sound input must come back byte for byte, and damaged input must end in an
// expected ZaResult. roundTrip and compressed return bytes to compare, while decodeCode and
// openCode run the decoder or the reader under thrownCode and return its code. Test data comes
// from randomBytes, where a fixed seed gives the same bytes on each run and a small alphabet gives
// the coder many repeats to find.
Bytes randomBytes(std::size_t n, unsigned seed, unsigned alphabet = 256) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& x : b) x = std::uint8_t(rng() % alphabet);
  return b;
}

// The decoder is told the unpacked size as well as the packed bytes. packedSize is optional and is
// set before decoding, so it holds even when decompress throws.
Bytes roundTrip(const Bytes& data, std::size_t* packedSize = nullptr) {
  ZaDwgR18Compressor lz;
  Bytes packed, unpacked;
  lz.compress(data.data(), data.size(), packed);
  if (packedSize) *packedSize = packed.size();
  lz.decompress(packed.data(), packed.size(), unpacked, data.size());
  return unpacked;
}

Bytes compressed(const Bytes& data) {
  ZaDwgR18Compressor lz;
  Bytes packed;
  lz.compress(data.data(), data.size(), packed);
  return packed;
}

// Puts eight 0xEE bytes behind the outSize bytes the decoder is told about. The loop checks them
// after a failure too, since thrownCode has by then turned the error into a code.
ZaResult decodeCode(const Bytes& stream, std::size_t outSize) {
  ZaDwgR18Compressor lz;
  Bytes out(outSize + 8, 0xEE);
  const ZaResult code = thrownCode([&] { lz.decompress(stream.data(), stream.size(), out.data(), outSize); });
  for (std::size_t i = outSize; i < out.size(); ++i) EXPECT_EQ(out[i], 0xEE) << "wrote past the destination";
  return code;
}

// loadMetadata has to run before sections() is used. The sections are then read as well, because
// damage inside a page need not show in the metadata.
ZaResult openCode(const Bytes& file) {
  return thrownCode([&] {
    ZaDwgR18FileController c(file);
    c.loadMetadata();
    Bytes data;
    for (const ZaDwgR18FileSection& s : c.sections()) c.readSection(s, data);
  });
}

}  // namespace zatest_ZaDwgR18ContainerTest
namespace zatest_ZaDwgR18ContainerTest {

// ---------------------------------------------------------------- checksums

TEST(DwgR18Checksum, KnownValues) {
  const std::uint8_t abc[] = {'a', 'b', 'c'};
  const std::uint8_t zero[1] = {0};
  // The low half of the sum adds up the bytes and the high half adds up the running low half, both
  // modulo 65521. For abc with seed 0 the low half is 97 + 98 + 99 = 294 = 0x126 and the high half
  // 97 + 195 + 294 = 586 = 0x24A. One zero byte on seed 0xFFFFFFFF gives 65535 mod 65521 = 14 and
  // (65535 + 14) mod 65521 = 28. Empty input must return the seed as it is; reduced, the first row
  // would give 1.
  struct Row {
    const char* what;
    std::uint32_t seed;
    const std::uint8_t* data;
    std::size_t size;
    std::uint32_t expected;
  } rows[] = {
      {"empty keeps an unreduced seed", 0xFFF1FFF2u, abc, 0, 0xFFF1FFF2u},
      {"one zero byte, seed all ones", 0xFFFFFFFFu, zero, 1, 0x001C000Eu},
      {"abc, seed 1", 1, abc, 3, 0x024D0127u},
      {"abc, seed 0", 0, abc, 3, 0x024A0126u},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(zaDwgR18Checksum(r.seed, r.data, r.size), r.expected);
  }
  // From seed 0, zero bytes leave both halves at 0 whatever their number.
  const Bytes zeros(20000, 0);
  EXPECT_EQ(zaDwgR18Checksum(0, zeros.data(), zeros.size()), 0u);
  EXPECT_EQ(zaDwgCrc32(abc, 3), 0x352441C2u);
}

TEST(DwgR18Checksum, ContinuesAcrossPiecesAndBlocks) {
  const Bytes data = randomBytes(3 * 5552 + 17, 7);
  const std::uint32_t whole = zaDwgR18Checksum(0, data.data(), data.size());
  // The sum of the first piece is the seed of the second, so a page can be summed in parts. The
  // cuts lie at both ends of the data and one byte before, at and after 5552.
  for (std::size_t cut : {std::size_t(1), std::size_t(5551), std::size_t(5552), std::size_t(5553), data.size() - 1}) {
    SCOPED_TRACE(cut);
    const std::uint32_t first = zaDwgR18Checksum(0, data.data(), cut);
    EXPECT_EQ(zaDwgR18Checksum(first, data.data() + cut, data.size() - cut), whole);
  }
}

// ---------------------------------------------------------------- header

TEST(DwgR18FileHeader, MaskSequenceStartsWithTheFormatsBytes) {
  // A default-constructed header already holds the mask sequence and the reserved value; neither
  // needs a call to read.
  const ZaDwgR18FileHeader h;
  const Bytes first(h.maskSequence.begin(), h.maskSequence.begin() + 8);
  EXPECT_EQ(first, (Bytes{0x29, 0x23, 0xBE, 0x84, 0xE1, 0x6C, 0xD6, 0xAE}));
  EXPECT_EQ(h.reservedOne, 1);
}

TEST(DwgR18FileHeader, WriteReadRoundTripAndFaults) {
  ZaDwgR18FileHeader out;
  out.rootGapId = -3;
  out.lastPageId = 41;
  out.lastPageEnd = 0x123456789ull;
  out.headerCopyAddress = 0x9000;
  out.gapCount = 2;
  out.pageCount = 44;
  out.pageMapId = 42;
  out.pageMapAddress = 0x8800;
  out.sectionMapId = 40;
  out.maxPageId = 42;
  out.gapIdCounter = 5;
  std::uint8_t block[ZaDwgR18FileHeader::kBlockSize];
  out.write(block);
  {
    std::uint8_t copy[sizeof block];
    // read unmasks the block it is given, in place. Each read therefore gets its own copy, and the
    // stored page map address can be looked at in plain form afterwards.
    std::copy(block, block + sizeof block, copy);
    ZaDwgR18FileHeader in;
    in.read(copy);
    EXPECT_EQ(in.rootGapId, -3);
    EXPECT_EQ(in.lastPageEnd, 0x123456789ull);
    EXPECT_EQ(in.pageMapAddress, 0x8800u);
    EXPECT_EQ(in.reservedOne, 1);
    EXPECT_EQ(in.gapIdCounter, 5u);
    EXPECT_EQ(ZaByteReader(copy, sizeof copy).u32leAt(0x54), 0x8700u) << "stored 0x100 lower";
  }
  std::uint8_t flipped[sizeof block];
  std::copy(block, block + sizeof block, flipped);
  // One changed bit is a CRC error, while a block of zeros is reported as needing recovery.
  // Callers can tell the two cases apart by the code.
  flipped[0x40] ^= 0x04;
  ZaDwgR18FileHeader in;
  EXPECT_ZA_ERROR(in.read(flipped), eDwgCRCError);
  std::uint8_t zeros[sizeof block] = {};
  EXPECT_ZA_ERROR(in.read(zeros), eDwgNeedsRecovery);
}

// ---------------------------------------------------------------- LZ coder

TEST(DwgR18Lz, ExactStreamsOfShortInputs) {
  // The three bytes 0x11, 0, 0 end a stream, so empty input packs to them alone. A short literal
  // run is coded as its length less 3: ten bytes give 0x07.
  EXPECT_EQ(compressed({}), (Bytes{0x11, 0, 0}));
  Bytes ten(10);
  for (std::size_t i = 0; i < 10; ++i) ten[i] = std::uint8_t('a' + i);
  Bytes expected{0x07};
  expected.insert(expected.end(), ten.begin(), ten.end());
  expected.insert(expected.end(), {0x11, 0, 0});
  EXPECT_EQ(compressed(ten), expected);
  const Bytes nineteen = randomBytes(19, 3);
  // Distinct byte pairs: no match anywhere, one literal run.
  Bytes run273;
  for (unsigned i = 0; i < 273; ++i) run273.push_back(std::uint8_t(i * 7 + i / 256));
  Bytes run274 = run273;
  run274.push_back(0xFD);
  // Runs of more than 18 bytes open with 0x00; each further zero byte adds 255 and the last,
  // nonzero byte adds itself. So 19 = 18 + 1 is 00 01, 273 = 18 + 255 is 00 FF, and 274 = 18 + 255
  // + 1 is 00 00 01.
  struct Row {
    const Bytes* input;
    Bytes head;
  } rows[] = {{&nineteen, {0x00, 0x01}}, {&run273, {0x00, 0xFF}}, {&run274, {0x00, 0x00, 0x01}}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.input->size());
    const Bytes packed = compressed(*r.input);
    ASSERT_GE(packed.size(), r.head.size());
    EXPECT_EQ(Bytes(packed.begin(), packed.begin() + std::ptrdiff_t(r.head.size())), r.head);
    // Length code, input and the three end bytes account for the whole size, which leaves no room
    // for a match opcode.
    EXPECT_EQ(packed.size(), r.head.size() + r.input->size() + 3);
  }
  // One to three bytes have no short run code: 3 - 3 would be 0x00, which opens a long run. They
  // are checked by round trip only.
  for (const Bytes& b : {Bytes{}, Bytes{1}, Bytes{1, 2}, Bytes{1, 2, 3}, ten, nineteen, run274}) {
    SCOPED_TRACE(b.size());
    EXPECT_EQ(roundTrip(b), b);
  }
}

TEST(DwgR18Lz, RoundTripsRandomAndRepetitiveData) {
  struct Row {
    std::size_t size;
    unsigned alphabet;
  } rows[] = {{24, 2}, {100, 256}, {1000, 4}, {0x7400, 16}, {0x7400, 256}, {200000, 3}, {70000, 256}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << r.size << " bytes of " << r.alphabet << " values");
    // The size is also the seed, so the two rows of 0x7400 bytes draw the same random numbers and
    // differ only in how these are reduced.
    const Bytes data = randomBytes(r.size, unsigned(r.size), r.alphabet);
    EXPECT_EQ(roundTrip(data), data);
  }
  std::size_t packed = 0;
  // Such a match overlaps its own output, so the decoder has to copy bytes in order, reading ones
  // it has just written. At 255 per zero byte, a length near 5000 takes about 20 bytes, well
  // within the limit of 40.
  const Bytes same(5000, 0x5A);
  EXPECT_EQ(roundTrip(same, &packed), same);
  EXPECT_LT(packed, 40u) << "a run is one match longer than its distance";
}

TEST(DwgR18Lz, FarMatchesRoundTrip) {
  // A 40-byte block repeated at distances of the far form, both halves.
  for (std::size_t distance : {std::size_t(0x4001), std::size_t(0x8000), std::size_t(0xBFFF)}) {
    SCOPED_TRACE(distance);
    Bytes data = randomBytes(distance + 100, unsigned(distance));
    // Bytes 30 to 69 are repeated exactly `distance` further on, with 30 random bytes left after
    // the copy. For 0x4001 the copy starts at 16415 in 16485 bytes.
    std::copy(data.begin() + 30, data.begin() + 70, data.begin() + 30 + std::ptrdiff_t(distance));
    std::size_t packed = 0;
    EXPECT_EQ(roundTrip(data, &packed), data);
    EXPECT_LT(packed, data.size() + data.size() / 200) << "the repeat was not found";
  }
}

TEST(DwgR18Lz, DamagedStreamsFailWithoutWritingPastTheEnd) {
  const Bytes data = randomBytes(300, 5, 4);
  const Bytes good = compressed(data);
  EXPECT_EQ(decodeCode(good, data.size()), eOk);
  const ZaResult tooSmall = decodeCode(good, data.size() - 1);
  EXPECT_TRUE(tooSmall == eDwgObjectImproperlyRead || tooSmall == eInvalidInput) << tooSmall;
  // An opening 0x01 is a run of four literals, so the rows that start with it break only at what
  // follows. 0x0F asks for 18 literals where two are left. The two rows with room for 4 bytes
  // expect eInvalidInput; in the second, the four literals fill the output before the match
  // begins. The rows with room for 64 expect eDwgObjectImproperlyRead.
  struct Row {
    const char* what;
    Bytes stream;
    std::size_t outSize;
    ZaResult expected;
  } rows[] = {
      {"far match before the start", {0x01, 'a', 'b', 'c', 'd', 0x12, 0x04, 0x00, 0x11, 0, 0}, 64, eDwgObjectImproperlyRead},
      {"short match before the start", {0x01, 'a', 'b', 'c', 'd', 0x40, 0x10, 0x11, 0, 0}, 64, eDwgObjectImproperlyRead},
      {"match opcode below 0x10", {0x01, 'a', 'b', 'c', 'd', 0x40, 0x00, 0x02, 0x11, 0, 0}, 64, eDwgObjectImproperlyRead},
      {"literal run past the input", {0x0F, 'a', 'b'}, 64, eDwgObjectImproperlyRead},
      {"first run longer than the output", {0x20, 1, 2, 3}, 4, eInvalidInput},
      {"stream ends inside a long length", {0x01, 'a', 'b', 'c', 'd', 0x20, 0x00}, 64, eDwgObjectImproperlyRead},
      {"match into a full output", {0x01, 'a', 'b', 'c', 'd', 0x40, 0x00, 0x11, 0, 0}, 4, eInvalidInput},
      {"huge long length", {0x01, 'a', 'b', 'c', 'd', 0x20, 0, 0, 0, 0, 0, 0, 0, 0, 9, 0x04, 0x00, 0x11, 0, 0}, 64,
       eDwgObjectImproperlyRead},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(decodeCode(r.stream, r.outSize), r.expected);
  }
}

// ---------------------------------------------------------------- containers

TEST(DwgR18Container, SectionsReadBackWithHolesAndPartialPages) {
  // 0x340 bytes in pages of 0x100 make four pages, the last holding 0x40 bytes; the second is
  // marked as not stored. The next section has 0x101 bytes in pages of 0x80, so its third page
  // holds a single byte.
  SectionPlan header{"AcDb:Header", randomBytes(3 * 0x100 + 0x40, 11, 8), 0x100, true, 5, {false, true}};
  SectionPlan stored{"AcDb:AppInfo", randomBytes(0x101, 12), 0x80, false, 3, {}};
  SectionPlan empty{"", {}, 0x7400, true, 0, {}};
  const Bytes file = buildContainer({empty, header, stored});
  ZaDwgR18FileController c(file);
  c.loadMetadata();
  ASSERT_EQ(c.sections().size(), 3u);
  Bytes data;
  ASSERT_TRUE(c.readSection("AcDb:Header", data));
  Bytes expected = header.data;
  std::fill(expected.begin() + 0x100, expected.begin() + 0x200, 0);
  EXPECT_EQ(data, expected) << "the unstored second page reads as zeros";
  ASSERT_TRUE(c.readSection("AcDb:AppInfo", data));
  EXPECT_EQ(data, stored.data);
  EXPECT_EQ(c.findSection("AcDb:AppInfo")->sectionId, 3u);
  // An empty section counts as found. The buffer still holds the previous section here, so this
  // also shows that readSection clears it.
  ASSERT_TRUE(c.readSection("", data));
  EXPECT_TRUE(data.empty());
  // An unknown name gives false, not an error.
  EXPECT_FALSE(c.readSection("AcDb:Classes", data));
}

TEST(DwgR18Container, DamagedMapsAreClearErrors) {
  const std::vector<SectionPlan> sections = {{"AcDb:Header", randomBytes(0x300, 21, 8), 0x100, true, 1, {}}};
  // The three hooks change the page map entries, the section map bytes and the file header, in
  // that order. In the section map the first descriptor starts at byte 20 and its page entries, 16
  // bytes each, follow 96 bytes later. Byte 20 + 7 is the top byte of the section size, bytes 32
  // to 35 hold the page size, and 20 + 96 + 16 + 8 is the start offset of the second page, which
  // becomes 0 like that of the first.
  struct Row {
    const char* what;
    Hooks hooks;
    ZaResult expected;
  } rows[] = {
      {"page id above the highest", {[](std::vector<MapEntry>& m) { m[0].id = 99; }, {}, {}}, eDwgNeedsRecovery},
      {"last page not the stated one", {{}, {}, [](ZaDwgR18FileHeader& h) { h.lastPageId = 1; }}, eDwgNeedsRecovery},
      {"last page ends elsewhere", {{}, {}, [](ZaDwgR18FileHeader& h) { h.lastPageEnd += 32; }}, eDwgNeedsRecovery},
      {"pages pushed out of the file", {[](std::vector<MapEntry>& m) { m[0].size = 0x7FFFFFF0; }, {}, {}}, eDwgNeedsRecovery},
      {"page overlapping the next",
       {[](std::vector<MapEntry>& m) {
          // The entry shrinks to 32 bytes and a gap, marked by its negative id, takes the rest.
          // The sum stays the same, so later pages keep their offsets and only the first page is
          // too long for its slot.
          const std::uint32_t size = m[0].size;
          m[0].size = 32;
          m.insert(m.begin() + 1, MapEntry{-1, size - 32});
        },
        {},
        {}},
       eDwgNeedsRecovery},
      {"section map page missing", {{}, {}, [](ZaDwgR18FileHeader& h) { h.sectionMapId = 77; }}, eDwgNeedsRecovery},
      {"page map at another place", {{}, {}, [](ZaDwgR18FileHeader& h) { h.pageMapAddress += 32; }}, eDwgNeedsRecovery},
      {"page map beyond the file", {{}, {}, [](ZaDwgR18FileHeader& h) { h.pageMapAddress = 1ull << 40; }}, eDwgNeedsRecovery},
      {"huge section size", {{}, [](Bytes& m) { m[20 + 7] = 0x01; }, {}}, eDwgNeedsRecovery},
      {"page size zero", {{}, [](Bytes& m) { std::fill(m.begin() + 32, m.begin() + 36, 0); }, {}}, eDwgNeedsRecovery},
      {"page size below the decoded page", {{}, [](Bytes& m) { m[32 + 1] = 0; m[32] = 0x10; }, {}}, eDwgObjectImproperlyRead},
      {"descriptor count beyond the map", {{}, [](Bytes& m) { m[0] = 0xFF; m[1] = 0xFF; }, {}}, eEndOfFile},
      {"start offsets out of order",
       {{}, [](Bytes& m) { std::fill(m.begin() + 20 + 96 + 16 + 8, m.begin() + 20 + 96 + 16 + 16, 0); }, {}},
       eDwgNeedsRecovery},
  };
  // The same sections without hooks must open, so the failures below come from the hooks alone.
  EXPECT_EQ(openCode(buildContainer(sections)), eOk);
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    EXPECT_EQ(openCode(buildContainer(sections, r.hooks)), r.expected);
  }
}

TEST(DwgR18Container, PagesAreBoundToTheirPlace) {
  const std::vector<SectionPlan> sections = {{"AcDb:Header", randomBytes(0x200, 31, 8), 0x100, true, 1, {}}};
  Bytes file = buildContainer(sections);
  // The first two pages swapped in the file, each still intact: their
  // headers are masked for the other offset.
  const std::size_t a = 0x100;
  // Pages start at multiples of 32, and the first word of a data page header is masked with its
  // own file offset. The search computes that masked word for each candidate; b > a skips the page
  // at a, which would match as well.
  std::size_t b = a;
  for (; b < file.size(); b += 32) {
    if (b > a && ZaByteReader(file.data(), file.size()).u32leAt(b) == (0x4163043Bu ^ 0x4164536Bu ^ std::uint32_t(b))) break;
  }
  ASSERT_LT(b, file.size());
  Bytes swapped = file;
  // Only the 32-byte header is copied over the one at a. Unmasked there, its words are off by a ^
  // b: with b at 0x200 that would be 0x300.
  std::copy(file.begin() + std::ptrdiff_t(b), file.begin() + std::ptrdiff_t(b + 32), swapped.begin() + std::ptrdiff_t(a));
  EXPECT_EQ(openCode(swapped), eDwgNeedsRecovery);
  Bytes flipped = file;
  // Offset 40 is 8 bytes past the 32-byte header, so the change hits the page's data and leaves
  // the header intact.
  flipped[a + 40] ^= 1;
  EXPECT_EQ(openCode(flipped), eDwgNeedsRecovery) << "data checksum";
}

TEST(DwgR18Container, DamagedCopiesFailCleanly) {
  const Bytes seed = buildContainer({{"AcDb:Header", randomBytes(0x400, 41, 8), 0x100, true, 1, {}},
                                     {"AcDb:Classes", randomBytes(0x90, 42), 0x80, false, 2, {}}});
  zatest::Mutation m;
  m.wordOneIn = 3;
  m.cutOneIn = 8;
  // A damaged copy may still open, but any failure has to carry one of the listed codes. The count
  // of opened copies must stay below the number of rounds, so at least one copy is refused.
  const unsigned opened = zatest::mutateAndCheck(seed, m, [](const Bytes& file) {
    const ZaResult code = openCode(file);
    EXPECT_TRUE(code == eOk || code == eDwgNeedsRecovery || code == eDwgCRCError || code == eEndOfFile ||
                code == eDwgObjectImproperlyRead || code == eInvalidInput)
        << code;
    return code == eOk;
  });
  EXPECT_LT(opened, m.roundsHere());
}

}  // namespace zatest_ZaDwgR18ContainerTest
