// When text nodes lay their texts out again: the request a change of the
// node or of one of its texts makes, and the reactor its texts carry.
#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "runtime/rx/ZaError.h"

namespace {
// The node's database while the node is in one: through its id, which
// has a database and a handle.
ZaDgDatabase* residentDatabase(const CDGElementGeneral& record) {
  const ZaDgElementId id = record.elementId();
  if (id.isNull() || !id.database() || id.getHandle().isNull()) return nullptr;
  return zadgDatabaseOf(id.database());
}

bool autoRecalculation(ZaDgDatabase* database) {
  ZaDgHostAppServices* host = database ? database->appServices() : nullptr;
  return host && host->getDG_AUTO_TEXTNODE_RECALCULATION();
}
}  // namespace

template <int Dim>
void ETextNode<Dim>::runRecalculation() {
  m_recalculating = true;
  try {
    recalculateTextNode();
  } catch (const ZaError&) {
    // A layout that fails leaves the texts where they stood.
  }
  m_recalculating = false;
  m_recalculationPending = false;
}

template <int Dim>
void ETextNode<Dim>::recalculateTextNodeAfterItemUpdate() {
  if (m_recalculating) return;
  ZaDgDatabase* database = residentDatabase(*this);
  if (!autoRecalculation(database)) return;
  if (database->numActiveTransactions() > 0) {
    // TODO-INTEGRATION: waits for the database's transaction reactors,
    // whose end of transaction runs the recalculation once per node.
    m_recalculationPending = true;
    return;
  }
  runRecalculation();
}

template void ETextNode<2>::runRecalculation();
template void ETextNode<3>::runRecalculation();
template void ETextNode<2>::recalculateTextNodeAfterItemUpdate();
template void ETextNode<3>::recalculateTextNodeAfterItemUpdate();

template <int Dim>
void ZaDgTextNodeBody<Dim>::recalculateTextNode() {
  assertWriteEnabled(true, true);
  node()->runRecalculation();
}

template void ZaDgTextNodeBody<2>::recalculateTextNode();
template void ZaDgTextNodeBody<3>::recalculateTextNode();

void ZaDgTextNodeItemReactor::attach(const ZaDgElementId& childId) {
  if (childId.isNull()) return;
  ZaDgElementPtr child = childId.openObject(ZaDg::kForWrite, true);
  if (child.isNull()) return;
  for (const ZaDgElementReactorPtr& reactor : child->impl()->transientReactors())
    if (dynamic_cast<const ZaDgTextNodeItemReactor*>(reactor.get())) return;
  ZaSmartPtr<ZaDgTextNodeItemReactor> reactor =
      ZaRxObjectImpl<ZaDgTextNodeItemReactor, ZaDgTextNodeItemReactor>::createObject();
  child->addReactor(reactor.get());
}

void ZaDgTextNodeItemReactor::modified(const ZaDgElement* child) {
  if (!child || child->ownerId().isNull()) return;
  ZaDgElementPtr owner = child->ownerId().openObject(ZaDg::kForWrite, true);
  if (owner.isNull() || !autoRecalculation(zadgDatabaseOf(child->database()))) return;
  if (auto* node2d = dynamic_cast<ZaDgTextNode2d*>(owner.get()))
    node2d->node()->recalculateTextNodeAfterItemUpdate();
  else if (auto* node3d = dynamic_cast<ZaDgTextNode3d*>(owner.get()))
    node3d->node()->recalculateTextNodeAfterItemUpdate();
}
