// The V8 reader over block trees made in memory: refusal of encrypted
// files, the root streams it needs, models with their element chunks in
// number order up to the last one, complex elements nested by their
// counts, and damaged records that loading skips or warns about.
#include <cstring>
#include <vector>

#include "DgTestModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgFileController.h"
#include "dgn/fileio/ZaDgElementResolver.h"
#include "dgn/fileio/ZaDgSummaryInfo.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "dgn/elements/cells/ZaDgSharedCellDefinitionTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelTable.h"
#include "dgn/registry/ZaDgClassConstants.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgV8ReaderTest {
using zatest_DgTestModule::DgModuleTest;
using Bytes = std::vector<std::uint8_t>;

void put32(Bytes& b, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = std::uint8_t(v >> (8 * i));
}

/// A record without display header: 36 header bytes, the descendant count
/// of a complex header, `extra` field bytes.
Bytes record(std::uint16_t type, std::uint16_t flags, std::uint64_t handle, std::int32_t children = -1,
             std::size_t extra = 4, bool zeroLinkageWords = false) {
  Bytes r(36, 0);
  if (children >= 0) {
    flags |= 0x2000;
    r.resize(40);
    put32(r, 36, std::uint32_t(children));
  }
  r.resize(r.size() + extra, 0);
  r[4] = std::uint8_t(type);
  r[6] = std::uint8_t(flags);
  r[7] = std::uint8_t(flags >> 8);
  std::uint32_t words = std::uint32_t((r.size() - 4) / 2);
  put32(r, 8, words);
  put32(r, 12, zeroLinkageWords ? 0 : words);
  for (int i = 0; i < 8; ++i) r[20 + i] = std::uint8_t(handle >> (8 * i));
  return r;
}

/// An element chunk's raw bytes: the header, then the records.
Bytes chunkOf(const std::vector<Bytes>& records, bool last = false, std::uint32_t claimed = 0) {
  Bytes c(16, 0);
  put32(c, 0, claimed ? claimed : std::uint32_t(records.size()));
  put32(c, 4, last ? 3 : 2);
  for (const Bytes& r : records) c.insert(c.end(), r.begin(), r.end());
  return c;
}

void addChunk(ZaDgBlock* block, const wchar_t* name, const Bytes& bytes) {
  ZaSmartPtr<ZaDgChunk> chunk = ZaDgChunk::create(ZaString(name));
  chunk->SetRawDataSize(std::uint32_t(bytes.size()));
  if (!bytes.empty()) chunk->writeRawData(0, bytes.data(), std::uint32_t(bytes.size()));
  block->addSubChunk(chunk.get());
}

ZaSmartPtr<ZaDgBlock> addBlock(ZaDgBlock* parent, const wchar_t* name) {
  ZaSmartPtr<ZaDgBlock> block = ZaDgBlock::create(ZaString(name));
  parent->addSubBlock(block.get());
  return block;
}

/// Collects the warnings of the loader.
class DgWarningHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
  void warning(const ZaString& message) override { m_warnings.push_back(message.c_str()); }
  std::vector<std::wstring> m_warnings;
};

class DgV8Reader : public DgModuleTest {
 protected:
  /// The root streams, a header element in "Dgn^Nm" and, when given, one
  /// model storage with graphic chunks.
  ZaSmartPtr<ZaDgFile> makeFile(std::size_t headerSize = 1596) {
    ZaSmartPtr<ZaDgFile> file = ZaDgFile::createObject(ZaString(L"t.dgn"));
    addChunk(file.get(), L"Dgn~H", Bytes(headerSize, 0));
    addChunk(file.get(), L"Dgn~S", Bytes(208, 0xFF));
    addChunk(file.get(), L"Dgn~Mf", Bytes(276, 0));
    // The header element names the model of entry id 2 active, level 7.
    Bytes header = record(9, 0x400, 0x900, -1, 10312);
    put32(header, 36 + 560, 2);
    put32(header, 36 + 192, 7);
    addChunk(addBlock(file.get(), L"Dgn^Nm").get(), L"$1", chunkOf({header, record(66, 0x400, 0x901)}));
    return file;
  }
  ZaSmartPtr<ZaDgBlock> addModel(ZaDgFile* file, const wchar_t* name) {
    ZaSmartPtr<ZaDgBlock> models = file->getSubBlockByName(ZaString(L"Dgn-Md"));
    if (models.isNull()) models = addBlock(file, L"Dgn-Md");
    ZaSmartPtr<ZaDgBlock> model = addBlock(models.get(), name);
    return addBlock(model.get(), L"Dgn^G");
  }
  ZaResult read(ZaDgFile* file) {
    ZaSmartPtr<ZaDgn8FileController> controller = ZaDgn8FileController::createObject();
    controller->setDatabase(m_db.get());
    try {
      controller->readFile(file, false);
    } catch (const ZaError& e) {
      return e.code();
    }
    return eOk;
  }
  ZaDgModelPtr model(std::uint32_t i) {
    return ZaDgModel::cast(m_db->dbImpl()->models()[i].openObject(ZaDg::kForRead).get());
  }
  std::vector<std::uint64_t> handles(const ZaArray<ZaDgElementId>& ids) {
    std::vector<std::uint64_t> out;
    for (const ZaDgElementId& id : ids) out.push_back(std::uint64_t(id.getHandle()));
    return out;
  }

  ZaDgDatabasePtr m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
};

TEST_F(DgV8Reader, AFileWithAnEncryptionStorageIsRefusedBeforeAnythingIsRead) {
  ZaSmartPtr<ZaDgFile> file = makeFile();
  addBlock(file.get(), L"Dgn~ULC");
  addChunk(addModel(file.get(), L"#000000").get(), L"$1", chunkOf({record(3, 0, 0x10)}));
  EXPECT_EQ(read(file.get()), eSecErrorEncryptingData);
  EXPECT_TRUE(m_db->dbImpl()->models().isEmpty());
  EXPECT_EQ(m_db->dbImpl()->approxNumElements(), 0u);
  EXPECT_EQ(m_db->dbImpl()->m_headerData.getHighestModelId(), -1);
  // A stream of that name is no refusal.
  ZaSmartPtr<ZaDgFile> plain = makeFile();
  addChunk(plain.get(), L"Dgn~ULC", Bytes(4, 0));
  EXPECT_EQ(read(plain.get()), eOk);
}

TEST_F(DgV8Reader, TheDocumentPropertiesComeFromTheRootStreams) {
  ZaSmartPtr<ZaDgFile> file = makeFile();
  auto summary = ZaRxObjectImpl<ZaDgSummaryInformationImpl>::createObject();
  summary->setTitle(L"Bridge");
  summary->write(file.get());
  summary->write(file.get());
  std::uint32_t streams = 0;
  for (std::uint32_t i = 0; i < file->getSubChunkCount(); ++i)
    if (file->getSubChunkByIndex(i)->getName() == szSummaryInformationStream) ++streams;
  EXPECT_EQ(streams, 1u);
  auto doc = ZaRxObjectImpl<ZaDgDocumentSummaryInformationImpl>::createObject();
  doc->setManager(L"Site office");
  doc->write(file.get());
  ASSERT_EQ(read(file.get()), eOk);
  EXPECT_STREQ(zadgGetSummaryInformation(m_db.get())->getTitle().c_str(), L"Bridge");
  EXPECT_STREQ(zadgGetDocumentSummaryInformation(m_db.get())->getManager().c_str(), L"Site office");
  EXPECT_TRUE(zadgGetSummaryInformation(static_cast<ZaDgDatabase*>(nullptr)).isNull());
  // A database of a file without the streams keeps the defaults.
  ZaDgDatabasePtr other = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  EXPECT_STREQ(zadgGetDocumentSummaryInformation(other.get())->getCompany().c_str(), L"Sarvon Consortium");
}

TEST_F(DgV8Reader, NamedObjectsWithoutAHeaderElementGetANewOne) {
  ZaSmartPtr<ZaDgFile> file = ZaDgFile::createObject(ZaString(L"t.dgn"));
  addChunk(file.get(), L"Dgn~H", Bytes(1596, 0));
  addChunk(file.get(), L"Dgn~S", Bytes(208, 0xFF));
  addChunk(file.get(), L"Dgn~Mf", Bytes(276, 0));
  addChunk(addBlock(file.get(), L"Dgn^Nm").get(), L"$1", chunkOf({record(66, 0x400, 0x901)}));
  ASSERT_EQ(read(file.get()), eOk);
  ZaDgElementId header = m_db->getDesignFileHeaderId();
  ASSERT_FALSE(header.isNull());
  EXPECT_FALSE(ZaDgDesignFileHeader::cast(header.openObject(ZaDg::kForRead).get()).isNull());
  EXPECT_GT(std::uint64_t(header.getHandle()), 0x901u);
  EXPECT_EQ(m_db->dbImpl()->nonModelElements().length(), 1u);
}

/// A models list record: the head, then per model its 32-byte head, the
/// UTF-16 name and `extra` bytes no field takes.
Bytes modelsList(const std::vector<std::pair<std::uint32_t, std::wstring>>& models, std::size_t extra = 0) {
  Bytes b(16, 0);
  put32(b, 0, 0xAA00BA11u);
  put32(b, 4, 4);
  put32(b, 8, std::uint32_t(models.size()));
  for (const auto& [entry, name] : models) {
    Bytes r(32, 0);
    r[2] = 1;  // 3D
    put32(r, 4, entry);
    const std::size_t size = 32 + 2 * name.size() + extra;
    r[16] = std::uint8_t(size);
    r[18] = std::uint8_t(2 * name.size());
    for (wchar_t c : name) {
      r.push_back(std::uint8_t(c));
      r.push_back(0);
    }
    r.resize(size, 0xEE);
    b.insert(b.end(), r.begin(), r.end());
  }
  return b;
}

TEST_F(DgV8Reader, TheIndexListsTheModelsToLoadInItsOrder) {
  ZaSmartPtr<ZaDgFile> file = makeFile();
  addChunk(addModel(file.get(), L"#000000").get(), L"$1", chunkOf({record(3, 0, 0x10)}, true));
  addChunk(addModel(file.get(), L"#000002").get(), L"$1", chunkOf({record(3, 0, 0x20), record(3, 0, 0x21)}, true));
  addChunk(addModel(file.get(), L"#000005").get(), L"$1", chunkOf({record(3, 0, 0x50)}, true));
  // Listed: 5 then 2, and 9, which has no storage; 0 is not listed.
  addChunk(addBlock(file.get(), L"Dgn^Ix").get(), L"Dgn~Mix",
           modelsList({{5, L"Plan"}, {2, L"Section"}, {9, L"Gone"}}, 6));
  ASSERT_EQ(read(file.get()), eOk);
  ASSERT_EQ(m_db->dbImpl()->models().length(), 2u);
  EXPECT_EQ(model(0)->getEntryId(), 5u);
  EXPECT_STREQ(model(0)->getName().c_str(), L"Plan");
  EXPECT_TRUE(model(0)->getModelIs3dFlag());
  EXPECT_EQ(model(1)->getEntryId(), 2u);
  EXPECT_EQ(model(1)->graphicElementIds().length(), 2u);
  ZaDgModelTablePtr table = m_db->dbImpl()->modelTable();
  EXPECT_EQ(table->getAt(L"section"), model(1)->elementId());
  EXPECT_EQ(table->getAt(5u), model(0)->elementId());
  EXPECT_EQ(table->list()->getHighestModelId(), 5u);
  EXPECT_EQ(table->getItemCount(), 2u);
  EXPECT_TRUE(table->list()->loadedModels().empty());
  EXPECT_EQ(m_db->getModelTable().get(), table.get());
  EXPECT_NE(m_db->getModelTableExt().get(), table.get());
  // The view tables are held too, the same objects on every call.
  ASSERT_FALSE(m_db->getViewGroupTable().isNull());
  EXPECT_EQ(m_db->getViewGroupTable().get(), m_db->getViewGroupTable().get());
  EXPECT_EQ(m_db->getNamedViewTable().get(), zadgNamedViewTable(m_db.get()).get());
  // Reordering changes the order only.
  const ZaDgElementId plan = model(0)->elementId(), section = model(1)->elementId();
  EXPECT_EQ(table->moveToStart(section), eOk);
  EXPECT_EQ(m_db->dbImpl()->models()[0], section);
  EXPECT_EQ(table->moveToIndex(2, section), eInvalidIndex);
  EXPECT_EQ(table->moveToIndex(1, section), eOk);
  EXPECT_EQ(m_db->dbImpl()->models()[1], section);
  EXPECT_EQ(table->moveToEnd(plan), eOk);
  EXPECT_EQ(m_db->dbImpl()->models()[1], plan);
  EXPECT_EQ(model(1)->getEntryId(), 5u);
  EXPECT_EQ(table->moveToStart(ZaDgElementId()), eNullObjectId);
  EXPECT_EQ(m_db->getModelTableExt()->moveToStart(plan), eInvalidOwnerObject);
  plan.stub()->setFlag(ZaDbStub::kStubErased, true);
  EXPECT_EQ(table->moveToStart(plan), eWasErased);
  plan.stub()->setFlag(ZaDbStub::kStubErased, false);
}

TEST_F(DgV8Reader, AnEmptyOrShortIndexLeavesTheStoragesToTell) {
  // Empty, a head without models, and a head counting more models than
  // the bytes hold.
  Bytes claims = modelsList({{2, L"X"}});
  put32(claims, 8, 1000);
  for (const Bytes& index : {Bytes(), Bytes(16, 0), claims}) {
    m_db = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    ZaSmartPtr<ZaDgFile> file = makeFile();
    addChunk(addModel(file.get(), L"#000000").get(), L"$1", chunkOf({record(3, 0, 0x10)}, true));
    addChunk(addModel(file.get(), L"#000002").get(), L"$1", chunkOf({record(3, 0, 0x20)}, true));
    addChunk(addBlock(file.get(), L"Dgn^Ix").get(), L"Dgn~Mix", index);
    ASSERT_EQ(read(file.get()), eOk) << index.size();
    ASSERT_EQ(m_db->dbImpl()->models().length(), 2u) << index.size();
    EXPECT_EQ(model(1)->getEntryId(), 2u);
  }
}

TEST_F(DgV8Reader, MissingOrShortRootStreamsAreInvalidInput) {
  EXPECT_EQ(read(makeFile(823).get()), eInvalidInput);
  ZaSmartPtr<ZaDgFile> withoutNamedObjects = ZaDgFile::createObject(ZaString(L"t.dgn"));
  addChunk(withoutNamedObjects.get(), L"Dgn~H", Bytes(824, 0));
  addChunk(withoutNamedObjects.get(), L"Dgn~S", Bytes(208, 0xFF));
  EXPECT_EQ(read(withoutNamedObjects.get()), eInvalidInput);  // no manifest
  addChunk(withoutNamedObjects.get(), L"Dgn~Mf", Bytes(276, 0));
  EXPECT_EQ(read(withoutNamedObjects.get()), eInvalidInput);  // no "Dgn^Nm"
  ZaSmartPtr<ZaDgn8FileController> controller = ZaDgn8FileController::createObject();
  controller->setDatabase(m_db.get());
  EXPECT_THROW(controller->readFile(nullptr, false), ZaError);
}

TEST_F(DgV8Reader, ChunksLoadInNumberOrderUpToTheLastOne) {
  ZaSmartPtr<ZaDgFile> file = makeFile();
  ZaSmartPtr<ZaDgBlock> graphics = addModel(file.get(), L"#000002");
  addChunk(graphics.get(), L"$10", chunkOf({record(3, 0, 0x30)}));
  addChunk(graphics.get(), L"$2", chunkOf({record(3, 0, 0x20), record(4, 0, 0x21)}, true));
  addChunk(graphics.get(), L"$1", chunkOf({record(3, 0, 0x10)}));
  ASSERT_EQ(read(file.get()), eOk);
  ASSERT_EQ(m_db->dbImpl()->models().length(), 1u);
  ZaDgModelPtr m = model(0);
  EXPECT_EQ(m->getEntryId(), 2u);
  EXPECT_STREQ(m->getName().c_str(), L"Model");  // no header stream: the defaults
  EXPECT_FALSE(m->getModelIs3dFlag());
  EXPECT_EQ(handles(m->graphicElementIds()), (std::vector<std::uint64_t>{0x10, 0x20, 0x21}));
  EXPECT_TRUE(m_db->getElementId(ZaDbHandle(0x30u)).isNull());
  ZaDgElementPtr first = m->graphicElementIds()[0].openObject(ZaDg::kForRead);
  EXPECT_EQ(first->ownerId(), m->elementId());
  EXPECT_EQ(first->getElementType(), 3u);
  EXPECT_EQ(m_db->getDesignFileHeaderId().getHandle(), ZaDbHandle(0x900u));
  EXPECT_EQ(m_db->getActiveModelId(), m->elementId());
  EXPECT_EQ(m_db->getActiveLevelEntryId(), 7u);
  EXPECT_EQ(handles(m_db->dbImpl()->nonModelElements()), (std::vector<std::uint64_t>{0x901}));
  EXPECT_TRUE(m_db->dbImpl()->m_fileController.isNull());
}

TEST_F(DgV8Reader, ComplexHeadersTakeTheirDescendantsByCount) {
  ZaSmartPtr<ZaDgFile> file = makeFile();
  // A cell of a cell of a line, then a line at the top again.
  addChunk(addModel(file.get(), L"#000000").get(), L"$1",
           chunkOf({record(2, 0, 0x10, 2), record(2, 0x4000, 0x11, 1), record(3, 0x4000, 0x12), record(3, 0, 0x13)}));
  ASSERT_EQ(read(file.get()), eOk);
  ZaDgModelPtr m = model(0);
  ASSERT_EQ(handles(m->graphicElementIds()), (std::vector<std::uint64_t>{0x10, 0x13}));
  std::vector<std::uint64_t> chain;
  ZaDgElementPtr element = m->graphicElementIds()[0].openObject(ZaDg::kForRead);
  while (!element.isNull()) {
    chain.push_back(std::uint64_t(element->elementId().getHandle()));
    ZaDgElementIteratorPtr it = element->impl()->createIterator(true, true);
    element = it.isNull() || it->done() ? ZaDgElementPtr() : it->item().openObject(ZaDg::kForRead);
  }
  EXPECT_EQ(chain, (std::vector<std::uint64_t>{0x10, 0x11, 0x12}));
}

TEST_F(DgV8Reader, DamagedRecordsAreSkippedOrWarnedAboutAndLoadingGoesOn) {
  DgWarningHost host;
  m_db->setAppServices(&host);
  ZaSmartPtr<ZaDgFile> file = makeFile();
  ZaSmartPtr<ZaDgBlock> graphics = addModel(file.get(), L"#000000");
  // Linkage words 0: a warning, the record read as having no linkages.
  addChunk(graphics.get(), L"$1", chunkOf({record(3, 0, 0x10, -1, 4, true), record(3, 0, 0x11)}));
  // The second record claims more bytes than the chunk holds.
  Bytes cut = chunkOf({record(3, 0, 0x20), record(3, 0, 0x21, -1, 40)});
  cut.resize(cut.size() - 10);
  addChunk(graphics.get(), L"$2", cut);
  // A count of 5 over 2 records; a first word of 1 ends the records.
  Bytes stop = chunkOf({record(3, 0, 0x30), record(3, 0, 0x31)}, false, 5);
  put32(stop, 16 + 40, 1);
  addChunk(graphics.get(), L"$3", stop);
  // A complex header whose count lies past its fixed part does not read and
  // takes its components along.
  Bytes broken = record(2, 0, 0x40, 1);
  put32(broken, 12, 16);
  addChunk(graphics.get(), L"$4", chunkOf({broken, record(3, 0x4000, 0x41), record(3, 0, 0x42)}));
  ASSERT_EQ(read(file.get()), eOk);
  EXPECT_EQ(handles(model(0)->graphicElementIds()), (std::vector<std::uint64_t>{0x10, 0x11, 0x20, 0x30, 0x42}));
  ASSERT_EQ(host.m_warnings.size(), 1u);
  EXPECT_EQ(host.m_warnings[0], L"Dgn element ZaDgProxyElement<10> has invalid header data");
  m_db->setAppServices(nullptr);
}

/// A table of the named objects (type 96) without records: the child count
/// 0 and a 12-byte field block whose bytes 4-11 hold the attachment handle
/// of a reference's level table; `path` adds a reference path linkage
/// (0x56F1: header word, a word, the count, then the handles).
Bytes table(std::uint32_t subtype, std::uint64_t handle, std::uint64_t attachment = 0,
            const std::vector<std::uint64_t>& path = {}) {
  Bytes r = record(96, 0x400, handle, 0, 12);
  put32(r, 16, subtype);
  for (int i = 0; i < 8; ++i) r[44 + i] = std::uint8_t(attachment >> (8 * i));
  if (path.empty()) return r;
  const std::size_t size = 16 + 8 * path.size();
  Bytes linkage(size, 0);
  linkage[0] = std::uint8_t(size / 2 - 1);
  linkage[1] = 0x10;
  linkage[2] = 0xF1;
  linkage[3] = 0x56;
  put32(linkage, 12, std::uint32_t(path.size()));
  for (std::size_t k = 0; k < path.size(); ++k)
    for (int i = 0; i < 8; ++i) linkage[16 + 8 * k + i] = std::uint8_t(path[k] >> (8 * i));
  r.insert(r.end(), linkage.begin(), linkage.end());
  put32(r, 8, std::uint32_t((r.size() - 4) / 2));
  return r;
}

ZaDgElementId heldId(const ZaSmartPtr<ZaDgTable>& table) { return table.isNull() ? ZaDgElementId() : table->elementId(); }

// Catches a table kind that keeps the first table of the file instead of
// the last, a replaced table not becoming the database's copy, or a table
// of a kind no field takes filed into one.
TEST_F(DgV8Reader, EachTableReadReplacesTheOneHeldAndOtherTablesStayNonModelElements) {
  const std::uint32_t replaced[] = {1, 2, 3, 7, 10, 19};
  ZaSmartPtr<ZaDgFile> file = makeFile();
  std::vector<Bytes> records;
  for (std::uint32_t subtype : replaced) {
    records.push_back(table(subtype, 0xA00 + 2 * subtype));
    records.push_back(table(subtype, 0xA01 + 2 * subtype));
  }
  // No field takes these: 11 is no table kind.
  for (std::uint32_t subtype : {4u, 5u, 6u, 8u, 11u, 18u}) records.push_back(table(subtype, 0xB00 + subtype));
  addChunk(file->getSubBlockByName(ZaString(L"Dgn^Nm")).get(), L"$2", chunkOf(records));
  ASSERT_EQ(read(file.get()), eOk);
  ZaDgDatabaseImpl* db = m_db->dbImpl();
  const std::pair<std::uint32_t, ZaDgElementId> held[] = {
      {1, db->m_levelTable.isNull() ? ZaDgElementId() : db->m_levelTable->elementId()},
      {2, heldId(db->m_fontTable)},
      {3, heldId(db->m_textStyleTable)},
      {7, heldId(db->m_lineStyleTable)},
      {10, db->m_regAppTable.isNull() ? ZaDgElementId() : db->m_regAppTable->elementId()},
      {19, heldId(db->m_levelMaskIndexTable)}};
  for (const auto& [subtype, id] : held) {
    SCOPED_TRACE(subtype);
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(std::uint64_t(id.getHandle()), 0xA01u + 2 * subtype);
    ZaDgTablePtr read = ZaDgTable::cast(id.openObject(ZaDg::kForRead).get());
    ASSERT_FALSE(read.isNull());
    EXPECT_TRUE(read->table()->hasDatabaseCopy());
  }
  // The line style table read brings the built-in styles.
  EXPECT_FALSE(m_db->getLineStyleTable()->getAt(ZaString(L"Dashed")).isNull());
  std::vector<std::uint64_t> nonModel = handles(db->nonModelElements());
  EXPECT_EQ(nonModel, (std::vector<std::uint64_t>{0x901, 0xB04, 0xB05, 0xB06, 0xB08, 0xB0B, 0xB12}));
  EXPECT_TRUE(db->unassignedLevelTables().isEmpty());
}

// Catches a reference's level table taken as the file's own, a second table
// for an attachment replacing the first or getting lost, a table found
// through its path linkage not replacing, and tables of unknown attachments
// lost or bound before their attachment is there.
TEST_F(DgV8Reader, LevelTablesOfReferencesAreKeptByAttachment) {
  ZaSmartPtr<ZaDgFile> file = makeFile();
  // 0x70 is in the database before the read, 0x50 comes with the model,
  // 0x99 only after the read.
  ZaDgElementPtr known = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  const ZaDgElementId attachment70 = m_db->addZaDgElement(known.get(), ZaDgElementId(), ZaDbHandle(0x70));
  m_db->dbImpl()->addPartialLoadingXRefPath(ZaString(L"1_2"), attachment70);
  addChunk(file->getSubBlockByName(ZaString(L"Dgn^Nm")).get(), L"$2",
           chunkOf({table(1, 0xA10, 0x70), table(1, 0xA11, 0x70), table(1, 0xA12, 0, {1, 2}),
                    table(1, 0xA13, 0x50), table(1, 0xA14, 0x50), table(1, 0xA15, 0x99), table(1, 0xA16),
                    table(1, 0xA17, 0, {3})}));
  addChunk(addModel(file.get(), L"#000000").get(), L"$1", chunkOf({record(100, 0, 0x50)}, true));
  ASSERT_EQ(read(file.get()), eOk);
  ZaDgDatabaseImpl* db = m_db->dbImpl();
  // The own table: no attachment handle, and a path that leads nowhere.
  ASSERT_FALSE(db->m_levelTable.isNull());
  EXPECT_EQ(std::uint64_t(db->m_levelTable->elementId().getHandle()), 0xA17u);
  EXPECT_FALSE(db->m_levelTable->isXrefOverride());
  auto keptFor = [&](std::uint64_t handle) -> std::uint64_t {
    ZaDgLevelTablePtr kept = db->getLevelTableForxRef(m_db->getElementId(ZaDbHandle(handle)));
    return kept.isNull() ? 0 : std::uint64_t(kept->elementId().getHandle());
  };
  // 0x70: the first table naming it, then the one its path leads to.
  EXPECT_EQ(keptFor(0x70), 0xA12u);
  EXPECT_TRUE(db->getLevelTableForxRef(attachment70)->isXrefOverride());
  EXPECT_EQ(keptFor(0x50), 0xA13u);
  EXPECT_EQ(handles(db->unassignedLevelTables()), (std::vector<std::uint64_t>{0xA11, 0xA14, 0xA15}));
  EXPECT_EQ(handles(db->nonModelElements()), (std::vector<std::uint64_t>{0x901, 0xA11, 0xA14, 0xA15}));
  // Once its attachment is there, the table of 0x99 binds at the end of
  // loading and leaves the non-model elements; the later ones of 0x70 and
  // 0x50 stay unassigned.
  ZaDgElementPtr late = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  m_db->addZaDgElement(late.get(), ZaDgElementId(), ZaDbHandle(0x99));
  db->loadingComplete(m_db.get(), false, false);
  EXPECT_EQ(keptFor(0x99), 0xA15u);
  EXPECT_EQ(db->referenceLevelTables().size(), 3u);
  EXPECT_EQ(handles(db->unassignedLevelTables()), (std::vector<std::uint64_t>{0xA11, 0xA14}));
  EXPECT_EQ(handles(db->nonModelElements()), (std::vector<std::uint64_t>{0x901, 0xA11, 0xA14}));
}

// Catches a level mask of a reference that answers from the file's own
// level table instead of the one kept for its attachment.
TEST_F(DgV8Reader, MaskOfAReferenceAnswersFromTheAttachedLevels) {
  ZaSmartPtr<ZaDgFile> file = makeFile();
  ZaDgElementPtr attachmentElement = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  const ZaDgElementId attachment = m_db->addZaDgElement(attachmentElement.get(), ZaDgElementId(), ZaDbHandle(0x70));
  addChunk(file->getSubBlockByName(ZaString(L"Dgn^Nm")).get(), L"$2",
           chunkOf({table(1, 0xA10, 0x70), table(1, 0xA17)}));
  ASSERT_EQ(read(file.get()), eOk);
  ZaDgDatabaseImpl* db = m_db->dbImpl();
  ZaDgLevelTablePtr attached = db->getLevelTableForxRef(attachment);
  ASSERT_FALSE(attached.isNull());
  ASSERT_FALSE(db->m_levelTable.isNull());
  // Entry id 70 is "Walls" in the file and "Roof" in the reference.
  auto addLevel = [&](ZaDgLevelTable* table, const wchar_t* name) {
    ZaDgLevelTableRecordPtr l = ZaDgLevelTableRecord::cast(ZaDgLevelTableRecord::desc()->create().get());
    l->impl()->setOwnDatabase(m_db.get());
    static_cast<CDGLevel*>(l->impl())->setEntryId(70);
    l->setName(name);
    m_db->addZaDgElement(l.get());
    ZaDgElementPtr writable = table->elementId().openObject(ZaDg::kForWrite);
    ZaDgLevelTable::cast(writable.get())->add(l);
  };
  addLevel(db->m_levelTable.get(), L"Walls");
  addLevel(attached.get(), L"Roof");
  ZaDgLevelMaskIndexTablePtr index = ZaDgLevelMaskIndexTable::createObject();
  m_db->addZaDgElement(index.get());
  db->m_levelMaskIndexTable = index;
  ZaDgLevelMaskPtr mask = ZaDgLevelMask::createObject();
  m_db->addZaDgElement(mask.get());
  mask->setReferenceAttachId(attachment);

  mask->setLevelIsVisible(70, false);
  ASSERT_TRUE(mask->rec().getUseLinkageData()) << "the reference's levels fill the cells";
  EXPECT_FALSE(mask->getLevelIsVisible(70));
  EXPECT_EQ(mask->getLevelIsVisible(ZaString(L"Roof"), false), ZaDgLevelMask::kLevelHidden);
  const std::uint32_t walls = index->getLevelMaskIndex(ZaString(L"Walls"));
  EXPECT_NE(walls, 0u) << "the file's own levels are indexed too";
  EXPECT_TRUE(mask->rec().linkageData().isAbsent(walls)) << "but only the reference's have cells";
}

// Catches a named object left in its chunk that is loaded to be filed, or
// one of another kind that is listed without loading it.
TEST_F(DgV8Reader, NamedObjectsLeftInTheirChunksAreListedWithoutLoading) {
  ZaDgDatabaseImpl* db = m_db->dbImpl();
  auto unloaded = [&](std::uint64_t handle, std::uint32_t type, const wchar_t* name = L"") {
    ZaDgElementId id = ZaDgDatabaseImpl::getElementId(m_db.get(), ZaDbHandle(handle), true);
    ZaSmartPtr<ZaDgElementResolver> resolver = ZaRxObjectImpl<ZaDgElementResolver>::createObject();
    resolver->setElementId(id);
    resolver->setRecordType(type);
    resolver->setName(ZaString(name));
    id.stub()->setObject(resolver.get());
    return id;
  };
  const struct {
    std::uint32_t type;
    bool listed;
  } cases[] = {{98, true}, {66, true}, {107, true}, {34, true}, {5, false}, {96, false}};
  std::uint64_t handle = 0xC00;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    const ZaDgElementId id = unloaded(++handle, c.type, L"Door");
    EXPECT_EQ(db->fileUnloadedNamedObject(id), c.listed);
    EXPECT_NE(dynamic_cast<ZaDgElementResolver*>(id.stub()->object()), nullptr) << "loaded";
  }
  EXPECT_EQ(handles(zadgNamedViewTable(m_db.get())->impl()->ids()), (std::vector<std::uint64_t>{0xC01}));
  EXPECT_EQ(handles(db->nonModelElements()), (std::vector<std::uint64_t>{0xC02, 0xC03}));
  ZaDgSharedCellDefinitionTablePtr cells = zadgSharedCellDefinitionTable(m_db.get());
  EXPECT_EQ(handles(cells->list()->ids()), (std::vector<std::uint64_t>{0xC04}));
  // A loaded element is filed by the ordinary rules.
  ZaDgElementPtr loaded = ZaDgElement::cast(ZaDgProxyElement::desc()->create().get());
  EXPECT_FALSE(db->fileUnloadedNamedObject(m_db->addZaDgElement(loaded.get())));
}
}  // namespace zatest_DgV8ReaderTest
