// The line-style scale of a model and of its drawing: the stored scale,
// the annotation scale and the two flags that combine them, and the
// notification drawing contexts hear when one of them changes.
#include <cmath>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/ZaDgElementReactor.h"
#include "dgn/models/ZaDgModel.h"
#include "dgn/models/ZaDgModelSheetInfo.h"

namespace {
// Keeps the line-style scale of a model and works out the scale that applies to an element. The
// two flags share m_modelFlags with the other model flags. A setter that really changes the scale
// or a flag notifies the model's transient reactors.
constexpr std::uint32_t kFlagAnnotationLineScale = 1u << 5, kFlagCompoundLineScale = 1u << 13;
constexpr double kZeroScale = 1e-10;

CDGModel& lineScaleRecord(const ZaDgModel* model) { return *static_cast<CDGModel*>(model->impl()); }
bool isZeroScale(double value) { return std::fabs(value) <= kZeroScale; }
}  // namespace

double ZaDgModel::getLinestyleScale() const { return lineScaleRecord(this).m_globalLineScale; }

void ZaDgModel::setLinestyleScale(double scale) {
  double& stored = lineScaleRecord(this).m_globalLineScale;
  // The difference is taken before the store, because stored refers to the member itself. Changes
  // up to 1e-10 are kept but not announced.
  const bool changed = std::fabs(stored - scale) > kZeroScale;
  stored = scale;
  if (changed) fireGiContextLinkedDataModified();
}

double ZaDgModel::getAnnotationScale() const { return zadgReadSheetInfo(*this).getAnnotationScale(); }

bool ZaDgModel::getCompoundLineScaleFlag() const { return (lineScaleRecord(this).m_modelFlags & kFlagCompoundLineScale) != 0; }
void ZaDgModel::setCompoundLineScaleFlag(bool on) { setModelFlag(kFlagCompoundLineScale, on); }
bool ZaDgModel::getAnnotationLineScaleFlag() const {
  return (lineScaleRecord(this).m_modelFlags & kFlagAnnotationLineScale) != 0;
}
void ZaDgModel::setAnnotationLineScaleFlag(bool on) { setModelFlag(kFlagAnnotationLineScale, on); }

void ZaDgModel::setModelFlag(std::uint32_t bit, bool on) {
  std::uint32_t& flags = lineScaleRecord(this).m_modelFlags;
  const std::uint32_t next = on ? (flags | bit) : (flags & ~bit);
  // Setting a flag to the state it already has sends no notification.
  if (next == flags) return;
  flags = next;
  fireGiContextLinkedDataModified();
}

void ZaDgModel::fireGiContextLinkedDataModified() const {
  // A callback may add or remove reactors, so the loop runs over a copy and checks the live list
  // before each call. A reactor removed on the way is skipped, and one added must wait for the
  // next change.
  ZaArray<ZaDgElementReactorPtr> snapshot;
  getTransientReactors(snapshot);
  const ZaArray<ZaDgElementReactorPtr>& live = impl()->transientReactors();
  for (const ZaDgElementReactorPtr& reactor : snapshot) {
    auto* modelReactor = dynamic_cast<ZaDgModelReactor*>(reactor.get());
    if (modelReactor && live.contains(reactor)) modelReactor->giContextLinkedDataModified(this);
  }
}

double Dgn8::getModelLineStyleScale(const ZaDgElement* element) {
  const ZaDgModel* model = element && element->isKindOf(ZaDgModel::desc()) ? static_cast<const ZaDgModel*>(element)
                                                                            : nullptr;
  if (!model) return 1.0;
  double scale = model->getLinestyleScale();
  if (model->getCompoundLineScaleFlag()) {
    const double annotation = model->getAnnotationScale();
    // A zero factor counts as 1, so it does not wipe out the other: 2 and 50 give 100, while 0 and
    // 50 give 50.
    scale = (isZeroScale(scale) ? 1.0 : scale) * (isZeroScale(annotation) ? 1.0 : annotation);
  } else if (model->getAnnotationLineScaleFlag()) {
    // This flag is looked at only while the compound flag is off, and the annotation scale then
    // replaces the stored one.
    scale = model->getAnnotationScale();
  }
  // A zero result falls back to the database's scale, and to 1.0 when that is zero too or there is
  // no database, so the result is never zero.
  if (!isZeroScale(scale)) return scale;
  const ZaDgDatabase* database = zadgDatabaseOf(model->database());
  scale = database ? database->getLineStyleScale() : 0.0;
  return isZeroScale(scale) ? 1.0 : scale;
}
