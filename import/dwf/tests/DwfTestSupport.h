// What the import's tests share: the kernel brought up with the drawing
// modules and "KV_Dwf7Import", a host that accepts a font file when
// FreeType opens it as TrueType, a new database, an importer on it, and
// the folder of the real-world drawings. The raster services decode the
// pictures that sheets embed.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_FONT_FORMATS_H

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "database/database/ZaDbCoreModule.h"
#include "database/images/ISMModule.h"
#include "database/wipeout/WipeOutModule.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbHostAppServices.h"
#include "dwf/module/DwfProperties.h"
#include "dwf/module/ZaDwfImport.h"
#include "dwgio/module/ZaDbIOModuleImpl.h"
#include "entities/module/ZaDbEntitiesModule.h"
#include "gi/vectorizer/GiModule.h"
#include "raster/RxRasterServicesModule.h"
#include "runtime/db/DbLib.h"
#include "runtime/io/RxSystemServicesImpl.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxVariant.h"

namespace zatest_dwf {

inline const STATIC_MODULE_DESC* modules() {
  static const STATIC_MODULE_DESC map[] = {
      {L"KV_DbCore.dll", zarxCreateModuleObject_For_ZaDbCoreModule},
      {L"KV_Gi.dll", zarxCreateModuleObject_For_ZaGiModuleObject},
      {L"KV_DbEntities.qx", zarxCreateModuleObject_For_ZaDbEntitiesModule},
      {L"KV_DbIO.qx", zarxCreateModuleObject_For_ZaDbIOModuleImpl},
      {L"ISM.qx", zarxCreateModuleObject_For_ISMModule},
      {L"WipeOut.qx", zarxCreateModuleObject_For_WipeOutModule},
      {L"RxRasterServices", zarxCreateModuleObject_For_ExRasterModule},
      {L"KV_Dwf7Import", zarxCreateModuleObject_For_Dwf7ImportModule},
      {nullptr, nullptr},
  };
  return map;
}

/// True when FreeType opens the file as a TrueType face.
inline bool freeTypeOpens(const std::string& path) {
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib)) return false;
  FT_Face face = nullptr;
  const bool ok = FT_New_Face(lib, path.c_str(), 0, &face) == 0 && face->num_glyphs > 0 &&
                  std::string(FT_Get_Font_Format(face)) == "TrueType";
  if (face) FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return ok;
}

/// What the import did with the host's progress meter.
class RecordingMeter : public ZaDbHostAppProgressMeter {
 public:
  void start(const ZaString& label) override { labels.push_back(std::string((const char*)label)); }
  void stop() override { ++stops; }
  void meterProgress() override { ++steps; }
  void setLimit(int max) override { limit = max; }
  void clear() { *this = RecordingMeter(); }
  std::vector<std::string> labels;
  int stops = 0, steps = 0, limit = 0;
};

/// Keeps an offered font file when FreeType opens it, or refuses all.
class FontCheckingHost : public ZaDbHostAppServices {
 public:
  ZaDbHostAppProgressMeter* newProgressMeter() override { return &meter; }
  void releaseProgressMeter(ZaDbHostAppProgressMeter*) override { ++meterReleases; }
  RecordingMeter meter;
  int meterReleases = 0;
  bool ttfFileNameByDescriptor(const ZaTtfDescriptor& d, ZaString& fileName) override {
    const std::string name((const char*)fileName);
    if (!name.ends_with(".dwfembeddedfont.ttf")) return ZaDbHostAppServices::ttfFileNameByDescriptor(d, fileName);
    ++asked;
    return acceptFonts && freeTypeOpens(name);
  }
  bool acceptFonts = true;
  int asked = 0;
};

/// The kernel, a database and one importer for one test.
class ImportFixture : public ::testing::Test {
 protected:
  ImportFixture() {
    zarxInitStaticModuleMap(modules());
    zaInitialize(&system);
    db = host.createDatabase(true, ZaDb::kEnglish);
    newImporter();
  }
  ~ImportFixture() override {
    props = ZaSmartPtr<ZaRxDictionary>();
    importer = ZaSmartPtr<ZaRxObject>();
    db = ZaSmartPtr<ZaDbDatabase>();
    module = ZaRxModulePtr();
    zaUninitialize();
  }
  void newImporter() {
    module = zarxDynamicLinker()->loadApp(L"KV_Dwf7Import", false);
    importer = dynamic_cast<KV_DWF_IMPORT::ZaDwfImportModule&>(*module).create();
    props = dwf().properties();
    props->putAt(ZaString(L"Database"), db.get());
  }
  KV_DWF_IMPORT::ZaDwfImport& dwf() { return dynamic_cast<KV_DWF_IMPORT::ZaDwfImport&>(*importer); }
  void put(const wchar_t* name, const ZaRxVariantValue& v) { props->putAt(ZaString(name), v.get()); }
  ZaRxVariantValue get(const wchar_t* name) { return ZaRxVariantValue(props->getAt(ZaString(name)).get()); }
  std::int32_t importFile(const std::string& path, ZaString* errors = nullptr) {
    put(L"DwfPath", ZaString(std::wstring(path.begin(), path.end()).c_str()));
    return dwf().import(errors);
  }

  ZaStaticRxObject<RxSystemServicesImpl> system;
  ZaStaticRxObject<FontCheckingHost> host;
  ZaSmartPtr<ZaDbDatabase> db;
  ZaRxModulePtr module;
  ZaSmartPtr<ZaRxObject> importer;
  ZaSmartPtr<ZaRxDictionary> props;
};

/// A path for a scratch file of this process: the shards of the test
/// binary run side by side.
inline std::string scratch(const std::string& name) {
  return testing::TempDir() + "dwf_" + std::to_string(::getpid()) + "_" + name;
}

/// The real-world drawings beside the corpus; empty when absent.
inline std::filesystem::path realWorld() {
  const std::filesystem::path p = std::filesystem::path(ZA_CORPUS_DIR).parent_path() / "realworld";
  return std::filesystem::exists(p) ? p : std::filesystem::path();
}

inline std::filesystem::path dwfSamples() {
  return realWorld().empty() ? std::filesystem::path() : realWorld() / "dwf-toolkit" / "samples" / "DWFToolkit";
}

}  // namespace zatest_dwf
