// Fuzz target of the V8 reader: a block tree read into a DGN database (the
// root streams, models with their element chunks and sheets, named objects), and the
// elements of the database walked afterwards. The first byte picks the
// input: 0, a block tree written as entries (path length, path, data
// length, data: a chunk's bytes as inflated, under storages made by the
// path); 1, a whole compound file read from a stream. The line style
// table is asked its records afterwards, the level masks of the views
// each level. The dictionary tree goes through a split and a merge.
#include <cstdint>
#include <string>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/database/ZaDgDictionary.h"
#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgFileController.h"
#include "dgn/levels/ZaDgLevelMask.h"
#include "dgn/levels/ZaDgLevelMaskIndexTable.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/linestyles/ZaDgLineStyleTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelSheetInfo.h"
#include "dgn/module/ZaDgnModule.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaDgViewGroup.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
void moduleUp() {
  static const bool up = [] {
    zafuzz::runtimeUp();
    zarxLoadModuleInternal(L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule);
    return true;
  }();
  (void)up;
}

ZaDgBlock* blockAt(ZaDgBlock* root, const std::string& path, std::string& leaf) {
  ZaDgBlock* block = root;
  std::size_t start = 0;
  for (std::size_t slash; (slash = path.find('/', start)) != std::string::npos; start = slash + 1) {
    ZaString name(path.substr(start, slash - start).c_str());
    ZaSmartPtr<ZaDgBlock> sub = block->getSubBlockByName(name);
    if (sub.isNull()) {
      sub = ZaDgBlock::create(name);
      block->addSubBlock(sub.get());
    }
    block = sub.get();
  }
  leaf = path.substr(start);
  return block;
}

ZaSmartPtr<ZaDgFile> treeOf(const std::uint8_t* data, std::size_t size) {
  ZaSmartPtr<ZaDgFile> file = ZaDgFile::createObject(ZaString(L"fuzz.dgn"));
  std::size_t at = 0;
  while (at < size) {
    std::size_t pathLength = data[at++];
    if (size - at < pathLength + 4) break;
    std::string path(reinterpret_cast<const char*>(data + at), pathLength);
    at += pathLength;
    std::size_t length = data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::size_t(data[at + 3]) << 24;
    at += 4;
    if (length > size - at) length = size - at;
    std::string leaf;
    ZaDgBlock* block = blockAt(file.get(), path, leaf);
    if (!leaf.empty()) {
      ZaSmartPtr<ZaDgChunk> chunk = ZaDgChunk::create(ZaString(leaf.c_str()));
      chunk->SetRawDataSize(std::uint32_t(length));
      if (length) chunk->writeRawData(0, data + at, std::uint32_t(length));
      block->addSubChunk(chunk.get());
    }
    at += length;
  }
  return file;
}

std::size_t walk(const ZaDgElementId& id, int depth) {
  zafuzz::check(depth < 4096, "components nested deeper than the records");
  ZaDgElementPtr element = id.openObject(ZaDg::kForRead);
  if (element.isNull()) return 0;
  std::size_t n = 1;
  ZaDgElementIteratorPtr it = element->impl()->createIterator(true, true);
  if (!it.isNull())
    for (; !it->done(); it->step()) n += walk(it->item(), depth + 1);
  return n;
}

// Every level of the file asked of one mask, by id and by name.
void askMask(ZaDgDatabase* database, const ZaDgLevelMask& mask) {
  ZaDgLevelTablePtr levels = database->getLevelTable();
  if (levels.isNull()) return;
  ZaDgLevelMaskIndexTablePtr index = zadgLevelMaskIndexTable(database);
  for (ZaDgElementIteratorPtr it = levels->createIterator(true, true); !it->done(); it->step()) {
    ZaDgLevelTableRecordPtr level = ZaDgLevelTableRecord::cast(it->item().openObject(ZaDg::kForRead).get());
    if (level.isNull()) continue;
    for (bool h : {false, true}) {
      (void)mask.getLevelIsVisible(level->elementId(), h);
      (void)mask.getLevelIsVisible(level->getName(), h);
    }
    (void)mask.getLevelIsVisible(level->getEntryId());
    if (!index.isNull()) (void)index->getLevelMaskIndex(level->getEntryId());
  }
}

// The first child of each view, when it is a level mask.
void askLevelMasks(ZaDgDatabase* database) {
  ZaDgViewGroupTablePtr groups = zadgViewGroupTable(database);
  if (groups.isNull()) return;
  for (ZaDgElementIteratorPtr g = groups->createIterator(); !g->done(); g->step()) {
    ZaDgViewGroupPtr group = ZaDgViewGroup::cast(g->item().openObject(ZaDg::kForRead).get());
    if (group.isNull()) continue;
    for (ZaDgElementIteratorPtr v = group->createIterator(); !v->done(); v->step()) {
      ZaDgViewPtr view = ZaDgView::cast(v->item().openObject(ZaDg::kForRead).get());
      ZaDgElementIteratorPtr children = view.isNull() ? ZaDgElementIteratorPtr() : view->createIterator();
      if (children.isNull() || children->done()) continue;
      ZaDgLevelMaskPtr mask = ZaDgLevelMask::cast(children->item().openObject(ZaDg::kForRead).get());
      if (!mask.isNull()) askMask(database, *mask);
    }
  }
}

/// The live dictionaries under `id`, with its own (everything below an
/// erased one is stored erased).
std::size_t countDictionaries(const ZaDgElementId& id, int depth) {
  ZaDgDictionaryPtr dictionary = ZaDgDictionary::cast(id.openObject(ZaDg::kForRead, true).get());
  if (dictionary.isNull() || dictionary->isErased()) return 0;
  zafuzz::check(depth <= 300, "dictionaries nested past the bound");
  std::size_t n = 1;
  for (ZaDgElementIteratorPtr it = dictionary->createIterator(true, true); !it->done(); it->step())
    n += countDictionaries(it->item(), depth + 1);
  return n;
}

// The dictionary tree split into tables and merged again has as many
// dictionaries as before.
void roundTripDictionaries(ZaDgDatabase* database) {
  ZaDgDatabaseImpl* db = database->dbImpl();
  const std::size_t before = countDictionaries(db->m_rootDictionaryId, 0);
  try {
    db->splitDictionaryTreeToTables(database);
    db->mergeDictionaryTablesToTree(database);
  } catch (const ZaError&) {
    return;
  }
  zafuzz::check(countDictionaries(db->m_rootDictionaryId, 0) == before, "dictionaries lost in a round trip");
}

void walkDatabase(ZaDgDatabase* database) {
  ZaDgDatabaseImpl* db = database->dbImpl();
  std::size_t n = 0;
  for (const ZaDgElementId& id : db->models()) {
    ZaDgModelPtr model = ZaDgModel::cast(id.openObject(ZaDg::kForRead).get());
    zafuzz::check(!model.isNull(), "a model id that is no model");
    model->getName();
    const ZaDgModelSheetInfo sheet = zadgReadSheetInfo(*model);
    zafuzz::check(sheet.getSheetWidth() > 0 && sheet.getSheetHeight() > 0, "a sheet without size");
    for (const ZaDgElementId& e : model->graphicElementIds()) n += walk(e, 0);
    for (const ZaDgElementId& e : model->controlElementIds()) n += walk(e, 0);
  }
  for (const ZaDgElementId& id : db->nonModelElements()) n += walk(id, 0);
  // The line style table: its records found again by name, the built-ins
  // there whatever the file holds.
  ZaDgLineStyleTablePtr styles = database->getLineStyleTable();
  zafuzz::check(!styles.isNull() && !styles->getAt(7u).isNull(), "no built-in line styles");
  for (ZaDgElementIteratorPtr it = styles->createIterator(true, false); !it->done(); it->step()) {
    ZaDgLineStyleTableRecordPtr style = ZaDgLineStyleTableRecord::cast(it->item().openObject(ZaDg::kForRead, true).get());
    if (!style.isNull()) (void)styles->getAt(style->getName(), true);
  }
  zafuzz::check(n <= db->approxNumElements(), "more elements than the handle tree holds");
  askLevelMasks(database);
  roundTripDictionaries(database);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  moduleUp();
  if (size == 0) return 0;
  ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  try {
    if (data[0] <= 1) {
      // 1: a partial read, whose records the walk restores on first open.
      ZaSmartPtr<ZaDgFile> file = treeOf(data + 1, size - 1);
      ZaSmartPtr<ZaDgn8FileController> controller = ZaDgn8FileController::createObject();
      controller->setDatabase(database.get());
      controller->readFile(file.get(), data[0] == 1);
    } else {
      ZaSmartPtr<ZaMemoryStream> buf = ZaMemoryStream::createNew(4096);
      buf->putBytes(data + 1, std::uint32_t(size - 1));
      database->readFromStream(buf.get());
    }
  } catch (const ZaError&) {
  }
  walkDatabase(database.get());
  return 0;
}
