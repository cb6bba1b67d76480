// The plot settings validator: the one way page setups change device,
// paper, units, rotation, plot area and scale, each change checked against
// the device's lists and followed by the derived plot data.
#pragma once

#include <limits>
#include <mutex>
#include <vector>

#include "runtime/rx/RxObject.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "runtime/text/ZaString.h"

class ZaDbBaseHostAppServices;

/// One paper of a device; margins -infinity while not known.
struct ZaDbPlotPaperInfo {
  ZaString canonicalName;
  ZaString localeName;
  double width = 0.0;
  double height = 0.0;
  double leftMargin = -std::numeric_limits<double>::infinity();
  double topMargin = -std::numeric_limits<double>::infinity();
  double rightMargin = -std::numeric_limits<double>::infinity();
  double bottomMargin = -std::numeric_limits<double>::infinity();
  int units = ZaDbPlotSettings::kMillimeters;
};

/// Device knowledge, attached to the validator's class by a device module.
/// Results: 0 success.
class ZaDbPlotSettingsValidatorPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPlotSettingsValidatorPE);
  using psvPaperInfo = ZaDbPlotPaperInfo;
  virtual ZaResult getDeviceList(std::vector<ZaString>& names) = 0;
  virtual ZaResult getMediaList(const ZaString& device, std::vector<psvPaperInfo>& papers, bool flag) = 0;
  virtual ZaResult getDefaultMedia(const ZaString& device, ZaString& localeName) = 0;
  virtual ZaResult getMediaMargins(const ZaString& device, psvPaperInfo& paper) = 0;
  virtual ZaResult getPlotStyleSheetList(std::vector<ZaString>& names, ZaDbBaseHostAppServices* host) = 0;
  virtual ZaResult getPlotStyleSheetList(std::vector<ZaString>& names, ZaRxObject* database) = 0;
};

/// The validator interface. Every operation on a null page setup answers
/// eInvalidInput; setters need write access (the object's error otherwise)
/// and end with the derived plot data, whose result they answer.
class ZaDbPlotSettingsValidator : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPlotSettingsValidator);
  using PS = ZaDbPlotSettings;
  virtual ZaResult setPlotCfgName(PS* ps, const ZaString& device, const ZaString& media = ZaString()) = 0;
  virtual ZaResult setCanonicalMediaName(PS* ps, const ZaString& media) = 0;
  virtual ZaResult setPlotOrigin(PS* ps, double x, double y) = 0;
  virtual ZaResult setPlotPaperUnits(PS* ps, PS::PlotPaperUnits units) = 0;
  virtual ZaResult setPlotRotation(PS* ps, PS::PlotRotation rotation) = 0;
  virtual ZaResult setPlotCentered(PS* ps, bool centered) = 0;
  virtual ZaResult setPlotType(PS* ps, PS::PlotType type) = 0;
  virtual ZaResult setPlotWindowArea(PS* ps, double x1, double y1, double x2, double y2) = 0;
  virtual ZaResult setPlotViewName(PS* ps, const ZaString& viewName) = 0;
  virtual ZaResult setUseStandardScale(PS* ps, bool on) = 0;
  virtual ZaResult setCustomPrintScale(PS* ps, double numerator, double denominator) = 0;
  virtual ZaResult setCurrentStyleSheet(PS* ps, const ZaString& name) = 0;
  virtual ZaResult setStdScaleType(PS* ps, PS::StdScaleType type) = 0;
  virtual ZaResult setStdScale(PS* ps, double scale) = 0;
  virtual void plotDeviceList(std::vector<const ZaString*>& names) = 0;
  virtual ZaResult canonicalMediaNameList(PS* ps, std::vector<const ZaString*>& names) = 0;
  virtual ZaString getLocaleMediaName(PS* ps, const ZaString& canonicalName) = 0;
  virtual ZaString getLocaleMediaName(PS* ps, int index) = 0;
  virtual ZaResult setClosestMediaName(PS* ps, double width, double height, PS::PlotPaperUnits units,
                                       bool matchPrintableArea) = 0;
  virtual ZaResult plotStyleSheetList(std::vector<const ZaString*>& names) = 0;
  virtual void refreshLists(PS* ps) = 0;
  virtual ZaResult setZoomToPaperOnUpdate(PS* ps, bool on) = 0;
  virtual ZaResult setDefaultPlotConfig(PS* ps) = 0;
};

/// The validator. Without a device extension only the device "None"
/// exists, with the built-in paper list. One recursive mutex serialises
/// the public operations.
class ZaDbPlotSettingsValidatorImpl : public ZaDbPlotSettingsValidator {
 public:
  /// The device list starts as after refreshLists without an extension.
  ZaDbPlotSettingsValidatorImpl() : m_devices{ZaString(L"None")} {}
  ZaResult setPlotCfgName(PS* ps, const ZaString& device, const ZaString& media = ZaString()) override;
  ZaResult setCanonicalMediaName(PS* ps, const ZaString& media) override;
  ZaResult setPlotOrigin(PS* ps, double x, double y) override;
  ZaResult setPlotPaperUnits(PS* ps, PS::PlotPaperUnits units) override;
  ZaResult setPlotRotation(PS* ps, PS::PlotRotation rotation) override;
  ZaResult setPlotCentered(PS* ps, bool centered) override;
  ZaResult setPlotType(PS* ps, PS::PlotType type) override;
  ZaResult setPlotWindowArea(PS* ps, double x1, double y1, double x2, double y2) override;
  /// Outside a database throws ZaError(eNoDatabase).
  ZaResult setPlotViewName(PS* ps, const ZaString& viewName) override;
  ZaResult setUseStandardScale(PS* ps, bool on) override;
  ZaResult setCustomPrintScale(PS* ps, double numerator, double denominator) override;
  ZaResult setCurrentStyleSheet(PS* ps, const ZaString& name) override;
  ZaResult setStdScaleType(PS* ps, PS::StdScaleType type) override;
  ZaResult setStdScale(PS* ps, double scale) override;
  void plotDeviceList(std::vector<const ZaString*>& names) override;
  ZaResult canonicalMediaNameList(PS* ps, std::vector<const ZaString*>& names) override;
  ZaString getLocaleMediaName(PS* ps, const ZaString& canonicalName) override;
  ZaString getLocaleMediaName(PS* ps, int index) override;
  ZaResult setClosestMediaName(PS* ps, double width, double height, PS::PlotPaperUnits units,
                               bool matchPrintableArea) override;
  ZaResult plotStyleSheetList(std::vector<const ZaString*>& names) override;
  void refreshLists(PS* ps) override;
  ZaResult setZoomToPaperOnUpdate(PS* ps, bool on) override;
  ZaResult setDefaultPlotConfig(PS* ps) override;

  /// The paper image origin, scale to fit and centred origin that follow
  /// from the page setup and the view it plots. Runs under the mutex.
  ZaResult recalculatePlotData(PS* ps);
  ZaResult setCanonicalMediaName(PS* ps, const ZaString& media, bool setRequested);

 private:
  ZaDbPlotSettingsValidatorPE* extension() const;
  ZaResult updateActiveDeviceMediaIndexes(PS* ps, bool withMedia);
  ZaResult changeActiveDevice(PS* ps, const ZaString& name);
  ZaResult changeActiveMedia(const ZaString& name);
  ZaResult updateMediaListForActiveDevice(PS* ps);
  ZaString chooseMedia(PS* ps, const ZaString& device);
  void switchUserMedia(PS* ps, const ZaString& media);
  void takePaper(PS* ps, const ZaDbPlotPaperInfo& paper);
  ZaResult recalculateIfResident(PS* ps);

  std::recursive_mutex m_mutex;
  std::vector<ZaString> m_styleSheets;
  std::vector<ZaString> m_devices;
  std::vector<ZaDbPlotPaperInfo> m_media;
  int m_activeMedia = -1;
  int m_activeDevice = -1;
};
