// The module "PlotSettingsValidator": the devices "DWG To PDF.pc3" and
// "DWF6 ePlot.pc3" with their papers, and the plot style table files of
// the folders in "QDPLOTSTYLEPATHS", for the validator of page setups.
#pragma once

#include <vector>

#include "runtime/rx/RxDynamicLinker.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"

/// The validator's device extension.
class ZaPlotSettingsValidatorPEImpl : public ZaDbPlotSettingsValidatorPE {
 public:
  ZaResult getDeviceList(std::vector<ZaString>& names) override;
  ZaResult getMediaList(const ZaString& device, std::vector<psvPaperInfo>& papers, bool flag) override;
  ZaResult getDefaultMedia(const ZaString& device, ZaString& localeName) override;
  ZaResult getMediaMargins(const ZaString& device, psvPaperInfo& paper) override;
  ZaResult getPlotStyleSheetList(std::vector<ZaString>& names, ZaDbBaseHostAppServices* host) override;
  ZaResult getPlotStyleSheetList(std::vector<ZaString>& names, ZaRxObject* database) override;
};

class ZaPlotSettingsValidatorModule : public ZaRxModule {
 public:
  /// Attaches the device extension to the validator's class; throws
  /// eNotInitializedYet while that class is not registered.
  void initApp() override;
  void uninitApp() override;
};

/// The entry function of the static module map.
ZaRxModule* zarxCreateModuleObject_For_ZaPlotSettingsValidatorModule(const ZaString& moduleName);

/// The 93 papers of "DWG To PDF.pc3" and of "DWF6 ePlot.pc3", appended.
void getPDFMediaList(std::vector<ZaDbPlotPaperInfo>& papers);
void getDWFMediaList(std::vector<ZaDbPlotPaperInfo>& papers);

/// Appends the bare file names that match a glob pattern (tilde expanded).
void findFilesByPath(const ZaString& pattern, std::vector<ZaString>& names);
