// The papers of the pseudo device "Custom Device": one list for the whole
// process, kept by the custom-media extension that the module
// "PlotSettingsValidator" attaches to the class of the validator's device
// extension while it is loaded.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "database/layout/ZaDbPlotSettingsValidator.h"

/// Custom papers by canonical name (case-sensitive), in insertion order.
class ZaDbPlotSettingsValidatorCustomMediaPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPlotSettingsValidatorCustomMediaPE);
  /// Adds the paper, or replaces the one of its canonical name in place;
  /// eInvalidInput for a size below 0.001, margins wider or higher than the
  /// paper, or an empty name.
  virtual ZaResult addMedia(const ZaDbPlotPaperInfo& paper) = 0;
  /// Replaces the paper of the same canonical name; eNoMatchingMedia without one.
  virtual ZaResult editMedia(const ZaDbPlotPaperInfo& paper) = 0;
  virtual ZaResult removeMedia(const ZaString& canonicalName) = 0;
  virtual ZaResult getMedia(const ZaString& canonicalName, ZaDbPlotPaperInfo& paper) = 0;
  /// eOutOfRange for an index not below `size`.
  virtual ZaResult getMedia(std::uint16_t index, ZaDbPlotPaperInfo& paper) = 0;
  virtual ZaResult clear() = 0;
  virtual std::uint16_t size() = 0;
};

class ZaPlotSettingsValidatorCustomMediaPEImpl : public ZaDbPlotSettingsValidatorCustomMediaPE {
 public:
  ZaResult addMedia(const ZaDbPlotPaperInfo& paper) override;
  ZaResult editMedia(const ZaDbPlotPaperInfo& paper) override;
  ZaResult removeMedia(const ZaString& canonicalName) override;
  ZaResult getMedia(const ZaString& canonicalName, ZaDbPlotPaperInfo& paper) override;
  ZaResult getMedia(std::uint16_t index, ZaDbPlotPaperInfo& paper) override;
  ZaResult clear() override;
  std::uint16_t size() override;
};

/// The custom papers; null until the first paper is added and after the
/// module is unloaded.
const std::vector<ZaDbPlotPaperInfo>* zapsvCustomMediaList();
/// Frees the custom papers (the module's unloading).
void zapsvFreeCustomMediaList();
