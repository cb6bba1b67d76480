// The getters and plain setters of the frame quasi variables, registered
// with their wrappers by the quasi-variable registry.
#pragma once

#include "runtime/rx/RxObject.h"

class ZaDbDatabase;
class ZaResBuf;

namespace zadb_quasivars {
#define ZA_DB_QFRAME_DECL(N)                                     \
  ZaSmartPtr<ZaResBuf> getQVar_##N(const ZaDbDatabase* db);      \
  void setQVar_##N(ZaDbDatabase* db, const ZaResBuf* rb);
ZA_DB_QFRAME_DECL(FRAME)
ZA_DB_QFRAME_DECL(IMAGEFRAME)
ZA_DB_QFRAME_DECL(PDFFRAME)
ZA_DB_QFRAME_DECL(XCLIPFRAME)
ZA_DB_QFRAME_DECL(POINTCLOUDCLIPFRAME)
ZA_DB_QFRAME_DECL(WIPEOUTFRAME)
ZA_DB_QFRAME_DECL(DWFFRAME)
ZA_DB_QFRAME_DECL(DGNFRAME)
ZA_DB_QFRAME_DECL(OLEFRAME)
#undef ZA_DB_QFRAME_DECL
}  // namespace zadb_quasivars
