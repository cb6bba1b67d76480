// Element symbology and the shared cell overrides in force while drawing.
#include "dgn/elements/cells/ZaDgSymbology.h"

#include <vector>

#include "dgn/elements/ZaDgElement.h"

namespace {
// Works out the level, color, style and weight an element draws with, from its own header, its
// owner's level and the overrides in force. Scope objects push overrides on a per-thread stack and
// pop them when destroyed, so scopes must nest and end on the thread that opened them.
std::vector<ZaDgSymbologyOverrides>& zadgOverrideStack() {
  thread_local std::vector<ZaDgSymbologyOverrides> stack;
  return stack;
}
}  // namespace

ZaDgSymbology zadgOwnSymbology(const CDGElementGeneral& record) {
  const CDGDispHeader& h = record.getElementHeader();
  ZaDgSymbology s;
  s.level = h.header().level;
  // Without display data the color, style and weight keep the defaults of ZaDgSymbology.
  if (h.displayData()) {
    s.color = h.GetColor();
    s.style = h.GetLineStyle();
    s.weight = h.GetLineWeight();
  }
  return s;
}

ZaDgSymbology zadgEffectiveSymbology(const CDGElementGeneral& record) {
  ZaDgSymbology s = zadgOwnSymbology(record);
  // A text of a text node draws on the node's level.
  if (record.getUseOwnerLevelFlag()) {
    ZaDgElementPtr owner = record.ownerId().openObject(ZaDg::kForRead);
    const auto* general = owner.isNull() ? nullptr : dynamic_cast<const CDGElementGeneral*>(owner->impl());
    if (general) s.level = general->getElementHeader().header().level;
  }
  const std::vector<ZaDgSymbologyOverrides>& stack = zadgOverrideStack();
  // Runs from the innermost scope outwards, so the outermost one that sets a value wins: inner
  // color 3 and outer color 5 give 5.
  for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
    if (it->level) s.level = it->values.level;
    if (it->color) s.color = it->values.color;
    if (it->style) s.style = it->values.style;
    if (it->weight) s.weight = it->values.weight;
  }
  return s;
}

ZaDgSymbologyOverrideScope::ZaDgSymbologyOverrideScope(const ZaDgSymbologyOverrides& overrides) {
  zadgOverrideStack().push_back(overrides);
}

ZaDgSymbologyOverrideScope::~ZaDgSymbologyOverrideScope() { zadgOverrideStack().pop_back(); }
