// The page setup: a named object holding what a plot (a PDF page) needs
// besides the drawing: device and paper, plot area, rotation, scale and
// plot style table. Every layout is a page setup too (ZaDbLayout.h).
#pragma once

#include <cstdint>

#include "database/filedeps/ZaFileDependency.h"
#include "database/object/ZaDbObject.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObjectImpl.h"
#include "geometry/basics/ZaGePoint2d.h"

class ZaDbPlotSettings;

/// The values of a page setup, with their defaults. The paper size,
/// margins and origin are kept in millimetres whatever the paper units.
struct ZaDbPlotSettingsData {
  ZaGePoint2d m_paperImageOrigin;
  double m_stdScaleFactor = 1.0;
  std::int16_t m_stdScaleType = 16;
  ZaString m_styleSheet;
  std::int16_t m_plotType = 5;
  std::int16_t m_plotRotation = 0;
  std::int16_t m_paperUnits = 0;
  double m_customDrawingUnits = 1.0;
  double m_customPaperUnits = 1.0;
  ZaGePoint2d m_windowMax;
  ZaGePoint2d m_windowMin;
  ZaGePoint2d m_plotOrigin;
  double m_paperHeight = 0.0;
  double m_paperWidth = 0.0;
  double m_topMargin = 0.0;
  double m_rightMargin = 0.0;
  double m_bottomMargin = 0.0;
  double m_leftMargin = 0.0;
  ZaDbObjectId m_plotViewId;
  ZaDbObjectId m_shadePlotId;
  ZaString m_canonicalMediaName;
  ZaString m_plotCfgName = L"none_device";
  /// The media last asked for through the validator; never in files.
  ZaString m_requestedMediaName;
  ZaString m_name;
  std::uint16_t m_plotFlags = 0x02B0;
  std::int16_t m_shadePlot = 0;
  std::int16_t m_shadePlotResLevel = 2;
  std::int16_t m_shadePlotCustomDPI = 300;
};

/// Record of a page setup. The validator and the layout write the fields
/// directly.
class ZaDbPlotSettingsImpl : public ZaDbObjectImpl, public ZaDbPlotSettingsData {
 public:
  static ZaDbPlotSettingsImpl* getImpl(const ZaDbPlotSettings* pageSetup);

  /// The device configuration file (names ending in ".pc3" only) and the
  /// style sheet in the drawing's file dependencies.
  ZaDb::FileDependency m_plotCfgDependency{ZaDbFileLiterals::FileDependency::kPlotConfig};
  ZaDb::FileDependency m_styleSheetDependency{ZaDbFileLiterals::FileDependency::kPlotStyle};
  /// Brings both dependencies to the names held; `count` enters them in
  /// the manager of `db` (setters and file reads), otherwise they only
  /// count as registered (copies and undo). A device name that is no
  /// ".pc3" file leaves the configuration dependency as it is.
  void syncFileDependencies(ZaDbDatabase* db, bool count);

  /// The `modelType` flag bit; a layout answers whether it shows model space.
  virtual bool isModelLayout() const;
  /// Reads the page setup's own DWG fields (after the object's).
  void dwgInPageSetup(ZaDbDwgFiler* filer);
  void dwgOutPageSetup(ZaDbDwgFiler* filer) const;
  /// Reads one DXF group of the page setup; false when the code is none of its.
  bool dxfInGroup(ZaDbDxfFiler* filer, int code);
  void dxfOutPageSetup(ZaDbDxfFiler* filer) const;
  /// The name of the plotted view record; empty when the id names none.
  ZaString plotViewName() const;
  /// Plots the view record `name` of `db` (erased records not found); a
  /// name that is no view clears the plot view. Throws when the view table
  /// does not open.
  void setPlotViewName(ZaDbDatabase* db, const ZaString& name);
  /// As setPlotViewName for names read from files: without a database or
  /// view table the plot view is cleared.
  void readPlotViewName(ZaDbDatabase* db, const ZaString& name);
  /// With SAVEROUNDTRIP on, an older file keeps the shade plot values it
  /// cannot carry in the xrecord "ACAD_XREC_ROUNDTRIP" of the extension
  /// dictionary; loading takes them back and removes the xrecord.
  void decomposeForSave(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version) override;
  void composeForLoad(ZaDbObject* object, ZaDb::SaveType saveType, ZaDb::DwgVersion version,
                      ZaAuditInfo* audit) override;
  using ZaDbObjectImpl::composeForLoad;

};

/// A page setup. Getters need read access, setters write access (the
/// object base throws otherwise). Device- and paper-dependent values are
/// set through the plot settings validator.
class ZaDbPlotSettings : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbPlotSettings);
  ZaDbPlotSettings();

  enum PlotPaperUnits { kInches = 0, kMillimeters = 1, kPixels = 2 };
  enum PlotRotation : int { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };
  enum PlotType { kDisplay = 0, kExtents = 1, kLimits = 2, kView = 3, kWindow = 4, kLayout = 5 };
  enum ShadePlotType { kAsDisplayed = 0, kWireframe = 1, kHidden = 2, kRendered = 3, kVisualStyle = 4, kRenderPreset = 5 };
  enum ShadePlotResLevel { kDraft = 0, kPreview = 1, kNormal = 2, kPresentation = 3, kMaximum = 4, kCustom = 5 };
  enum StdScaleType {
    kScaleToFit = 0, k1_128in_1ft, k1_64in_1ft, k1_32in_1ft, k1_16in_1ft, k3_32in_1ft, k1_8in_1ft, k3_16in_1ft,
    k1_4in_1ft, k3_8in_1ft, k1_2in_1ft, k3_4in_1ft, k1in_1ft, k3in_1ft, k6in_1ft, k1ft_1ft, k1_1, k1_2, k1_4,
    k1_5, k1_8, k1_10, k1_16, k1_20, k1_30, k1_40, k1_50, k1_100, k2_1, k4_1, k8_1, k10_1, k100_1, k1000_1,
    k1and1_2in_1ft
  };
  /// Bits of the plot layout flags.
  enum Flags : std::uint16_t {
    kPlotViewportBorders = 0x0001, kShowPlotStyles = 0x0002, kPlotCentered = 0x0004, kPlotHidden = 0x0008,
    kUseStandardScale = 0x0010, kPlotPlotStyles = 0x0020, kScaleLineweights = 0x0040, kPrintLineweights = 0x0080,
    kDrawViewportsFirst = 0x0200, kModelType = 0x0400, kZoomToPaperOnUpdate = 0x1000
  };

  ZaString getPlotSettingsName() const;
  void setPlotSettingsName(const ZaString& name);
  /// "None" for a stored "none_device" in any letter case.
  ZaString getPlotCfgName() const;
  /// The name of the plotted view, empty when there is none.
  ZaString getPlotViewName() const;
  ZaString getCanonicalMediaName() const;
  void getPlotPaperSize(double& width, double& height) const;
  void getPlotPaperMargins(double& left, double& bottom, double& right, double& top) const;
  double getLeftMargin() const { return impl(true)->m_leftMargin; }
  double getBottomMargin() const { return impl(true)->m_bottomMargin; }
  double getRightMargin() const { return impl(true)->m_rightMargin; }
  double getTopMargin() const { return impl(true)->m_topMargin; }
  void getPlotOrigin(double& x, double& y) const;
  PlotPaperUnits plotPaperUnits() const { return PlotPaperUnits(impl(true)->m_paperUnits); }
  PlotRotation plotRotation() const { return PlotRotation(impl(true)->m_plotRotation); }
  PlotType plotType() const { return PlotType(impl(true)->m_plotType); }
  /// Lower-left, then upper-right, as stored.
  void getPlotWindowArea(double& xmin, double& ymin, double& xmax, double& ymax) const;
  void getCustomPrintScale(double& numerator, double& denominator) const;
  ZaString getCurrentStyleSheet() const;
  StdScaleType stdScaleType() const { return StdScaleType(impl(true)->m_stdScaleType); }
  void getStdScale(double& factor) const { factor = impl(true)->m_stdScaleFactor; }
  ZaGePoint2d getPaperImageOrigin() const { return impl(true)->m_paperImageOrigin; }
  void setPaperImageOrigin(const ZaGePoint2d& origin);

  bool plotViewportBorders() const { return flag(kPlotViewportBorders); }
  bool showPlotStyles() const { return flag(kShowPlotStyles); }
  bool plotCentered() const { return flag(kPlotCentered); }
  bool plotHidden() const { return flag(kPlotHidden); }
  bool useStandardScale() const { return flag(kUseStandardScale); }
  bool plotPlotStyles() const { return flag(kPlotPlotStyles); }
  bool scaleLineweights() const { return flag(kScaleLineweights); }
  bool printLineweights() const { return flag(kPrintLineweights); }
  bool drawViewportsFirst() const { return flag(kDrawViewportsFirst); }
  bool modelType() const;
  void setPlotViewportBorders(bool on) { setFlag(kPlotViewportBorders, on); }
  void setShowPlotStyles(bool on) { setFlag(kShowPlotStyles, on); }
  void setPlotHidden(bool on) { setFlag(kPlotHidden, on); }
  void setPlotPlotStyles(bool on) { setFlag(kPlotPlotStyles, on); }
  void setScaleLineweights(bool on) { setFlag(kScaleLineweights, on); }
  void setPrintLineweights(bool on) { setFlag(kPrintLineweights, on); }
  void setDrawViewportsFirst(bool on) { setFlag(kDrawViewportsFirst, on); }
  void setModelType(bool on) { setFlag(kModelType, on); }

  ShadePlotType shadePlot() const { return ShadePlotType(impl(true)->m_shadePlot); }
  ShadePlotResLevel shadePlotResLevel() const { return ShadePlotResLevel(impl(true)->m_shadePlotResLevel); }
  std::int16_t shadePlotCustomDPI() const { return impl(true)->m_shadePlotCustomDPI; }
  ZaDbObjectId shadePlotId() const { return impl(true)->m_shadePlotId; }
  /// eInvalidInput for kVisualStyle and kRenderPreset (they need an object).
  ZaResult setShadePlot(ShadePlotType type);
  /// The id is kept only for kVisualStyle and kRenderPreset.
  ZaResult setShadePlot(ShadePlotType type, const ZaDbObjectId& id);
  void setShadePlotResLevel(ShadePlotResLevel level);
  /// Throws eNotApplicable unless the level is kCustom, eInvalidInput below 100.
  void setShadePlotCustomDPI(std::int16_t dpi);
  /// Whether the page setup plots as wireframe: without a shade plot
  /// object, else by it (see zadbShadePlotDrawsWireframe); throws when the
  /// object does not open. `plotAsRaster` is the opposite.
  bool plotWireframe() const;
  bool plotAsRaster() const { return !plotWireframe(); }
  /// Kept in the extended data of "PLOTTRANSPARENCY".
  bool plotTransparency() const;
  void setPlotTransparency(bool on);

  /// Stores the page setup in the database's plot settings dictionary
  /// under its name (made when missing).
  void addToPlotSettingsDict(ZaDbDatabase* db);

  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// The file dependencies count while the page setup lives.
  void subClose() override;
  ZaResult subErase(bool erasing) override;
  /// Without the page setup's subclass nothing more is read.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// Copies only the page setup part. A null source throws
  /// eNullObjectPointer, a source that is no page setup eWrongObjectType.
  void copyFrom(const ZaRxObject* source) override;

 protected:
  /// For derived classes with their own record.
  explicit ZaDbPlotSettings(ZaDbPlotSettingsImpl* impl) : ZaDbObject(impl) {}
  ZaDbPlotSettingsImpl* impl(bool forRead) const;
  ZaDbPlotSettingsImpl* writeImpl();

 private:
  bool flag(std::uint16_t bit) const { return (impl(true)->m_plotFlags & bit) != 0; }
  void setFlag(std::uint16_t bit, bool on);
};
