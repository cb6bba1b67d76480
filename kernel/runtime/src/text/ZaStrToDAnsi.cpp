// zaStrToD over a narrow string.
#include "runtime/text/ZaStrToD.h"

#include "runtime/text/ZaAnsiString.h"

double zaStrToD(const ZaAnsiString& text) { return zaStrToD(static_cast<const char*>(text)); }
