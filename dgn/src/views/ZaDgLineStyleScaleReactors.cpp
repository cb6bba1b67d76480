// The line-style scale reactors of drawing contexts: their attaching and
// detaching, one per watched object and context, and the updates of the
// context's common line-type scale they make.
#include "dgn/views/ZaDgLineStyleScaleReactors.h"

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/views/ZaDgView.h"
#include "dgn/views/ZaGiContextForDgDatabase.h"
#include "runtime/rx/ZaError.h"

// Keeps the common line-type scale of a drawing context in step with the line-style scale of a
// model. Both reactors end in updateContextLineTypeScale: the model reactor passes on the element
// it is given, the database reactor finds the model through the context's view. Attaching and
// detaching take the lock, read the reactor list, look for a reactor of the same class and
// context, and then change the list. The context pointer is the key of that search, so detach must
// be given the context that attach got.
ZA_CONS_DEFINE_MEMBERS(ZaDgChangeLineStyleScaleModelReactor, ZaDgModelReactor)
ZA_CONS_DEFINE_MEMBERS(ZaDgChangeLineStyleScaleDatabaseReactor, ZaDgDatabaseReactor)

namespace {
using ModelReactor = ZaDgChangeLineStyleScaleModelReactor;
using DatabaseReactor = ZaDgChangeLineStyleScaleDatabaseReactor;

/// The first reactor of the list of this kind for this context.
template <class Reactor, class Entry>
Reactor* findLineStyleScaleReactor(const ZaArray<Entry>& reactors, const ZaGiContextForDgDatabase* context) {
  for (const Entry& entry : reactors) {
    // Taking the address of the dereferenced entry gives a plain pointer for smart-pointer and
    // raw-pointer lists alike, so one template serves models and databases. The cast gives null
    // for reactors of other kinds.
    auto* reactor = dynamic_cast<Reactor*>(&*entry);
    if (reactor && reactor->getContext() == context) return reactor;
  }
  return nullptr;
}

ZaDgModelPtr openWatchedModel(const ZaDgElementId& modelId) {
  // Opened for write because both callers go on to change the model's reactor list.
  ZaDgElementPtr element = modelId.openObject(ZaDg::kForWrite, true);
  return ZaDgModel::cast(element.get());
}
}  // namespace

void updateContextLineTypeScale(const ZaDgModel* model, ZaGiContextForDgDatabase* context) {
  if (context) context->setCommonLinetypeScale(Dgn8::getModelLineStyleScale(model));
}

void ModelReactor::attach(const ZaDgElementId& modelId, ZaGiContextForDgDatabase* context) {
  if (modelId.isNull() || !context) return;
  ZaDgModelPtr model = openWatchedModel(modelId);
  if (model.isNull()) return;
  // Held over the search and the addition together; otherwise two threads could both find nothing
  // and each add a reactor for the same context.
  ZaDgMutexAutoLockId lock(modelId.stub(), model->database());
  ZaArray<ZaDgElementReactorPtr> reactors;
  model->getTransientReactors(reactors);
  // A second attach for the same model and context changes nothing.
  if (findLineStyleScaleReactor<ModelReactor>(reactors, context)) return;
  ZaSmartPtr<ModelReactor> reactor = ZaRxObjectImpl<ModelReactor>::createObject();
  reactor->setContext(context);
  model->addReactor(reactor.get());
}

void ModelReactor::detach(const ZaDgElementId& modelId, ZaGiContextForDgDatabase* context) {
  if (modelId.isNull() || !context) return;
  ZaDgModelPtr model = openWatchedModel(modelId);
  if (model.isNull()) return;
  ZaDgMutexAutoLockId lock(modelId.stub(), model->database());
  ZaArray<ZaDgElementReactorPtr> reactors;
  model->getTransientReactors(reactors);
  // Without a matching reactor nothing is removed, so detaching twice or without an attach does no
  // harm.
  if (ModelReactor* reactor = findLineStyleScaleReactor<ModelReactor>(reactors, context)) model->removeReactor(reactor);
}

// A null element passes the class check and goes on as a null model, while an element that is not
// a model throws. The static_cast relies on this check.
void ModelReactor::giContextLinkedDataModified(const ZaDgElement* element) {
  if (element && !element->isKindOf(ZaDgModel::desc()))
    throw ZaError_NotThatKindOfClass(element->isA(), ZaDgModel::desc());
  updateContextLineTypeScale(static_cast<const ZaDgModel*>(element), m_context);
}

// Unlike the model version, this one returns the reactor, new or already attached, so that the
// caller can hold a reference to it. Null arguments give an empty pointer.
ZaDgChangeLineStyleScaleDatabaseReactorPtr DatabaseReactor::attach(ZaDgDatabase* database,
                                                                   ZaGiContextForDgDatabase* context) {
  if (!database || !context) return {};
  ZaDgMutexAutoLockId lock(database->id(), database);
  ZaArray<ZaDgDatabaseReactor*> reactors;
  database->getReactors(reactors);
  if (DatabaseReactor* found = findLineStyleScaleReactor<DatabaseReactor>(reactors, context))
    return ZaDgChangeLineStyleScaleDatabaseReactorPtr(found);
  ZaDgChangeLineStyleScaleDatabaseReactorPtr reactor = ZaRxObjectImpl<DatabaseReactor>::createObject();
  reactor->setContext(context);
  database->addReactor(reactor.get());
  return reactor;
}

void DatabaseReactor::detach(ZaDgDatabase* database, ZaGiContextForDgDatabase* context) {
  if (!database || !context) return;
  ZaDgMutexAutoLockId lock(database->id(), database);
  ZaArray<ZaDgDatabaseReactor*> reactors;
  database->getReactors(reactors);
  if (DatabaseReactor* reactor = findLineStyleScaleReactor<DatabaseReactor>(reactors, context)) database->removeReactor(reactor);
}

// The model is looked up anew at each call, so a context whose view has moved to another model
// gets the scale of the present one. No view, no model id or a model that does not open leaves the
// scale as it was.
void DatabaseReactor::modified(const ZaDgDatabase*) {
  if (!m_context || !m_context->getView()) return;
  const ZaDgElementId modelId = m_context->getView()->getModelId();
  if (modelId.isNull()) return;
  ZaDgElementPtr element = modelId.openObject(ZaDg::kForRead);
  if (element.isNull()) return;
  if (!element->isKindOf(ZaDgModel::desc())) throw ZaError_NotThatKindOfClass(element->isA(), ZaDgModel::desc());
  updateContextLineTypeScale(static_cast<const ZaDgModel*>(element.get()), m_context);
}
