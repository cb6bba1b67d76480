// The DGN host services: the settings the converter gives them and a silent
// progress meter.
// TODO-INTEGRATION: waits for the DGN library (dgn/), whose host services
// these become.
#pragma once

#include <string>
#include <vector>

#include "app/CVXCadCommon.h"

/// The DGN host services: resource fonts, the fast font's name, the meter.
class ZaExDgnHostAppServices {
 public:
  virtual ~ZaExDgnHostAppServices() = default;
  void setMS_SYMBRSRC(const std::vector<std::string>& files) { m_symbolResources = files; }
  const std::vector<std::string>& getMS_SYMBRSRC() const { return m_symbolResources; }
  void setFAST_FONT(const std::string& name) { m_fastFont = name; }
  const std::string& getFAST_FONT() const { return m_fastFont; }

  bool progressSilent = false;

 private:
  std::vector<std::string> m_symbolResources;
  std::string m_fastFont = "CHAR_FAST_FONT";
};

/// The DGN services object: system services and DGN host services.
class CVXDgnImport : public ExSystemServices, public ZaExDgnHostAppServices {
 public:
  void addRef() override {}
  void release() override {}
};

/// The static module map of the converter (null-terminated).
const STATIC_MODULE_DESC* zaAppStaticModuleMap();
