// ZaGUID from a narrow string.
#include "ZaGUID.h"

#include "ZaAnsiString.h"

ZaGUID::ZaGUID(const ZaAnsiString& text) { init(text); }

ZaGUID& ZaGUID::operator=(const ZaAnsiString& text) {
  init(text);
  return *this;
}

void ZaGUID::init(const ZaAnsiString& text) { init(static_cast<const char*>(text)); }
