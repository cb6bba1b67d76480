/*
 * Keeps a stack of clipping connectors, each with its own clip output, and sends incoming geometry
 * into the current one. The stack is a linked list, newest first, and entries leave only from the
 * newest end. Adding, removing and selecting all switch through makeCurrent, which redirects this
 * connector's own destination. The entries share one final destination and one draw context, so
 * both setters pass a change on to the entries already stacked.
 */
#include "gi/clip/GiMultiGeometryClipConnector.h"

struct ZaGiMultiGeometryClipConnector::Entry {
  ZaStaticRxObject<ZaGiClippedGeometryConnectorImpl> connector;
  std::uint32_t stageIndex = 0;
  Entry* pNext = nullptr;
};

// This entry is allocated once and used whenever the stack is empty, so it is always the oldest
// one and is never deleted by removeEntry.
ZaGiMultiGeometryClipConnector::ZaGiMultiGeometryClipConnector() : m_firstEntry(std::make_unique<Entry>()) {}

ZaGiMultiGeometryClipConnector::~ZaGiMultiGeometryClipConnector() {
  while (m_pEntries) removeEntry();
}

std::int64_t ZaGiMultiGeometryClipConnector::newestEntryStage() const {
  return m_pEntries ? std::int64_t(m_pEntries->stageIndex) : -1;
}

// A null entry makes kVoid the destination, so geometry then reaches no clip output.
void ZaGiMultiGeometryClipConnector::makeCurrent(Entry* pEntry) {
  m_pCurrent = pEntry;
  setDestGeometryNoUpdate(pEntry ? *pEntry->connector.conveyorGeometry() : ZaGiEmptyGeometry::kVoid);
  updateLink();
}

// An output that is already the newest gets no second entry and keeps its earlier stage; only the
// selection is redone. Returns true when more than one entry is stacked.
bool ZaGiMultiGeometryClipConnector::addEntry(ZaGiClippedGeometryOutput* pOutput, std::uint32_t nStage) {
  if (!m_pEntries || m_pEntries->connector.getClippedGeometryOutput() != pOutput) {
    Entry* entry = m_pEntries ? new Entry : m_firstEntry.get();
    entry->connector.setClippedGeometryOutput(pOutput);
    entry->connector.output().setDestGeometry(*m_pEntryDest);
    entry->connector.setExternalClippedGeometryOutputInterface(clippedGeometryOutputInterface());
    entry->connector.setDrawContext(m_pDrawContext);
    entry->stageIndex = nStage;
    entry->pNext = m_pEntries;
    m_pEntries = entry;
    makeCurrent(entry);
  }
  selectClipOutput(std::int32_t(nStage));
  return m_pEntries->pNext != nullptr;
}

void ZaGiMultiGeometryClipConnector::removeEntry() {
  Entry* dropped = m_pEntries;
  if (!dropped) return;
  m_pEntries = dropped->pNext;
  dropped->pNext = nullptr;
  // The kept first entry must not hold on to the output of its stage.
  dropped->connector.setClippedGeometryOutput(nullptr);
  if (dropped != m_firstEntry.get()) delete dropped;
  // The newest remaining entry becomes current even if selectClipOutput had chosen an older one.
  makeCurrent(m_pEntries);
}

bool ZaGiMultiGeometryClipConnector::setupDrawableProcessing() {
  bool wanted = false;
  for (Entry* e = m_pEntries; e; e = e->pNext) {
    ZaGiClippedGeometryOutput* output = e->connector.getClippedGeometryOutput();
    if (output) output->setupDrawableProcessing();
    // An entry without an output counts as wanted, so its geometry output stays on.
    wanted = !output || (output->flags() & ZaGiClippedGeometryOutput::kDrawableWanted);
    e->connector.disableGeometryOutput(!wanted);
  }
  return wanted;
}

// Takes the newest entry whose stage is not above nStage: with stages 5, 3, 1 from the newest, 4
// takes stage 3 and 0 takes none. The search stops at the first match, so it relies on stages not
// falling as entries are added.
void ZaGiMultiGeometryClipConnector::selectClipOutput(std::int32_t nStage) {
  Entry* found = m_pEntries;
  while (found && std::int64_t(found->stageIndex) > nStage) found = found->pNext;
  if (found != m_pCurrent) makeCurrent(found);
}

void ZaGiMultiGeometryClipConnector::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  m_pEntryDest = &destGeometry;
  for (Entry* e = m_pEntries; e; e = e->pNext) e->connector.output().setDestGeometry(destGeometry);
}

void ZaGiMultiGeometryClipConnector::setDrawContext(ZaGiConveyorContext* pDrawContext) {
  ZaGiClippedGeometryConnectorImpl::setDrawContext(pDrawContext);
  for (Entry* e = m_pEntries; e; e = e->pNext) e->connector.setDrawContext(pDrawContext);
}

bool ZaGiMultiGeometryClipConnector::isClosedSectionsOutputEnabled() const {
  for (Entry* e = m_pEntries; e; e = e->pNext)
    if (e->connector.isClosedSectionsOutputEnabled()) return true;
  return false;
}

bool ZaGiMultiGeometryClipConnector::isOpenedSectionsOutputEnabled() const {
  for (Entry* e = m_pEntries; e; e = e->pNext)
    if (e->connector.isOpenedSectionsOutputEnabled()) return true;
  return false;
}

ZaGiConveyorGeometry& ZaGiMultiGeometryClipConnector::destinationGeometry() {
  ZaGiClippedGeometryOutput::ClippedGeometryOutputInterface* external = externalInterface();
  // The connector's own destination would be wrong here, since makeCurrent points it at an entry
  // rather than at the final receiver.
  return external ? external->destinationGeometry() : *m_pEntryDest;
}
