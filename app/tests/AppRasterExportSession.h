// The session the raster export command tests run in: the converter's host
// services, the module "KV_RasterExport" loaded, a scratch folder, and user
// IO that answers file and colour questions from a script.
#pragma once

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "app/CVXCadCommon.h"
#include "app/ExDgnHostAppServices.h"
#include "database/root/ZaCmColorBaseImpl.h"
#include "runtime/db/DbLib.h"
#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxInit.h"
#include "runtime/testsupport/EdTestCommand.h"

/// Scripted answers that also record the file question's default extension,
/// name and filter and the colour question's options; colours are given as
/// "r,g,b" ("" is an empty answer).
class RasterExportScriptedIO : public EdScriptedUserIO {
 public:
  std::string defaultExt, fileName, filter;
  int colorOptions = 0;

  ZaString getFilePath(const ZaString& p, int, const ZaString&, const ZaString& ext, const ZaString& name,
                       const ZaString& f, const ZaString&, ZaEdStringTracker*) override {
    defaultExt = (const char*)ext, fileName = (const char*)name, filter = (const char*)f;
    return requestString(p, 0, ZaString(), ZaString(), nullptr);
  }
  ZaSharedPtr<ZaCmColorBase> getCmColor(const ZaString& p, int options, const ZaCmColorBase*, const ZaString&,
                                        ZaEdColorTracker*) override {
    colorOptions = options;
    const std::string a = next(p);
    if (a.empty()) throw ZaEdEmptyInput();
    ZaSharedPtr<ZaCmColorBase> color(new ZaCmColorBaseImpl());
    int r = 0, g = 0, b = 0;
    std::sscanf(a.c_str(), "%d,%d,%d", &r, &g, &b);
    color->setRGB(std::uint8_t(r), std::uint8_t(g), std::uint8_t(b));
    return color;
  }
};

/// Host services with the raster export module loaded and a scratch folder
/// named after `folder` and the process, removed at the end.
class RasterExportSession : public ::testing::Test {
 protected:
  explicit RasterExportSession(const char* folder) {
    zarxInitStaticModuleMap(zaAppStaticModuleMap());
    zaInitialize(&services);
    module = zarxDynamicLinker()->loadModule(ZaString(L"KV_RasterExport"), false);
    dir = std::filesystem::temp_directory_path() / (folder + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  ~RasterExportSession() override {
    module.release();
    zaUninitialize();
    std::filesystem::remove_all(dir);
  }

  CVXPdfExport services;
  ZaRxModulePtr module;
  std::filesystem::path dir;
};
