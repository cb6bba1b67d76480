// A set of annotation scales with one further id, ordered so that it can
// key a map.
#pragma once

#include <vector>

#include "runtime/gi/Gi.h"

struct ZaGiAnnoScaleSet {
  std::vector<ZaDbStub*> scales;
  ZaDbStub* further = nullptr;

  /// The scale ids compared as addresses over their common length; then the
  /// shorter set first; with equal sets the further id decides.
  bool operator<(const ZaGiAnnoScaleSet& other) const;
};
