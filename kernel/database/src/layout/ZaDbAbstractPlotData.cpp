// The plot-data protocol: copying plot data, the page setup's adaptor and
// the direct writes of a page setup's device and paper fields.
#include "runtime/rx/RxInit.h"
#include "database/layout/ZaDbAbstractPlotData.h"

#include "runtime/rx/RxDictionary.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/object/ZaDbObjectId.h"
#include "database/layout/ZaDbPlotSettings.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/database/ZaDbHostAppServices.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGePoint2d.h"

// Plot options are reached through protocol extension objects attached to a class, so code holding
// a plain ZaRxObject can read, copy or write them without knowing its type. zaDbRegisterPlotDataPE
// must run first, since the casts to these protocols find the page setup's adaptor and direct
// writer only once they are attached. The adaptor forwards to the ZaDbPlotSettings object and
// throws on any other object, while the direct writer stores fields in its Impl record and reports
// a null pointer by result code. At plot time applyPlotSettings takes the plot data of a source
// object and turns it into a render mode and visual style on the graphics view.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAbstractPlotData, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAbstractPlotDataForDbPlotSettings, ZaDbAbstractPlotData)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbAbstractPlotDataForDbViewport, ZaDbAbstractPlotData)
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbSetPlotSettingsPE, ZaRxObject)

void ZaDbAbstractPlotData::setProps(ZaRxObject* destination, const ZaRxObject* source) const {
  // The source's own adaptor does the reading and this object does the writing, so the two ends
  // may be of different classes, such as a viewport and a page setup. A null source or one without
  // plot data throws before anything is written.
  ZaSmartPtr<ZaDbAbstractPlotData> from = ZaDbAbstractPlotData::cast(source);
  if (!from) throw ZaError_NotThatKindOfClass(source ? source->isA() : nullptr, ZaDbAbstractPlotData::desc());
  // The scale travels in the form the source uses: a standard scale is copied as its enum value
  // and is not flattened to a number, and only a custom scale goes over as a plain factor.
  if (from->useStandardScale(source))
    setStandardScale(destination, from->standardScale(source));
  else
    setCustomScale(destination, from->customScale(source));
  setStyleSheet(destination, from->styleSheet(source));
  // The type and the object id go over in one call, so the destination's setter sees them as a
  // pair. If that setter throws, the scale and style sheet are already copied and the options
  // below are not.
  setShadePlot(destination, from->shadePlot(source), from->shadePlotId(source));
  setPlotHiddenLines(destination, from->plotHiddenLines(source));
  setPlotTransparency(destination, from->plotTransparency(source));
  setPlotLineweights(destination, from->plotLineweights(source));
}

namespace zadb_plot_data {

// Returns a plain pointer that owns nothing. It stays usable only as long as the caller keeps the
// object open, so it must not be stored beyond the call. A null object throws just as one of the
// wrong class does.
const ZaDbPlotSettings* pageSetup(const ZaRxObject* object) {
  // The caller holds the object; the cast's own reference ends here.
  ZaSmartPtr<ZaDbPlotSettings> ps = ZaDbPlotSettings::cast(object);
  if (!ps) throw ZaError_NotThatKindOfClass(object ? object->isA() : nullptr, ZaDbPlotSettings::desc());
  return ps.get();
}
ZaDbPlotSettings* pageSetup(ZaRxObject* object) {
  // Goes through the const overload so that the class check and the throw exist once; the cast
  // only gives back the write access the caller's pointer already had.
  return const_cast<ZaDbPlotSettings*>(pageSetup(static_cast<const ZaRxObject*>(object)));
}

// The protocol's setters return void, so a failed result code from the page setup would be lost
// unless it became an exception here.
void throwIfFailed(ZaResult result) {
  if (result != eOk) throw ZaError(result);
}

// The class is looked up by name at run time, so no render settings type is needed at compile
// time. When the class dictionary or the class is not there, the answer is false and the object is
// treated as something else.
bool isRenderSettings(const ZaDbObject& object) {
  ZaRxDictionaryPtr classes = ::zarxClassDictionary();
  ZaRxClass* render =
      classes ? ZaRxClass::cast(classes->getAt(ZaDbFileLiterals::kRenderSettingsClassName).get()).get() : nullptr;
  return render && object.isKindOf(render);
}

}  // namespace zadb_plot_data

// Accepts the two kinds of object a shade plot id may name: render settings, which never count as
// wireframe, and visual styles. Anything else throws.
bool zadbShadePlotDrawsWireframe(const ZaDbObjectId& shadePlotId) {
  ZaSmartPtr<ZaDbObject> object = shadePlotId.safeOpenObject(ZaDb::kForRead);
  if (zadb_plot_data::isRenderSettings(*object)) return false;
  ZaSmartPtr<ZaDbVisualStyle> style = ZaDbVisualStyle::cast(object.get());
  if (!style) throw ZaError_NotThatKindOfClass(object->isA(), ZaDbVisualStyle::desc());
  const ZaGiVisualStyle::Type type = style->type();
  // These two types settle the question by themselves. Any other type is judged by its face and
  // edge settings, so a custom style that draws unlit faces and isolines also counts as wireframe.
  if (type == ZaGiVisualStyle::k2DWireframe || type == ZaGiVisualStyle::k3DWireframe) return true;
  // No lighting (model 0) and nothing but isolines for edges.
  return int(style->faceStyle().lightingModel()) == 0 &&
         int(style->edgeStyle().edgeModel()) == int(ZaGiVisualStyleProperties::kIsolines);
}

// Decides from the id alone and does not look at the shade plot type. With no valid id the answer
// is true and nothing is opened.
bool ZaDbPlotSettings::plotWireframe() const {
  const ZaDbObjectId id = shadePlotId();
  return !id.isValid() || zadbShadePlotDrawsWireframe(id);
}

// ----- Page setups -----

using zadb_plot_data::pageSetup;
using PDPS = ZaDbAbstractPlotDataForDbPlotSettings;

bool PDPS::useStandardScale(const ZaRxObject* o) const { return pageSetup(o)->useStandardScale(); }
// Gives paper units per drawing unit as one number: a page setup of 1 paper unit to 50 drawing
// units yields 1 / 50 = 0.02.
double PDPS::customScale(const ZaRxObject* o) const {
  double numerator = 1.0, denominator = 1.0;
  pageSetup(o)->getCustomPrintScale(numerator, denominator);
  return numerator / denominator;
}
// Meaningful when useStandardScale is true; setProps asks that first and otherwise reads
// customScale.
ZaDbPlotSettings::StdScaleType PDPS::standardScale(const ZaRxObject* o) const { return pageSetup(o)->stdScaleType(); }
ZaString PDPS::styleSheet(const ZaRxObject* o) const { return pageSetup(o)->getCurrentStyleSheet(); }
// A paper layout's shading is decided per viewport.
ZaDbPlotSettings::ShadePlotType PDPS::shadePlot(const ZaRxObject* o) const {
  // A paper page setup reports kAsDisplayed whatever type it has stored, so a caller cannot read
  // the stored value back through this method. The setters below store the type without looking at
  // modelType.
  const ZaDbPlotSettings* ps = pageSetup(o);
  return ps->modelType() ? ps->shadePlot() : PS::kAsDisplayed;
}
void PDPS::setShadePlot(ZaRxObject* o, PS::ShadePlotType type) const {
  zadb_plot_data::throwIfFailed(pageSetup(o)->setShadePlot(type));
}
ZaDbObjectId PDPS::shadePlotId(const ZaRxObject* o) const { return pageSetup(o)->shadePlotId(); }
void PDPS::setShadePlot(ZaRxObject* o, PS::ShadePlotType type, const ZaDbObjectId& id) const {
  zadb_plot_data::throwIfFailed(pageSetup(o)->setShadePlot(type, id));
}
// The hidden-line option of a paper layout's own objects.
bool PDPS::plotHiddenLines(const ZaRxObject* o) const {
  // The mirror image of shadePlot: only a paper page setup can answer true. The setter writes the
  // flag for either kind, so setting it on a model page setup still reads back as false here.
  const ZaDbPlotSettings* ps = pageSetup(o);
  return !ps->modelType() && ps->plotHidden();
}
void PDPS::setPlotHiddenLines(ZaRxObject* o, bool on) const { pageSetup(o)->setPlotHidden(on); }
bool PDPS::plotWireframe(const ZaRxObject* o) const { return pageSetup(o)->plotWireframe(); }
bool PDPS::plotAsRaster(const ZaRxObject* o) const { return pageSetup(o)->plotAsRaster(); }
bool PDPS::plotTransparency(const ZaRxObject* o) const { return pageSetup(o)->plotTransparency(); }
void PDPS::setPlotTransparency(ZaRxObject* o, bool on) const { pageSetup(o)->setPlotTransparency(on); }
bool PDPS::plotLineweights(const ZaRxObject* o) const { return pageSetup(o)->printLineweights(); }
void PDPS::setPlotLineweights(ZaRxObject* o, bool on) const { pageSetup(o)->setPrintLineweights(on); }
bool PDPS::modelType(const ZaRxObject* o) const { return pageSetup(o)->modelType(); }
void PDPS::setModelType(ZaRxObject* o, bool on) const { pageSetup(o)->setModelType(on); }

// ----- Direct writes -----

namespace zadb_plot_data {

/// The page setup's record open for write; null for a null page setup.
ZaDbPlotSettingsImpl* writable(ZaDbPlotSettings* ps) {
  if (!ps) return nullptr;
  // Checked before the Impl record is handed out, because the setters assign its fields directly
  // and so bypass the page setup's own methods.
  ps->assertWriteEnabled();
  return ZaDbPlotSettingsImpl::getImpl(ps);
}

}  // namespace zadb_plot_data

// Builds one setter. The signature must name its page setup parameter ps, and the body sees the
// record as d. A body of several assignments is a comma expression in its own parentheses,
// otherwise the preprocessor would split it into extra macro arguments. Values are stored as
// given, with no range check, so eOk means only that ps was not null.
#define ZA_DB_SET_PLOT_SETTINGS(signature, body)                       \
  ZaResult ZaDbSetPlotSettingsPE::signature const {                   \
    ZaDbPlotSettingsImpl* d = zadb_plot_data::writable(ps);           \
    if (!d) return eNullPtr;                                          \
    body;                                                             \
    return eOk;                                                       \
  }

// A ".pc3" device name and the style sheet enter the drawing's file
// dependencies.
ZA_DB_SET_PLOT_SETTINGS(setPlotCfgName(PS* ps, const ZaString& name),
                        (d->m_plotCfgName = name, d->syncFileDependencies(ps->database(), true)))
ZA_DB_SET_PLOT_SETTINGS(setPlotLayoutFlags(PS* ps, std::uint16_t flags), d->m_plotFlags = flags)
ZA_DB_SET_PLOT_SETTINGS(setMargins(PS* ps, double left, double bottom, double right, double top),
                        (d->m_leftMargin = left, d->m_bottomMargin = bottom, d->m_rightMargin = right,
                         d->m_topMargin = top))
ZA_DB_SET_PLOT_SETTINGS(setPlotPaperSize(PS* ps, double width, double height),
                        (d->m_paperWidth = width, d->m_paperHeight = height))
ZA_DB_SET_PLOT_SETTINGS(setMediaName(PS* ps, const ZaString& name), d->m_canonicalMediaName = name)
ZA_DB_SET_PLOT_SETTINGS(setOrigin(PS* ps, const ZaGePoint2d& origin), d->m_plotOrigin = origin)
ZA_DB_SET_PLOT_SETTINGS(setPlotPaperUnits(PS* ps, PS::PlotPaperUnits units), d->m_paperUnits = std::int16_t(units))
ZA_DB_SET_PLOT_SETTINGS(setPlotRotation(PS* ps, PS::PlotRotation rotation),
                        d->m_plotRotation = std::int16_t(rotation))
ZA_DB_SET_PLOT_SETTINGS(setPlotType(PS* ps, PS::PlotType type), d->m_plotType = std::int16_t(type))
ZA_DB_SET_PLOT_SETTINGS(setPlotWindowArea(PS* ps, double xmin, double ymin, double xmax, double ymax),
                        (d->m_windowMin = ZaGePoint2d(xmin, ymin), d->m_windowMax = ZaGePoint2d(xmax, ymax)))
ZA_DB_SET_PLOT_SETTINGS(setPlotView(PS* ps, const ZaDbObjectId& viewId), d->m_plotViewId = viewId)
ZA_DB_SET_PLOT_SETTINGS(setPrintScale(PS* ps, double numerator, double denominator),
                        (d->m_customPaperUnits = numerator, d->m_customDrawingUnits = denominator))
ZA_DB_SET_PLOT_SETTINGS(setStyleSheet(PS* ps, const ZaString& name),
                        (d->m_styleSheet = name, d->syncFileDependencies(ps->database(), true)))
ZA_DB_SET_PLOT_SETTINGS(setScaleType(PS* ps, PS::StdScaleType type), d->m_stdScaleType = std::int16_t(type))
ZA_DB_SET_PLOT_SETTINGS(setScaleFactor(PS* ps, double factor), d->m_stdScaleFactor = factor)

#undef ZA_DB_SET_PLOT_SETTINGS

// ----- Registration -----

namespace zadb_plot_data {
// Both extension objects are stateless from the callers' side: each method receives the page setup
// it works on, so one static instance serves them all.
ZaStaticRxObject<ZaDbAbstractPlotDataForDbPlotSettings> g_pageSetupData;
ZaStaticRxObject<ZaDbSetPlotSettingsPE> g_setPlotSettings;
}  // namespace zadb_plot_data

void zadbRegisterViewportPlotData();
void zadbUnregisterViewportPlotData();

// The order matters: the base protocol is initialised before the classes derived from it, and
// every class descriptor must exist before addX uses it as a key or value holder.
void zaDbRegisterPlotDataPE() {
  ZaDbAbstractPlotData::rxInit();
  ZaDbAbstractPlotDataForDbPlotSettings::rxInit();
  ZaDbAbstractPlotDataForDbViewport::rxInit();
  ZaDbSetPlotSettingsPE::rxInit();
  // Registered under the abstract protocol's descriptor, not the adaptor's own, because callers
  // such as setProps cast to ZaDbAbstractPlotData.
  ZaDbPlotSettings::desc()->addX(ZaDbAbstractPlotData::desc(), &zadb_plot_data::g_pageSetupData);
  ZaDbPlotSettings::desc()->addX(ZaDbSetPlotSettingsPE::desc(), &zadb_plot_data::g_setPlotSettings);
  zadbRegisterViewportPlotData();
}

// Undoes registration in reverse: extensions are detached while their descriptors still exist, and
// derived classes go before their base.
void zaDbUnregisterPlotDataPE() {
  zadbUnregisterViewportPlotData();
  // The page setup class may already be gone at this point, in which case there is nothing left to
  // detach from.
  if (ZaDbPlotSettings::desc()) {
    ZaDbPlotSettings::desc()->delX(ZaDbSetPlotSettingsPE::desc());
    ZaDbPlotSettings::desc()->delX(ZaDbAbstractPlotData::desc());
  }
  ZaDbSetPlotSettingsPE::rxUninit();
  ZaDbAbstractPlotDataForDbViewport::rxUninit();
  ZaDbAbstractPlotDataForDbPlotSettings::rxUninit();
  ZaDbAbstractPlotData::rxUninit();
}

// ----- Plotted graphics views -----

namespace zadb_plot_data {

/// The visual style `name` of the source's drawing; null when it has none
/// (the dictionary is looked up, never made, while a view is set up).
ZaDbObjectId plotVisualStyle(const ZaRxObject* source, const wchar_t* name) {
  const ZaDbObject* object = dynamic_cast<const ZaDbObject*>(source);
  ZaDbDatabase* db = object ? object->database() : nullptr;
  if (!db) return {};
  ZaDbObjectId dictId;
  try {
    // The false argument asks for the dictionary without creating it. An error from the lookup is
    // treated as having no such style, so setting up a view carries on with a null id.
    dictId = db->getVisualStyleDictionaryId(false);
  } catch (const ZaError&) {
    return {};
  }
  ZaSmartPtr<ZaDbDictionary> styles = ZaDbDictionary::cast(dictId.openObject().get());
  return styles ? styles->getAt(name) : ZaDbObjectId();
}

/// The render mode a shade plot visual style draws with.
ZaDb::RenderMode renderModeOf(const ZaDbObjectId& styleId) {
  // An id that does not open as a visual style, for instance one naming render settings, falls
  // back to the plain 2D mode. A style of a type not listed below draws Gouraud shaded with edges.
  ZaSmartPtr<ZaDbVisualStyle> style = ZaDbVisualStyle::cast(styleId.openObject().get());
  if (!style) return ZaDb::k2DOptimized;
  switch (style->type()) {
    case ZaGiVisualStyle::kFlat: return ZaDb::kFlatShaded;
    case ZaGiVisualStyle::kFlatWithEdges: return ZaDb::kFlatShadedWithWireframe;
    case ZaGiVisualStyle::kGouraud: return ZaDb::kGouraudShaded;
    case ZaGiVisualStyle::kGouraudWithEdges: return ZaDb::kGouraudShadedWithWireframe;
    case ZaGiVisualStyle::k2DWireframe: return ZaDb::k2DOptimized;
    case ZaGiVisualStyle::k3DWireframe: return ZaDb::kWireframe;
    case ZaGiVisualStyle::kHidden: return ZaDb::kHiddenLine;
    default: return ZaDb::kGouraudShadedWithWireframe;
  }
}

}  // namespace zadb_plot_data

namespace zadb_plot_data {
/// PLOTTRANSPARENCYOVERRIDE of the source's drawing: 0 never, 2 always,
/// else as the plot data says.
bool plotsTransparency(const ZaRxObject* source, const ZaDbAbstractPlotData& p, const ZaRxObject* data) {
  const ZaDbObject* object = dynamic_cast<const ZaDbObject*>(source);
  ZaDbDatabase* db = object ? object->database() : nullptr;
  auto* host = db ? dynamic_cast<ZaDbHostAppServices*>(db->appServices()) : nullptr;
  // Without a database or host services the mode is taken as 1, which leaves the choice to the
  // plot data.
  const int overrideMode = host ? int(host->getPLOTTRANSPARENCYOVERRIDE()) : 1;
  return overrideMode == 0 ? false : overrideMode == 2 ? true : p.plotTransparency(data);
}

/// The legacy mode when the view has it, else the render mode.
void plotLegacyOr(ZaGsView& gs, const ZaAbstractViewPE& v, ZaRxObject* view, bool hidden) {
  // The flag picks between hidden (true) and wireframe (false). Legacy mode and render mode are
  // alternatives: once the legacy mode is set, the view's render mode is left untouched.
  if (hidden ? gs.isSupportLegacyHiddenMode() : gs.isSupportLegacyWireframeMode()) {
    if (hidden) gs.setLegacyHiddenMode(true);
    else gs.setLegacyWireframeMode(true);
    return;
  }
  v.setRenderMode(view, hidden ? ZaDb::kHiddenLine : ZaDb::kWireframe);
}
}  // namespace zadb_plot_data

// Returns true only when a render mode and style were chosen for the view. False leaves the
// shading as it was, either because the view is not a plotting graphics view, there is no plot
// data, or the data says as displayed.
bool ZaDbAbstractViewportData::applyPlotSettings(ZaRxObject* view, const ZaRxObject* source) const {
  auto* gs = dynamic_cast<ZaGsView*>(view);
  if (!gs) return false;
  ZaSmartPtr<ZaAbstractViewPE> v = ZaAbstractViewPE::cast(view);
  if (!v) throw ZaError_NotThatKindOfClass(view->isA(), ZaAbstractViewPE::desc());
  if (!v->isPlotting(view)) return false;
  ZaRxObjectPtr data = plotDataObject(source, false);
  if (!data) return false;
  ZaSmartPtr<ZaDbAbstractPlotData> p = ZaDbAbstractPlotData::cast(data.get());
  if (!p) throw ZaError_NotThatKindOfClass(data->isA(), ZaDbAbstractPlotData::desc());
  // Set before the shading is chosen, so it takes effect even when the method then returns false
  // for kAsDisplayed.
  gs->setPlotTransparency(zadb_plot_data::plotsTransparency(source, *p, data.get()));
  // Hidden-line plotting outranks the shade plot type. A paper page setup with plotHidden on gives
  // kHidden here; with it off, shadePlot reports kAsDisplayed and the method leaves the shading
  // alone.
  ZaDbPlotSettings::ShadePlotType shade = p->plotHiddenLines(data.get()) ? ZaDbPlotSettings::kHidden : p->shadePlot(data.get());
  using zadb_plot_data::plotVisualStyle;
  switch (shade) {
    case ZaDbPlotSettings::kAsDisplayed: return false;
    case ZaDbPlotSettings::kWireframe:
      zadb_plot_data::plotLegacyOr(*gs, *v, view, false);
      v->setVisualStyle(view, plotVisualStyle(source, ZaDbFileLiterals::kVisualStyleWireframe));
      return true;
    case ZaDbPlotSettings::kHidden:
      zadb_plot_data::plotLegacyOr(*gs, *v, view, true);
      v->setVisualStyle(view, plotVisualStyle(source, ZaDbFileLiterals::kVisualStyleHidden));
      return true;
    // The only case that uses the id stored in the plot data; the others look up a style by name
    // in the source's drawing, and pass a null id when it is not found.
    case ZaDbPlotSettings::kVisualStyle: {
      const ZaDbObjectId style = p->shadePlotId(data.get());
      v->setRenderMode(view, zadb_plot_data::renderModeOf(style));
      v->setVisualStyle(view, style);
      return true;
    }
    default:  // rendered and render presets draw Gouraud shaded
      v->setRenderMode(view, ZaDb::kGouraudShaded);
      v->setVisualStyle(view, plotVisualStyle(source, ZaDbFileLiterals::kVisualStyleGouraud));
      return true;
  }
}
