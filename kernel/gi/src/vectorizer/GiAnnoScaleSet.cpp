/*
 * Orders two sets by their first differing pointer, then by length, then by further; std::less
 * gives even unrelated pointers a consistent order.
 */
#include "gi/vectorizer/GiAnnoScaleSet.h"

#include <algorithm>
#include <functional>

bool ZaGiAnnoScaleSet::operator<(const ZaGiAnnoScaleSet& other) const {
  const std::less<const ZaDbStub*> before;
  const std::size_t common = std::min(scales.size(), other.scales.size());
  for (std::size_t i = 0; i < common; ++i)
    if (scales[i] != other.scales[i]) return before(scales[i], other.scales[i]);
  if (scales.size() != other.scales.size()) return scales.size() < other.scales.size();
  return before(further, other.further);
}
