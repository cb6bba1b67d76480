// The quasi variables of the current viewport: its number, its drawing
// aids and UCS settings, its view and lighting. Getters and plain setters,
// registered with their wrappers by the quasi-variable registry.
#pragma once

#include "runtime/rx/RxObject.h"

class ZaDbDatabase;
class ZaDbObject;
class ZaResBuf;

namespace zadb_quasivars {
/// The current viewport open for read: the first "*Active" record while
/// TILEMODE is on, else the active viewport of the paper layout.
ZaSmartPtr<ZaDbObject> cvport(const ZaDbDatabase* db);

#define ZA_DB_QVPORT_GET(N) ZaSmartPtr<ZaResBuf> getQVar_##N(const ZaDbDatabase* db);
#define ZA_DB_QVPORT_RW(N) \
  ZA_DB_QVPORT_GET(N)      \
  void setQVar_##N(ZaDbDatabase* db, const ZaResBuf* rb);
ZA_DB_QVPORT_GET(BACKZ)
ZA_DB_QVPORT_GET(FRONTZ)
ZA_DB_QVPORT_GET(TARGET)
ZA_DB_QVPORT_GET(VIEWCTR)
ZA_DB_QVPORT_GET(VIEWDIR)
ZA_DB_QVPORT_GET(VIEWMODE)
ZA_DB_QVPORT_GET(VIEWSIZE)
ZA_DB_QVPORT_GET(VIEWTWIST)
ZA_DB_QVPORT_RW(ELEVATION)
ZA_DB_QVPORT_RW(GRIDMODE)
ZA_DB_QVPORT_RW(GRIDUNIT)
ZA_DB_QVPORT_RW(GRIDDISPLAY)
ZA_DB_QVPORT_RW(GRIDMAJOR)
ZA_DB_QVPORT_RW(SNAPANG)
ZA_DB_QVPORT_RW(SNAPBASE)
ZA_DB_QVPORT_RW(SNAPISOPAIR)
ZA_DB_QVPORT_RW(SNAPMODE)
ZA_DB_QVPORT_RW(SNAPSTYL)
ZA_DB_QVPORT_RW(SNAPUNIT)
ZA_DB_QVPORT_RW(UCSVP)
ZA_DB_QVPORT_RW(UCSICON)
ZA_DB_QVPORT_RW(UCSFOLLOW)
ZA_DB_QVPORT_RW(PERSPECTIVE)
ZA_DB_QVPORT_RW(DEFAULTLIGHTING)
ZA_DB_QVPORT_RW(DEFAULTLIGHTINGTYPE)
ZA_DB_QVPORT_RW(NAVVCUBEDISPLAY)
#undef ZA_DB_QVPORT_RW
#undef ZA_DB_QVPORT_GET
/// Model layout: makes the record ranked `number` - 2 by handle among the
/// "*Active" records the current one. Paper layout: activates the first
/// viewport of the layout numbered `number` (1 the sheet's own).
void setQVar_CVPORT(ZaDbDatabase* db, const ZaResBuf* rb);
}  // namespace zadb_quasivars
