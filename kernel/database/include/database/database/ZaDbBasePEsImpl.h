// The drawing database's implementations of the base protocol extensions
// of layers, linetypes, materials, visual styles, blocks and block
// references, attached by the core module. They hold no state and forward
// to the record or object; another class raises ZaError(eNotThatKindOfClass).
#pragma once

#include "database/root/ZaDbBasePEs.h"

class ZaDbBaseLayerPEImpl : public ZaBaseLayerPEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLayerPEImpl);
  using ZaDbBaseLayerPE::name;
  /// Empty for a null object.
  ZaString name(const ZaRxObject* object) const override;
  bool isOff(const ZaRxObject* object) const override;
  bool isFrozen(const ZaRxObject* object) const override;
  /// A layer open for read is upgraded for the change and downgraded again.
  void setIsOff(ZaRxObject* object, bool off) const override;
  void setIsFrozen(ZaRxObject* object, bool frozen) const override;
  /// The dashes of the layer's linetype as recorded (no annotation scale
  /// applied); an empty pattern when it does not open.
  void getLineType(ZaRxObject* object, ZaGiLinetype& linetype) const override;
};

class ZaDbBaseLinetypePEImpl : public ZaBaseLinetypePEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLinetypePEImpl);
  /// The record name; empty for an object of another class.
  ZaString name(const ZaRxObject* object) const override;
};

class ZaDbBaseMaterialPEImpl : public ZaBaseMaterialPEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseMaterialPEImpl);
  ZaString name(const ZaRxObject* object) const override;
  /// One of its drawing's by-block, by-layer and global materials.
  bool isDefault(const ZaRxObject* object) const override;
};

class ZaDbBaseVisualStylePEImpl : public ZaBaseVisualStylePEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseVisualStylePEImpl);
  ZaString name(const ZaRxObject* object) const override;
  bool isInternal(const ZaRxObject* object) const override;
};

class ZaDbBaseBlockPEImpl : public ZaDbBaseBlockPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseBlockPEImpl);
  bool isBlockReferenceAdded(ZaRxObject* block) const override;
  bool isFromExternalReference(const ZaRxObject* block) const override;
  ZaRxObject* xrefDatabase(const ZaRxObject* block) const override;
  ZaDbStub* getLayoutId(const ZaRxObject* block) const override;
  bool isAnonymous(const ZaRxObject* block) const override;
  ZaString getName(const ZaRxObject* block) const override;
};

/// Draw-order tables: the block a table orders.
class ZaDbBaseSortEntsPEImpl : public ZaDbBaseSortEntsPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseSortEntsPEImpl);
  ZaDbStub* blockId(const ZaRxObject* sortTable) const override;
};

class ZaDbBaseBlockRefPEImpl : public ZaDbBaseBlockRefPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseBlockRefPEImpl);
  ZaDbStub* blockId(const ZaRxObject* ref) const override;
  ZaGeMatrix3d blockTransform(const ZaRxObject* ref) const override;
  /// The reference's attributes as generic objects, erased ones returned
  /// too unless skipped.
  ZaRxIteratorPtr newAttribIterator(const ZaRxObject* ref, bool skipErased) const override;
  bool isAttribute(const ZaRxObject* object) const override;
  /// True.
  bool isGeneric(const ZaRxObject* ref) const override;
  /// The class is exactly the multi-insert's.
  bool isMInsert(const ZaRxObject* ref) const override;
  /// The class is exactly the block reference's.
  bool isBasic(const ZaRxObject* ref) const override;
  /// False.
  bool isSelfReferential(const ZaRxObject* ref) const override;
};

/// Long transactions as the graphics system asks about them; another class
/// of object raises ZaError(eNotThatKindOfClass).
class ZaDbBaseLongTransactionPEImpl : public ZaDbBaseLongTransactionPE {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLongTransactionPEImpl);
  ZaDbStub* destinationBlock(const ZaRxObject* transaction) const override;
  ZaRxObject* getDatabase(const ZaRxObject* transaction) const override;
  /// Entries marked removed and erased objects do not count.
  bool workSetHas(const ZaRxObject* transaction, ZaDbStub* id) const override;
  bool needsFading(const ZaRxObject* transaction, ZaDbStub* id) const override;
  /// The work set's objects opened for read (null for one that does not
  /// open).
  ZaRxIteratorPtr newWorkSetIterator(const ZaRxObject* transaction, bool incRemoved,
                                     bool incSecondary) const override;
};

/// A layout's page set-up read through the layout (ZaDbBaseLayoutPEImpl.cpp).
class ZaDbBaseLayoutPEImpl : public ZaBaseLayoutPEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbBaseLayoutPEImpl);
  ZaString name(const ZaRxObject* layout) override;
  /// The layout's block is its database's model space.
  bool isModelLayout(const ZaRxObject* layout) override;
  bool printLineweights(const ZaRxObject* layout) override;
  bool showPlotStyles(const ZaRxObject* layout) override;
  ZaString paperName(const ZaRxObject* layout) override;
  void getPaperSize(const ZaRxObject* layout, double& width, double& height) const override;
  PlotRotation plotRotation(const ZaRxObject* layout) override;
  double getTopMargin(const ZaRxObject* layout) override;
  double getRightMargin(const ZaRxObject* layout) override;
  double getBottomMargin(const ZaRxObject* layout) override;
  double getLeftMargin(const ZaRxObject* layout) override;
  /// A null overall viewport id counts as erased.
  bool isOverallVPortErased(const ZaRxObject* layout) override;
  /// The extents of the layout's block (opened for read; the open throws).
  void getGeomExtents(const ZaRxObject* layout, ZaGeExtents3d& extents) override;
  bool useStandardScale(const ZaRxObject* layout) override;
  void getStdScale(const ZaRxObject* layout, double& scale) override;
  void getCustomPrintScale(const ZaRxObject* layout, double& numerator, double& denominator) override;
  PlotType plotType(const ZaRxObject* layout) override;
  ZaString getPlotViewName(const ZaRxObject* layout) override;
  void getPlotWindowArea(const ZaRxObject* layout, double& xmin, double& ymin, double& xmax,
                         double& ymax) override;
  void getPlotOrigin(const ZaRxObject* layout, double& x, double& y) override;
  void getPlotPaperSize(const ZaRxObject* layout, double& width, double& height) override;
  PlotPaperUnits plotPaperUnits(const ZaRxObject* layout) override;
  ZaDbStub* getBlockId(const ZaRxObject* layout) override;
  bool scalePSLinetypes(const ZaRxObject* layout) override;
  /// The model layout answers its database's EXTMIN and EXTMAX, another
  /// layout its own; both copied out, then whether they make valid extents.
  bool getApproxExtents(const ZaRxObject* layout, ZaGePoint3d& extMin, ZaGePoint3d& extMax) override;
  ZaResult getStdScaleType(const ZaRxObject* layout, StdScaleType& type) override;
  bool scaleLineweights(const ZaRxObject* layout) override;
};

/// Page set-up changes through the page setup's ZaDbSetPlotSettingsPE; a
/// page setup open for read is upgraded to write and stays so.
class ZaDbSetBasePlotSettingsPEImpl : public ZaSetBasePlotSettingsPEImpl {
 public:
  ZA_DECLARE_MEMBERS(ZaDbSetBasePlotSettingsPEImpl);
  ZaResult setPlotCfgName(ZaRxObject* settings, const ZaString& name) override;
  ZaResult setPlotLayoutFlags(ZaRxObject* settings, std::int16_t flags) override;
  ZaResult setMargins(ZaRxObject* settings, double left, double bottom, double right, double top) override;
  ZaResult setPlotPaperSize(ZaRxObject* settings, double width, double height) override;
  ZaResult setMediaName(ZaRxObject* settings, const ZaString& name) override;
  ZaResult setOrigin(ZaRxObject* settings, const ZaGePoint2d& origin) override;
  ZaResult setPlotPaperUnits(ZaRxObject* settings, Layout::PlotPaperUnits units) override;
  ZaResult setPlotRotation(ZaRxObject* settings, Layout::PlotRotation rotation) override;
  ZaResult setPlotType(ZaRxObject* settings, Layout::PlotType type) override;
  ZaResult setPlotWindowArea(ZaRxObject* settings, double xmin, double ymin, double xmax, double ymax) override;
  ZaResult setPlotView(ZaRxObject* settings, ZaDbStub* viewId) override;
  ZaResult setPrintScale(ZaRxObject* settings, double numerator, double denominator) override;
  ZaResult setStyleSheet(ZaRxObject* settings, const ZaString& name) override;
  ZaResult setStdScaleType(ZaRxObject* settings, Layout::StdScaleType type) override;
  ZaResult setScaleFactor(ZaRxObject* settings, double factor) override;
};

/// Attaches the extensions to their classes; detaching runs backwards.
void zaDbRegisterBasePEs();
void zaDbUnregisterBasePEs();
