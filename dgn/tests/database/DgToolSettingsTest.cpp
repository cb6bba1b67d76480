// The tool settings and hidden-line records of the design-file header: sizes
// and defaults as written, any stored bytes written back unchanged, the
// override flags, and the records at their places in the header block.
#include <cstring>
#include <random>
#include <vector>

#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgToolSettings.h"

namespace zatest_DgToolSettingsTest {
using Bytes = std::vector<std::uint8_t>;

// Serialises a record into a local writer and copies the bytes out, because the writer's buffer
// goes away when the function returns.
template <class Record>
Bytes written(const Record& record) {
  ZaDgRecordWriter out;
  record.dgnOutFields(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

// Reads the bytes into a fresh record and returns what that record writes. The check for zero
// remaining bytes catches a record that reads fewer fields than its size calls for; it doesn't
// stop the test, so the bytes are still compared.
template <class Record>
Bytes roundTrip(const Bytes& bytes) {
  Record record;
  ZaDgRecordReader in(bytes.data(), std::uint32_t(bytes.size()));
  record.dgnInFields(in);
  EXPECT_EQ(in.remaining(), 0u);
  return written(record);
}

TEST(DgToolSettings, NewRecordsWriteTheirSizesAndDefaults) {
  EXPECT_EQ(written(ZaDgToolSettings()), Bytes(520, 0));
  EXPECT_EQ(written(ZaDgToolSettings3D()), Bytes(2552, 0));
  EXPECT_EQ(written(ZaDgSmartSolidSettings()), Bytes(280, 0));
  Bytes symbology(20, 0);
  // Byte 12 is the low byte of the line weight, which starts at 1.
  symbology[12] = 1;
  EXPECT_EQ(written(ZaDgHLineSymbology()), symbology);
  Bytes settings(56, 0);
  // Two 20-byte symbologies sit at 4 and 24, so their default weights land on bytes 16 and 36.
  settings[4 + 12] = 1;
  settings[24 + 12] = 1;
  EXPECT_EQ(written(ZaDgHLineSettings()), settings);
}

TEST(DgToolSettings, AnyStoredBytesAreWrittenBackUnchanged) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  Bytes bytes(2552);
  for (std::uint8_t& b : bytes) b = std::uint8_t(random());
  // Doubles that are not numbers or subnormal stay as they were.
  std::memset(bytes.data() + 24, 0xFF, 8);
  std::memset(bytes.data() + 88, 0x00, 7);
  EXPECT_EQ(roundTrip<ZaDgToolSettings3D>(bytes), bytes);
  Bytes first(bytes.begin(), bytes.begin() + 520);
  EXPECT_EQ(roundTrip<ZaDgToolSettings>(first), first);
  Bytes short56(bytes.begin(), bytes.begin() + 56);
  EXPECT_EQ(roundTrip<ZaDgHLineSettings>(short56), short56);
  // A record cut short throws.
  ZaDgToolSettings cut;
  // One byte less than the 520 the record takes.
  ZaDgRecordReader in(bytes.data(), 519);
  EXPECT_ZA_ERROR(cut.dgnInFields(in), eEndOfFile);
}

TEST(DgToolSettings, OverrideFlagsAreSingleBits) {
  ZaDgHLineSymbology symbology;
  symbology.setLineWeightOverrideFlag(true);
  EXPECT_EQ(symbology.flags(), 0x8u);
  symbology.setColorOverrideFlag(true);
  // The colour bit 0x2 joins the weight bit 0x8, giving 0xA; clearing the weight below must leave
  // 0x2.
  EXPECT_EQ(symbology.flags(), 0xAu);
  EXPECT_TRUE(symbology.getLineWeightOverrideFlag());
  EXPECT_FALSE(symbology.getLevelOverrideFlag());
  symbology.setLineWeightOverrideFlag(false);
  EXPECT_EQ(symbology.flags(), 0x2u);
  symbology.setLevelEntryId(64);
  symbology.setLineStyleEntryId(3);
  EXPECT_EQ(symbology.getLevelEntryId(), 64u);
  EXPECT_EQ(symbology.getLineStyleEntryId(), 3u);
}

TEST(DgToolSettings, TheHeaderBlockHoldsTheRecordsAtTheirPlaces) {
  EFileHeader header;
  EXPECT_EQ(header.hLineSymbology().getLineWeight(), 1u);
  EXPECT_EQ(header.hLineSettings().second().getLineWeight(), 1u);
  Bytes block(EFileHeader::kBlockSize, 0);
  // Stores a value low byte first, so 0x1234 becomes 0x34, 0x12.
  auto put = [&](std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) block[at + i] = std::uint8_t(v >> (8 * i));
  };
  put(9600 + 4, 7);             // the symbology's colour
  // 0x5 is two flags at once, 0x1 and 0x4: line style and level.
  put(9488 + 24 + 16, 0x5);     // the second hidden-line symbology's flags
  put(6936 + 1904 + 8, 0x1234);  // the first integer of the smart solid settings
  // The offset counts 2-byte words after the first 4 bytes, so this value points at the end of the
  // block.
  header.getElementHeader().header().attributeOffset = (EFileHeader::kBlockSize - 4) / 2;
  ZaDgRecordReader in(block.data(), std::uint32_t(block.size()));
  ASSERT_EQ(header.dgnInFields(in), eOk);
  EXPECT_EQ(header.hLineSymbology().getColorIndex(), 7u);
  EXPECT_TRUE(header.hLineSettings().second().getLineStyleOverrideFlag());
  EXPECT_TRUE(header.hLineSettings().second().getLevelOverrideFlag());
  Bytes smart = written(header.toolSettings3D().smartSolidSettings());
  EXPECT_EQ(smart[8], 0x34);
  // The 520 bytes from 6416 end at 6936, where the 3D settings begin.
  EXPECT_EQ(written(header.toolSettings()), Bytes(block.begin() + 6416, block.begin() + 6936));
}
}  // namespace zatest_DgToolSettingsTest
