// The drawing context of DGN databases: fixed answers, the database and
// view it draws, and the symbology resolution of elements.
#include "dgn/views/ZaGiContextForDgDatabase.h"

#include <cmath>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/levels/ZaDgLevelTable.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgAuxDataDependantAccessors.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiAuxDataForDgDatabase.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiTextStyle.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/rx/RxInit.h"
#include "runtime/rx/ZaError.h"

// Serves as the draw context for DGN databases: it answers fixed defaults, keeps the database and
// view being drawn, and resolves colour, weight and line style for elements. The database pointer
// sits in a holder that is also a database reactor, so it is cleared when the database goes.
// bindWithView() attaches line-style scale reactors to the view's model and its database and
// records the model id; unbind() detaches by that id. setView() drops the old binding, so
// bindWithView() has to be called again after it. The symbology queries combine the view with
// auxiliary data before handing over to the Dgn8 resolvers.
ZA_CONS_DEFINE_MEMBERS(ZaGiContextForDgDatabase, ZaGiDefaultContext)

ZaGiContextForDgDatabasePtr ZaGiContextForDgDatabase::createObject(ZaDgDatabase* database, ZaDgView* view) {
  // The object is made through its class descriptor, so the class must be registered before the
  // first call.
  if (!desc()) throw ZaError(eNotInitializedYet);
  ZaGiContextForDgDatabasePtr context = cast(desc()->create().get());
  context->setDatabase(database, true);
  context->setView(view);
  return context;
}

ZaGiContextForDgDatabase* ZaGiContextForDgDatabase::getContext(const ZaGiDrawableTraits* traits) {
  // A vectorizer that is its own traits and draw; the cast is a language
  // one so that a vectorizer that is itself a DGN context qualifies.
  const auto* draw = dynamic_cast<const ZaGiCommonDraw*>(traits);
  // Null traits, traits that are no ZaGiCommonDraw and a context of another class all give null,
  // so callers have to test the result.
  return draw ? dynamic_cast<ZaGiContextForDgDatabase*>(draw->context()) : nullptr;
}

ZaGiContextForDgDatabase::~ZaGiContextForDgDatabase() {
  try {
    unbind();
  } catch (...) {
    // A bound model that no longer opens as a model keeps nothing to detach.
  }
  // The holder must leave the database's reactor list before it dies, or the database would later
  // notify a destroyed object.
  m_database.set(nullptr, true);
}

void ZaGiContextForDgDatabase::DatabaseHolder::set(ZaDgDatabase* database, bool registerReactor) {
  // The old database is left before the pointer changes, because afterwards the holder can no
  // longer reach its reactor list. With registerReactor false only the pointer changes.
  if (registerReactor && m_database) m_database->removeReactor(this);
  m_database = database;
  if (registerReactor && m_database) m_database->addReactor(this);
}

void ZaGiContextForDgDatabase::DatabaseHolder::goodbye(const ZaDgDatabase* database) {
  set(nullptr, true);
  // The model and its stub go with the database: the view's model id must
  // not be opened again. The line-style scale reactor leaves the list
  // before the reference that keeps it goes.
  if (database) database->removeReactor(m_owner->m_databaseReactor.get());
  m_owner->m_databaseReactor = ZaDgChangeLineStyleScaleDatabaseReactorPtr();
  m_owner->m_boundModelId = ZaDgElementId();
  // With the flag down, the destructor's unbind() skips the detach and opens nothing in the
  // departed database.
  m_owner->m_bound = false;
}

void ZaGiContextForDgDatabase::setDatabase(ZaDgDatabase* database, bool registerReactor) {
  m_database.set(database, registerReactor);
}

ZaRxObject* ZaGiContextForDgDatabase::database() const { return m_database.get(); }

namespace {
/// The model of the id opened for read; null for a null id.
ZaDgModelPtr boundModel(const ZaDgElementId& modelId) {
  if (modelId.isNull()) return ZaDgModelPtr();
  ZaDgElementPtr element = modelId.openObject(ZaDg::kForRead);
  if (element.isNull()) return ZaDgModelPtr();
  ZaDgModelPtr model = ZaDgModel::cast(element.get());
  // An id that opens nothing counts as no model, but an object of another class is an error.
  if (model.isNull()) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgModel::desc());
  return model;
}
}  // namespace

void ZaGiContextForDgDatabase::unbind() {
  // The reactors leave the model they were attached to: the view may show
  // another one by now.
  if (m_bound) {
    if (ZaDgModelPtr model = boundModel(m_boundModelId); !model.isNull()) {
      ZaDgChangeLineStyleScaleModelReactor::detach(model->elementId(), this);
      // The database is taken from the model, as in bindWithView(), and not from m_database, so
      // attach and detach address the same one.
      ZaDgChangeLineStyleScaleDatabaseReactor::detach(zadgDatabaseOf(model->database()), this);
    }
    // The reference is dropped even when the model could not be opened.
    m_databaseReactor = ZaDgChangeLineStyleScaleDatabaseReactorPtr();
  }
  m_boundModelId = ZaDgElementId();
  m_bound = false;
}

void ZaGiContextForDgDatabase::setView(ZaDgView* view) {
  unbind();
  // The new view is only stored here; its reactors come with the next bindWithView().
  m_view = view;
}

void ZaGiContextForDgDatabase::bindWithView() {
  // Repeated calls are harmless: once bound, nothing is attached a second time. Without a view the
  // context stays unbound and a later call can still bind.
  if (m_bound || !m_view) return;
  m_boundModelId = m_view->getModelId();
  if (ZaDgModelPtr model = boundModel(m_boundModelId); !model.isNull()) {
    ZaDgChangeLineStyleScaleModelReactor::attach(model->elementId(), this);
    m_databaseReactor = ZaDgChangeLineStyleScaleDatabaseReactor::attach(zadgDatabaseOf(model->database()), this);
  }
  // Set even when the view has no model that opens; the context then counts as bound without
  // reactors and does not try again until unbind() or the database's goodbye resets it.
  m_bound = true;
}

ZaSmartPtr<ZaGiDrawable> ZaGiContextForDgDatabase::openDrawable(ZaDbStub* drawableId) {
  ZaDgElementPtr element = ZaDgElementId(drawableId).openObject(ZaDg::kForRead, false);
  // The element itself is the drawable, so an id that opens no element gives a null pointer.
  return ZaSmartPtr<ZaGiDrawable>(element.get());
}

ZaDb::LineWeight ZaGiContextForDgDatabase::defaultLineWeight() const { return ZaDb::LineWeight(0); }

void ZaGiContextForDgDatabase::getDefaultTextStyle(ZaGiTextStyle& textStyle) {
  textStyle.set(L"CHAR_FAST_FONT", L"", 1.0, 1.0, 0.0, 0.0, false, false, false, false, false);
}

std::uint32_t ZaGiContextForDgDatabase::lineWeightConfiguration(LineWeightStyle style) const {
  // The style doubles as the array index, hence the range check; a style outside the range reads
  // as 0.
  return style >= kPointLineWeight && style <= kLineJoinStyle ? m_lineWeightConfiguration[style] : 0;
}

void ZaGiContextForDgDatabase::setLineWeightConfiguration(LineWeightStyle style, std::uint32_t value) {
  // The point value is reduced to 0 or 1. A cap above 4, or a join other than 0 to 3 and 5, leaves
  // the stored value alone: join 4 is ignored.
  if (style == kPointLineWeight) m_lineWeightConfiguration[0] = value != 0 ? 1 : 0;
  else if (style == kLineCapStyle && value <= 4) m_lineWeightConfiguration[1] = value;
  else if (style == kLineJoinStyle && (value <= 3 || value == 5)) m_lineWeightConfiguration[2] = value;
}

void ZaGiContextForDgDatabase::plotStyle(std::int32_t, ZaPsPlotStyleData& data) const {
  data = ZaPsPlotStyleData::kDefault;
}

void ZaGiContextForDgDatabase::plotStyle(ZaDbStub*, ZaPsPlotStyleData& data) const {
  data = ZaPsPlotStyleData::kDefault;
}

ZaDbStub* ZaGiContextForDgDatabase::getStubByMatName(ZaRxObject*, const ZaString&) const {
  // TODO-INTEGRATION: waits for the material table of DGN databases.
  return nullptr;
}

Dgn8::SymbologyView ZaGiContextForDgDatabase::symbologyView(const ZaGiAuxDataForDgDatabase* aux,
                                                             bool applyLevelSymbology) const {
  Dgn8::SymbologyView view = zadgSymbologyView(aux, m_view);
  // The caller can switch level symbology off but cannot switch it on against the view.
  view.showLevelSymbology = view.showLevelSymbology && applyLevelSymbology;
  return view;
}

bool ZaGiContextForDgDatabase::getTrueColor(std::uint32_t index, ZaDgCmEntityColor& color,
                                            const ZaDgLevelTableRecord* level, const ZaGiAuxDataForDgDatabase* aux,
                                            bool applyLevelSymbology, ZaDgDatabase* database) {
  // The colour is resolved against the database passed in, not the context's own; without one the
  // output stays untouched.
  if (!database) return false;
  color = Dgn8::resolveColor(index, level, symbologyView(aux, applyLevelSymbology), database);
  return true;
}

bool ZaGiContextForDgDatabase::getWeight(std::uint32_t weight, std::uint32_t& result,
                                         const ZaDgLevelTableRecord* level, const ZaGiAuxDataForDgDatabase* aux,
                                         bool honourView, bool applyLevelSymbology) {
  Dgn8::SymbologyView view = symbologyView(aux, applyLevelSymbology);
  // Hidden weights answer 0 before the database is looked at, so this case succeeds even without
  // one.
  if (!view.showLineWeights && honourView) {
    result = 0;
    return true;
  }
  if (!m_database.get()) return false;
  // Forced on for callers that do not honour the view, so the resolver sees weights as shown even
  // where the view hides them.
  view.showLineWeights = true;
  result = Dgn8::resolveWeight(weight, level, view);
  return true;
}

bool ZaGiContextForDgDatabase::getStyleEntryId(std::uint32_t entryId, std::uint32_t& result,
                                               const ZaDgLevelTableRecord* level, const ZaGiAuxDataForDgDatabase* aux,
                                               bool applyLevelSymbology) {
  if (!m_database.get()) return false;
  return Dgn8::resolveStyle(entryId, level, symbologyView(aux, applyLevelSymbology), result);
}

std::uint32_t zaDgnLineweightMapping(std::uint32_t weight) { return Dgn8::lineweightMapping(weight); }

std::uint32_t zaDgnLineweightMappingBack(std::uint32_t width) {
  if (width == 0) return 0;
  // Divides by 14.1, rounds to the nearest whole number and takes one off: 28 gives 1.99, rounded
  // 2, so weight 1; 100 gives 7.09, so weight 6. Width 0 is answered beforehand because the
  // subtraction would wrap around.
  return std::uint32_t(std::floor(double(width) / 14.1 + 0.5)) - 1u;
}
