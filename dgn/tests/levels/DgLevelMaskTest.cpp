// Level masks: the stored record and its 0x5710 cells, the bit array and
// linkage queries and setters in and outside a database, the level-mask
// index table, and the masks of the real-world V8 files against the test's
// own reading of their records.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "DgTestModule.h"
#include "database/DgCfbScan.h"
#include "elements/DgCompoundScan.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgElementImpl.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/levels/ZaDgReferenceAttachmentLevelMaskGroup.h"
#include "dgn/linkage/ZaDgLinkageData.h"
#include "dgn/xattributes/ZaDgXAttributeSet.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgLevelMaskTest {
using zatest_DgCfbScan::DgCfbFile;
using zatest_DgCompoundScan::Bytes;
using zatest_DgCompoundScan::chunkRecords;
using zatest_DgCompoundScan::inflateChunk;
using zatest_DgCompoundScan::le32;
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
// The build can name the folder of the drawings; the fallback is relative and so depends on the
// working directory. Where no drawings are found, the real-world tests skip themselves.
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

// Overwrites two bytes, low byte first: 0x1234 becomes 34 12. Higher bits of the value are
// dropped, and the bytes must already exist, since nothing here grows the array.
void put16(Bytes& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
// Like put16 with four bytes: 0x40000000 becomes 00 00 00 40.
void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

/// A stored mask: bit count and words, then the linkage bytes.
Bytes maskRecord(std::uint32_t bitCount, const std::vector<std::uint16_t>& words, const Bytes& linkage = {}) {
  // 36 bytes of element head and 20 of mask fields. The bit count is at 36 + 16 = 52 and the words
  // start at 56, the offsets at which the real-world test reads them again.
  Bytes r(36 + 20, 0);
  r[4] = 99;
  r[7] = 0x44;  // non-model component
  put16(r, 36 + 2, 1);
  put32(r, 36 + 16, bitCount);
  for (std::uint16_t w : words) {
    r.push_back(std::uint8_t(w));
    r.push_back(std::uint8_t(w >> 8));
  }
  // Taken before the linkage is appended, because this length tells where the linkages begin. It
  // counts 16-bit words without the first 4 bytes: with 4 mask words the fixed part has 64 bytes,
  // giving 30, and 2 * 30 + 4 leads back to 64.
  put32(r, 12, std::uint32_t(r.size() - 4) / 2);
  r.insert(r.end(), linkage.begin(), linkage.end());
  // The length of the whole record in the same unit, so it has to follow the append: 64 bytes and
  // a linkage of 24 give (88 - 4) / 2 = 42.
  put32(r, 8, std::uint32_t(r.size() - 4) / 2);
  return r;
}

/// A 0x5710 linkage with these cell words and highest mask index.
Bytes cellLinkage(std::uint32_t highest, const std::vector<std::uint16_t>& words) {
  // The fixed part of the linkage: its header at 0, the highest index at 12, the number of words
  // at 16; the cell words follow from 20.
  Bytes l(20, 0);
  put16(l, 4, 1);
  put16(l, 6, 2);
  put32(l, 8, 2);
  put32(l, 12, highest);
  put32(l, 16, std::uint32_t(words.size()));
  for (std::uint16_t w : words) {
    l.push_back(std::uint8_t(w));
    l.push_back(std::uint8_t(w >> 8));
  }
  // Linkages are filled up to a multiple of 8 bytes: one cell word makes 22, stored as 24.
  l.resize((l.size() + 7) & ~std::size_t(7), 0);
  // Written last, as it needs the padded size. The id stands in the upper half, the size in 16-bit
  // words less one in the lower: 24 bytes give 11.
  put32(l, 0, (0x5710u << 16) | 0x1000u | std::uint32_t(l.size() / 2 - 1));
  return l;
}

// Goes through the element factory, as for a stored record. The answer is null when the factory
// makes something other than a mask, which happens with a damaged record, so callers check it
// first.
ZaDgLevelMaskPtr readMask(const Bytes& r) {
  ZaDgElementPtr element = zadgElementFromRecord(r.data(), std::uint32_t(r.size()), ZaDg::kFileFiler, 0);
  return ZaDgLevelMask::cast(element.get());
}

// The bytes are copied out of the writer, which ends with this function, so that they can be
// compared with a stored record.
Bytes written(const ZaDgElement& element) {
  ZaDgRecordWriter out(ZaDg::kCopyFiler);
  element.dgnOut(out);
  return Bytes(out.data().getPtr(), out.data().getPtr() + out.data().length());
}

using DgLevelMask = DgModuleTest;

// Catches a round trip that changes a byte, with and without cells, and a mask that does not
// notice its linkage.
TEST_F(DgLevelMask, StoredRecordReadsAndWritesBack) {
  const Bytes bitsOnly = maskRecord(64, {0xFFFF, 0xFFFD, 0xFFFF, 0xFFFF});
  // The cell word 0xAAA9 ends in the bits 01, which make index 1 visible; its other seven pairs
  // are 10, absent.
  const Bytes withCells = maskRecord(64, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, cellLinkage(1, {0xAAA9}));
  for (const Bytes* r : {&bitsOnly, &withCells}) {
    ZaDgLevelMaskPtr mask = readMask(*r);
    ASSERT_FALSE(mask.isNull());
    EXPECT_EQ(written(*mask), *r);
  }
  ZaDgLevelMaskPtr bits = readMask(bitsOnly);
  EXPECT_FALSE(bits->rec().getUseLinkageData());
  // 0xFFFD in the second word clears its bit 1. Entry ids count from 1, so that is 16 + 1 + 1 =
  // 18, and 17 is the bit before it.
  EXPECT_FALSE(bits->getLevelIsVisible(18u));
  EXPECT_TRUE(bits->getLevelIsVisible(17u));
  EXPECT_TRUE(readMask(withCells)->rec().getUseLinkageData());
}
// Catches wrong answers at the edges of the bit array, a growth that hides levels, and a status
// call that leaves old values in its results.
TEST_F(DgLevelMask, BitArrayOfANewMask) {
  ZaDgLevelMaskPtr mask = ZaDgLevelMask::createObject();
  const ZaDgLevelMaskImpl& rec = mask->rec();
  EXPECT_EQ(mask->getElementType(), 99u);
  EXPECT_EQ(rec.getElementHeader().header().flags & 0x5400u, 0x4400u);
  for (std::uint32_t e : {1u, 18u, 64u}) EXPECT_TRUE(mask->getLevelIsVisible(e)) << e;
  // Ids 0 and 65 lie on either side of the 64 bits. The second argument decides for such ids: true
  // hides them, false shows them.
  for (std::uint32_t e : {0u, 65u}) {
    EXPECT_TRUE(rec.getLevelIsVisible(e, false)) << e;
    EXPECT_FALSE(rec.getLevelIsVisible(e, true)) << e;
  }
  // Outside a database the setter keeps to the bit array and grows it.
  mask->setLevelIsVisible(100, false);
  EXPECT_FALSE(rec.getUseLinkageData());
  EXPECT_EQ(rec.bitCount(), 100u);
  // 100 bits need 7 words of 16. The ids gained on the way, 65 to 99, have to come out visible;
  // only 100 was hidden.
  EXPECT_EQ(rec.bitWords().length(), 7u);
  EXPECT_TRUE(rec.getLevelIsVisible(65, true));
  EXPECT_TRUE(rec.getLevelIsVisible(99, true));
  EXPECT_FALSE(mask->getLevelIsVisible(100u));
  // Both results start with values that do not belong there, so the checks show that a refused id
  // still sets the status to undefined, and that the name is emptied where no database can supply
  // one.
  ZaString name(L"kept");
  ZaDgLevelMask::ZaDgLevelStatus status = ZaDgLevelMask::kLevelVisible;
  EXPECT_FALSE(mask->getLevelStatus(0, name, status));
  EXPECT_EQ(status, ZaDgLevelMask::kLevelUndefined);
  EXPECT_TRUE(mask->getLevelStatus(100, name, status));
  EXPECT_EQ(status, ZaDgLevelMask::kLevelHidden);
  EXPECT_TRUE(name.isEmpty());
  EXPECT_FALSE(mask->getLevelStatus(101, name, status));
  // Views are numbered 0 to 7.
  EXPECT_ZA_ERROR(mask->setViewIndex(8), eInvalidInput);
  mask->setViewIndex(7);
  EXPECT_EQ(mask->getViewIndex(), 7u);
}

// Catches a word count that is not rounded up: 17 bits take 2 words, 65 take 5, and 0 bits take
// none.
TEST_F(DgLevelMask, WordCountFollowsTheBitCount) {
  const struct {
    std::uint32_t bits, words;
  } cases[] = {{0, 0}, {17, 2}, {64, 4}, {65, 5}};
  for (const auto& c : cases) {
    Bytes r = maskRecord(c.bits, std::vector<std::uint16_t>(c.words, 0xFFFF));
    ZaDgLevelMaskPtr mask = readMask(r);
    ASSERT_FALSE(mask.isNull()) << c.bits;
    EXPECT_EQ(mask->rec().bitWords().length(), c.words);
    EXPECT_EQ(written(*mask), r);
  }
  // A bit count whose words the record does not hold is a damaged record:
  // it stays a proxy with its bytes, nothing is allocated for it.
  for (std::uint32_t bits : {65u, 0xFFFFFFF0u}) {
    // Only 4 words follow, whereas 65 bits need 5. The other count would need 0x0FFFFFFF words,
    // half a gigabyte, so the reader has to compare it with the record before it reserves
    // anything.
    Bytes r = maskRecord(bits, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF});
    // The element itself is kept here, as readMask would answer null and lose the proxy whose
    // bytes are compared below.
    ZaDgElementPtr element = zadgElementFromRecord(r.data(), std::uint32_t(r.size()), ZaDg::kFileFiler, 0);
    ASSERT_FALSE(element.isNull());
    EXPECT_TRUE(ZaDgLevelMask::cast(element.get()).isNull()) << bits;
    EXPECT_EQ(written(*element), r);
  }
}

// Each index has two bits: the upper says absent, the lower visible. Catches cells put into the
// wrong word or pair and linkage bytes of the wrong size.
TEST_F(DgLevelMask, LinkageCellsAndTheirBytes) {
  DgLevelMaskLinkageData data;
  data.growWords(3);
  EXPECT_EQ(data.m_words.length(), 3u);
  // 0xAAAA is eight pairs of 10, so words gained by growing say nothing about their levels until a
  // cell is set.
  for (std::uint16_t w : data.m_words) EXPECT_EQ(w, 0xAAAA);
  // Index 9: word 1, bits 0 and 1; index 8: word 0, bits 14 and 15.
  data.setCell(9, true);
  // (9 - 1) >> 3 is word 1 and the pair is its lowest: 10 becomes 01, so 0xAAAA turns into 0xAAA9.
  EXPECT_EQ(data.m_words[1], 0xAAA9);
  data.setCell(8, false);
  // (8 - 1) & 7 is 7, the top pair: 10 becomes 00, hidden but no longer absent, so 0xAAAA turns
  // into 0x2AAA.
  EXPECT_EQ(data.m_words[0], 0x2AAA);
  data.m_highestIndex = 9;
  EXPECT_TRUE(data.isVisible(9));
  EXPECT_FALSE(data.isAbsent(8));
  EXPECT_TRUE(data.isAbsent(7));
  const struct {
    std::uint32_t words, bytes, sizeField;
  } cases[] = {{0, 24, 11}, {3, 32, 15}};
  for (const auto& c : cases) {
    data.m_wordCount = c.words;
    ZaDgLinkageData linkages;
    data.writeLinkageData(linkages);
    // Writing twice must replace the linkage, not add a second one under the same id.
    data.writeLinkageData(linkages);
    ASSERT_EQ(linkages.items().count(0x5710), 1u);
    const ZaBinaryData& item = linkages.items().find(0x5710)->second.data;
    EXPECT_EQ(item.length(), c.bytes);
    EXPECT_EQ(item[0], c.sizeField);
    DgLevelMaskLinkageData back;
    EXPECT_EQ(back.readLinkageData(linkages), eOk);
    EXPECT_EQ(back.m_wordCount, c.words);
    EXPECT_EQ(back.m_highestIndex, 9u);
    EXPECT_EQ(back.m_value1, 0);
  }
  // One word more than the three held, so the write has to throw instead of reading past them.
  data.m_wordCount = 4;
  ZaDgLinkageData linkages;
  EXPECT_ZA_ERROR(data.writeLinkageData(linkages), eInvalidIndex);
  // The refused write must have left nothing behind: the list is still empty, so the id is not
  // found.
  EXPECT_EQ(DgLevelMaskLinkageData().readLinkageData(linkages), eKeyNotFound);
  EXPECT_ZA_ERROR(data.growWords(DgLevelMaskLinkageData::kMaxWords + 1), eInvalidInput);
}

TEST_F(DgLevelMask, CutLinkageEndsWithTheStreamError) {
  // A word count past the linkage's end: the read stops, keeping what it
  // read, and the mask stays with its bit array.
  Bytes linkage = cellLinkage(8, {0xAAA9});
  // Only the word count inside the linkage is wrong; the size in its header still fits, so the
  // linkage is found and the fault shows only when its cells are read.
  put32(linkage, 16, 0x40000000);
  Bytes r = maskRecord(64, {0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}, linkage);
  ZaDgLevelMaskPtr mask = readMask(r);
  ASSERT_FALSE(mask.isNull());
  EXPECT_FALSE(mask->rec().getUseLinkageData());
  // The highest index stands before the word count, so it has been read when the reading stops.
  EXPECT_EQ(mask->rec().linkageData().m_highestIndex, 8u);
  // The half-read cells must not replace the stored linkage on writing.
  EXPECT_EQ(written(*mask), r);
  DgLevelMaskLinkageData data;
  // Reading the same linkage directly shows the error that loading the mask does not pass on.
  EXPECT_EQ(data.readLinkageData(mask->impl()->linkages()), eEndOfFile);
}

// ----- Level-mask groups -----
/// A stored group with a 0x56F1 path linkage of these items.
Bytes groupRecord(const std::vector<std::uint64_t>& path, std::uint32_t second = 3) {
  Bytes r(36 + 8, 0);
  r[4] = 107;
  r[6] = 0x60;
  r[7] = 0x64;  // complex non-model component
  // The fixed part ends at 44 bytes, so the path linkage begins at 2 * 20 + 4 = 44.
  put32(r, 12, (44 - 4) / 2);
  // 16 bytes come before the path: the number of items is at 12, and the 8-byte handles follow
  // from 16.
  Bytes link(16, 0);
  put32(link, 8, second);
  put32(link, 12, std::uint32_t(path.size()));
  for (std::uint64_t h : path)
    for (int i = 0; i < 8; ++i) link.push_back(std::uint8_t(h >> (8 * i)));
  link.resize((link.size() + 7) & ~std::size_t(7), 0);
  // Two handles make 16 + 16 = 32 bytes, so the size field is 15.
  put32(link, 0, (0x56F1u << 16) | 0x1000u | std::uint32_t(link.size() / 2 - 1));
  r.insert(r.end(), link.begin(), link.end());
  put32(r, 8, std::uint32_t(r.size() - 4) / 2);
  return r;
}

// Reads into a group made beforehand, so the test does not depend on how the factory tells groups
// from other type-107 elements.
ZaDgReferenceAttachmentLevelMaskGroupPtr readGroup(const Bytes& r) {
  ZaDgReferenceAttachmentLevelMaskGroupPtr group = ZaDgReferenceAttachmentLevelMaskGroup::createObject();
  ZaDgRecordReader in(r.data(), std::uint32_t(r.size()));
  EXPECT_EQ(group->dgnIn(in), eOk);
  return group;
}

TEST_F(DgLevelMask, GroupsNameTheirAttachmentInThePathLinkage) {
  // A path without items gives 0 rather than a read before its first handle.
  EXPECT_EQ(readGroup(groupRecord({}))->getReferenceAttachmentId(), 0u);
  const Bytes stored = groupRecord({0x99, 0x154AB});
  // The last item of the path names the attachment: 0x154AB counts and 0x99 before it does not.
  ZaDgReferenceAttachmentLevelMaskGroupPtr group = readGroup(stored);
  EXPECT_EQ(group->getReferenceAttachmentId(), 0x154ABu);
  EXPECT_EQ(written(*group), stored);
  // Another attachment: a new path of that one item.
  group->setReferenceAttachmentId(0x77);
  // The whole record is compared, so nothing of the longer old path may remain: one item, and 1
  // instead of 3 in the field at byte 8 of the linkage.
  EXPECT_EQ(written(*group), groupRecord({0x77}, 1));
  EXPECT_EQ(readGroup(written(*group))->getReferenceAttachmentId(), 0x77u);
  // None: the stored path stays.
  group->setReferenceAttachmentId(0);
  EXPECT_EQ(readGroup(written(*group))->getReferenceAttachmentId(), 0x77u);
  // The extended-element-type XAttribute goes in once.
  group->rec().dgnOutAttributes();
  group->rec().dgnOutAttributes();
  const ZaDgXAttributeSet* set = group->impl()->xAttributeSet();
  ASSERT_NE(set, nullptr);
  // A second call must find the block of the first one and leave it single.
  ASSERT_EQ(set->blocks().length(), 1u);
  EXPECT_EQ(set->blocks()[0].m_handlerId, 0x56EC0000u);
  const ZaBinaryData& payload = set->blocks()[0].m_data;
  EXPECT_EQ(Bytes(payload.getPtr(), payload.getPtr() + payload.length()), (Bytes{2, 0, 0x6B, 0, 0xFF, 0xFF, 0xFF, 0xFF}));
  ZaDgReferenceAttachmentLevelMaskGroupPtr made = ZaDgReferenceAttachmentLevelMaskGroup::createObject();
  EXPECT_EQ(made->getElementType(), 107u);
  EXPECT_EQ(made->getElementSubType(), 7u);
  EXPECT_EQ(made->rec().getElementHeader().header().flags & 0x5400u, 0x4400u);
}

// ----- In a database -----
class DgLevelMaskInDatabase : public DgModuleTest {
 protected:
  // Builds a small database by hand: an empty level table, an empty index table and a new mask.
  // The tables are also entered in the database's own members, through which code holding only the
  // database can reach them.
  DgLevelMaskInDatabase() {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    m_levels = ZaDgLevelTable::cast(ZaDgLevelTable::desc()->create().get());
    m_db->addZaDgElement(m_levels.get());
    m_db->dbImpl()->m_levelTable = m_levels;
    m_index = ZaDgLevelMaskIndexTable::createObject();
    m_db->addZaDgElement(m_index.get());
    m_db->dbImpl()->m_levelMaskIndexTable = m_index;
    m_mask = ZaDgLevelMask::createObject();
    m_db->addZaDgElement(m_mask.get());
  }
  // Makes a level and puts it into the database and the level table. Its entry id, name and
  // display flag are set before the table gets it, and its element id can be used once this
  // returns.
  ZaDgLevelTableRecordPtr level(const wchar_t* name, std::uint32_t entryId, bool displayed = true) {
    ZaDgLevelTableRecordPtr l = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
    l->impl()->setOwnDatabase(m_db.get());
    static_cast<CDGLevel*>(l->impl())->setEntryId(entryId);
    l->setName(name);
    l->setIsDisplayedFlag(displayed);
    m_db->addZaDgElement(l.get());
    m_levels->add(l);
    return l;
  }
  // Makes a record without adding it, so that a test can also hand the table one it has to refuse.
  ZaDgLevelMaskIndexTableRecordPtr indexRecord(const wchar_t* name, std::uint32_t index) {
    ZaDgLevelMaskIndexTableRecordPtr r = ZaDgLevelMaskIndexTableRecord::createObject();
    r->setName(name);
    r->setEntryId(index);
    return r;
  }

  ZaDgDatabasePtr m_db;
  ZaDgLevelTablePtr m_levels;
  ZaDgLevelMaskIndexTablePtr m_index;
  ZaDgLevelMaskPtr m_mask;
};

// Catches a frozen-level list that lists an id twice when asked to check,
// or removes more than the first occurrence.
TEST_F(DgLevelMaskInDatabase, FrozenLevelsAreListedOncePerCheck) {
  // The list of frozen levels is static, not part of a database, so the test has to empty it at
  // the end or later tests would see its ids.
  const ZaDgElementId walls = level(L"Walls", 70)->elementId();
  const ZaDgElementId doors = level(L"Doors", 71)->elementId();
  ZaDgLevelMaskImpl::addFrozenLevel(walls, true);
  ZaDgLevelMaskImpl::addFrozenLevel(walls, true);
  EXPECT_EQ(ZaDgLevelMaskImpl::m_frozenLevels.length(), 1u);
  // Without the check Walls is listed a second time. With Doors the list holds 3 ids, removing
  // Walls once leaves 2, and removing a null id changes nothing.
  ZaDgLevelMaskImpl::addFrozenLevel(walls, false);
  ZaDgLevelMaskImpl::addFrozenLevel(doors, true);
  ZaDgLevelMaskImpl::deleteFrozenLevel(walls);
  EXPECT_TRUE(ZaDgLevelMaskImpl::isLevelFrozen(walls)) << "the second listing stays";
  ZaDgLevelMaskImpl::deleteFrozenLevel(ZaDgElementId());
  EXPECT_EQ(ZaDgLevelMaskImpl::m_frozenLevels.length(), 2u);
  ZaDgLevelMaskImpl::deleteAllFrozenLevels();
  EXPECT_FALSE(ZaDgLevelMaskImpl::isLevelFrozen(doors));
}

TEST_F(DgLevelMaskInDatabase, IndexTableLookupsAndAdds) {
  m_index->add(indexRecord(L"Walls", 10));
  EXPECT_EQ(m_index->getMaxEntryId(), 10u);
  for (const wchar_t* name : {L"WALLS", L"walls", L"wAlLs"}) EXPECT_EQ(m_index->getLevelMaskIndex(ZaString(name)), 10u);
  // 0 stands for "no index", so callers can test the answer like a flag.
  EXPECT_EQ(m_index->getLevelMaskIndex(ZaString(L"Doors")), 0u);
  ZaString name;
  EXPECT_TRUE(m_index->getLevelNameByMaskIndex(10, name));
  // The lookup ignores case, but the name comes back as it was stored.
  EXPECT_STREQ(name.c_str(), L"Walls");
  name = ZaString(L"untouched");
  EXPECT_FALSE(m_index->getLevelNameByMaskIndex(11, name));
  EXPECT_STREQ(name.c_str(), L"untouched");
  // Both caches see a record added after they were built.
  m_index->add(indexRecord(L"Doors", 12));
  EXPECT_EQ(m_index->getLevelMaskIndex(ZaString(L"doors")), 12u);
  EXPECT_TRUE(m_index->getLevelNameByMaskIndex(12, name));
  m_index->add(indexRecord(L"Roof", 5));
  // The highest index is a maximum, not the index added last: 5 after 12 leaves it at 12.
  EXPECT_EQ(m_index->getMaxEntryId(), 12u);
  // Each refused record breaks one rule only: a used index under a new name, a used name with a
  // new index, and no name at all.
  EXPECT_ZA_ERROR(m_index->add(indexRecord(L"Stairs", 12)), eDuplicateIndex);
  EXPECT_ZA_ERROR(m_index->add(indexRecord(L"Walls", 13)), eDuplicateRecordName);
  EXPECT_ZA_ERROR(m_index->add(indexRecord(L"", 14)), eEmptyRecordName);
  // A level not in the level table has no index; one that is has its name's.
  EXPECT_EQ(m_index->getLevelMaskIndex(70u), 0u);
  level(L"Doors", 70);
  // The number 70 is an entry id here: the level table turns it into "Doors", whose index record
  // holds 12.
  EXPECT_EQ(m_index->getLevelMaskIndex(70u), 12u);
}

TEST_F(DgLevelMaskInDatabase, ReAddingAnErasedNameRevivesItsRecord) {
  m_index->add(indexRecord(L"Walls", 3));
  const ZaDgElementId old = m_index->getAt(ZaString(L"Walls"));
  {
    // Erased inside a transaction, so that the record stays.
    ZaDgElementPtr erased = old.openObject(ZaDg::kForWrite);
    erased->impl()->setFlag(ZaDgElementFlags::kInTransaction, true);
    erased->erase();
  }
  // An erased record stays in the database but must not be found by its name.
  EXPECT_EQ(m_index->getLevelMaskIndex(ZaString(L"Walls")), 0u);
  m_index->add(indexRecord(L"Walls", 4));
  // The revived record keeps its element id, so ids stored elsewhere still lead to it, while its
  // index is that of the new record.
  EXPECT_EQ(m_index->getAt(ZaString(L"Walls")), old);
  EXPECT_EQ(m_index->getLevelMaskIndex(ZaString(L"Walls")), 4u);
}

// Catches a changed layout of the 16 bytes: the index, low byte first, then 12 zeros. The name is
// not part of this block.
TEST_F(DgLevelMaskInDatabase, IndexRecordBlockEndsInZeros) {
  ZaDgLevelMaskIndexTableRecordPtr r = indexRecord(L"Walls", 0x01020304);
  ZaDgRecordWriter out;
  r->impl()->dgnOutFields(out);
  const Bytes block(out.data().getPtr(), out.data().getPtr() + out.data().length());
  EXPECT_EQ(block, (Bytes{4, 3, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(DgLevelMaskInDatabase, SettingALevelTurnsTheMaskToCellsByName) {
  // An empty index table leaves a mask of the file's own levels with its
  // bits.
  level(L"Walls", 70);
  m_mask->setLevelIsVisible(70, false);
  EXPECT_FALSE(m_mask->rec().getUseLinkageData());
  // Put back, so that the hidden state found later can only come from the setting made after the
  // change to cells.
  m_mask->setLevelIsVisible(70, true);
  // One record is enough to make the index table count as used; the next setting then turns the
  // mask to cells.
  m_index->add(indexRecord(L"Stairs", 1));
  // Not displayed, so that its cell shows whether the levels' own flags are taken over.
  level(L"Doors", 71, false);
  m_mask->setLevelIsVisible(70, false);
  const ZaDgLevelMaskImpl& rec = m_mask->rec();
  ASSERT_TRUE(rec.getUseLinkageData());
  EXPECT_TRUE(rec.linkageChanged());
  // Each level got an index record; the cells follow the levels' own
  // display flags, then the setting.
  EXPECT_EQ(m_index->getItemCount(), 3u);
  // "Stairs" was there before, so Walls and Doors account for the other two records.
  const std::uint32_t walls = m_index->getLevelMaskIndex(ZaString(L"Walls"));
  const std::uint32_t doors = m_index->getLevelMaskIndex(ZaString(L"Doors"));
  ASSERT_TRUE(walls && doors);
  EXPECT_FALSE(rec.linkageData().isAbsent(walls));
  EXPECT_EQ(m_mask->getLevelIsVisible(ZaString(L"Walls"), false), ZaDgLevelMask::kLevelHidden);
  // Nobody set Doors in the mask: it is hidden because its own display flag was off when the cells
  // were made.
  EXPECT_EQ(m_mask->getLevelIsVisible(ZaString(L"Doors"), false), ZaDgLevelMask::kLevelHidden);
  EXPECT_FALSE(m_mask->getLevelIsVisible(70u));
  m_mask->setLevelIsVisible(71, true);
  EXPECT_TRUE(m_mask->getLevelIsVisible(71u));
  // A name the index table does not know: hidden when asked to hide what
  // the mask does not cover, else undefined.
  EXPECT_EQ(m_mask->getLevelIsVisible(ZaString(L"Roof"), true), ZaDgLevelMask::kLevelHidden);
  EXPECT_EQ(m_mask->getLevelIsVisible(ZaString(L"Roof"), false), ZaDgLevelMask::kLevelUndefined);
  // Setting a name new to the index table adds exactly one record.
  m_mask->setLevelIsVisible(72, ZaString(L"Roof"), false);
  EXPECT_EQ(m_index->getItemCount(), 4u);
  const std::uint32_t roof = m_index->getLevelMaskIndex(ZaString(L"Roof"));
  EXPECT_FALSE(rec.linkageData().isAbsent(roof));
  ZaString name;
  ZaDgLevelMask::ZaDgLevelStatus status;
  // With cells the position counts from 0, so mask index n is asked for as n - 1. The bit array of
  // a mask outside a database is asked by entry id, from 1.
  EXPECT_TRUE(m_mask->getLevelStatus(roof - 1, name, status));
  EXPECT_STREQ(name.c_str(), L"Roof");
  EXPECT_EQ(status, ZaDgLevelMask::kLevelHidden);
  // The cells are written back with the element.
  Bytes back = written(*m_mask);
  // The copy belongs to no database, so its cells can only come from the written linkage.
  ZaDgLevelMaskPtr reread = readMask(back);
  ASSERT_FALSE(reread.isNull());
  EXPECT_TRUE(reread->rec().getUseLinkageData());
  EXPECT_EQ(reread->rec().linkageData().m_words, rec.linkageData().m_words);
}

TEST_F(DgLevelMaskInDatabase, StatusByLevelOutsideTheCells) {
  // Cells read from a record: index 1 visible, the rest absent.
  Bytes r = maskRecord(32, {0xFFFF, 0xFFFD}, cellLinkage(2, {0xAAA9}));
  ZaDgLevelMaskPtr mask = readMask(r);
  m_db->addZaDgElement(mask.get());
  m_index->add(indexRecord(L"Walls", 1));
  m_index->add(indexRecord(L"Doors", 2));
  // The entry ids are chosen for the 32 bits: 70 and 64 lie beyond them, and 18 is the bit that
  // 0xFFFD clears.
  ZaDgLevelTableRecordPtr walls = level(L"Walls", 70), doors = level(L"Doors", 18), fallback = level(L"Default", 64);
  // Entry id 70 has no bit, so this answer has to come from cell 1, found through the name.
  EXPECT_EQ(mask->getLevelIsVisible(walls->elementId(), false), ZaDgLevelMask::kLevelVisible);
  // An absent cell falls back to the bit array (entry id 18 hidden there).
  EXPECT_EQ(mask->getLevelIsVisible(doors->elementId(), false), ZaDgLevelMask::kLevelHidden);
  EXPECT_FALSE(mask->getLevelIsVisible(18u));
  // The default level beyond the bit count follows its own flags.
  EXPECT_EQ(mask->getLevelIsVisible(fallback->elementId(), true), ZaDgLevelMask::kLevelVisible);
  // The level is still displayed; being frozen is enough to hide it.
  fallback->setIsFrozenFlag(true);
  EXPECT_EQ(mask->getLevelIsVisible(fallback->elementId(), false), ZaDgLevelMask::kLevelHidden);
}

// Catches a renamed level that keeps the status of its bit, one hidden
// without being asked to hide what the mask does not know, and a renaming
// before the mask's last change that counts.
TEST_F(DgLevelMaskInDatabase, LevelRenamedAfterTheMaskIsHiddenOnlyWhenAsked) {
  Bytes r = maskRecord(32, {0xFFFF, 0xFFFF}, cellLinkage(2, {0xAAA9}));
  ZaDgLevelMaskPtr mask = readMask(r);
  m_db->addZaDgElement(mask.get());
  mask->rec().setLastModifiedTime(1.0e12);  // milliseconds: 1e9 s after 1970
  m_index->add(indexRecord(L"Walls", 1));
  // Roof has no index record, so its cell cannot be found, but its entry id 20 has a set bit. The
  // answer changes below only through the time of renaming.
  ZaDgLevelTableRecordPtr roof = level(L"Roof", 20);
  EXPECT_FALSE(roof->hasLevelNameLastModificationTime());
  EXPECT_EQ(mask->getLevelIsVisible(roof->elementId(), true), ZaDgLevelMask::kLevelVisible);
  ZaTimeStamp renamed;
  // Counted in seconds, while the mask's time is in milliseconds: 1.5e9 s is after the mask's 1e9
  // s, and the 5e8 s set later is before it.
  renamed.setPackedValue(1500000000);
  roof->setLevelNameLastModificationTime(false, renamed);
  ASSERT_TRUE(roof->hasLevelNameLastModificationTime());
  EXPECT_EQ(roof->getLevelNameLastModificationTime().packedValue(), 1500000000);
  EXPECT_EQ(mask->getLevelIsVisible(roof->elementId(), true), ZaDgLevelMask::kLevelHidden);
  EXPECT_EQ(mask->getLevelIsVisible(roof->elementId(), false), ZaDgLevelMask::kLevelVisible);
  renamed.setPackedValue(500000000);
  roof->setLevelNameLastModificationTime(false, renamed);
  EXPECT_EQ(mask->getLevelIsVisible(roof->elementId(), true), ZaDgLevelMask::kLevelVisible);
  // The first argument true removes the time, even though one is passed along.
  roof->setLevelNameLastModificationTime(true, renamed);
  EXPECT_FALSE(roof->hasLevelNameLastModificationTime());
}

// ----- The real-world files -----
std::uint16_t le16(const Bytes& b, std::size_t at) { return std::uint16_t(b[at] | b[at + 1] << 8); }

/// The stored masks of the element chunks of a file, each record whole.
std::vector<Bytes> storedMasks(const DgCfbFile& cfb) {
  std::vector<Bytes> masks;
  for (const auto& [path, bytes] : cfb.streams()) {
    if (!zatest_DgCompoundScan::isElementChunk(path)) continue;
    // The records lie in the inflated bytes. These live only for one round of the loop, so each
    // mask is copied out whole.
    Bytes raw = inflateChunk(bytes);
    for (const auto& [at, size] : chunkRecords(raw))
      if (raw[at + 4] == 99) masks.emplace_back(raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + size));
  }
  return masks;
}

/// The cells of a record's first 0x5710 linkage, read by the test:
/// (highest mask index, words); none without one.
bool storedCells(const Bytes& r, std::uint32_t& highest, std::vector<std::uint16_t>& words) {
  // The length at byte 12 counts 16-bit words after the first 4 bytes, so this is the first byte
  // behind the fixed part, where the linkages start.
  std::size_t at = 2 * std::size_t(le32(r, 12)) + 4;
  while (at + 4 <= r.size()) {
    ZaDgAttributeLinkageHeader header;
    header.setLinkageHeaderValue(le32(r, at));
    const std::size_t size = header.getLinkageDataSize();
    // A size of 0 would keep the loop at the same place for ever.
    if (size == 0) return false;
    // The id is the upper half of the header, hence 2 bytes in. The 20 bytes make sure that the
    // highest index and the word count can be read.
    if (le16(r, at + 2) == 0x5710 && size >= 20 && at + size <= r.size()) {
      highest = le32(r, at + 12);
      const std::uint32_t count = le32(r, at + 16);
      // Word i ends at 22 + 2 * i, so a count larger than the linkage stops at its end.
      for (std::uint32_t i = 0; i < count && at + 22 + 2 * i <= at + size; ++i) words.push_back(le16(r, at + 20 + 2 * i));
      return true;
    }
    at += size;
  }
  return false;
}

// Shown when a check fails, so that the record can be rebuilt from the message without the
// drawing.
std::string hexOf(const Bytes& r) {
  std::string hex;
  for (std::uint8_t b : r) {
    char t[4];
    std::snprintf(t, sizeof t, "%02x", b);
    hex += t;
  }
  return hex;
}

TEST_F(DgLevelMask, RealWorldMasksReadTheirBitsAndCells) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t masks = 0, withCells = 0, hiddenBits = 0, hiddenCells = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    if (!cfb.ok()) continue;
    for (const Bytes& r : storedMasks(cfb)) {
      ZaDgLevelMaskPtr mask = readMask(r);
      ASSERT_FALSE(mask.isNull());
      const ZaDgLevelMaskImpl& rec = mask->rec();
      const std::uint32_t bitCount = le32(r, 36 + 16);
      EXPECT_EQ(rec.bitCount(), bitCount);
      EXPECT_EQ(mask->getViewIndex(), le16(r, 36 + 6));
      EXPECT_EQ(mask->getReferenceAttachHandleId(), std::uint64_t(le32(r, 44)) | std::uint64_t(le32(r, 48)) << 32);
      for (std::uint32_t e = 1; e <= bitCount; ++e) {
        // Worked out from the raw bytes, not through the mask: entry id 18 is bit 17, which is
        // word 1, bit 1, in the bytes from 58.
        const bool bit = (le16(r, 56 + 2 * ((e - 1) >> 4)) >> ((e - 1) & 15) & 1) != 0;
        EXPECT_EQ(rec.getLevelIsVisible(e, false), bit) << e;
        hiddenBits += bit ? 0 : 1;
      }
      std::uint32_t highest = 0;
      std::vector<std::uint16_t> words;
      const bool cells = storedCells(r, highest, words);
      EXPECT_EQ(rec.getUseLinkageData(), cells) << hexOf(r);
      if (cells) {
        ++withCells;
        EXPECT_EQ(rec.linkageData().m_highestIndex, highest);
        // Has to stop the test, since the loop below goes by the size of the test's own words.
        ASSERT_EQ(rec.linkageData().m_words.length(), words.size());
        // The highest index may go beyond the words stored, so the loop ends with whichever comes
        // first.
        for (std::uint32_t m = 1; m <= highest && ((m - 1) >> 3) < words.size(); ++m) {
          // Index 10 has its pair in word 1 at bits 2 and 3: the lower one is visible, the upper
          // one absent.
          const unsigned shift = 2 * ((m - 1) & 7);
          const bool absent = (words[(m - 1) >> 3] >> (shift + 1) & 1) != 0;
          const bool visible = (words[(m - 1) >> 3] >> shift & 1) != 0;
          EXPECT_EQ(rec.linkageData().isAbsent(m), absent);
          EXPECT_EQ(rec.linkageData().isVisible(m), visible);
          // An absent cell also has its visible bit clear, as in the pair 10, but it hides nothing
          // and is not counted.
          hiddenCells += !absent && !visible ? 1 : 0;
        }
      }
      // The fields come back as stored; the linkages too, though in the
      // order of their ids.
      Bytes back = written(*mask);
      const std::size_t fixed = 2 * std::size_t(le32(r, 12)) + 4;
      ASSERT_EQ(back.size(), r.size());
      // Only the part before the linkages is compared byte by byte; for the rest the equal size
      // has to do.
      EXPECT_TRUE(std::equal(r.begin(), r.begin() + std::ptrdiff_t(fixed), back.begin()));
      ++masks;
    }
  }
  std::printf("level masks: %zu, %zu with cells; %zu hidden bits, %zu hidden cells\n", masks, withCells, hiddenBits,
              hiddenCells);
  // Fails when drawings were found but held no masks, so that the test cannot pass without
  // checking anything.
  EXPECT_GT(masks, 0u);
}
// The type-107 records with a 0x56F1 path: each read as a group names the
// last handle of its path.
TEST_F(DgLevelMask, RealWorldGroupsNameTheLastItemOfTheirPath) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t groups = 0, loaded = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    if (!cfb.ok()) continue;
    std::set<std::uint64_t> paths;  // handles of the records with a path
    for (const auto& [name, bytes] : cfb.streams()) {
      if (!zatest_DgCompoundScan::isElementChunk(name)) continue;
      Bytes raw = inflateChunk(bytes);
      for (const auto& [at, size] : chunkRecords(raw)) {
        if (raw[at + 4] != 107) continue;
        Bytes r(raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + size));
        const std::size_t link = 2 * std::size_t(le32(r, 12)) + 4;
        // Looks at the first linkage only; records without a path there are left out of the count.
        if (link + 16 > r.size() || le16(r, link + 2) != 0x56F1) continue;
        const std::uint32_t count = le32(r, link + 12);
        // With a count of 0 the subtraction below would wrap round to a huge offset.
        ASSERT_GT(count, 0u);
        // Handles take 8 bytes each after the 16 of the header, so with two of them the last is at
        // link + 24.
        const std::size_t last = link + 16 + 8 * std::size_t(count - 1);
        ASSERT_LE(last + 8, r.size());
        // The element's own handle, low half first; the loaded database is asked for it below.
        paths.insert(std::uint64_t(le32(r, 20)) | std::uint64_t(le32(r, 24)) << 32);
        ZaDgReferenceAttachmentLevelMaskGroupPtr group = readGroup(r);
        EXPECT_EQ(group->getReferenceAttachmentId(), std::uint64_t(le32(r, last)) | std::uint64_t(le32(r, last + 4)) << 32);
        EXPECT_EQ(written(*group).size(), r.size());
        ++groups;
      }
    }
    // Loaded, each of them is a group (the extended element type says so)
    // whose masks answer no attachment of their own.
    if (paths.empty() || path.ends_with(".i.dgn")) continue;
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    // Each byte of the path becomes one wide character, which fits plain ASCII paths.
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
    for (std::uint64_t handle : paths) {
      ZaDgReferenceAttachmentLevelMaskGroupPtr group = ZaDgReferenceAttachmentLevelMaskGroup::cast(
          database->getElementId(ZaDbHandle(handle)).openObject(ZaDg::kForRead).get());
      // An element of another kind is not counted here, so it shows in the comparison of the two
      // totals at the end.
      if (group.isNull()) continue;
      ++loaded;
      for (ZaDgElementIteratorPtr it = group->createIterator(); !it->done(); it->step()) {
        ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(it->item().openObject(ZaDg::kForRead).get());
        ASSERT_FALSE(mask.isNull());
        EXPECT_TRUE(mask->getReferenceAttachId().isNull());
      }
    }
  }
  std::printf("level-mask groups: %zu, %zu loaded as groups\n", groups, loaded);
  // One total comes from the raw chunks, the other from the loaded databases: they agree only if
  // the records found by the test also open as groups.
  EXPECT_EQ(loaded, groups);
  EXPECT_GT(groups, 0u);
}
}  // namespace zatest_DgLevelMaskTest
