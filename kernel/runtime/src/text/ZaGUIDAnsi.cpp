// ZaGUID from a narrow string.
#include "runtime/text/ZaGUID.h"

#include "runtime/text/ZaAnsiString.h"

// Feeds a ZaAnsiString to the GUID parser; the cast to const char* selects that init overload.
ZaGUID::ZaGUID(const ZaAnsiString& text) { init(text); }

ZaGUID& ZaGUID::operator=(const ZaAnsiString& text) {
  init(text);
  return *this;
}

void ZaGUID::init(const ZaAnsiString& text) { init(static_cast<const char*>(text)); }
