/*
 * Defines the runtime class data of the base protocol extensions, through which generic code asks
 * about layers, layouts, linetypes and other objects, and the fallback bodies of their methods. A
 * fallback either throws eNotImplementedYet through one shared helper, returns that code, or gives
 * a fixed neutral answer. Getters that return a ZaResult turn a thrown error into its code, so
 * their callers need no exception handling for it. No state is kept here, and the objects passed
 * in are not examined.
 */
#include "ZaDbBasePEs.h"

#include "ZaError.h"

// The second name is the runtime parent, so an Impl class stands under its protocol and a protocol
// directly under ZaRxObject. A protocol without an Impl line has no fallback class here.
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
// The noreturn mark lets the value-returning fallbacks below consist of this call alone, without a
// made-up return value.
[[noreturn]] void notImplemented() { throw ZaError(eNotImplementedYet); }

// Runs a value getter and stores its answer, turning a thrown ZaError into
// its code with the output untouched.
template <class T, class Get>
ZaResult storeOrCode(T& out, Get get) {
  // The assignment happens only once get has returned, so a throw inside it leaves out as the
  // caller set it. Exceptions other than ZaError pass through.
  try {
    out = get();
    return eOk;
  } catch (const ZaError& e) {
    return e.code();
  }
}
}  // namespace

// The auxiliary data is ignored; the answer, or the exception, is that of the one-argument
// overload.
ZaString ZaDbBaseLayerPE::name(const ZaRxObject* object, ZaGiAuxiliaryData*) const { return name(object); }

ZaString ZaBaseLayerPEImpl::name(const ZaRxObject*) const { notImplemented(); }
// Off and frozen answer false instead of throwing, so a caller that only tests visibility treats
// the layer as shown.
bool ZaBaseLayerPEImpl::isOff(const ZaRxObject*) const { return false; }
bool ZaBaseLayerPEImpl::isFrozen(const ZaRxObject*) const { return false; }
void ZaBaseLayerPEImpl::setIsOff(ZaRxObject*, bool) const { notImplemented(); }
// Accepts the value and drops it, unlike setIsOff, which throws; isFrozen goes on answering false.
void ZaBaseLayerPEImpl::setIsFrozen(ZaRxObject*, bool) const {}
void ZaBaseLayerPEImpl::getLineType(ZaRxObject*, ZaGiLinetype&) const { notImplemented(); }

ZaString ZaBaseVisualStylePEImpl::name(const ZaRxObject*) const { notImplemented(); }
bool ZaBaseVisualStylePEImpl::isInternal(const ZaRxObject*) const { notImplemented(); }
ZaString ZaBaseMaterialPEImpl::name(const ZaRxObject*) const { notImplemented(); }
bool ZaBaseMaterialPEImpl::isDefault(const ZaRxObject*) const { notImplemented(); }
ZaString ZaBaseLinetypePEImpl::name(const ZaRxObject*) const { notImplemented(); }

bool ZaBaseLayoutPEImpl::printLineweights(const ZaRxObject*) { notImplemented(); }
bool ZaBaseLayoutPEImpl::showPlotStyles(const ZaRxObject*) { notImplemented(); }
ZaString ZaBaseLayoutPEImpl::paperName(const ZaRxObject*) { notImplemented(); }
void ZaBaseLayoutPEImpl::getPaperSize(const ZaRxObject*, double&, double&) const { notImplemented(); }
ZaDbBaseLayoutPE::PlotRotation ZaBaseLayoutPEImpl::plotRotation(const ZaRxObject*) { notImplemented(); }
double ZaBaseLayoutPEImpl::getTopMargin(const ZaRxObject*) { notImplemented(); }
double ZaBaseLayoutPEImpl::getRightMargin(const ZaRxObject*) { notImplemented(); }
double ZaBaseLayoutPEImpl::getBottomMargin(const ZaRxObject*) { notImplemented(); }
double ZaBaseLayoutPEImpl::getLeftMargin(const ZaRxObject*) { notImplemented(); }
bool ZaBaseLayoutPEImpl::isOverallVPortErased(const ZaRxObject*) { notImplemented(); }
void ZaBaseLayoutPEImpl::getGeomExtents(const ZaRxObject*, ZaGeExtents3d&) { notImplemented(); }
bool ZaBaseLayoutPEImpl::useStandardScale(const ZaRxObject*) { notImplemented(); }
void ZaBaseLayoutPEImpl::getStdScale(const ZaRxObject*, double&) { notImplemented(); }
void ZaBaseLayoutPEImpl::getCustomPrintScale(const ZaRxObject*, double&, double&) { notImplemented(); }
ZaDbBaseLayoutPE::PlotType ZaBaseLayoutPEImpl::plotType(const ZaRxObject*) { notImplemented(); }

// While plotType is the throwing fallback above, this returns eNotImplementedYet and leaves type
// unchanged; once plotType yields a value, it is stored and eOk returned.
ZaResult ZaBaseLayoutPEImpl::getPlotType(const ZaRxObject* layout, PlotType& type) {
  return storeOrCode(type, [&] { return plotType(layout); });
}

ZaString ZaBaseLayoutPEImpl::getPlotViewName(const ZaRxObject*) { notImplemented(); }
void ZaBaseLayoutPEImpl::getPlotWindowArea(const ZaRxObject*, double&, double&, double&, double&) {
  notImplemented();
}
void ZaBaseLayoutPEImpl::getPlotOrigin(const ZaRxObject*, double&, double&) { notImplemented(); }
void ZaBaseLayoutPEImpl::getPlotPaperSize(const ZaRxObject*, double&, double&) { notImplemented(); }
ZaDbBaseLayoutPE::PlotPaperUnits ZaBaseLayoutPEImpl::plotPaperUnits(const ZaRxObject*) { notImplemented(); }

// Works as getPlotType does, with plotPaperUnits as the source of the value.
ZaResult ZaBaseLayoutPEImpl::getPlotPaperUnits(const ZaRxObject* layout, PlotPaperUnits& units) {
  return storeOrCode(units, [&] { return plotPaperUnits(layout); });
}

bool ZaBaseLayoutPEImpl::scalePSLinetypes(const ZaRxObject*) { notImplemented(); }
bool ZaBaseLayoutPEImpl::getApproxExtents(const ZaRxObject*, ZaGePoint3d&, ZaGePoint3d&) { notImplemented(); }
// The result type can carry the code, so it is returned rather than thrown, and the scale type is
// not written.
ZaResult ZaBaseLayoutPEImpl::getStdScaleType(const ZaRxObject*, StdScaleType&) { return eNotImplementedYet; }
bool ZaBaseLayoutPEImpl::scaleLineweights(const ZaRxObject*) { return false; }

// The default fades whatever object and stub are given; an extension that wants exceptions has to
// answer for itself.
bool ZaDbBaseLongTransactionPE::needsFading(const ZaRxObject*, ZaDbStub*) const { return true; }

// None of the outputs is written, so a caller may read them only after eOk. The same holds for
// getGeoExtents.
ZaResult ZaDbBaseGeoDataExportPE::getGeoDataParams(const ZaRxObject*, ZaString&, int&, int&) {
  return eNotImplementedYet;
}

ZaResult ZaDbBaseGeoDataExportPE::getGeoExtents(const ZaRxObject*, ZaArray<ZaGePoint2d>&, ZaArray<ZaGePoint2d>&) {
  return eNotImplementedYet;
}
