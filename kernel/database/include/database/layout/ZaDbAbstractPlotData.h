// The plot-data protocol: page setups, layouts and viewports read and
// write their plot settings (scale, style sheet, shade plot, hidden lines,
// transparency, lineweights) alike, and `ZaDbSetPlotSettingsPE` writes the
// device and paper fields of a page setup without the validator's checks,
// for importers that take them from another format.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/object/ZaDbObjectId.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "runtime/text/ZaString.h"

class ZaGePoint2d;

/// The plot-data protocol. Every operation takes the plotted object first
/// and throws ZaError_NotThatKindOfClass for an object of another kind;
/// scales are given as page setup scale types.
class ZaDbAbstractPlotData : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractPlotData);
  using PS = ZaDbPlotSettings;
  /// Copies scale, style sheet, shade plot, hidden lines, transparency and
  /// lineweights of `source`, read through its own protocol.
  virtual void setProps(ZaRxObject* destination, const ZaRxObject* source) const;
  virtual bool useStandardScale(const ZaRxObject* object) const = 0;
  virtual double customScale(const ZaRxObject* object) const = 0;
  virtual void setCustomScale(ZaRxObject* object, double scale) const = 0;
  virtual PS::StdScaleType standardScale(const ZaRxObject* object) const = 0;
  virtual void setStandardScale(ZaRxObject* object, PS::StdScaleType type) const = 0;
  virtual ZaString styleSheet(const ZaRxObject* object) const = 0;
  virtual void setStyleSheet(ZaRxObject* object, const ZaString& name) const = 0;
  virtual PS::ShadePlotType shadePlot(const ZaRxObject* object) const = 0;
  virtual void setShadePlot(ZaRxObject* object, PS::ShadePlotType type) const = 0;
  virtual ZaDbObjectId shadePlotId(const ZaRxObject* object) const = 0;
  virtual void setShadePlot(ZaRxObject* object, PS::ShadePlotType type, const ZaDbObjectId& id) const = 0;
  virtual bool plotHiddenLines(const ZaRxObject* object) const = 0;
  virtual void setPlotHiddenLines(ZaRxObject* object, bool on) const = 0;
  virtual bool plotWireframe(const ZaRxObject* object) const = 0;
  virtual bool plotAsRaster(const ZaRxObject* object) const = 0;
  virtual bool plotTransparency(const ZaRxObject* object) const = 0;
  virtual void setPlotTransparency(ZaRxObject* object, bool on) const = 0;
  virtual bool plotLineweights(const ZaRxObject* object) const = 0;
  virtual void setPlotLineweights(ZaRxObject* object, bool on) const = 0;
  virtual bool modelType(const ZaRxObject* object) const = 0;
  virtual void setModelType(ZaRxObject* object, bool on) const = 0;
};

/// A page setup or layout as plot data. Scale and style sheet are not
/// written through it (the validator keeps them consistent); a paper
/// layout's shade plot reads as shown, since its viewports decide.
class ZaDbAbstractPlotDataForDbPlotSettings : public ZaDbAbstractPlotData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractPlotDataForDbPlotSettings);
  bool useStandardScale(const ZaRxObject* object) const override;
  double customScale(const ZaRxObject* object) const override;
  void setCustomScale(ZaRxObject*, double) const override {}
  PS::StdScaleType standardScale(const ZaRxObject* object) const override;
  void setStandardScale(ZaRxObject*, PS::StdScaleType) const override {}
  ZaString styleSheet(const ZaRxObject* object) const override;
  void setStyleSheet(ZaRxObject*, const ZaString&) const override {}
  PS::ShadePlotType shadePlot(const ZaRxObject* object) const override;
  void setShadePlot(ZaRxObject* object, PS::ShadePlotType type) const override;
  ZaDbObjectId shadePlotId(const ZaRxObject* object) const override;
  void setShadePlot(ZaRxObject* object, PS::ShadePlotType type, const ZaDbObjectId& id) const override;
  bool plotHiddenLines(const ZaRxObject* object) const override;
  void setPlotHiddenLines(ZaRxObject* object, bool on) const override;
  bool plotWireframe(const ZaRxObject* object) const override;
  bool plotAsRaster(const ZaRxObject* object) const override;
  bool plotTransparency(const ZaRxObject* object) const override;
  void setPlotTransparency(ZaRxObject* object, bool on) const override;
  bool plotLineweights(const ZaRxObject* object) const override;
  void setPlotLineweights(ZaRxObject* object, bool on) const override;
  bool modelType(const ZaRxObject* object) const override;
  void setModelType(ZaRxObject* object, bool on) const override;
};

/// A viewport entity as plot data: its own scale, style sheet and shading;
/// transparency and lineweights are those of its layout.
class ZaDbAbstractPlotDataForDbViewport : public ZaDbAbstractPlotData {
 public:
  ZA_DECLARE_MEMBERS(ZaDbAbstractPlotDataForDbViewport);
  bool useStandardScale(const ZaRxObject* object) const override;
  double customScale(const ZaRxObject* object) const override;
  void setCustomScale(ZaRxObject* object, double scale) const override;
  PS::StdScaleType standardScale(const ZaRxObject* object) const override;
  void setStandardScale(ZaRxObject* object, PS::StdScaleType type) const override;
  ZaString styleSheet(const ZaRxObject* object) const override;
  void setStyleSheet(ZaRxObject* object, const ZaString& name) const override;
  PS::ShadePlotType shadePlot(const ZaRxObject* object) const override;
  void setShadePlot(ZaRxObject* object, PS::ShadePlotType type) const override;
  ZaDbObjectId shadePlotId(const ZaRxObject* object) const override;
  void setShadePlot(ZaRxObject* object, PS::ShadePlotType type, const ZaDbObjectId& id) const override;
  bool plotHiddenLines(const ZaRxObject* object) const override;
  void setPlotHiddenLines(ZaRxObject* object, bool on) const override;
  bool plotWireframe(const ZaRxObject* object) const override;
  bool plotAsRaster(const ZaRxObject* object) const override;
  bool plotTransparency(const ZaRxObject* object) const override;
  void setPlotTransparency(ZaRxObject* object, bool on) const override;
  bool plotLineweights(const ZaRxObject* object) const override;
  void setPlotLineweights(ZaRxObject* object, bool on) const override;
  bool modelType(const ZaRxObject*) const override { return true; }
  void setModelType(ZaRxObject*, bool) const override {}
};

/// Direct writes of a page setup's device and paper fields: values are
/// stored as given. Each answers eNullPtr for a null page setup and
/// asserts that it is open for write.
class ZaDbSetPlotSettingsPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSetPlotSettingsPE);
  using PS = ZaDbPlotSettings;
  virtual ZaResult setPlotCfgName(PS* ps, const ZaString& name) const;
  virtual ZaResult setPlotLayoutFlags(PS* ps, std::uint16_t flags) const;
  virtual ZaResult setMargins(PS* ps, double left, double bottom, double right, double top) const;
  virtual ZaResult setPlotPaperSize(PS* ps, double width, double height) const;
  virtual ZaResult setMediaName(PS* ps, const ZaString& name) const;
  virtual ZaResult setOrigin(PS* ps, const ZaGePoint2d& origin) const;
  virtual ZaResult setPlotPaperUnits(PS* ps, PS::PlotPaperUnits units) const;
  virtual ZaResult setPlotRotation(PS* ps, PS::PlotRotation rotation) const;
  virtual ZaResult setPlotType(PS* ps, PS::PlotType type) const;
  virtual ZaResult setPlotWindowArea(PS* ps, double xmin, double ymin, double xmax, double ymax) const;
  virtual ZaResult setPlotView(PS* ps, const ZaDbObjectId& viewId) const;
  virtual ZaResult setPrintScale(PS* ps, double numerator, double denominator) const;
  virtual ZaResult setStyleSheet(PS* ps, const ZaString& name) const;
  virtual ZaResult setScaleType(PS* ps, PS::StdScaleType type) const;
  virtual ZaResult setScaleFactor(PS* ps, double factor) const;
};

/// Whether a shade plot object draws as wireframe: render settings do
/// not, a visual style does when it is a wireframe style or has neither
/// lighting nor more than isolines. Throws when the object does not open.
bool zadbShadePlotDrawsWireframe(const ZaDbObjectId& shadePlotId);

/// Registers the protocol classes and attaches them to the page setup and
/// viewport classes (registered before); the reverse takes them off.
void zaDbRegisterPlotDataPE();
void zaDbUnregisterPlotDataPE();
