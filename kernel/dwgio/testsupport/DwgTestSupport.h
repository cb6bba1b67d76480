// Helpers of the DWG tests: the runtime with the classes a DWG read needs,
// file bytes, the corpus drawings of chosen versions and a drawing read
// from bytes in memory.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <iterator>
#include <string>
#include <vector>

#include "dwgio/testsupport/DxfTestSupport.h"
#include "database/database/ZaDbDatabase.h"
#include "dwgio/dwg/ZaDbDwgStandIn.h"
#include "database/filing/ZaDbMTLoading.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/root/ZaHandleTree.h"
#include "database/root/ZaDbStub.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "dwgio/dwg/ZaDwgFileLoader.h"
#include "dwgio/dwg/ZaDwgFileStream.h"
#include "dwgio/dwg/paged/ZaDwgR18FileLoader.h"
#include "dwgio/dwg/ZaDwgStream.h"
#include "runtime/io/ZaFlatMemStream.h"

/// `Base` (a DXF runtime) plus the DWG streams, the loaders of every
/// generation and the stand-in of records no class reads.
template <class Base>
struct DwgLoaderRuntime : Base {
  ScopedRxClass<ZaDwgStream> stream;
  ScopedRxClass<ZaDwgFileStream> fileStream;
  ScopedRxClass<ZaDwgFileLoader> dwgLoader;
  ScopedRxClass<ZaDwgR18FileLoader> r18Loader;
  ScopedRxClass<ZaDwgR24FileLoader> r24Loader;
  ScopedRxClass<ZaDwgR21FileLoader> r21Loader;
  ScopedRxClass<ZaDbDwgStandIn> dwgStandIn;
  ScopedRxClass<ZaObjLoadResolver> loadResolver;
  ScopedRxClass<ZaObjMTLoadResolver> mtLoadResolver;
  ScopedRxClass<ZaApcAtom> apcAtom;
};

/// The whole content of the file at `path` (empty when it cannot be read).
inline std::string dwgFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

/// The regular files under `dir` whose first six bytes (the version
/// string) `keep` accepts, sorted; none when `dir` is missing.
inline std::vector<std::string> dwgCorpusFiles(const std::string& dir,
                                               const std::function<bool(const std::string&)>& keep) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (!it->is_regular_file()) continue;
    std::ifstream in(it->path(), std::ios::binary);
    char head[7] = {};
    in.read(head, 6);
    if (keep(std::string(head))) files.push_back(it->path().string());
  }
  std::sort(files.begin(), files.end());
  return files;
}

/// A drawing read from bytes it keeps, with the controller of the read.
struct DwgDrawing {
  std::string bytes;
  ZaSmartPtr<ZaDbDatabase> db = ZaDbDatabase::createObject();
  ZaSmartPtr<ZaDbFilerControllerImpl> controller;

  explicit DwgDrawing(std::string data, const ZaDbReadOptions& options = {}) : bytes(std::move(data)) {
    ZaSmartPtr<ZaFlatMemStream> s = ZaFlatMemStream::createNew(bytes.data(), bytes.size());
    controller = zadbReadDrawing(db.get(), s.get(), nullptr, ZaString(), options);
  }
  /// The DWG loader of the read; null when another reader took the bytes.
  ZaDwgFileLoader* loader() const { return dynamic_cast<ZaDwgFileLoader*>(controller.get()); }
};

/// The dump of `db` (`zadbDumpDxf`), which opens every object it writes.
inline std::string dwgDumpOf(ZaDbDatabase* db) {
  std::ostringstream out;
  zadbDumpDxf(db, ZaDbDxfContents(), out);
  return out.str();
}

/// The first line where two dumps differ, with its number; empty when
/// they are the same.
inline std::string dwgFirstDifference(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string l, r;
  for (int line = 1;; ++line) {
    const bool more = bool(std::getline(x, l)), other = bool(std::getline(y, r));
    if (!more && !other) return {};
    if (!more || !other || l != r) return std::to_string(line) + ": " + (more ? l : "<end>") + " | " + (other ? r : "<end>");
  }
}

/// The ids of `db` whose objects are still on disk (not read yet).
inline std::size_t dwgObjectsLeftOnDisk(ZaDbDatabase* db) {
  std::size_t left = 0;
  for (ZaHandleTreeIterator it(ZaDbDatabaseImpl::getImpl(db)->handleTree()); !it.done(); it.step())
    if (ZaDbStub* stub = it.getCurrentObjectId(); stub && stub->hasFlag(ZaDbStub::kStubLeftOnDisk)) ++left;
  return left;
}
