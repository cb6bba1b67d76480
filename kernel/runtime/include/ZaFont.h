// MINIMAL VERSION of the font interface: only the character query that the
// text control codes need. The font subsystem replaces it with the full class.
#pragma once

#include "RxObject.h"

// A loaded font that draws text; answers which characters it has.
class ZaFont : public ZaRxObject {
 public:
  // True when the font has a shape or glyph for `ch`.
  virtual bool hasCharacter(wchar_t ch) const = 0;
};
