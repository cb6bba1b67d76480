// The built-in pattern sets of the pattern manager.
#pragma once

#include <functional>

#include "GiFill.h"
#include "ZaString.h"

using ZaDbHatchPatternSink = std::function<void(const ZaString&, const ZaArray<ZaHatchPatternLine>&)>;

/// Hands every built-in pattern of the English (inch) or metric set to
/// `take`, in the set's order, with its lines in definition form.
void zaDbHatchBuiltInPatterns(bool metric, const ZaDbHatchPatternSink& take);
