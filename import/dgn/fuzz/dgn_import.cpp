// Fuzz target of the DGN import: a DGN database read from any bytes (as the
// V8 reader's target takes them: 0, a block tree written as entries of
// path length, path, data length and data; 1, a whole compound file) and
// imported into a new drawing database. Only the import's result codes
// may come back; every element that cannot be imported is left out.
#include <cstdint>
#include <string>

#include "database/database/ZaDbCoreModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/images/ISMModule.h"
#include "database/wipeout/WipeOutModule.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/fileio/ZaDgBlock.h"
#include "dgn/fileio/ZaDgFileController.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/module/ZaDgnModule.h"
#include "dgnimport/module/DgnImport.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "entities/rtext/RText.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/io/ZaMemoryStream.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"
#include "runtime/testsupport/ZaFuzzSupport.h"

namespace {
// Static, since the linker is given a bare pointer to it and there is no count: the null pair
// marks the end, so new modules go above it. The names must match the ones `kernelUp` loads by.
const STATIC_MODULE_DESC* modules() {
  static const STATIC_MODULE_DESC map[] = {
      {L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule},
      {L"KV_Gi.dll", zarxCreateModuleObject_For_ZaGiModuleObject},
      {L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule},
      {L"KV_DbIO.qx", zarxCreateModuleObject_For_ZaDbIOModuleImpl},
      {L"ISM.qx", zarxCreateModuleObject_For_ISMModule},
      {L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule},
      {L"RText.qx", zarxCreateModuleObject_For_RTextModule},
      {L"VN_Db", zarxCreateModuleObject_For_ZaDgnModule},
      {L"KV_DgnImport", zarxCreateModuleObject_For_DgnImportModule},
      {nullptr, nullptr},
  };
  return map;
}

// Counting does nothing here because the one instance is a function static: a smart pointer that
// drops its last reference must not delete it.
class DgnHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

ZaStaticRxObject<ZaDbHostAppServices>& host() {
  static ZaStaticRxObject<ZaDbHostAppServices> services;
  return services;
}

DgnHost& dgnHost() {
  static DgnHost services;
  return services;
}

// The initialiser of a function static runs once per process, so calling this for every input
// costs nothing after the first.
void kernelUp() {
  static const bool up = [] {
    static ZaStaticRxObject<RxSystemServicesImpl> system;
    // The map has to be in place before the loads below, which find their modules by name in it.
    zarxInitStaticModuleMap(modules());
    zaInitialize(&system);
    zarxDynamicLinker()->loadModule(L"VN_Db", false);
    zarxDynamicLinker()->loadApp(L"KV_DgnImport", false);
    return true;
  }();
  (void)up;
}

// Every part before a slash is a sub-block, made when missing; the rest goes to `leaf`. For
// "a/b/c" the result is block b inside a, with leaf "c"; without a slash it is the root itself.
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
    // `sub` ends with this pass, so the raw pointer relies on the parent block keeping its child
    // alive.
    block = sub.get();
  }
  leaf = path.substr(start);
  return block;
}

// Entry bytes 3, "a/b", 2 0 0 0, "xy" give block a with a chunk b of two bytes.
ZaSmartPtr<ZaDgFile> treeOf(const std::uint8_t* data, std::size_t size) {
  ZaSmartPtr<ZaDgFile> file = ZaDgFile::createObject(ZaString(L"fuzz.dgn"));
  std::size_t at = 0;
  while (at < size) {
    std::size_t pathLength = data[at++];
    // Covers the path and the four length bytes together, so the reads below stay inside the
    // input; a cut-off entry ends the tree with what it has so far.
    if (size - at < pathLength + 4) break;
    std::string path(reinterpret_cast<const char*>(data + at), pathLength);
    at += pathLength;
    // Little-endian: 16 1 0 0 is 16 + 256 = 272. The top byte is widened before its shift, as 128
    // or more shifted by 24 would not fit an int.
    std::size_t length = data[at] | data[at + 1] << 8 | data[at + 2] << 16 | std::size_t(data[at + 3]) << 24;
    at += 4;
    // A length past the end takes what is left, which also brings `at` to `size` and ends the
    // loop.
    if (length > size - at) length = size - at;
    std::string leaf;
    ZaDgBlock* block = blockAt(file.get(), path, leaf);
    // An empty path or one ending in a slash has no leaf: its blocks are made, its data is
    // skipped.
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

// Needs at least one byte, which the caller ensures. Any first byte other than 0 selects the
// compound file.
ZaDgDatabasePtr readDatabase(const std::uint8_t* data, std::size_t size) {
  ZaDgDatabasePtr database = ZaDgDatabase::cast(ZaDgDatabase::desc()->create().get());
  database->setAppServices(&dgnHost());
  // Only ZaError is expected from a bad file; any other exception passes through and ends the fuzz
  // run as a finding.
  try {
    if (data[0] == 0) {
      ZaSmartPtr<ZaDgFile> file = treeOf(data + 1, size - 1);
      ZaSmartPtr<ZaDgn8FileController> controller = ZaDgn8FileController::createObject();
      controller->setDatabase(database.get());
      controller->readFile(file.get(), false);
    } else {
      ZaSmartPtr<ZaMemoryStream> buf = ZaMemoryStream::createNew(4096);
      buf->putBytes(data + 1, std::uint32_t(size - 1));
      database->readFromStream(buf.get());
    }
  } catch (const ZaError&) {
    // What was read before the error is imported all the same.
  }
  return database;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  kernelUp();
  // Must come before `readDatabase`, which reads the first byte unasked.
  if (size == 0) return 0;
  ZaDgDatabasePtr database = readDatabase(data, size);
  ZaRxModulePtr module = zarxDynamicLinker()->loadApp(L"KV_DgnImport", false);
  ZaSmartPtr<ZaRxObject> made = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportModule&>(*module).create();
  auto* importer = dynamic_cast<KV_DGN_IMPORT::ZaDgnImport*>(made.get());
  zafuzz::check(importer != nullptr, "the module made no importer");
  // This is the importer's own dictionary, so values put here reach `import`, and the resulting
  // database is read back from it afterwards.
  ZaSmartPtr<ZaRxDictionary> props = importer->properties();
  props->putAt(ZaString(L"Services"), &host());
  props->putAt(ZaString(L"DgnDatabase"), database.get());
  props->putAt(ZaString(L"DgnServices"), &dgnHost());
  const std::int32_t result = importer->import();
  // Code 3 belongs to a file named by "DgnPath", which is never set here, so it counts as a
  // failure too.
  zafuzz::check(result == 0 || result == 1, "an import result other than 0 or 1 with a DGN database given");
  zafuzz::check(result != 0 || !props->getAt(ZaString(L"Database")).isNull(), "a successful import without a database");
  return 0;
}
