// zaStrToD over a narrow string; built once the narrow string class exists.
#if __has_include("ZaAnsiString.h")
#include "ZaStrToD.h"

#include "ZaAnsiString.h"

double zaStrToD(const ZaAnsiString& text) { return zaStrToD(static_cast<const char*>(text)); }
#endif
