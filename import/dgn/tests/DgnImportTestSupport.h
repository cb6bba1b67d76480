// What the import's tests share: the kernel brought up with the drawing
// modules, "VN_Db" and "KV_DgnImport", host services, an importer, and the
// V8 files of the real-world drawings.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/database/ZaDbCoreModule.h"
#include "database/images/ISMModule.h"
#include "database/wipeout/WipeOutModule.h"
#include "entities/rtext/RText.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/module/ZaDgnModule.h"
#include "dgnimport/elements/DgnImportPE.h"
#include "dgnimport/module/DgnImport.h"
#include "dgnimport/module/DgnProperties.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "gi/vectorizer/GiModule.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/RxVariant.h"

namespace zatest_dgnimport {

inline const STATIC_MODULE_DESC* modules() {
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

/// The DGN host services of the tests.
class DgnHost : public ZaDgHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

/// The drawing host services of the tests; they keep the warnings.
class Host : public ZaDbHostAppServices {
 public:
  void warning(const ZaError& error) override { warnings.push_back(error.code()); }
  std::vector<ZaResult> warnings;
};

/// The real-world drawings beside the corpus; empty when absent.
inline std::filesystem::path realWorld() {
  const std::filesystem::path p = std::filesystem::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  return std::filesystem::exists(p / "MANIFEST.tsv") ? p : std::filesystem::path();
}

/// The V8 files of the manifest, in its order.
inline std::vector<std::string> v8Files() {
  std::vector<std::string> out;
  const std::filesystem::path root = realWorld();
  if (root.empty()) return out;
  std::ifstream manifest(root / "MANIFEST.tsv");
  std::string line;
  while (std::getline(manifest, line)) {
    const std::size_t tab = line.find('\t');
    if (tab == std::string::npos || line.substr(line.rfind('\t') + 1) != "DGN-V8") continue;
    out.push_back((root / line.substr(0, tab)).string());
  }
  return out;
}

inline bool isEncryptedName(const std::string& path) { return path.size() > 6 && path.ends_with(".i.dgn"); }

/// The kernel and one importer for one test.
class ImportFixture : public ::testing::Test {
 protected:
  ImportFixture() {
    zarxInitStaticModuleMap(modules());
    zaInitialize(&system);
    zarxDynamicLinker()->loadModule(L"VN_Db", false);
    newImporter();
  }
  ~ImportFixture() override {
    props = ZaSmartPtr<ZaRxDictionary>();
    importer = ZaSmartPtr<KV_DGN_IMPORT::ZaDgnImport>();
    module = ZaRxModulePtr();
    zaUninitialize();
  }
  void newImporter() {
    module = zarxDynamicLinker()->loadApp(L"KV_DgnImport", false);
    ZaSmartPtr<ZaRxObject> made = dynamic_cast<KV_DGN_IMPORT::ZaDgnImportModule&>(*module).create();
    importer = ZaSmartPtr<KV_DGN_IMPORT::ZaDgnImport>(dynamic_cast<KV_DGN_IMPORT::ZaDgnImport*>(made.get()));
    props = importer->properties();
  }
  void put(const wchar_t* name, const ZaRxVariantValue& v) { props->putAt(ZaString(name), v.get()); }
  ZaRxVariantValue get(const wchar_t* name) { return ZaRxVariantValue(props->getAt(ZaString(name)).get()); }
  /// Reads the file through the DGN host services; null when it fails.
  ZaSmartPtr<ZaDgDatabase> readDgn(const std::string& path) {
    try {
      ZaRxObjectPtr read = dgnHost.readFile(ZaString(std::wstring(path.begin(), path.end()).c_str()), 0x20, false);
      return ZaSmartPtr<ZaDgDatabase>(dynamic_cast<ZaDgDatabase*>(read.get()));
    } catch (const ZaError&) {
      return {};
    }
  }
  /// Imports a DGN database with the host's services; the drawing database
  /// comes back (null when the run wrote none).
  ZaSmartPtr<ZaDbDatabase> importDgn(ZaDgDatabase* dgn, std::int32_t* result = nullptr) {
    props->putAt(ZaString(L"Services"), static_cast<ZaDbHostAppServices*>(&host));
    props->putAt(ZaString(L"DgnDatabase"), dgn);
    props->putAt(ZaString(L"DgnServices"), static_cast<ZaDgHostAppServices*>(&dgnHost));
    const std::int32_t r = importer->import();
    if (result) *result = r;
    return ZaSmartPtr<ZaDbDatabase>(dynamic_cast<ZaDbDatabase*>(props->getAt(ZaString(L"Database")).get()));
  }

  /// Imports the active design model of each real-world V8 file (sheet
  /// models and files that do not read passed over), `setUp` run on each
  /// fresh importer, and hands `check` the DGN database, its model and
  /// the drawing.
  template <class SetUp, class Check>
  void forEachActiveDesignModel(SetUp setUp, Check check) {
    for (const std::string& path : v8Files()) {
      if (isEncryptedName(path)) continue;
      SCOPED_TRACE(path);
      ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
      if (dgn.isNull()) continue;
      auto model = ZaDgModel::cast(dgn->getActiveModelId().openObject(ZaDg::kForRead).get());
      if (model.isNull() || model->getType() == ZaDgModel::kSheetModel) continue;
      newImporter();
      setUp();
      ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
      ASSERT_TRUE(db);
      check(*dgn, *model, db.get());
    }
  }

  /// Imports each real-world V8 file whole (files that do not read passed
  /// over) and hands `check` the DGN database with the drawing it went
  /// into.
  template <class Check>
  void forEachImportedFile(Check check) {
    for (const std::string& path : v8Files()) {
      if (isEncryptedName(path)) continue;
      SCOPED_TRACE(path);
      ZaSmartPtr<ZaDgDatabase> dgn = readDgn(path);
      if (dgn.isNull()) continue;
      newImporter();
      ZaSmartPtr<ZaDbDatabase> db = importDgn(dgn.get());
      ASSERT_TRUE(db);
      check(*dgn, db.get());
    }
  }

  /// Imports each real-world V8 file whole and hands `check` each sheet
  /// model with the drawing it went into.
  template <class Check>
  void forEachImportedSheetModel(Check check) {
    forEachImportedFile([&](ZaDgDatabase& dgn, ZaDbDatabase* db) {
      ZaDgModelTablePtr models = dgn.getModelTable();
      for (ZaDgElementIteratorPtr it = models->createIterator(); !it->done(); it->step()) {
        auto model = ZaDgModel::cast(it->item().openObject(ZaDg::kForRead).get());
        if (!model.isNull() && model->getType() == ZaDgModel::kSheetModel) check(*model, db);
      }
    });
  }

  ZaStaticRxObject<RxSystemServicesImpl> system;
  ZaStaticRxObject<Host> host;
  DgnHost dgnHost;
  ZaRxModulePtr module;
  ZaSmartPtr<KV_DGN_IMPORT::ZaDgnImport> importer;
  ZaSmartPtr<ZaRxDictionary> props;
};


}  // namespace zatest_dgnimport
