// zaStrToD over a narrow string.
#include "ZaStrToD.h"

#include "ZaAnsiString.h"

double zaStrToD(const ZaAnsiString& text) { return zaStrToD(static_cast<const char*>(text)); }
