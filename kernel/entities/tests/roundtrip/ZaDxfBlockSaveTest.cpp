// Blocks of drawings read from DWG or made in memory survive a DXF save:
// the BLOCKS section is written from the block records themselves.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>

#include "dwgio/testsupport/DwgTestSupport.h"
#include "DxfEntityTestSupport.h"
#include "database/entity/ZaDbBlockBegin.h"
#include "database/entity/ZaDbBlockEnd.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/entity/ZaDbBlockTableRecord.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/dimensions/ZaDbDimensionKinds.h"
#include "entities/curves/ZaDbLine.h"
#include "database/symtab/ZaDbSymbolTable.h"
#include "dwgio/dwg/r12/ZaDwgR12Loader.h"
#include "dwgio/dwg/ZaDwgSaveAs.h"
#include "runtime/io/ZaMemoryStream.h"

namespace zatest_ZaDxfBlockSaveTest {
namespace fs = std::filesystem;
struct BlockSaveRuntime : DwgLoaderRuntime<DxfEntityRuntime> {
  ScopedRxClass<ZaDwgR12Loader> r12;
  ScopedRxClass<ZaDbBlockBegin> begin;
  ScopedRxClass<ZaDbBlockEnd> end;
  // An R12 save breaks what the version lacks (MText) through the module.
  DxfEntityServicesScope services;
};

/// Entities per block other than the two spaces, by upper-case name.
using BlockCounts = std::map<std::string, std::multiset<int>>;

BlockCounts blockCounts(ZaDbDatabase* db) {
  BlockCounts counts;
  ZaSmartPtr<ZaDbSymbolTable> blocks = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForRead).get());
  for (auto it = blocks ? blocks->newIterator() : ZaSmartPtr<ZaDbSymbolTableIterator>(); it && !it->done(); it->step()) {
    if (it->getRecordId() == db->modelSpaceId() || it->getRecordId() == db->paperSpaceId()) continue;
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::cast(it->getRecord().get());
    if (!block) continue;
    ZaString upper = block->getName();
    upper.makeUpper();
    std::string name((const char*)upper);
    // The texts of a block count as one entity: R12 files hold an MText as
    // one TEXT per line.
    int count = 0;
    bool texts = false;
    for (auto e = block->newIterator(); !e->done(); e->step()) {
      ZaSmartPtr<ZaDbObject> entity = e->objectId().openObject(ZaDb::kForRead);
      // Records kept as read from a DWG file have no DXF form: saves leave
      // them out with a warning.
      if (dynamic_cast<ZaDbDwgStandIn*>(entity.get())) continue;
      const std::string kind = entity ? dxfRecordNameOf(entity.get()) : std::string();
      if (kind == "TEXT" || kind == "MTEXT")
        texts = true;
      else
        ++count;
    }
    counts[name].insert(count + (texts ? 1 : 0));
  }
  return counts;
}

std::string savedAsDxf(ZaDbDatabase* db, ZaDb::DwgVersion version) {
  ZaSmartPtr<ZaMemoryStream> out = ZaMemoryStream::createNew(65536);
  zadbWriteDxf(db, ZaDbDxfContents(), out.get(), ZaDb::kDxf, version, 16);
  std::string bytes(out->length(), '\0');
  out->seek(0, ZaDb::kSeekFromStart);
  if (!bytes.empty()) out->getBytes(bytes.data(), std::uint32_t(bytes.size()));
  return bytes;
}

struct SaveTarget {
  ZaDb::DwgVersion version;
  const char* text;
};
const SaveTarget kSaveTargets[] = {{ZaDb::kDHL_1009, "R12"}, {ZaDb::kDHL_1015, "R2000"}, {ZaDb::kDHL_1032, "R2018"}};

/// The counts with anonymous names cut to their kind ("*D12" gives "*D").
BlockCounts byKind(const BlockCounts& counts) {
  BlockCounts kinds;
  for (const auto& [name, count] : counts) {
    const std::string kind = name[0] == '*' ? name.substr(0, 2) : name;
    kinds[kind].insert(count.begin(), count.end());
  }
  return kinds;
}

/// Saves `db` as DXF of each version and expects the blocks read back to
/// be `expected`: the save numbers anonymous blocks named by their kind
/// alone, and neither joins nor loses a block.
void expectBlocksKept(ZaDbDatabase* db, const BlockCounts& expected) {
  for (const SaveTarget& target : kSaveTargets) {
    SCOPED_TRACE(target.text);
    std::string bytes = savedAsDxf(db, target.version);
    const BlockCounts named = blockCounts(db);
    EXPECT_EQ(byKind(named), byKind(expected));
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), bytes);
    BlockCounts got = blockCounts(again.get());
    for (const auto& [name, count] : named) {
      EXPECT_EQ(count.size(), 1u) << name << " names more than one block";
      auto found = got.find(name);
      EXPECT_TRUE(found != got.end() && found->second == count)
          << name << ": " << testing::PrintToString(count) << " entities, read back "
          << (found == got.end() ? "none" : testing::PrintToString(found->second));
    }
    // Blocks the drawing has not: only an R12 save makes them, the "*X"
    // blocks of the pieces an entity R12 lacks (an MText) breaks into.
    for (const auto& [name, count] : got) {
      if (named.count(name)) continue;
      EXPECT_TRUE(target.version <= ZaDb::kDHL_1009 && name.rfind("*X", 0) == 0) << name << " read back added";
    }
  }
}

}  // namespace zatest_ZaDxfBlockSaveTest
namespace zatest_ZaDxfBlockSaveTest {

TEST(DxfBlockSave, DrawingMadeInMemoryKeepsItsBlock) {
  BlockSaveRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  {
    ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
    block->setName(L"Door");
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    table->add(block.get());
    for (int i = 0; i < 3; ++i) {
      ZaSmartPtr<ZaDbLine> line(new ZaDbLine({0, 0, 0}, {1.0 + i, 2, 0}), kZaRxObjAttach);
      block->appendZaDbEntity(line.get());
    }
  }
  // A new drawing's second layout has a paper-space block of its own.
  const BlockCounts expected = {{"*PAPER_SPACE0", {0}}, {"DOOR", {3}}};
  ASSERT_EQ(blockCounts(db.get()), expected);
  expectBlocksKept(db.get(), expected);
  // A second save finds the frames the first one made.
  expectBlocksKept(db.get(), expected);
}

TEST(DxfBlockSave, CorpusDwgKeepsBlocks) {
  BlockSaveRuntime rt;
  std::vector<std::string> files = dwgCorpusFiles(ZA_CORPUS_DIR, [](const std::string& head) {
    return head.size() == 6 && head.compare(0, 2, "AC") == 0 && head >= "AC1012";
  });
  if (files.empty()) GTEST_SKIP() << "no corpus DWG in " ZA_CORPUS_DIR;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    std::unique_ptr<DwgDrawing> dwg;
    try {
      dwg = std::make_unique<DwgDrawing>(dwgFileBytes(path));
    } catch (const ZaError&) {
      continue;  // versions the reader refuses
    }
    // The load numbers the anonymous blocks the file names by kind alone.
    const BlockCounts loaded = blockCounts(dwg->db.get());
    for (const auto& [name, count] : loaded) {
      EXPECT_FALSE(name.size() == 2 && name[0] == '*') << name << " left unnumbered by the load";
      EXPECT_EQ(count.size(), 1u) << name << " names more than one block after the load";
    }
    expectBlocksKept(dwg->db.get(), loaded);
  }
}

// The R12 DWG save goes through the R12 DXF records: a later drawing's
// blocks reach the file too, anonymous ones under the numbers the save
// gave them.
TEST(DxfBlockSave, LaterDwgSavedAsR12DwgKeepsBlocks) {
  BlockSaveRuntime rt;
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2000.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  DwgDrawing first(dwgFileBytes(path));
  const BlockCounts before = blockCounts(first.db.get());
  ASSERT_FALSE(before.empty());
  std::vector<std::uint8_t> out;
  zadwgSaveAs(first.db.get(), ZaDb::kDHL_1009, out, nullptr, 0);
  const BlockCounts expected = blockCounts(first.db.get());
  EXPECT_EQ(byKind(expected), byKind(before));
  DwgDrawing second(std::string(out.begin(), out.end()));
  BlockCounts got = blockCounts(second.db.get());
  for (const auto& [name, counts] : expected) {
    // The spaces of further layouts, which R12 has no place for, are not
    // compared.
    if (name.rfind("*PAPER_SPACE", 0) == 0) continue;
    EXPECT_EQ(got[name], counts) << name;
  }
}

struct DimBlockRuntime : BlockSaveRuntime {
  ScopedRxClass<ZaDbDimension> dim;
  ScopedRxClass<ZaDbOrdinateDimension> ordinate;
  ScopedRxClass<ZaDbRotatedDimension> rotated;
  ScopedRxClass<ZaDbAlignedDimension> aligned;
  ScopedRxClass<ZaDb3PointAngularDimension> angular3;
  ScopedRxClass<ZaDb2LineAngularDimension> angular2;
  ScopedRxClass<ZaDbRadialDimension> radial;
  ScopedRxClass<ZaDbDiametricDimension> diametric;
};

/// Per dimension handle: the upper-case name of its block.
std::map<std::string, std::string> dimensionBlocks(ZaDbDatabase* db) {
  std::map<std::string, std::string> blocks;
  for (const ZaDbObjectId& space : {db->modelSpaceId(), db->paperSpaceId()}) {
    ZaSmartPtr<ZaDbBlockTableRecord> record = ZaDbBlockTableRecord::cast(space.openObject(ZaDb::kForRead).get());
    for (auto e = record ? record->newIterator() : ZaSmartPtr<ZaDbObjectIterator>(); e && !e->done(); e->step()) {
      ZaSmartPtr<ZaDbDimension> dim = ZaDbDimension::cast(e->objectId().openObject(ZaDb::kForRead).get());
      if (!dim) continue;
      ZaString name = db->symbolNameOf(dim->dimBlockId());
      name.makeUpper();
      blocks[(const char*)dim->objectId().getHandle().ascii()] = (const char*)name;
    }
  }
  return blocks;
}

// Each dimension of a DWG drawing saved as DXF still names its own block,
// and that block holds what it held.
TEST(DxfBlockSave, DimensionKeepsItsOwnBlock) {
  DimBlockRuntime rt;
  const fs::path path = fs::path(ZA_CORPUS_DIR) / "dwg" / "example_2000.dwg";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  DwgDrawing dwg(dwgFileBytes(path));
  for (const SaveTarget& target : kSaveTargets) {
    SCOPED_TRACE(target.text);
    std::string bytes = savedAsDxf(dwg.db.get(), target.version);
    const std::map<std::string, std::string> expected = dimensionBlocks(dwg.db.get());
    ASSERT_GE(expected.size(), 2u);
    std::set<std::string> distinct;
    for (const auto& [handle, block] : expected) distinct.insert(block);
    EXPECT_EQ(distinct.size(), expected.size()) << "dimensions share a block";
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), bytes);
    EXPECT_EQ(dimensionBlocks(again.get()), expected);
    const BlockCounts before = blockCounts(dwg.db.get()), after = blockCounts(again.get());
    for (const auto& [handle, block] : expected) {
      auto found = after.find(block);
      EXPECT_TRUE(found != after.end() && found->second == before.at(block)) << handle << " " << block;
    }
  }
}

// Names a save gives: the file's numbered name while it is free, else the
// first free number of the kind; names with a number stay as they are.
TEST(DxfBlockSave, AnonymousBlocksNumberedOnSave) {
  BlockSaveRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  struct Row {
    const wchar_t* name;
    const wchar_t* keyName;
    const wchar_t* saved;
  };
  const Row rows[] = {{L"*D", L"*D3", L"*D3"},  {L"*D", L"*D3", L"*D2"}, {L"*D1", L"*D1", L"*D1"},
                      {L"*u", L"", L"*U1"},     {L"*", L"", L"*U2"},     {L"*X", L"*D7", L"*X1"},
                      {L"Door", L"", L"Door"}};
  // Added under names of their own, then named as a DWG read names them
  // (the table allows no two records of one name through its add).
  std::vector<ZaDbObjectId> ids;
  {
    ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
    std::vector<ZaSmartPtr<ZaDbBlockTableRecord>> blocks;
    for (const Row& row : rows) {
      blocks.push_back(ZaDbBlockTableRecord::createObject());
      blocks.back()->setName(ZaString(L"B") + ZaString(std::to_wstring(blocks.size()).c_str()));
      ids.push_back(table->add(blocks.back().get()));
      blocks.back()->recordImpl()->setKeyName(row.name);
      blocks.back()->blockImpl()->m_keyName = row.keyName;
    }
    table->tableImpl()->needSorting();
  }
  savedAsDxf(db.get(), ZaDb::kDHL_1015);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(db->symbolNameOf(ids[i]), ZaString(rows[i].saved));
    EXPECT_EQ(db->blockIdOf(rows[i].saved), ids[i]);
  }
}

// A block of an R12 file saved as R14 takes the name the version allows
// (cut and in upper case); its BLOCK record, kept as read, names it so too,
// so that the block reads back with its entity.
TEST(DxfBlockSave, BlockRenamedForTheVersionKeepsItsFrame) {
  BlockSaveRuntime rt;
  const std::string name = "Abcdefghijklmnopqrstuvwxyz12345";
  const std::string r12 = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n8\n0\n2\n" +
                          name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name +
                          "\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n0\nENDBLK\n8\n0\n0\nENDSEC\n"
                          "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  readDrawing(db.get(), r12);
  const BlockCounts read = blockCounts(db.get());
  ASSERT_EQ(read, (BlockCounts{{"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345", {1}}}));
  ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
  readDrawing(again.get(), savedAsDxf(db.get(), ZaDb::kDHL_1014));
  EXPECT_EQ(blockCounts(again.get()), (BlockCounts{{"ABCDEFGHIJKLMNOPQRSTUVWXYZ", {1}}}));
  EXPECT_EQ(blockCounts(db.get()), read);
}

}  // namespace zatest_ZaDxfBlockSaveTest
namespace zatest_ZaDxfBlockSaveTest {

/// Adds a block named `name` holding `lines` lines and gives its id.
ZaDbObjectId addBlockOfLines(ZaDbDatabase* db, const wchar_t* name, int lines) {
  ZaSmartPtr<ZaDbBlockTableRecord> block = ZaDbBlockTableRecord::createObject();
  block->setName(name);
  ZaSmartPtr<ZaDbSymbolTable> table = ZaDbSymbolTable::cast(db->getBlockTableId().openObject(ZaDb::kForWrite).get());
  const ZaDbObjectId id = table->add(block.get());
  for (int i = 0; i < lines; ++i) {
    ZaSmartPtr<ZaDbLine> line(new ZaDbLine({0, 0, 0}, {1.0 + i, 2, 0}), kZaRxObjAttach);
    block->appendZaDbEntity(line.get());
  }
  return id;
}

void addToModelSpace(ZaDbDatabase* db, ZaDbEntity* entity) {
  ZaSmartPtr<ZaDbBlockTableRecord> space =
      ZaDbBlockTableRecord::cast(db->modelSpaceId().openObject(ZaDb::kForWrite).get());
  space->appendZaDbEntity(entity);
}

// Anonymous blocks made by code, one named by an insert and one by a
// dimension, reach DXF and DWG files with their entities, and what names
// them still names them when the file is read back.
TEST(DxfBlockSave, AnonymousBlocksMadeInMemoryKeptWithTheirUsers) {
  DimBlockRuntime rt;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  db->initialize();
  const ZaDbObjectId inserted = addBlockOfLines(db.get(), L"*U1", 2);
  const ZaDbObjectId dimBlock = addBlockOfLines(db.get(), L"*D1", 3);
  ZaDbObjectId dimId;
  {
    ZaSmartPtr<ZaDbBlockReference> insert = ZaDbBlockReference::createObject();
    insert->setBlockTableRecord(inserted);
    addToModelSpace(db.get(), insert.get());
    ZaSmartPtr<ZaDbRotatedDimension> dim = ZaDbRotatedDimension::createObject();
    dim->setDimBlockId(dimBlock);
    addToModelSpace(db.get(), dim.get());
    dimId = dim->objectId();
  }
  const BlockCounts expected = {{"*PAPER_SPACE0", {0}}, {"*U1", {2}}, {"*D1", {3}}};
  ASSERT_EQ(blockCounts(db.get()), expected);
  const std::map<std::string, std::string> dims = dimensionBlocks(db.get());
  ASSERT_EQ(dims.size(), 1u);
  ASSERT_EQ(dims.begin()->second, "*D1");
  // An R2000 file holds the dimension's values its style lacks as extended
  // data; the save takes them off the drawing's dimension again, so that a
  // later save does not write them under applications it no longer has.
  for (const SaveTarget& target : kSaveTargets) {
    if (target.version <= ZaDb::kDHL_1009) continue;
    SCOPED_TRACE(target.text);
    const std::string bytes = savedAsDxf(db.get(), target.version);
    EXPECT_EQ(bytes.find("ACAD_DSTYLE_DIMJOGGED_JOGANGLE_SYMBOL") != std::string::npos,
              target.version == ZaDb::kDHL_1015);
    EXPECT_FALSE(dimId.openObject(ZaDb::kForRead)->xData(ZaDbFileLiterals::kRtJogAngleApp));
    ZaSmartPtr<ZaDbDatabase> again = ZaDbDatabase::createObject();
    readDrawing(again.get(), bytes);
    EXPECT_EQ(dimensionBlocks(again.get()), dims);
  }
  expectBlocksKept(db.get(), expected);
  std::vector<std::uint8_t> out;
  zadwgSaveAs(db.get(), ZaDb::kDHL_1032, out);
  DwgDrawing dwg(std::string(out.begin(), out.end()));
  EXPECT_EQ(blockCounts(dwg.db.get()), expected);
  EXPECT_EQ(dimensionBlocks(dwg.db.get()), dims);
}

}  // namespace zatest_ZaDxfBlockSaveTest
