// The DGN host services of the converter: the DGN library's host services
// with their defaults, the resource fonts the converter finds, a silent
// progress meter.
#pragma once

#include <string>
#include <vector>

#include "app/CVXCadCommon.h"
#include "dgn/host/ZaDgHostAppServices.h"

/// The DGN host services with the converter's resource-font list.
class ZaExDgnHostAppServices : public ZaDgHostAppServices {
 public:
  using ZaDgHostAppServices::getMS_SYMBRSRC;
  using ZaDgHostAppServices::setMS_SYMBRSRC;
  /// The resource files by their UTF-8 paths.
  void setMS_SYMBRSRC(const std::vector<std::string>& files);

  bool progressSilent = false;
};

/// The DGN services object: system services and DGN host services.
class CVXDgnImport : public ExSystemServices, public ZaExDgnHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

/// The static module map of the converter (null-terminated).
const STATIC_MODULE_DESC* zaAppStaticModuleMap();
