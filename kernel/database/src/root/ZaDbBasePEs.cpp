#include "database/root/ZaDbBasePEs.h"

#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseLayerPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaBaseLayerPEImpl, ZaDbBaseLayerPE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseVisualStylePE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaBaseVisualStylePEImpl, ZaDbBaseVisualStylePE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseMaterialPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaBaseMaterialPEImpl, ZaDbBaseMaterialPE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseLinetypePE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaBaseLinetypePEImpl, ZaDbBaseLinetypePE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseLayoutPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaBaseLayoutPEImpl, ZaDbBaseLayoutPE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbSetBasePlotSettingsPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaSetBasePlotSettingsPEImpl, ZaDbSetBasePlotSettingsPE)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseAnnotationScalePE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseBlockPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseBlockRefPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseSortEntsPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseLongTransactionPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseHatchPE, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbBaseGeoDataExportPE, ZaRxObject)

namespace {
[[noreturn]] void basePEsNotImplemented() { throw ZaError(eNotImplementedYet); }

// Runs a value getter and stores its answer, turning a thrown ZaError into
// its code with the output untouched.
template <class T, class Get>
ZaResult storeOrCode(T& out, Get get) {
  try {
    out = get();
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}
}  // namespace

ZaString ZaDbBaseLayerPE::name(const ZaRxObject* object, ZaGiAuxiliaryData*) const { return name(object); }

ZaString ZaBaseLayerPEImpl::name(const ZaRxObject*) const { basePEsNotImplemented(); }
bool ZaBaseLayerPEImpl::isOff(const ZaRxObject*) const { return false; }
bool ZaBaseLayerPEImpl::isFrozen(const ZaRxObject*) const { return false; }
void ZaBaseLayerPEImpl::setIsOff(ZaRxObject*, bool) const { basePEsNotImplemented(); }
void ZaBaseLayerPEImpl::setIsFrozen(ZaRxObject*, bool) const {}
void ZaBaseLayerPEImpl::getLineType(ZaRxObject*, ZaGiLinetype&) const { basePEsNotImplemented(); }

ZaString ZaBaseVisualStylePEImpl::name(const ZaRxObject*) const { basePEsNotImplemented(); }
bool ZaBaseVisualStylePEImpl::isInternal(const ZaRxObject*) const { basePEsNotImplemented(); }
ZaString ZaBaseMaterialPEImpl::name(const ZaRxObject*) const { basePEsNotImplemented(); }
bool ZaBaseMaterialPEImpl::isDefault(const ZaRxObject*) const { basePEsNotImplemented(); }
ZaString ZaBaseLinetypePEImpl::name(const ZaRxObject*) const { basePEsNotImplemented(); }

bool ZaBaseLayoutPEImpl::printLineweights(const ZaRxObject*) { basePEsNotImplemented(); }
bool ZaBaseLayoutPEImpl::showPlotStyles(const ZaRxObject*) { basePEsNotImplemented(); }
ZaString ZaBaseLayoutPEImpl::paperName(const ZaRxObject*) { basePEsNotImplemented(); }
void ZaBaseLayoutPEImpl::getPaperSize(const ZaRxObject*, double&, double&) const { basePEsNotImplemented(); }
ZaDbBaseLayoutPE::PlotRotation ZaBaseLayoutPEImpl::plotRotation(const ZaRxObject*) { basePEsNotImplemented(); }
double ZaBaseLayoutPEImpl::getTopMargin(const ZaRxObject*) { basePEsNotImplemented(); }
double ZaBaseLayoutPEImpl::getRightMargin(const ZaRxObject*) { basePEsNotImplemented(); }
double ZaBaseLayoutPEImpl::getBottomMargin(const ZaRxObject*) { basePEsNotImplemented(); }
double ZaBaseLayoutPEImpl::getLeftMargin(const ZaRxObject*) { basePEsNotImplemented(); }
bool ZaBaseLayoutPEImpl::isOverallVPortErased(const ZaRxObject*) { basePEsNotImplemented(); }
void ZaBaseLayoutPEImpl::getGeomExtents(const ZaRxObject*, ZaGeExtents3d&) { basePEsNotImplemented(); }
bool ZaBaseLayoutPEImpl::useStandardScale(const ZaRxObject*) { basePEsNotImplemented(); }
void ZaBaseLayoutPEImpl::getStdScale(const ZaRxObject*, double&) { basePEsNotImplemented(); }
void ZaBaseLayoutPEImpl::getCustomPrintScale(const ZaRxObject*, double&, double&) { basePEsNotImplemented(); }
ZaDbBaseLayoutPE::PlotType ZaBaseLayoutPEImpl::plotType(const ZaRxObject*) { basePEsNotImplemented(); }

ZaResult ZaBaseLayoutPEImpl::getPlotType(const ZaRxObject* layout, PlotType& type) {
  return storeOrCode(type, [&] { return plotType(layout); });
}

ZaString ZaBaseLayoutPEImpl::getPlotViewName(const ZaRxObject*) { basePEsNotImplemented(); }
void ZaBaseLayoutPEImpl::getPlotWindowArea(const ZaRxObject*, double&, double&, double&, double&) {
  basePEsNotImplemented();
}
void ZaBaseLayoutPEImpl::getPlotOrigin(const ZaRxObject*, double&, double&) { basePEsNotImplemented(); }
void ZaBaseLayoutPEImpl::getPlotPaperSize(const ZaRxObject*, double&, double&) { basePEsNotImplemented(); }
ZaDbBaseLayoutPE::PlotPaperUnits ZaBaseLayoutPEImpl::plotPaperUnits(const ZaRxObject*) { basePEsNotImplemented(); }

ZaResult ZaBaseLayoutPEImpl::getPlotPaperUnits(const ZaRxObject* layout, PlotPaperUnits& units) {
  return storeOrCode(units, [&] { return plotPaperUnits(layout); });
}

bool ZaBaseLayoutPEImpl::scalePSLinetypes(const ZaRxObject*) { basePEsNotImplemented(); }
bool ZaBaseLayoutPEImpl::getApproxExtents(const ZaRxObject*, ZaGePoint3d&, ZaGePoint3d&) { basePEsNotImplemented(); }
ZaResult ZaBaseLayoutPEImpl::getStdScaleType(const ZaRxObject*, StdScaleType&) { return eNotImplementedYet; }
bool ZaBaseLayoutPEImpl::scaleLineweights(const ZaRxObject*) { return false; }

bool ZaDbBaseLongTransactionPE::needsFading(const ZaRxObject*, ZaDbStub*) const { return true; }

ZaResult ZaDbBaseGeoDataExportPE::getGeoDataParams(const ZaRxObject*, ZaString&, int&, int&) {
  return eNotImplementedYet;
}

ZaResult ZaDbBaseGeoDataExportPE::getGeoExtents(const ZaRxObject*, ZaArray<ZaGePoint2d>&, ZaArray<ZaGePoint2d>&) {
  return eNotImplementedYet;
}
