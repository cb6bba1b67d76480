/*
 * Links conveyor outputs to the inputs that list them and keeps both directions in step: an input
 * holds its sources, and each output records its inputs in m_listedBy. Adding a source first
 * rejects one that would close a loop, then records the back link, and last hands over the
 * destination geometry. An output being destroyed makes its inputs forget it; a connector being
 * destroyed releases its sources to the void geometry.
 */
#include "gi/conveyor/GiConveyorNode.h"

#include <vector>

#include "runtime/rx/ZaError.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaGiConveyorNode, ZaRxObject)

ZaGiConveyorOutput::~ZaGiConveyorOutput() {
  // Each input drops all its entries of this output at once, so walk a copy.
  const auto inputs = m_listedBy;
  for (ZaGiConveyorInput* input : inputs) input->forgetSource(*this);
}

// Searches upstream from `source` for the output this input feeds. The `seen` list keeps branches
// that meet again from being walked twice.
bool ZaGiConveyorInput::feeds(const ZaGiConveyorOutput& source) const {
  const ZaGiConveyorOutput* own = fedOutput();
  if (!own) return false;
  std::vector<const ZaGiConveyorOutput*> pending{&source};
  std::vector<const ZaGiConveyorOutput*> seen;
  while (!pending.empty()) {
    const ZaGiConveyorOutput* output = pending.back();
    pending.pop_back();
    if (output == own) return true;
    if (std::find(seen.begin(), seen.end(), output) != seen.end()) continue;
    seen.push_back(output);
    if (const ZaGiConveyorInput* upstream = output->feedingInput()) {
      for (ZaGiConveyorOutput* s : upstream->sourceList()) pending.push_back(s);
    }
  }
  return false;
}

// Throws before anything is recorded, so a rejected source leaves both lists unchanged.
void ZaGiConveyorInput::noteSourceAdded(ZaGiConveyorOutput& source) {
  if (feeds(source)) throw ZaError(eSelfReference);
  source.m_listedBy.append(this);
}

void ZaGiConveyorInput::noteSourceRemoved(ZaGiConveyorOutput& source) { source.m_listedBy.remove(this); }

void ZaGiConveyorInput::releaseSources(ZaGiConveyorOutputPtrArray& sources) {
  // Works on a copy, so the caller's list is already empty when the sources are redirected.
  const ZaGiConveyorOutputPtrArray listed = sources;
  sources.clear();
  for (ZaGiConveyorOutput* source : listed) {
    source->m_listedBy.remove(this);
    source->setDestGeometry(ZaGiEmptyGeometry::kVoid);
  }
}

void ZaGiConveyorInput::eraseAll(ZaGiConveyorOutputPtrArray& sources, const ZaGiConveyorOutput* source) {
  ZaGiConveyorOutputPtrArray::size_type i = 0;
  while (sources.find(const_cast<ZaGiConveyorOutput*>(source), i)) sources.removeAt(i);
}

ZaGiConveyorConnector::~ZaGiConveyorConnector() { releaseSources(m_sources); }

void ZaGiConveyorConnector::setDestGeometry(ZaGiConveyorGeometry& destGeometry) {
  m_pDestGeom = &destGeometry;
  for (ZaGiConveyorOutput* source : m_sources) source->setDestGeometry(destGeometry);
}

void ZaGiConveyorConnector::addSourceNode(ZaGiConveyorOutput& sourceNode) {
  noteSourceAdded(sourceNode);
  m_sources.append(&sourceNode);
  sourceNode.setDestGeometry(*m_pDestGeom);
}

void ZaGiConveyorConnector::removeSourceNode(ZaGiConveyorOutput& sourceNode) {
  ZaGiConveyorOutputPtrArray::size_type i = 0;
  if (!m_sources.find(&sourceNode, i)) return;
  m_sources.removeAt(i);
  noteSourceRemoved(sourceNode);
}
