// Every real-world V8 file read into a DGN database, checked against the
// test's own reading: its own compound-file reader, zlib, and a walk over
// the record heads of the "$n" chunks of each model's "Dgn^G" and "Dgn^C"
// (in chunk-number order, up to the chunk flagged last) and of "Dgn^Nm".
// Element counts per model and type must agree; files with a "Dgn~ULC"
// storage are refused with the encrypted-data error.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cwchar>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "DgTestModule.h"
#include "database/DgCfbScan.h"
#include "database/DgHeaderSettingsCheck.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/views/ZaDgDisplayStyleTable.h"
#include "dgn/database/ZaDgDatabaseImpl.h"
#include "dgn/database/ZaDgDesignFileHeader.h"
#include "dgn/database/ZaDgDictionary.h"
#include "dgn/database/ZaDgRegApp.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/fileio/ZaDgSummaryInfo.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/module/ZaDgServices.h"
#include "elements/DgCompoundScan.h"
#include "runtime/rx/ZaError.h"

namespace zatest_DgDatabaseRealWorldTest {
using zatest_DgCfbScan::DgCfbFile;
using zatest_DgCompoundScan::Bytes;
using zatest_DgCompoundScan::chunkRecords;
using zatest_DgCompoundScan::inflateChunk;
using zatest_DgCompoundScan::realWorldV8Files;
using zatest_DgTestModule::DgModuleTest;

#ifdef ZA_DGN_REALWORLD_DIR
const char* const kRoot = ZA_DGN_REALWORLD_DIR;
#else
const char* const kRoot = "../shared/realworld";
#endif

/// (model storage name, or "" for the named objects; element type) → count.
using Census = std::map<std::pair<std::wstring, std::uint32_t>, std::size_t>;

/// Each record of the "$n" chunks directly in `storage`, by chunk number,
/// up to the chunk whose flags say last: its chunk bytes and its offset.
template <class Visit>
void forEachRecord(const DgCfbFile& cfb, const std::wstring& storage, Visit visit) {
  std::vector<std::pair<long, const Bytes*>> chunks;
  for (const auto& [path, bytes] : cfb.streams()) {
    if (path.size() <= storage.size() + 2 || path.compare(0, storage.size() + 1, storage + L"/") != 0) continue;
    std::wstring name = path.substr(storage.size() + 1);
    if (name.find(L'/') != std::wstring::npos || name[0] != L'$') continue;
    chunks.emplace_back(std::wcstol(name.c_str() + 1, nullptr, 10), &bytes);
  }
  std::stable_sort(chunks.begin(), chunks.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& chunk : chunks) {
    Bytes raw = inflateChunk(*chunk.second);
    for (const auto& [at, size] : chunkRecords(raw)) visit(raw, at);
    if (raw.size() >= 8 && (raw[4] & 1)) break;
  }
}

void countStorage(const DgCfbFile& cfb, const std::wstring& storage, const std::wstring& key, Census& census) {
  forEachRecord(cfb, storage, [&](const Bytes& raw, std::size_t at) {
    ++census[{key, std::uint32_t(raw[at + 4] | raw[at + 5] << 8)}];
  });
}

/// The handles of the dictionary tables of "Dgn^Nm": type 96 (bytes 4-5 of
/// a record head) with subtype 9 (the level word at 16); the handle is the
/// word pair at 20.
std::set<std::uint64_t> dictionaryTableHandles(const DgCfbFile& cfb) {
  std::set<std::uint64_t> handles;
  forEachRecord(cfb, L"Dgn^Nm", [&](const Bytes& raw, std::size_t at) {
    if ((raw[at + 4] | raw[at + 5] << 8) != 96 || zatest_DgCompoundScan::le32(raw, at + 16) != 9) return;
    handles.insert(zatest_DgCompoundScan::le32(raw, at + 20) | std::uint64_t(zatest_DgCompoundScan::le32(raw, at + 24)) << 32);
  });
  return handles;
}

Census expectedCensus(const DgCfbFile& cfb, std::size_t& models) {
  Census census;
  models = 0;
  for (const std::wstring& storage : cfb.storages()) {
    for (const wchar_t* root : {L"Dgn-Md/", L"Dgn-Nd/"}) {
      std::wstring prefix(root);
      if (storage.compare(0, prefix.size(), prefix) != 0 || storage.find(L'/', prefix.size()) != std::wstring::npos)
        continue;
      ++models;
      std::wstring key = storage.substr(prefix.size());
      countStorage(cfb, storage + L"/Dgn^G", key, census);
      countStorage(cfb, storage + L"/Dgn^C", key, census);
    }
  }
  countStorage(cfb, L"Dgn^Nm", L"", census);
  return census;
}

std::uint32_t le32(const Bytes& b, std::size_t at) { return zatest_DgCompoundScan::le32(b, at); }
double leDouble(const Bytes& b, std::size_t at) {
  std::uint64_t v = std::uint64_t(le32(b, at)) | std::uint64_t(le32(b, at + 4)) << 32;
  double d;
  std::memcpy(&d, &v, 8);
  return std::isnormal(d) ? d : 0.0;
}

/// A stream inflated whole (the model header), or nothing.
Bytes inflateAll(const Bytes& raw) {
  Bytes framed(16, 0);
  framed.insert(framed.end(), raw.begin(), raw.end());
  Bytes out = inflateChunk(framed);
  return out.size() < 16 ? Bytes() : Bytes(out.begin() + 16, out.end());
}

/// The first type-9 record of "Dgn^Nm", or nothing.
Bytes headerRecord(const DgCfbFile& cfb) {
  for (const auto& [path, bytes] : cfb.streams()) {
    if (path.compare(0, 8, L"Dgn^Nm/$") != 0) continue;
    Bytes raw = inflateChunk(bytes);
    for (const auto& [at, size] : chunkRecords(raw))
      if (raw[at + 4] == 9 && raw[at + 5] == 0) return Bytes(raw.begin() + std::ptrdiff_t(at), raw.begin() + std::ptrdiff_t(at + size));
  }
  return {};
}

/// Counts the read notifications.
class DgOpenCounter : public ZaDgRxEventReactor {
 public:
  void addRef() override {}
  void release() override {}
  void dgnFileOpened(ZaDgDatabase*, const ZaString&) override { ++m_opened; }
  void initialDgnFileOpenComplete(ZaDgDatabase*) override { ++m_completed; }
  std::size_t m_opened = 0, m_completed = 0;
};

class DgDatabaseRealWorld : public DgModuleTest {
 protected:
  void SetUp() override { zadgRxEventImpl()->addReactor(&m_counter); }
  void TearDown() override { zadgRxEventImpl()->removeReactor(&m_counter); }
  DgOpenCounter m_counter;
  std::size_t m_dictionaryTables = 0, m_dictionaries = 0, m_unconsumedTables = 0, m_fileDictionaryTables = 0;
  void count(const ZaDgElementId& id, const std::wstring& key, Census& census, int depth = 0) {
    ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
    ASSERT_FALSE(element.isNull());
    if (depth == 0) m_reached.insert(id);
    ++census[{key, element->getElementType()}];
    if (element->isKindOf(ZaDgProxyElement::desc()) || element->isKindOf(ZaDgProxyGraphicsElement::desc()) ||
        element->isKindOf(ZaDgComplexProxyElement::desc()) || element->isKindOf(ZaDgComplexProxyGraphicsElement::desc()))
      ++m_proxies[element->getElementType()];
    // The display style table's records are made from its XAttributes, not
    // read from element records.
    if (!ZaDgDisplayStyleTable::cast(element.get()).isNull()) return;
    ZaDgElementIteratorPtr it = element->impl()->createIterator(true, true);
    if (it.isNull() || depth > 64) return;
    for (; !it->done(); it->step()) count(it->item(), key, census, depth + 1);
  }

  /// The dictionary collection after the merge: the root dictionary stands
  /// for the root table and each dictionary below it for a record; the
  /// other tables read are left as empty shells. No dictionary table may
  /// stay among the non-model elements.
  void countDictionaries(ZaDgDatabaseImpl* db, Census& census) {
    for (const ZaDgElementId& id : db->dictionaryElements()) {
      ZaDgElementPtr element = id.openObject(ZaDg::kForRead, true);
      ASSERT_FALSE(element.isNull());
      ++m_dictionaryTables;
      if (element->isKindOf(ZaDgDictionary::desc())) {
        EXPECT_EQ(id, db->m_rootDictionaryId);
        ++census[{L"", 96}];
        countSubDictionaries(id, census);
        continue;
      }
      EXPECT_TRUE(element->isKindOf(ZaDgDictionaryTable::desc()));
      EXPECT_TRUE(element->impl()->createIterator(true, false)->done()) << "a table left with records";
      count(id, L"", census);
    }
    for (const ZaDgElementId& id : db->nonModelElements()) {
      ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
      if (!element.isNull() && element->getElementType() == 96 && element->getElementSubType() == 9)
        ++m_unconsumedTables;
    }
  }

  void countSubDictionaries(const ZaDgElementId& id, Census& census, int depth = 0) {
    ZaDgDictionaryPtr dictionary = ZaDgDictionary::cast(id.openObject(ZaDg::kForRead, true).get());
    ASSERT_FALSE(dictionary.isNull());
    if (depth > 64) return;
    for (ZaDgElementIteratorPtr it = dictionary->createIterator(true, true); !it->done(); it->step()) {
      ++census[{L"", 95}];
      ++m_dictionaries;
      countSubDictionaries(it->item(), census, depth + 1);
    }
  }

  Census actualCensus(ZaDgDatabase* database) {
    Census census;
    m_reached.clear();
    ZaDgDatabaseImpl* db = database->dbImpl();
    for (const ZaArray<ZaDgElementId>* table : {&db->models(), &db->modelsExt()}) {
      for (const ZaDgElementId& id : *table) {
        ZaDgModelPtr model = ZaDgModel::cast(id.openObject(ZaDg::kForRead).get());
        EXPECT_FALSE(model.isNull());
        if (model.isNull()) continue;
        std::wstring key(zadgModelImpl(model.get())->getModelBlockName().c_str());
        EXPECT_FALSE(model->getName().isEmpty());
        EXPECT_EQ(model->getWorkingUnit(), ZaDgModel::kWuMasterUnit) << std::string(key.begin(), key.end());
        ++m_modelKinds[model->getType()];
        ++m_dimensions[model->getModelIs3dFlag() ? 3 : 2];
        for (const ZaDgElementId& e : model->graphicElementIds()) count(e, key, census);
        for (const ZaDgElementId& e : model->controlElementIds()) count(e, key, census);
      }
    }
    for (const ZaDgElementId& id : db->nonModelElements()) count(id, L"", census);
    countDictionaries(db, census);
    for (const ZaSmartPtr<ZaDgElement>* views : {&db->m_viewGroupTable, &db->m_namedViewTable, &db->m_sharedCellDefinitionTable})
      if (!views->isNull())
        for (ZaDgElementIteratorPtr it = (*views)->impl()->createIterator(true, true); !it->done(); it->step())
          count(it->item(), L"", census);
    for (const ZaDgElementId& id : {db->m_designFileHeaderId, db->m_colorTableId})
      if (!id.isNull()) count(id, L"", census);
    if (!db->m_levelTable.isNull()) count(db->m_levelTable->elementId(), L"", census);
    for (const ZaSmartPtr<ZaDgTable>* table : {&db->m_fontTable, &db->m_textStyleTable, &db->m_lineStyleTable,
                                                   &db->m_levelMaskIndexTable})
      if (!table->isNull() && !(*table)->elementId().isNull()) count((*table)->elementId(), L"", census);
    if (!db->m_regAppTable.isNull()) {
      count(db->m_regAppTable->elementId(), L"", census);
      checkRegisteredApplications(database);
    }
    for (const auto& [attachment, table] : db->referenceLevelTables()) {
      count(table->elementId(), L"", census);
      ++m_referenceLevelTables;
    }
    m_unassignedLevelTables += db->unassignedLevelTables().length();
    countDisplacedTables(db, census);
    return census;
  }

  /// The tables that a later table of their kind replaced are held by
  /// nothing but the handle tree: each must be of a kind a later table
  /// takes the place of, and the database must hold another one.
  void countDisplacedTables(ZaDgDatabaseImpl* db, Census& census) {
    std::vector<ZaDgElementId> displaced;
    for (ZaHandleTreeIterator it(db->handleTree()); !it.done(); it.step()) {
      ZaDgElementId id(it.getCurrentObjectId());
      if (!id.stub() || !id.stub()->object() || m_reached.count(id)) continue;
      ZaDgElementPtr element = ZaDgElement::cast(id.stub()->object());
      if (element.isNull() || element->getElementType() != 96 || !element->ownerId().isNull()) continue;
      displaced.push_back(id);
    }
    std::set<std::uint32_t> kinds;
    for (const ZaDgElementId& id : displaced) {
      ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
      const std::uint32_t subtype = element->getElementSubType();
      const std::map<std::uint32_t, ZaDgElementId> held = {
          {1, db->m_levelTable.isNull() ? ZaDgElementId() : db->m_levelTable->elementId()},
          {2, db->m_fontTable.isNull() ? ZaDgElementId() : db->m_fontTable->elementId()},
          {3, db->m_textStyleTable.isNull() ? ZaDgElementId() : db->m_textStyleTable->elementId()},
          {7, db->m_lineStyleTable.isNull() ? ZaDgElementId() : db->m_lineStyleTable->elementId()},
          {10, db->m_regAppTable.isNull() ? ZaDgElementId() : db->m_regAppTable->elementId()},
          {19, db->m_levelMaskIndexTable.isNull() ? ZaDgElementId() : db->m_levelMaskIndexTable->elementId()}};
      const auto kind = held.find(subtype);
      ASSERT_NE(kind, held.end()) << "a table of subtype " << subtype << " held by nothing";
      EXPECT_FALSE(kind->second.isNull());
      EXPECT_NE(kind->second, id);
      ++m_displacedTables[subtype];
      kinds.insert(subtype);
      count(id, L"", census);
    }
    if (!kinds.empty()) ++m_filesWithDisplacedTables;
  }

  /// Every named entry of the registered-application table is found by its
  /// name.
  void checkRegisteredApplications(ZaDgDatabase* database) {
    ZaDgRegAppTablePtr table = database->getRegAppTable();
    ASSERT_FALSE(table.isNull());
    ++m_regAppTables;
    for (ZaDgElementIteratorPtr it = table->createIterator(); !it->done(); it->step()) {
      ZaDgTableRecordPtr entry = ZaDgTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
      if (entry.isNull() || entry->getName().isEmpty()) continue;
      ZaDgTableRecordPtr found = ZaDgTableRecord::cast(table->getAt(entry->getName()).openObject(ZaDg::kForRead).get());
      ASSERT_FALSE(found.isNull());
      EXPECT_STREQ(found->getName().c_str(), entry->getName().c_str());
      ++m_regApps;
    }
  }

  void checkFile(const std::string& path) {
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    ASSERT_TRUE(cfb.ok());
    bool encrypted = std::find(cfb.storages().begin(), cfb.storages().end(), L"Dgn~ULC") != cfb.storages().end();
    bool named = path.size() > 6 && path.compare(path.size() - 6, 6, ".i.dgn") == 0;
    EXPECT_EQ(encrypted, named);
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    ZaString file(std::wstring(path.begin(), path.end()).c_str());
    if (encrypted) {
      ++m_refused;
      try {
        database->readFile(file);
        ADD_FAILURE() << "read";
      } catch (const ZaError& e) {
        EXPECT_EQ(e.code(), eSecErrorEncryptingData);
      }
      EXPECT_TRUE(database->dbImpl()->models().isEmpty());
      EXPECT_EQ(database->dbImpl()->approxNumElements(), 0u);
      return;
    }
    database->readFile(file);
    ++m_loaded;
    std::size_t models = 0;
    Census expected = expectedCensus(cfb, models);
    EXPECT_EQ(database->dbImpl()->models().length() + database->dbImpl()->modelsExt().length(), models);
    Census actual = actualCensus(database.get());
    std::map<std::uint32_t, std::size_t> bySubtype;
    forEachRecord(cfb, L"Dgn^Nm", [&](const Bytes& raw, std::size_t at) {
      if ((raw[at + 4] | raw[at + 5] << 8) == 96) ++bySubtype[zatest_DgCompoundScan::le32(raw, at + 16)];
    });
    for (const auto& [subtype, n] : bySubtype)
      if (n > 1) ++m_filesWithTablesOfOneKind[subtype];
    EXPECT_EQ(actual, expected);
    // Every dictionary table of the file was used by the merge: it is the
    // root (now the root dictionary) or an empty shell.
    const std::set<std::uint64_t> tables = dictionaryTableHandles(cfb);
    std::set<std::uint64_t> merged;
    for (const ZaDgElementId& id : database->dbImpl()->dictionaryElements()) merged.insert(std::uint64_t(id.getHandle()));
    EXPECT_EQ(merged, tables);
    m_fileDictionaryTables += tables.size();
    for (const auto& [key, n] : actual) m_elements += n;
    EXPECT_FALSE(database->getDesignFileHeaderId().isNull());
    checkSettings(cfb, database.get());
    EXPECT_EQ(database->getFilename(), file);
  }

  /// The settings the import asks for against the stored bytes: active
  /// model and level of the header element, and per model the kind, 3D
  /// flag, master unit, resolution and global origin of its header stream.
  void checkSettings(const DgCfbFile& cfb, ZaDgDatabase* database) {
    Bytes header = headerRecord(cfb);
    ASSERT_GE(header.size(), 36u + 10312u);
    EXPECT_EQ(database->getActiveLevelEntryId(), le32(header, 36 + 192));
    ZaSmartPtr<ZaDgDesignFileHeader> element = database->dbImpl()->getFileHeader(ZaDg::kForRead);
    ASSERT_FALSE(element.isNull());
    m_headerSettingsSet += zatest_DgHeaderSettingsCheck::checkHeaderSettings(header, *element);
    ++m_headersChecked;
    std::uint32_t activeEntry = le32(header, 36 + 560);
    const std::uint64_t rootHandle = le32(header, 36 + 9592) | std::uint64_t(le32(header, 36 + 9596)) << 32;
    const ZaDgElementId root = database->dbImpl()->m_rootDictionaryId;
    if (!root.isNull()) {
      EXPECT_EQ(std::uint64_t(root.getHandle()), rootHandle);
    }
    ZaDgModelPtr active = ZaDgModel::cast(database->getActiveModelId().openObject(ZaDg::kForRead).get());
    if (!active.isNull()) {
      EXPECT_EQ(active->getEntryId(), activeEntry);
    }
    for (const ZaDgElementId& id : database->dbImpl()->models()) {
      ZaDgModelPtr model = ZaDgModel::cast(id.openObject(ZaDg::kForRead).get());
      std::wstring path = std::wstring(L"Dgn-Md/") + zadgModelImpl(model.get())->getModelBlockName().c_str() + L"/Dgn~Mh";
      auto found = cfb.streams().find(path);
      if (found == cfb.streams().end()) continue;
      Bytes mh = inflateAll(found->second);
      ASSERT_GE(mh.size(), 4596u);
      const std::size_t e = 4096;
      std::uint32_t flags = le32(mh, e + 72);
      std::uint16_t type = std::uint16_t(mh[e + 38] | mh[e + 39] << 8);
      EXPECT_EQ(int(model->getType()), (flags & 0x400) ? 3 : int(type));
      EXPECT_EQ(model->getModelIs3dFlag(), (flags & 1) != 0);
      EXPECT_EQ(model->getMasterUnit().numerator, leDouble(mh, e + 84));
      EXPECT_EQ(model->getMasterUnit().denominator, leDouble(mh, e + 92));
      EXPECT_EQ(model->getUorPerStorage(), leDouble(mh, e + 228));
      EXPECT_EQ(model->getGlobalOrigin().x, leDouble(mh, e + 116));
      EXPECT_EQ(model->getGlobalOrigin().y, leDouble(mh, e + 124));
      // The format word: angle format in bits 14-16, angle accuracy in
      // 17-20, the working-unit accuracy kind in 2-3 with its value in 6-13.
      const std::uint32_t format = le32(mh, e + 56);
      EXPECT_EQ(int(model->getAngleFormat()), int((format >> 14) & 7));
      EXPECT_EQ(int(model->getAngleAccuracy()), int((format >> 17) & 15));
      const int accuracy = int(model->getWorkingUnitAccuracy()), kind = int((format >> 2) & 3);
      if (accuracy != 0) {
        EXPECT_EQ(accuracy <= 8 ? 0 : accuracy <= 16 ? 1 : 2, kind >= 2 ? 2 : kind);
      }
      ++m_settingsChecked;
      if (model->getEntryId() == activeEntry) ++m_activeFound;
    }
  }

  std::size_t m_loaded = 0, m_refused = 0, m_elements = 0, m_settingsChecked = 0, m_activeFound = 0;
  std::size_t m_headersChecked = 0, m_headerSettingsSet = 0;
  std::size_t m_regAppTables = 0, m_regApps = 0;
  std::size_t m_referenceLevelTables = 0, m_unassignedLevelTables = 0, m_filesWithDisplacedTables = 0;
  std::set<ZaDgElementId> m_reached;
  std::map<std::uint32_t, std::size_t> m_displacedTables, m_filesWithTablesOfOneKind;
  std::map<std::uint32_t, std::size_t> m_proxies;
  std::map<int, std::size_t> m_modelKinds, m_dimensions;
};

TEST_F(DgDatabaseRealWorld, EveryV8FileLoadsWithTheElementsOfAnIndependentReading) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  for (const std::string& path : files) checkFile(path);
  std::printf("V8 files: %zu loaded, %zu refused as encrypted; %zu elements; models: %zu design, %zu sheet, %zu"
              " drawing, %zu 2D, %zu 3D\nproxies by type:",
              m_loaded, m_refused, m_elements, m_modelKinds[0], m_modelKinds[1], m_modelKinds[3], m_dimensions[2],
              m_dimensions[3]);
  for (const auto& [type, n] : m_proxies) std::printf(" %u:%zu", type, n);
  std::printf("\n");
  std::printf("model headers checked %zu; files whose active model is one of theirs %zu\n", m_settingsChecked,
              m_activeFound);
  std::printf("header elements checked %zu; settings away from a new header's defaults %zu\n", m_headersChecked,
              m_headerSettingsSet);
  std::printf("registered-application tables %zu with %zu named entries\n", m_regAppTables, m_regApps);
  std::printf("dictionary tables %zu in the files, %zu merged into %zu dictionaries, %zu left unconsumed\n",
              m_fileDictionaryTables, m_dictionaryTables, m_dictionaries, m_unconsumedTables);
  std::printf("files with tables a later one replaced %zu; replaced tables by subtype:", m_filesWithDisplacedTables);
  for (const auto& [subtype, n] : m_displacedTables) std::printf(" %u:%zu", subtype, n);
  std::printf("\nfiles with more than one stored table of a subtype:");
  for (const auto& [subtype, n] : m_filesWithTablesOfOneKind) std::printf(" %u:%zu", subtype, n);
  std::printf("\nreference level tables kept %zu, unassigned %zu\n", m_referenceLevelTables, m_unassignedLevelTables);
  EXPECT_EQ(m_unconsumedTables, 0u);
  EXPECT_EQ(m_dictionaryTables, m_fileDictionaryTables);
  EXPECT_EQ(m_loaded, 60u);
  EXPECT_EQ(m_counter.m_opened, 60u);
  EXPECT_EQ(m_counter.m_completed, 60u);
  EXPECT_EQ(m_refused, 11u);
}
// Catches a partial load that loses, doubles or misplaces elements, leaves
// nothing in the chunks, or keeps one unloaded after its first open.
TEST_F(DgDatabaseRealWorld, APartialLoadRestoresEachElementOnFirstOpen) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  std::size_t leftInChunks = 0, checked = 0;
  for (const std::string& path : files) {
    SCOPED_TRACE(path);
    DgCfbFile cfb(path);
    if (!cfb.ok() || std::find(cfb.storages().begin(), cfb.storages().end(), L"Dgn~ULC") != cfb.storages().end())
      continue;
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    try {
      database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()), 32, true);
    } catch (const ZaError& e) {
      ADD_FAILURE() << "read: " << int(e.code());
      continue;
    }
    std::vector<ZaDgElementId> unloaded;
    for (const ZaDgElementId& id : database->dbImpl()->models()) {
      ZaDgModelPtr model = ZaDgModel::cast(id.openObject(ZaDg::kForRead).get());
      if (model.isNull()) continue;
      for (const ZaDgElementId& e : model->graphicElementIds())
        if (e.stub()->hasFlag(ZaDbStub::kStubLeftOnDisk)) unloaded.push_back(e);
    }
    leftInChunks += unloaded.size();
    std::size_t models = 0;
    EXPECT_EQ(actualCensus(database.get()), expectedCensus(cfb, models));
    for (const ZaDgElementId& id : unloaded) {
      EXPECT_FALSE(id.stub()->hasFlag(ZaDbStub::kStubLeftOnDisk));
      ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
      ASSERT_FALSE(element.isNull());
      EXPECT_EQ(element->elementId(), id);
      EXPECT_EQ(element->ownerId().isNull(), false);
    }
    ++checked;
  }
  std::printf("partial loads %zu; elements left in their chunks until opened %zu\n", checked, leftInChunks);
  EXPECT_EQ(checked, 60u);
  EXPECT_GT(leftInChunks, 0u);
}

/// Document properties of a few files as an outside property-set reader
/// (python's olefile) gave them: author, application, last saved by,
/// revision, created time in seconds since 1601, company.
struct DgSummaryRow {
  const char* file;
  const wchar_t *author, *application, *lastSavedBy, *revision;
  long long createdSeconds1601;
  const wchar_t* company;
};
const DgSummaryRow kSummaryRows[] = {
    {"microstationpython/MSPythonSamples/data/GlassColor.dgn", L"Pengcheng.Pei", L"MicroStation v10.00.00.99",
     L"Pengcheng.Pei", L"10", 13370405865LL, L"Bentley Systems Inc"},
    {"microstationpython/MSPythonSamples/data/CellsCountSample.dgn", L"Atri.Adhikari", L"MicroStation v10.00.00.99",
     L"Atri.Adhikari", L"3", 13394107200LL, L"Bentley Systems Inc"},
    {"microstationpython/MSPythonTests/PlatformTests/data/problem_dims.dgn", L"artc", L"MicroStation v8.11.5.17",
     L"artc", L"0", 12936524926LL, L"Autodesk Incorporated Developm"},
    {"microstationpython/MSPythonTests/PlatformTests/data/2dMetricGeneral.dgn", L"Bentley Systems, Incorporated",
     L"MicroStation v24.00.00.39", L"Paul.Chater", L"4", 12647812690LL, L""},
    {"microstationpython/MSPythonTests/PlatformTests/data/tags.dgn", L"carole.macdonald", L"MicroStation v8.11.9.193",
     L"Umar.Hayat", L"5", 12797633800LL, L"Bentley Systems - Exton, Pa"},
    {"microstationpython/MSPythonTests/PlatformTests/data/Blank.dgn", L"Makai.Smith", L"MicroStation v8.11.7.171",
     L"Makai.Smith", L"1", 12912207461LL, L"Bentley Exton Office"},
};

TEST_F(DgDatabaseRealWorld, SummaryInformationOfRealFiles) {
  std::size_t checked = 0;
  for (const DgSummaryRow& row : kSummaryRows) {
    std::string path = std::string(kRoot) + "/" + row.file;
    if (!std::ifstream(path).good()) continue;
    ZaString file(std::wstring(path.begin(), path.end()).c_str());
    ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
    database->readFile(file);
    ZaDgSummaryInformationPtr summary = zadgGetSummaryInformation(database.get());
    ZaDgSummaryInformationPtr direct = zadgGetSummaryInformation(file);
    ZaDgDocumentSummaryInformationPtr doc = zadgGetDocumentSummaryInformation(database.get());
    for (ZaDgSummaryInformation* info : {summary.get(), direct.get()}) {
      EXPECT_STREQ(info->getAuthor().c_str(), row.author) << row.file;
      EXPECT_STREQ(info->getApplicationName().c_str(), row.application) << row.file;
      EXPECT_STREQ(info->getLastSavedBy().c_str(), row.lastSavedBy) << row.file;
      EXPECT_STREQ(info->getRevisionNumber().c_str(), row.revision) << row.file;
      EXPECT_EQ(info->getCreatedTime().packedValue(), row.createdSeconds1601 - 11644473600LL) << row.file;
      ZaBinaryData thumbnail;
      info->getThumbnailBitmap(thumbnail);
      EXPECT_GT(thumbnail.length(), 40u) << row.file;
    }
    EXPECT_STREQ(doc->getCompany().c_str(), row.company) << row.file;
    EXPECT_STREQ(zadgGetDocumentSummaryInformation(file)->getCompany().c_str(), row.company) << row.file;
    ++checked;
  }
  if (checked == 0) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  EXPECT_EQ(checked, std::size(kSummaryRows));
}

/// Reads a damaged copy: an error of the library or a database, nothing else.
void readDamaged(const std::string& path, const Bytes& bytes, std::size_t& failed) {
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
  }
  ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  try {
    database->readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()));
  } catch (const ZaError&) {
    ++failed;
  }
  EXPECT_FALSE(database->dbImpl()->m_fileLoading);
}

TEST_F(DgDatabaseRealWorld, DamagedCopiesGiveAnErrorOrADatabase) {
  std::vector<std::string> files = realWorldV8Files(kRoot);
  if (files.empty()) GTEST_SKIP() << "no real-world drawings at " << kRoot;
  // The smallest plain V8 file, cut and overwritten in a temporary copy.
  std::string source;
  std::size_t smallest = ~std::size_t(0);
  for (const std::string& f : files) {
    std::ifstream in(f, std::ios::binary | std::ios::ate);
    std::size_t size = std::size_t(in.tellg());
    if (f.find(".i.dgn") == std::string::npos && size < smallest) smallest = size, source = f;
  }
  std::ifstream in(source, std::ios::binary);
  Bytes original((std::istreambuf_iterator<char>(in)), {});
  std::string copy = ::testing::TempDir() + "dg_damaged_copy.dgn";
  std::size_t failed = 0, runs = 0;
  for (std::size_t cut : {std::size_t(600), original.size() / 3, original.size() / 2, original.size() - 1}) {
    readDamaged(copy, Bytes(original.begin(), original.begin() + std::ptrdiff_t(cut)), failed);
    ++runs;
  }
  for (std::size_t at = 512; at + 64 < original.size(); at += original.size() / 23) {
    Bytes damaged = original;
    for (std::size_t i = 0; i < 64; ++i) damaged[at + i] ^= 0x5A;
    readDamaged(copy, damaged, failed);
    ++runs;
  }
  std::remove(copy.c_str());
  std::printf("damaged copies of %s: %zu read, %zu failed with an error\n", source.c_str(), runs - failed, failed);
  EXPECT_GE(failed, 1u);
}
}  // namespace zatest_DgDatabaseRealWorldTest
