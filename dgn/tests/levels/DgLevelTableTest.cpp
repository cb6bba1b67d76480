// The level records and the level table: the field block, the true-colour
// file form, the flags and values of the public record, and the level
// tables of the real-world V8 files against the test's own reading of their
// level records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/object/ZaCmColor.h"
#include "database/DgCfbScan.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/levels/ZaDgReferenceAttachmentLevelMaskGroup.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/elements/cells/ZaDgSymbology.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/xattributes/ZaDgXmlXAttributes.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/gi/GiTraits.h"
#include "runtime/testsupport/GiNeutralTraits.h"
#include "elements/DgCompoundScan.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgLevelTableTest {
using zatest_DgCfbScan::DgCfbFile;
using zatest_DgCompoundScan::Bytes;
using zatest_DgCompoundScan::chunkRecords;
using zatest_DgCompoundScan::inflateChunk;
using zatest_DgCompoundScan::le32;
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
// The build can name the folder of drawings. The real-world tests pass this root to
// realWorldV8Files and skip themselves when the list comes back empty.
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
// A relative path, so it resolves against the directory the test is started in.
const char* const kRoot = "../shared/realworld";
#endif

// Writes the low byte first whatever the host's byte order is. The index is not checked, so b must
// already hold at + 4 bytes.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

/// A field block: entry id 70, flags 0x0261, number 9, the given element
/// colour and fill, transparency 0.25 as a float.
Bytes block(std::size_t size, std::uint32_t color, std::uint32_t fill) {
  // Offsets here count from the start of the block; in a whole record the block follows a 36-byte
  // head, so add 36. Bytes not set below stay zero, which makes line style (32) and weight (36)
  // zero.
  Bytes b(size, 0);
  put32(b, 0, 70);
  put32(b, 4, 0xFFFFFFFF);
  b[8] = 2;
  // The flags word is at offset 10, low byte first: 0x61 then 0x02 reads as 0x0261.
  b[10] = 0x61;
  b[11] = 0x02;
  put32(b, 40, color);
  put32(b, 44, fill);
  const float quarter = 0.25f;
  std::memcpy(b.data() + 48, &quarter, 4);
  // The priority is stored times 1000, so this is priority 3.
  put32(b, 52, 3000);
  put32(b, 60, 9);
  return b;
}

/// A level record with this field block (and no linkages) read through its
/// class; its fields as it writes them back.
Bytes readWrite(const Bytes& in, CDGLevel& level) {
  // The head built here carries type 95 at byte 4 and level field 1 at byte 16, the same two marks
  // storedLevels looks for.
  Bytes record(36, 0);
  record[4] = 95;
  record[6] = 0x00;
  record[7] = 0x44;  // non-model component
  // Record sizes count 16-bit words and leave out the first 4 bytes. A 72-byte block gives (36 +
  // 72 - 4) / 2 = 52.
  const std::uint32_t words = std::uint32_t(36 + in.size() - 4) / 2;
  put32(record, 8, words);
  // The second count tells where the linkages start, at 2 * count + 4. With both counts equal that
  // is the end of the record (2 * 52 + 4 = 108), so there are none.
  put32(record, 12, words);
  put32(record, 16, 1);
  record.insert(record.end(), in.begin(), in.end());
  ZaDgRecordReader reader(record.data(), std::uint32_t(record.size()));
  ZaDgRecordHead head;
  // Checks only that the hand-built head is one the parser accepts; the parsed head is not used
  // further.
  EXPECT_TRUE(zadgParseRecordHead(record.data(), std::uint32_t(record.size()), head));
  // dgnInFields reads from where the reader stands, so the header has to be taken first to bring
  // it to the block.
  level.dgnInHeader(reader);
  EXPECT_EQ(level.dgnInFields(reader), eOk);
  ZaDgRecordWriter out;
  // Only the fields are written, without a head, so the result can be compared byte for byte with
  // the block that went in.
  level.dgnOutFields(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

using DgLevel = DgModuleTest;

/// A reference path linkage (0x56F1) claiming `count` handles and holding
/// `items`.
Bytes pathLinkage(std::uint32_t count, const std::vector<std::uint64_t>& items) {
  // 16 bytes of linkage head, then 8 bytes for each handle.
  Bytes b(16 + 8 * items.size(), 0);
  // The size byte holds the number of 16-bit words less one: three handles make 40 bytes and the
  // byte 19. One byte can describe 512 bytes at most, which leaves room for 62 handles.
  b[0] = std::uint8_t(b.size() / 2 - 1);
  b[1] = 0x10;
  b[2] = 0xF1;
  b[3] = 0x56;
  // The count is written as the caller claims it and not taken from items, so that a test can make
  // the two disagree.
  put32(b, 12, count);
  for (std::size_t k = 0; k < items.size(); ++k)
    for (int i = 0; i < 8; ++i) b[16 + 8 * k + i] = std::uint8_t(items[k] >> (8 * i));
  return b;
}

// Catches a path read past its bytes or cut short, and a level table taken
// for a reference's without an attachment its path leads to.
TEST_F(DgLevel, AReferencePathLinkageLeadsToTheAttachmentCachedForIt) {
  // The linkage is built whole first, so its size byte still speaks of 24 bytes. Cutting it at 12
  // drops the count, which sits in bytes 12 to 15.
  Bytes cut = pathLinkage(1, {5});
  cut.resize(12);  // no room for the count
  const struct {
    Bytes linkage;
    std::vector<std::uint64_t> items;
  } paths[] = {
      {pathLinkage(3, {5, 12, 7}), {5, 12, 7}},
      {pathLinkage(9, {5, 12}), {5, 12}},  // the count claims more than is stored
      {pathLinkage(0, {5}), {}},
      {cut, {}},
  };
  // A count larger than the stored handles is limited to what is there, a smaller one is obeyed,
  // and a missing one gives an empty path.
  for (const auto& p : paths) {
    ZaBinaryData data;
    data.resize(std::uint32_t(p.linkage.size()));
    if (!p.linkage.empty()) std::memcpy(data.asArrayPtr(), p.linkage.data(), p.linkage.size());
    EXPECT_EQ(zadgReferencePathItems(data), p.items);
  }
  ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgLevelTablePtr table = ZaDgLevelTable::cast(ZaDgLevelTable::desc()->create().get());
  database->addZaDgElement(table.get());
  auto* record = static_cast<CDGLevelTable*>(table->impl());
  EXPECT_FALSE(table->isXrefOverride());
  // The table gets the full path 5, 12, 7. From here on the answers change only with the
  // database's cache, as the linkage stays the same.
  const Bytes path = pathLinkage(3, {5, 12, 7});
  record->linkages().addItem(path.data(), std::uint32_t(path.size()));
  // Handle 5 names nothing, and nothing is cached.
  EXPECT_EQ(record->getAttachmentHandleFromLinkage(database.get()), 0u);
  // Without a database there is no cache to look in, and the answer is again 0.
  EXPECT_EQ(record->getAttachmentHandleFromLinkage(nullptr), 0u);
  EXPECT_FALSE(table->isXrefOverride());
  ZaDgElementPtr attachment = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  // The handle is chosen here so that the lookup below has a known value to return.
  const ZaDgElementId attachmentId = database->addZaDgElement(attachment.get(), ZaDgElementId(), ZaDbHandle(0x4D2));
  // The cache key is the handles in decimal joined by underscores. This one is only the front part
  // of the table's path, so it must not match: the whole path counts.
  database->dbImpl()->addPartialLoadingXRefPath(ZaString(L"5_12"), attachmentId);
  EXPECT_EQ(record->getAttachmentHandleFromLinkage(database.get()), 0u);
  database->dbImpl()->addPartialLoadingXRefPath(ZaString(L"5_12_7"), attachmentId);
  EXPECT_EQ(record->getAttachmentHandleFromLinkage(database.get()), 0x4D2u);
  EXPECT_TRUE(table->isXrefOverride());
  // The table follows the cache at the time of the call. Once the paths are cleared the same
  // table, linkage included, is no override any more.
  database->dbImpl()->clearPartialLoadingXRefPaths();
  EXPECT_FALSE(table->isXrefOverride());
}

// Runs the block through readWrite and checks both the values in memory and the bytes written. The
// two may differ from each other in colour, since a true colour has one form in memory and another
// in the file.
TEST_F(DgLevel, FieldBlockReadsAndWritesBack) {
  struct Case {
    std::size_t size;
    // memoryColor is the element colour expected after reading. For colour 5 and fill 0x305 the
    // low byte of the fill equals the colour, so the fill is taken as the full reference; with
    // fill 0 the colour stands as stored.
    std::uint32_t color, fill, memoryColor;
  } cases[] = {
      {72, 5, 0, 5},          // a palette colour
      {72, 5, 0x305, 0x305},  // a true colour: the fill carries the reference
      {72, 0x305, 0x305, 0x305},
      {82, 7, 7, 7},  // ten extra bytes after the block
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    Bytes in = block(c.size, c.color, c.fill);
    // A non-zero byte among the extra ones (72 to 81) shows that their content is written back,
    // and not just as many zeros.
    if (c.size > 72) in[80] = 0xAB;
    CDGLevel level;
    Bytes out = readWrite(in, level);
    EXPECT_EQ(level.data().entryId, 70u);
    EXPECT_EQ(level.data().code, 9u);
    EXPECT_EQ(level.data().flags, 0x0261u);
    EXPECT_EQ(level.data().elementColor, c.memoryColor);
    EXPECT_DOUBLE_EQ(level.data().transparency, 0.25);
    EXPECT_TRUE(level.getTransparencyFlag());
    // What follows the 72 known bytes is kept raw: nothing for the first three cases, 10 bytes for
    // the last.
    EXPECT_EQ(level.rawExtraData().length(), c.size - 72);
    // A true colour stored in both fields is written in its file form.
    Bytes expected = c.color == 0x305 ? block(c.size, 5, 0x305) : in;
    // In the file form the colour field holds the low byte and the fill the whole reference, so
    // 0x305 in both fields goes out as 5 and 0x305.
    EXPECT_EQ(out, expected);
  }
}

// A 64-byte block ends right after the number at offset 60. Reading accepts that, while writing
// gives the full 72 bytes, the added ones zero.
TEST_F(DgLevel, ShortBlockKeepsTheLastWordAndWritesAllOfIt) {
  Bytes in = block(64, 1, 0);
  CDGLevel level;
  Bytes out = readWrite(in, level);
  EXPECT_EQ(level.data().unknown64, 0);
  Bytes expected = in;
  expected.resize(72, 0);
  EXPECT_EQ(out, expected);
  // 40 bytes end just before the element colour, so the read has to report the end of the data.
  // The reader starts at the block itself here, hence no dgnInHeader call.
  ZaDgRecordReader cut(in.data(), 40);
  CDGLevel truncated;
  EXPECT_ZA_ERROR(truncated.dgnInFields(cut), eEndOfFile);
}

// The flag comes from the size of the value, with a small tolerance: 1e-11 counts as zero, while
// -0.5 counts as set although it is negative.
TEST_F(DgLevel, TransparencyFlagFollowsTheStoredValue) {
  const std::pair<float, bool> cases[] = {{0.0f, false}, {0.5f, true}, {1e-11f, false}, {-0.5f, true}};
  for (auto [value, flag] : cases) {
    Bytes in = block(72, 1, 0);
    std::memcpy(in.data() + 48, &value, 4);
    CDGLevel level;
    // The float comes back bit for bit, so even 1e-11, which counts as no transparency, is not
    // rounded to zero.
    EXPECT_EQ(readWrite(in, level), in);
    EXPECT_EQ(level.getTransparencyFlag(), flag) << value;
  }
}

TEST_F(DgLevel, PublicRecordValues) {
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
  EXPECT_EQ(level->getElementType(), 95u);
  EXPECT_EQ(level->getElementSubType(), 1u);
  EXPECT_EQ(level->getFlags(), 0x0260u);
  EXPECT_TRUE(level->getIsDisplayedFlag());
  EXPECT_TRUE(level->getIsPlotFlag());
  EXPECT_TRUE(level->getIsSnapFlag());
  // A new level is opaque: the value 0.0 becomes alpha 255, the low byte 0xFF.
  EXPECT_EQ(level->getTransparency(), 0x020000FFu);
  level->setIsFrozenFlag(true);
  level->setElementAccess(ZaDgLevelTableRecord::kAccessViewOnly);
  // The two setters together add 0x7000 to the default 0x0260 and leave the other bits alone.
  EXPECT_EQ(level->getFlags(), 0x7260u);
  // An access value outside the known ones is replaced by kAccessAll.
  level->setElementAccess(ZaDgLevelTableRecord::ElementAccess(7));
  EXPECT_EQ(level->getElementAccess(), ZaDgLevelTableRecord::kAccessAll);
  // Priorities above 500 are cut to 500; a small negative one is kept.
  level->setPriority(900);
  EXPECT_EQ(level->getPriority(), 500);
  level->setPriority(-12);
  EXPECT_EQ(level->getPriority(), -12);
  // The public form is an alpha while the level keeps a clear fraction: 1 - 51 / 255 = 0.8. On the
  // way back 1 - 0.8 falls just short of 0.2 in a double, so truncation gives 50, one step below
  // what was set.
  level->setTransparency(0x02000000u + 51);  // alpha 51: 80 % clear
  EXPECT_NEAR(level->getTransparencyValue(), 0.8, 1e-12);
  EXPECT_TRUE(level->getUseTransparencyFlag());
  EXPECT_EQ(level->getTransparency(), 0x02000000u + 50);  // 0.2 × 255 truncated
  // The top byte is no longer 0x02, so the low byte 0x80 is not taken as an alpha. The value goes
  // to 0 and the flag is cleared with it.
  level->setTransparency(0x01000080u);
  EXPECT_EQ(level->getTransparencyValue(), 0.0);
  EXPECT_FALSE(level->getUseTransparencyFlag());
}

// ----- The real-world files -----
struct StoredLevel {
  std::wstring name;
  std::uint32_t entryId, number, color, fill, style, weight;
  std::uint16_t flags;
  std::int32_t priority;  // as stored, times 1000
  float transparency;
};

/// The text of string linkage 1 of a record, read from its linkage area.
std::wstring storedName(const Bytes& r) {
  // The word at 12 counts 16-bit words up to the linkages, without the first 4 bytes of the
  // record.
  std::size_t at = 2 * std::size_t(le32(r, 12)) + 4;
  while (at + 4 <= r.size()) {
    // The inverse of pathLinkage's size byte: 19 stands for 40 bytes. The result is at least 2, so
    // the walk moves on each time and ends.
    const std::size_t size = (std::size_t(r[at]) + 1) * 2;
    if (at + size > r.size()) break;
    const std::uint16_t primary = std::uint16_t(r[at + 2] | r[at + 3] << 8);
    // The word at offset 4 tells which string this is, and 1 is the level's name. The test for 12
    // bytes must come before the length is worked out, or size - 12 would wrap round.
    if (primary == 0x56D2 && size >= 12 && le32(r, at + 4) == 1) {
      // The stored length is limited to the bytes the linkage really has.
      std::size_t length = std::min<std::size_t>(le32(r, at + 8), size - 12);
      const std::uint8_t* p = r.data() + at + 12;
      std::wstring text;
      // This case has to be tried before the next one, because its first two bytes fit the plain
      // wide mark as well.
      if (length >= 5 && p[0] == 0xFF && p[1] > 0xF0 && p[2] == 1 && p[3] == 0) {
        // Marked 8-bit text after the wide mark.
        for (std::size_t i = 4; i < length; ++i) text.push_back(wchar_t(p[i]));
      } else if (length >= 2 && p[0] == 0xFF && p[1] > 0xF0) {
        // After the two mark bytes come 16-bit units, low byte first. An odd last byte is dropped.
        for (std::size_t i = 2; i + 1 < length; i += 2) text.push_back(wchar_t(p[i] | p[i + 1] << 8));
      } else {
        for (std::size_t i = 0; i < length; ++i) text.push_back(wchar_t(p[i]));
      }
      while (!text.empty() && text.back() == 0) text.pop_back();
      return text;
    }
    at += size;
  }
  return L"";
}

/// The level records (type 95, level field 1) of "Dgn^Nm" in file order,
/// by the element id of the level table (type 96, level field 1) they
// Catches a flag setter that touches another bit of the word, a colour
// object read or written through the wrong field, and a material reference
// kept for an element that is no material.
TEST_F(DgLevel, RecordSettersChangeOnlyTheirField) {
  // The setters are tested in pairs with their getters through member pointers, so one loop covers
  // the four flags.
  ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
  struct Bit {
    void (ZaDgLevelTableRecord::*set)(bool);
    bool (ZaDgLevelTableRecord::*get)() const;
    std::uint16_t mask;
  };
  const Bit bits[] = {{&ZaDgLevelTableRecord::setIsExternalFlag, &ZaDgLevelTableRecord::getIsExternalFlag, 0x0080},
                      {&ZaDgLevelTableRecord::setIsSnapFlag, &ZaDgLevelTableRecord::getIsSnapFlag, 0x0200},
                      {&ZaDgLevelTableRecord::setIsReadOnlyFlag, &ZaDgLevelTableRecord::getIsReadOnlyFlag, 0x0400},
                      {&ZaDgLevelTableRecord::setIsCustomStyleFromMasterFlag,
                       &ZaDgLevelTableRecord::getIsCustomStyleFromMasterFlag, 0x8000}};
  for (const Bit& b : bits) {
    SCOPED_TRACE(b.mask);
    // Each flag is flipped twice. The XOR with the mask shows that just this bit moved, and the
    // second flip that it returns to its start value.
    const std::uint16_t before = level->getFlags();
    ((*level).*b.set)(!((*level).*b.get)());
    EXPECT_EQ(level->getFlags(), before ^ b.mask);
    ((*level).*b.set)(!((*level).*b.get)());
    EXPECT_EQ(level->getFlags(), before);
  }
  EXPECT_FALSE(level->isInUse());

  ZaCmColor color;
  color.setColorIndex(37);
  level->setOverrideColor(color);
  // The override colour is already 37, so a setter or getter that used the other field would show
  // up. The index setter gets a value wider than 16 bits on purpose: 0x10005 read into a colour
  // object gives 5.
  level->setElementColorIndex(0x10005u);
  EXPECT_EQ(level->getOverrideColorIndex(), 37u);
  level->getElementColor(color);
  EXPECT_EQ(color.colorIndex(), 5) << "the low 16 bits";
  level->getOverrideColor(color);
  EXPECT_EQ(color.colorIndex(), 37);
  // The object holds 37 from the read above, which replaces 0x10005 in the element field.
  level->setElementColor(color);
  EXPECT_EQ(level->getElementColorIndex(), 37u);

  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  ZaDgLevelTableRecordPtr other = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
  // Adding the level to a database gives it a valid element id, but one that names a level and not
  // a material.
  db->addZaDgElement(other.get());
  // The names go in first, because setting a material afterwards is what clears them. That holds
  // for an id that is no material as well as for a null id.
  level->setOverrideMaterialName(L"Brick");
  level->setOverrideMaterialPalette(L"Walls");
  level->setByLevelMaterialName(L"Glass");
  level->setOverrideMaterial(other->elementId());
  level->setByLevelMaterial(ZaDgElementId());
  EXPECT_TRUE(level->getOverrideMaterialName().isEmpty());
  EXPECT_TRUE(level->getOverrideMaterialPalette().isEmpty());
  EXPECT_TRUE(level->getByLevelMaterialName().isEmpty());
  EXPECT_EQ(static_cast<CDGLevel*>(level->impl())->getOverrideMaterialId(), 0u);
}

/// Layer traits that keep what a level sets.
class LevelLayerTraits : public ZaStaticRxObject<ZaGiLayerTraits> {
 public:
  // The start values mark what was never set: -1 is no weight given, and the two flags tell a
  // missing call from a call with a zero or null value.
  std::uint32_t colorWord = 0;
  bool colorSet = false, linetypeSet = false;
  int weight = -1;
  // The getters answer with neutral values, as the tests look only at what the level sets.
  ZaCmEntityColor color() const override { return {}; }
  ZaDb::LineWeight lineweight() const override { return ZaDb::LineWeight(0); }
  ZaDbStub* linetype() const override { return nullptr; }
  ZaDb::PlotStyleNameType plotStyleNameType() const override { return ZaDb::PlotStyleNameType(0); }
  ZaDbStub* plotStyleNameId() const override { return nullptr; }
  ZaDbStub* materialId() const override { return nullptr; }
  ZaCmTransparency transparency() const override { return {}; }
  void setColor(const ZaCmEntityColor& c) override {
    colorWord = c.color();
    colorSet = true;
  }
  void setLineweight(ZaDb::LineWeight w) override { weight = int(w); }
  void setLinetype(ZaDbStub*) override { linetypeSet = true; }
  void setPlotStyleName(ZaDb::PlotStyleNameType, ZaDbStub*) override {}
  void setMaterial(ZaDbStub*) override {}
  void setTransparency(const ZaCmTransparency&) override {}
};

// Catches layer flags that do not follow the level's frozen, displayed and
// plot bits, a default layer other than entry ids 0 and 64, and a layer
// colour set for the "no colour" index.
TEST_F(DgLevel, LevelDrawsAsALayer) {
  struct Case {
    std::uint32_t entryId;
    bool frozen, displayed, plot;
    std::uint32_t flags;
  };
  // The four rows fix four bits: 0x20000 for a default level, 0x40000 for frozen, 0x80000 for not
  // displayed and 0x100000 for plot. Entry id 0, frozen, hidden and not plotted, gives 0x20000 +
  // 0x40000 + 0x80000 = 0xE0000.
  const Case cases[] = {{64, false, true, true, 0x120000}, {0, true, false, false, 0xE0000},
                        {65, false, false, true, 0x180000}, {70, true, true, false, 0x40000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entryId);
    ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
    static_cast<CDGLevel*>(level->impl())->setEntryId(c.entryId);
    level->setIsFrozenFlag(c.frozen);
    level->setIsDisplayedFlag(c.displayed);
    level->setIsPlotFlag(c.plot);
    // Only the last case gets the "no colour" index, for which setColor must not be called.
    level->setElementColorIndex(c.entryId == 70 ? 0xFFFFFFFFu : 3u);
    level->setElementLineWeight(4);
    LevelLayerTraits traits;
    EXPECT_EQ(level->subSetAttributes(&traits), c.flags);
    EXPECT_EQ(traits.colorSet, c.entryId != 70);
    if (traits.colorSet) {
      // The low bits carry the palette index 3 itself, not a looked-up RGB value.
      EXPECT_EQ(traits.colorWord, 0xC7000003u);
    }
    EXPECT_TRUE(traits.linetypeSet) << "set whatever the colour";
    EXPECT_EQ(traits.weight, 4);
    EXPECT_EQ(level->subSetAttributes(nullptr), c.flags) << "flags without traits too";
  }
}

// Catches a default level that can be erased, or that cannot come back.
TEST_F(DgLevel, DefaultLevelRefusesToBeErased) {
  ZaDgDatabasePtr db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  for (std::uint32_t entryId : {64u, 65u}) {
    ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
    static_cast<CDGLevel*>(level->impl())->setEntryId(entryId);
    db->addZaDgElement(level.get());
    // Entry id 64 stands for the default level and 65 for an ordinary one next to it. Taking an
    // erase back is allowed for both, also where the erase was refused.
    EXPECT_EQ(level->subErase(true), entryId == 64 ? eCannotBeErasedByCaller : eOk) << entryId;
    EXPECT_EQ(level->subErase(false), eOk);
  }
}

/// follow.
std::map<std::uint64_t, std::vector<StoredLevel>> storedLevels(const DgCfbFile& cfb) {
  // Levels are listed under the level table record last seen before them. Those that come before
  // any table go under key 0.
  std::map<std::uint64_t, std::vector<StoredLevel>> found;
  std::uint64_t table = 0;
  // Keyed by the number after "$", since as text "$10" would sort before "$2" and the records
  // would leave file order.
  std::map<long, const Bytes*> chunks;
  for (const auto& [path, bytes] : cfb.streams())
    if (path.compare(0, 8, L"Dgn^Nm/$") == 0) chunks[std::wcstol(path.c_str() + 8, nullptr, 10)] = &bytes;
  for (const auto& [number, bytes] : chunks) {
    Bytes raw = inflateChunk(*bytes);
    for (const auto& [at, size] : chunkRecords(raw)) {
      // The table's 64-bit element id is stored as two words, the low one at 20 and the high one
      // at 24.
      if (raw[at + 4] == 96 && raw[at + 5] == 0 && le32(raw, at + 16) == 1)
        table = le32(raw, at + 20) | std::uint64_t(le32(raw, at + 24)) << 32;
      // 36 + 64 bytes are needed because the last field read here, the number, ends at offset 64
      // of the block.
      if (raw[at + 4] != 95 || raw[at + 5] != 0 || le32(raw, at + 16) != 1 || size < 36 + 64) continue;
      Bytes r(raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + size));
      const std::uint32_t fill = le32(r, 36 + 44), color = le32(r, 36 + 40);
      float transparency;
      std::memcpy(&transparency, r.data() + 36 + 48, 4);
      // The same colour rule as in the class, worked out separately: fill 0x305 with colour 5
      // gives 0x305, and any fill whose low byte differs leaves the colour as stored.
      found[table].push_back({storedName(r), le32(r, 36), le32(r, 36 + 60),
                       fill != color && (fill & 0xFF) == color ? fill : color, fill, le32(r, 36 + 32),
                       le32(r, 36 + 36), std::uint16_t(r[36 + 10] | r[36 + 11] << 8),
                       std::int32_t(le32(r, 36 + 52)), transparency});
    }
  }
  return found;
}

TEST_F(DgLevel, RealWorldLevelTablesHoldTheStoredLevels) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t loaded = 0, withTable = 0, tables = 0, levels = 0;
  for (const std::string& path : files) {
    // The size test keeps path.size() - 6 from wrapping round on a short path.
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    ASSERT_TRUE(cfb.ok());
    std::map<std::uint64_t, std::vector<StoredLevel>> byTable = storedLevels(cfb);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    ++loaded;
    ZaDgLevelTablePtr table = database->getLevelTable();
    // A file that loads without a level table must hold no stored levels either.
    if (table.isNull()) {
      EXPECT_TRUE(byTable.empty());
      continue;
    }
    ++withTable;
    // Counted before the lookup below, which adds an empty list to the map when the table's id is
    // not found.
    tables += byTable.size();
    // A file can hold several level tables. Only the levels stored under the database's own table
    // are compared, in file order.
    const std::vector<StoredLevel>& stored = byTable[std::uint64_t(table->elementId().getHandle())];
    std::vector<ZaDgLevelTableRecordPtr> read;
    for (ZaDgElementIteratorPtr it = table->createIterator(true, false); !it->done(); it->step())
      read.push_back(ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead, true).get()));
    // Stops the test on unequal counts, as the loop below uses one index for both lists.
    ASSERT_EQ(read.size(), stored.size());
    for (std::size_t i = 0; i < read.size(); ++i) {
      ASSERT_FALSE(read[i].isNull());
      const StoredLevel& s = stored[i];
      EXPECT_STREQ(read[i]->getName().c_str(), s.name.c_str()) << i;
      EXPECT_EQ(read[i]->getEntryId(), s.entryId);
      EXPECT_EQ(read[i]->getNumber(), s.number);
      EXPECT_EQ(read[i]->getElementColorIndex(), s.color);
      EXPECT_EQ(read[i]->getElementLineStyleEntryId(), s.style);
      EXPECT_EQ(read[i]->getElementLineWeight(), s.weight);
      EXPECT_EQ(read[i]->getFlags(), s.flags);
      EXPECT_EQ(read[i]->getPriority(), s.priority / 1000);
      // A NaN is not equal to itself, so only finite values are compared.
      if (std::isfinite(s.transparency)) {
        EXPECT_EQ(read[i]->getTransparencyValue(), double(s.transparency));
      }
      // Unnamed and erased levels are left out, since the check goes back from the name to the
      // element id.
      if (!s.name.empty() && !read[i]->isErased()) {
        EXPECT_EQ(table->getAt(read[i]->getName()), read[i]->elementId()) << i << " " << std::string(s.name.begin(), s.name.end()) << " entry " << s.entryId;
      }
      ++levels;
    }
  }
  std::printf("level tables: %zu files, %zu with a level table (%zu tables in all), %zu levels of their own tables\n",
              loaded, withTable, tables, levels);
  // Guards against a run that found drawings but compared no level at all.
  EXPECT_GT(levels, 0u);
}
/// The palette of the colour table record of "Dgn^Nm" (background first in
/// the record), or none.
std::vector<std::uint32_t> storedPalette(const DgCfbFile& cfb) {
  for (const auto& [path, bytes] : cfb.streams()) {
    if (path.compare(0, 8, L"Dgn^Nm/$") != 0) continue;
    Bytes raw = inflateChunk(bytes);
    for (const auto& [at, size] : chunkRecords(raw)) {
      // 770 bytes are 2 before the colours and 256 colours of 3 bytes each.
      if (raw[at + 4] != 5 || raw[at + 5] != 0 || le32(raw, at + 16) != 1 || size < 36 + 770) continue;
      auto slot = [&](std::size_t o) { return std::uint32_t(raw[o] | raw[o + 1] << 8 | raw[o + 2] << 16); };
      std::vector<std::uint32_t> palette(256);
      // The first stored colour is the background and belongs in slot 255; the others follow from
      // offset 5 and fill slots 0 to 254.
      palette[255] = slot(at + 36 + 2);
      for (std::size_t i = 0; i < 255; ++i) palette[i] = slot(at + 36 + 5 + 3 * i);
      return palette;
    }
  }
  // An empty result tells the caller to use the database's current palette in its place.
  return {};
}

// The extended colours the file's header stores, in order, as palette
// words, read from the text of its true colour XAttribute with a pattern of
// the test's own.
std::vector<std::uint32_t> storedExtendedColors(ZaDgDatabase* database) {
  std::vector<std::uint32_t> colors;
  ZaDgElementPtr header = database->dbImpl()->m_designFileHeaderId.openObject(ZaDg::kForRead);
  const ZaDgXAttributeSet* set = header.isNull() ? nullptr : header->impl()->xAttributeSet();
  if (!set) return colors;
  for (const ZaDgXAttributeData& block : set->blocks()) {
    // The colours are in the block with this handler id; other blocks are passed over, and the
    // search ends after the first match.
    if (block.m_handlerId != 0x57090000u) continue;
    const ZaBinaryData content = ZaDgZippedXAttributeImpl::readContent(block.m_data);
    const std::wstring text(zadgReadUtf16(content.getPtr(), content.length()).c_str());
    // Matches text such as Color="(0,128,128)", which becomes the word 0x808000 with red in the
    // lowest byte, like the palette words.
    const std::wregex entry(L"Color=\"\\((\\d+),(\\d+),(\\d+)\\)\"");
    for (auto it = std::wsregex_iterator(text.begin(), text.end(), entry); it != std::wsregex_iterator(); ++it)
      colors.push_back(std::uint32_t(std::stoul((*it)[1]) & 0xFF) | std::uint32_t(std::stoul((*it)[2]) & 0xFF) << 8 |
                       std::uint32_t(std::stoul((*it)[3]) & 0xFF) << 16);
    break;
  }
  return colors;
}

class ColorRecorder : public GiNeutralTraits {
 public:
  // Keeps the last colour set, which is the one compared after setAttributes.
  void setTrueColor(const ZaCmEntityColor& color) override { m_color = color; }
  ZaCmEntityColor m_color;
};

// Works out each element's colour from the stored levels, palette and extended colours, and
// compares it with what setAttributes hands to the traits.
TEST_F(DgLevel, RealWorldDrawLogResolvesColoursThroughLevelsAndPalette) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t drawn = 0, byLevel = 0, logged = 0, trueColored = 0;
  for (const std::string& path : files) {
    if (path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0) continue;
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    ASSERT_TRUE(cfb.ok());
    std::vector<std::uint32_t> palette = storedPalette(cfb);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    if (palette.empty()) {
      const std::uint32_t* p = ZaDgColorTable::currentPalette(database.get());
      palette.assign(p, p + 256);
    }
    ZaDgLevelTablePtr table = database->getLevelTable();
    std::size_t fileLogged = 0;
    const std::vector<std::uint32_t> extended = storedExtendedColors(database.get());
    // emplace keeps the first level when an entry id occurs twice.
    std::map<std::uint32_t, std::uint32_t> levelColor;  // entry id → element colour
    const auto stored = storedLevels(cfb);  // kept: the loop reads one of its lists
    // Without a level table the lookup uses key 0, where storedLevels puts levels that follow no
    // table.
    const auto own = stored.find(table.isNull() ? 0 : std::uint64_t(table->elementId().getHandle()));
    if (own != stored.end())
      for (const StoredLevel& s : own->second) levelColor.emplace(s.entryId, s.color);
    for (const ZaDgElementId& modelId : database->dbImpl()->models()) {
      ZaDgModelPtr model = ZaDgModel::cast(modelId.openObject(ZaDg::kForRead).get());
      if (model.isNull()) continue;
      for (const ZaDgElementId& id : model->graphicElementIds()) {
        ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
        const std::uint32_t type = element.isNull() ? 0 : element->getElementType();
        if (type != 3 && type != 4 && type != 6 && type != 15 && type != 16) continue;
        auto* record = dynamic_cast<const CDGElementGeneral*>(element->impl());
        if (!record || !record->getElementHeader().displayData()) continue;
        const ZaDgSymbology s = zadgOwnSymbology(*record);
        ColorRecorder traits;
        element->setAttributes(&traits);
        std::uint32_t index = s.color;
        // The element takes its colour from its level. An unknown level, or one whose own colour
        // is a special index from 0xFFFFFFFE up, counts as colour 0.
        if (index == 0xFFFFFFFFu) {
          ++byLevel;
          auto level = levelColor.find(s.level);
          index = level == levelColor.end() ? 0 : level->second;
          if (index >= 0xFFFFFFFEu) index = 0;
        }
        ++drawn;
        // Only an element's own colour can still have this value here, as the by-level branch has
        // turned it into 0.
        if (index == 0xFFFFFFFEu) {
          EXPECT_TRUE(traits.m_color.isByBlock());
          continue;
        }
        // From 256 the index names an extended colour, (index >> 8) - 1;
        // one the file does not hold falls back to its low 8 bits.
        const std::size_t position = (index >> 8) - 1;
        // Index 0x305 gives position 3 - 1 = 2, the third extended colour, with palette slot 5 as
        // the fallback. The test for 256 is needed because position wraps round to a huge number
        // for smaller indices.
        if (index >= 256 && position < extended.size()) ++trueColored;
        const std::uint32_t w =
            index >= 256 && position < extended.size() ? extended[position] : palette[index & 0xFF];
        // Palette words have red lowest, the colour word has it in bits 16 to 23, so red and blue
        // change places: 0x808000 becomes 0xC2008080.
        const std::uint32_t expected = 0xC2000000u | (w & 0xFF) << 16 | (w & 0xFF00) | (w >> 16 & 0xFF);
        EXPECT_EQ(traits.m_color.color(), expected) << "type " << type << " colour " << s.color << " level " << s.level;
        // At most two lines for a file and 16 in all, so that the log shows several drawings.
        if (logged < 16 && fileLogged < 2) {
          ++fileLogged;
          std::printf("draw log: %s type %u level %u colour %#x -> %#x\n", path.substr(path.rfind('/') + 1).c_str(), type,
                      s.level, s.color, traits.m_color.color());
          ++logged;
        }
      }
    }
  }
  std::printf("draw log: %zu elements, %zu by level, %zu in extended colours\n", drawn, byLevel, trueColored);
  EXPECT_GT(drawn, 0u);
  // At least one element must use an extended colour, or that branch would go untested.
  EXPECT_GT(trueColored, 0u);
}
}  // namespace zatest_DgLevelTableTest
