// The small protocol extensions through which format-neutral code reaches
// layers, visual styles, materials, linetypes, layouts, plot settings,
// annotation scales, blocks, block references, sort tables, long
// transactions, hatches and geographic-data export of either database
// kind, with the base implementations the database kinds derive from.
#pragma once

#include <cstdint>

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/base/ZaArray.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGePoint2d.h"
#include "runtime/base/ZaResult.h"

// Lets general code question and change drawing objects that it holds only as ZaRxObject. The
// object under work is the first argument of each operation, and the extension classes spell out
// no fields, so state belongs to the objects and not to the extension. Pure virtual interfaces
// state the contract; for layers, visual styles, materials, linetypes, layouts and plot settings a
// companion class ending in Impl supplies fallbacks that a database kind overrides where it can do
// better. Links to other records travel as ZaDbStub pointers. Failure shows in two ways, so
// callers must handle both: a thrown ZaError, or a returned ZaResult.
class ZaDbStub;
// These types appear below only behind pointers and references, so their names are enough here.
// Code that builds one or touches its members must include the header of that type itself.
class ZaGiAuxiliaryData;
class ZaGiLinetype;
class ZaGeExtents3d;
class ZaGePoint3d;
class ZaGeCurve2d;

/// Layers. A missing capability throws ZaError(eNotImplementedYet).
class ZaDbBaseLayerPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLayerPE);
  // The one form of name that a layer extension must supply; the overload below it has a body
  // elsewhere and needs no override.
  virtual ZaString name(const ZaRxObject* object) const = 0;
  /// name (object); the auxiliary data is not used.
  virtual ZaString name(const ZaRxObject* object, ZaGiAuxiliaryData* auxData) const;
  virtual bool isOff(const ZaRxObject* object) const = 0;
  virtual bool isFrozen(const ZaRxObject* object) const = 0;
  // Const refers to the extension, not to the layer: the layer comes in as a non-const pointer and
  // is what changes. An override has to keep the const, or it no longer matches this signature.
  virtual void setIsOff(ZaRxObject* object, bool off) const = 0;
  virtual void setIsFrozen(ZaRxObject* object, bool frozen) const = 0;
  // Fills a linetype object that the caller owns and passes by reference. With no return value, an
  // exception is the only way to report failure.
  virtual void getLineType(ZaRxObject* object, ZaGiLinetype& linetype) const = 0;
};

/// Every layer on and thawed; name, setIsOff and getLineType throw
/// ZaError(eNotImplementedYet); setIsFrozen does nothing.
class ZaBaseLayerPEImpl : public ZaDbBaseLayerPE {
 public:
  ZA_DECLARE_MEMBERS(ZaBaseLayerPEImpl);
  using ZaDbBaseLayerPE::name;
  // Declaring this form would hide the inherited overload that takes auxiliary data; the
  // using-declaration above keeps both callable on this class.
  ZaString name(const ZaRxObject* object) const override;
  bool isOff(const ZaRxObject* object) const override;
  bool isFrozen(const ZaRxObject* object) const override;
  void setIsOff(ZaRxObject* object, bool off) const override;
  // Unlike setIsOff, a request to freeze gives the caller no sign that it was ignored. Reading
  // isFrozen back, which stays false, is the way to notice it.
  void setIsFrozen(ZaRxObject* object, bool frozen) const override;
  void getLineType(ZaRxObject* object, ZaGiLinetype& linetype) const override;
};

/// Visual styles.
class ZaDbBaseVisualStylePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseVisualStylePE);
  virtual ZaString name(const ZaRxObject* object) const = 0;
  virtual bool isInternal(const ZaRxObject* object) const = 0;
};

/// Both operations throw ZaError(eNotImplementedYet).
class ZaBaseVisualStylePEImpl : public ZaDbBaseVisualStylePE {
 public:
  ZA_DECLARE_MEMBERS(ZaBaseVisualStylePEImpl);
  ZaString name(const ZaRxObject* object) const override;
  bool isInternal(const ZaRxObject* object) const override;
};

/// Materials.
class ZaDbBaseMaterialPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseMaterialPE);
  virtual ZaString name(const ZaRxObject* object) const = 0;
  virtual bool isDefault(const ZaRxObject* object) const = 0;
};

/// Both operations throw ZaError(eNotImplementedYet).
class ZaBaseMaterialPEImpl : public ZaDbBaseMaterialPE {
 public:
  ZA_DECLARE_MEMBERS(ZaBaseMaterialPEImpl);
  ZaString name(const ZaRxObject* object) const override;
  bool isDefault(const ZaRxObject* object) const override;
};

/// Linetypes.
class ZaDbBaseLinetypePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLinetypePE);
  virtual ZaString name(const ZaRxObject* object) const = 0;
};

/// name throws ZaError(eNotImplementedYet).
class ZaBaseLinetypePEImpl : public ZaDbBaseLinetypePE {
 public:
  ZA_DECLARE_MEMBERS(ZaBaseLinetypePEImpl);
  ZaString name(const ZaRxObject* object) const override;
};

/// Layouts with their plot settings.
class ZaDbBaseLayoutPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLayoutPE);
  // The numbers are the plot paper unit codes that DXF page setups store, so they must not be
  // reordered.
  enum PlotPaperUnits { kInches = 0, kMillimeters = 1, kPixels = 2 };
  // The value counts quarter turns, so degrees are value times 90: k270degrees is 3, and 3 * 90 =
  // 270.
  enum PlotRotation { k0degrees = 0, k90degrees = 1, k180degrees = 2, k270degrees = 3 };
  enum PlotType { kDisplay = 0, kExtents = 1, kLimits = 2, kView = 3, kWindow = 4, kLayout = 5 };
  // Only two codes have names, and they are not consecutive. A switch over this type needs a
  // default branch, because a stored code between 0 and 16 is a legal value of the enum without a
  // name.
  enum StdScaleType { kScaleToFit = 0, k1_1 = 16 };

  virtual ZaString name(const ZaRxObject* layout) = 0;
  virtual bool isModelLayout(const ZaRxObject* layout) = 0;
  virtual bool printLineweights(const ZaRxObject* layout) = 0;
  virtual bool showPlotStyles(const ZaRxObject* layout) = 0;
  virtual ZaString paperName(const ZaRxObject* layout) = 0;
  // The one const operation of this interface. An override must repeat the const; without it the
  // function would be a different one, which the override keyword turns into a compile error.
  virtual void getPaperSize(const ZaRxObject* layout, double& width, double& height) const = 0;
  virtual PlotRotation plotRotation(const ZaRxObject* layout) = 0;
  virtual double getTopMargin(const ZaRxObject* layout) = 0;
  virtual double getRightMargin(const ZaRxObject* layout) = 0;
  virtual double getBottomMargin(const ZaRxObject* layout) = 0;
  virtual double getLeftMargin(const ZaRxObject* layout) = 0;
  virtual bool isOverallVPortErased(const ZaRxObject* layout) = 0;
  virtual void getGeomExtents(const ZaRxObject* layout, ZaGeExtents3d& extents) = 0;
  virtual bool useStandardScale(const ZaRxObject* layout) = 0;
  // Yields the scale as a single number, whereas getCustomPrintScale yields a numerator and
  // denominator pair; the two results are not interchangeable.
  virtual void getStdScale(const ZaRxObject* layout, double& scale) = 0;
  virtual void getCustomPrintScale(const ZaRxObject* layout, double& numerator, double& denominator) = 0;
  virtual PlotType plotType(const ZaRxObject* layout) = 0;
  // Keeps the return value free for a status. plotType has only its value to return, and there 0
  // is kDisplay, an ordinary type, so it cannot serve as an error mark.
  virtual ZaResult getPlotType(const ZaRxObject* layout, PlotType& type) = 0;
  virtual ZaString getPlotViewName(const ZaRxObject* layout) = 0;
  virtual void getPlotWindowArea(const ZaRxObject* layout, double& xmin, double& ymin, double& xmax,
                                 double& ymax) = 0;
  virtual void getPlotOrigin(const ZaRxObject* layout, double& x, double& y) = 0;
  virtual void getPlotPaperSize(const ZaRxObject* layout, double& width, double& height) = 0;
  virtual PlotPaperUnits plotPaperUnits(const ZaRxObject* layout) = 0;
  // Same split as getPlotType: the status is returned and the unit goes out by reference, since 0
  // already means kInches.
  virtual ZaResult getPlotPaperUnits(const ZaRxObject* layout, PlotPaperUnits& units) = 0;
  // Gives the id of the layout's block, not the opened block. ZaDbBaseBlockPE::getLayoutId asks
  // the opposite question, from block to layout.
  virtual ZaDbStub* getBlockId(const ZaRxObject* layout) = 0;
  virtual bool scalePSLinetypes(const ZaRxObject* layout) = 0;
  virtual bool getApproxExtents(const ZaRxObject* layout, ZaGePoint3d& extMin, ZaGePoint3d& extMax) = 0;
  virtual ZaResult getStdScaleType(const ZaRxObject* layout, StdScaleType& type) = 0;
  virtual bool scaleLineweights(const ZaRxObject* layout) = 0;
};

/// Layout defaults: value operations throw ZaError(eNotImplementedYet);
/// getPlotType and getPlotPaperUnits turn a throw of plotType or
/// plotPaperUnits into a returned code. name, isModelLayout and getBlockId
/// stay abstract.
class ZaBaseLayoutPEImpl : public ZaDbBaseLayoutPE {
 public:
  ZA_DECLARE_MEMBERS(ZaBaseLayoutPEImpl);
  bool printLineweights(const ZaRxObject* layout) override;
  bool showPlotStyles(const ZaRxObject* layout) override;
  ZaString paperName(const ZaRxObject* layout) override;
  void getPaperSize(const ZaRxObject* layout, double& width, double& height) const override;
  PlotRotation plotRotation(const ZaRxObject* layout) override;
  double getTopMargin(const ZaRxObject* layout) override;
  double getRightMargin(const ZaRxObject* layout) override;
  double getBottomMargin(const ZaRxObject* layout) override;
  double getLeftMargin(const ZaRxObject* layout) override;
  bool isOverallVPortErased(const ZaRxObject* layout) override;
  void getGeomExtents(const ZaRxObject* layout, ZaGeExtents3d& extents) override;
  bool useStandardScale(const ZaRxObject* layout) override;
  void getStdScale(const ZaRxObject* layout, double& scale) override;
  void getCustomPrintScale(const ZaRxObject* layout, double& numerator, double& denominator) override;
  PlotType plotType(const ZaRxObject* layout) override;
  ZaResult getPlotType(const ZaRxObject* layout, PlotType& type) override;
  ZaString getPlotViewName(const ZaRxObject* layout) override;
  void getPlotWindowArea(const ZaRxObject* layout, double& xmin, double& ymin, double& xmax,
                         double& ymax) override;
  void getPlotOrigin(const ZaRxObject* layout, double& x, double& y) override;
  void getPlotPaperSize(const ZaRxObject* layout, double& width, double& height) override;
  PlotPaperUnits plotPaperUnits(const ZaRxObject* layout) override;
  ZaResult getPlotPaperUnits(const ZaRxObject* layout, PlotPaperUnits& units) override;
  bool scalePSLinetypes(const ZaRxObject* layout) override;
  bool getApproxExtents(const ZaRxObject* layout, ZaGePoint3d& extMin, ZaGePoint3d& extMax) override;
  ZaResult getStdScaleType(const ZaRxObject* layout, StdScaleType& type) override;
  /// False.
  bool scaleLineweights(const ZaRxObject* layout) override;
};

/// Changes of plot settings; every operation returns a ZaResult.
class ZaDbSetBasePlotSettingsPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSetBasePlotSettingsPE);
  using Layout = ZaDbBaseLayoutPE;
  // The setters report through their result and not by throwing, so a caller that drops the result
  // misses a refused change.
  virtual ZaResult setPlotCfgName(ZaRxObject* settings, const ZaString& name) = 0;
  // The flags go in as one word, and neither this interface nor the layout one hands that word
  // back. A caller that wants to change a single flag must know the others already.
  virtual ZaResult setPlotLayoutFlags(ZaRxObject* settings, std::int16_t flags) = 0;
  // The order is left, bottom, right, top, while the layout getters are listed top, right, bottom,
  // left. All four are doubles, so a mix-up compiles: passing 10, 20, 30, 40 meant as top, right,
  // bottom, left would set left 10, bottom 20, right 30 and top 40.
  virtual ZaResult setMargins(ZaRxObject* settings, double left, double bottom, double right, double top) = 0;
  virtual ZaResult setPlotPaperSize(ZaRxObject* settings, double width, double height) = 0;
  virtual ZaResult setMediaName(ZaRxObject* settings, const ZaString& name) = 0;
  virtual ZaResult setOrigin(ZaRxObject* settings, const ZaGePoint2d& origin) = 0;
  // The enums are those of the layout interface, so a value read with plotPaperUnits can be passed
  // here without a cast. The same holds for rotation, plot type and standard scale.
  virtual ZaResult setPlotPaperUnits(ZaRxObject* settings, Layout::PlotPaperUnits units) = 0;
  virtual ZaResult setPlotRotation(ZaRxObject* settings, Layout::PlotRotation rotation) = 0;
  virtual ZaResult setPlotType(ZaRxObject* settings, Layout::PlotType type) = 0;
  // Takes the corners in the order getPlotWindowArea gives them, so the four values can be passed
  // straight on.
  virtual ZaResult setPlotWindowArea(ZaRxObject* settings, double xmin, double ymin, double xmax,
                                     double ymax) = 0;
  // Wants the id of the view, whereas getPlotViewName yields its name. Copying this setting from
  // one layout to another therefore needs a lookup of the name in the target drawing.
  virtual ZaResult setPlotView(ZaRxObject* settings, ZaDbStub* viewId) = 0;
  virtual ZaResult setPrintScale(ZaRxObject* settings, double numerator, double denominator) = 0;
  virtual ZaResult setStyleSheet(ZaRxObject* settings, const ZaString& name) = 0;
  virtual ZaResult setStdScaleType(ZaRxObject* settings, Layout::StdScaleType type) = 0;
  virtual ZaResult setScaleFactor(ZaRxObject* settings, double factor) = 0;
};

/// Every setter returns eNotImplementedYet and changes nothing.
class ZaSetBasePlotSettingsPEImpl : public ZaDbSetBasePlotSettingsPE {
 public:
  ZA_DECLARE_MEMBERS(ZaSetBasePlotSettingsPEImpl);
  // Each pure setter of the interface has a body here, so a derived class overrides just those it
  // supports. A setter added to the interface needs a line here too, or the class becomes
  // abstract. Parameters stay unnamed because no body reads them.
  ZaResult setPlotCfgName(ZaRxObject*, const ZaString&) override { return eNotImplementedYet; }
  ZaResult setPlotLayoutFlags(ZaRxObject*, std::int16_t) override { return eNotImplementedYet; }
  ZaResult setMargins(ZaRxObject*, double, double, double, double) override { return eNotImplementedYet; }
  ZaResult setPlotPaperSize(ZaRxObject*, double, double) override { return eNotImplementedYet; }
  ZaResult setMediaName(ZaRxObject*, const ZaString&) override { return eNotImplementedYet; }
  ZaResult setOrigin(ZaRxObject*, const ZaGePoint2d&) override { return eNotImplementedYet; }
  ZaResult setPlotPaperUnits(ZaRxObject*, Layout::PlotPaperUnits) override { return eNotImplementedYet; }
  ZaResult setPlotRotation(ZaRxObject*, Layout::PlotRotation) override { return eNotImplementedYet; }
  ZaResult setPlotType(ZaRxObject*, Layout::PlotType) override { return eNotImplementedYet; }
  ZaResult setPlotWindowArea(ZaRxObject*, double, double, double, double) override { return eNotImplementedYet; }
  ZaResult setPlotView(ZaRxObject*, ZaDbStub*) override { return eNotImplementedYet; }
  ZaResult setPrintScale(ZaRxObject*, double, double) override { return eNotImplementedYet; }
  ZaResult setStyleSheet(ZaRxObject*, const ZaString&) override { return eNotImplementedYet; }
  ZaResult setStdScaleType(ZaRxObject*, Layout::StdScaleType) override { return eNotImplementedYet; }
  ZaResult setScaleFactor(ZaRxObject*, double) override { return eNotImplementedYet; }
};

/// Annotation scales; no class of the system implements it.
class ZaDbBaseAnnotationScalePE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseAnnotationScalePE);
  /// The scale's drawing-units-per-paper-unit factor.
  virtual double scaleFactor(const ZaRxObject* scale) const = 0;
};

/// Blocks.
class ZaDbBaseBlockPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseBlockPE);
  virtual bool isBlockReferenceAdded(ZaRxObject* block) const = 0;
  virtual bool isFromExternalReference(const ZaRxObject* block) const = 0;
  // Typed as the general ZaRxObject because the class of the database differs by kind. It is a
  // plain pointer, so the signature hands the caller no counted reference.
  virtual ZaRxObject* xrefDatabase(const ZaRxObject* block) const = 0;
  virtual ZaDbStub* getLayoutId(const ZaRxObject* block) const = 0;
  virtual bool isAnonymous(const ZaRxObject* block) const = 0;
  virtual ZaString getName(const ZaRxObject* block) const = 0;
};

/// Block references.
class ZaDbBaseBlockRefPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseBlockRefPE);
  virtual ZaDbStub* blockId(const ZaRxObject* ref) const = 0;
  virtual ZaGeMatrix3d blockTransform(const ZaRxObject* ref) const = 0;
  // The iterator comes back in a smart pointer, so the caller has nothing to delete. skipErased
  // chooses whether erased attributes are left out.
  virtual ZaRxIteratorPtr newAttribIterator(const ZaRxObject* ref, bool skipErased) const = 0;
  // Takes an arbitrary object, not a block reference like the neighbouring operations, so it can
  // be asked of something met while walking a block.
  virtual bool isAttribute(const ZaRxObject* object) const = 0;
  virtual bool isGeneric(const ZaRxObject* ref) const = 0;
  virtual bool isMInsert(const ZaRxObject* ref) const = 0;
  virtual bool isBasic(const ZaRxObject* ref) const = 0;
  // Worth asking before descending into nested blocks: a reference that leads back to its own
  // block would make a plain recursive walk endless.
  virtual bool isSelfReferential(const ZaRxObject* ref) const = 0;
};

/// Sort tables.
class ZaDbBaseSortEntsPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseSortEntsPE);
  virtual ZaDbStub* blockId(const ZaRxObject* sortTable) const = 0;
};

/// Long transactions.
class ZaDbBaseLongTransactionPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLongTransactionPE);
  virtual ZaDbStub* destinationBlock(const ZaRxObject* transaction) const = 0;
  virtual ZaRxObject* getDatabase(const ZaRxObject* transaction) const = 0;
  // Tests one id directly, which spares the caller a walk with newWorkSetIterator.
  virtual bool workSetHas(const ZaRxObject* transaction, ZaDbStub* id) const = 0;
  /// True.
  virtual bool needsFading(const ZaRxObject* transaction, ZaDbStub* id) const;
  // Two adjacent bools: removed objects first, secondary ones second. Swapped arguments compile
  // without a warning.
  virtual ZaRxIteratorPtr newWorkSetIterator(const ZaRxObject* transaction, bool incRemoved,
                                             bool incSecondary) const = 0;
};

/// Hatches.
class ZaDbBaseHatchPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseHatchPE);
  // The count to loop over when calling loopTypeAt and getLoopAt, which take the index of a loop.
  virtual int numLoops(const ZaRxObject* hatch) const = 0;
  virtual int loopTypeAt(const ZaRxObject* hatch, int index) const = 0;
  // The array holds plain pointers, so destroying it frees no curve. Settle who deletes the curves
  // from the implementation in use before changing a caller.
  virtual void getLoopAt(const ZaRxObject* hatch, int index, ZaArray<ZaGeCurve2d*>& edges) const = 0;
  // The loop as a polyline: a bulge is the tangent of a quarter of the arc's angle. A straight
  // edge has 0, a half circle tan(45°) = 1 and a quarter circle tan(22.5°), about 0.414; the sign
  // gives the direction of turn.
  virtual void getLoopAt(const ZaRxObject* hatch, int index, ZaArray<ZaGePoint2d>& vertices,
                         ZaArray<double>& bulges) const = 0;
  virtual int hatchStyle(const ZaRxObject* hatch) const = 0;
  virtual bool isGradient(const ZaRxObject* hatch) const = 0;
  virtual bool isSolidFill(const ZaRxObject* hatch) const = 0;
  virtual bool isReallyHatch(const ZaRxObject* hatch) const = 0;
};

/// Geographic-data export; both operations return eNotImplementedYet.
class ZaDbBaseGeoDataExportPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseGeoDataExportPE);
  // Not pure, so a database kind without geographic data can use this class as it is. Check the
  // result before reading the text and the two numbers.
  virtual ZaResult getGeoDataParams(const ZaRxObject* object, ZaString& coordSystem, int& x, int& y);
  virtual ZaResult getGeoExtents(const ZaRxObject* object, ZaArray<ZaGePoint2d>& first,
                                 ZaArray<ZaGePoint2d>& second);
};
