// The change notices of header and dimension variables: one pass over a
// snapshot of the database's reactors per notice, and the count of
// annotative objects that ANNOTATIVEDWG follows.
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/object/ZaDbObjectReactor.h"

namespace zadb_sysvarnotify {
// Calls `notice` on each reactor of a snapshot of `reactors` that is still
// registered when its turn comes; nothing while notices are suppressed.
template <class F>
void pass(const ZaArray<ZaDbDatabaseReactor*>& reactors, F notice) {
  if (zadbIsDbNotificationSuppressed()) return;
  const ZaArray<ZaDbDatabaseReactor*> snapshot = reactors;
  for (ZaDbDatabaseReactor* reactor : snapshot)
    if (reactors.contains(reactor)) notice(reactor);
}
}  // namespace zadb_sysvarnotify

void ZaDbDatabaseImpl::fire_headerSysVarWillChange(const ZaDbDatabase* db, const ZaString& name) {
  noteChange();
  zadb_sysvarnotify::pass(m_reactors, [&](ZaDbDatabaseReactor* r) { r->headerSysVarWillChange(db, name); });
}

void ZaDbDatabaseImpl::fire_headerSysVarChanged(const ZaDbDatabase* db, const ZaString& name) {
  noteChange();
  zadb_sysvarnotify::pass(m_reactors, [&](ZaDbDatabaseReactor* r) { r->headerSysVarChanged(db, name); });
}

#define ZA_DB_SYSVAR_FIRE_PAIR(N)                                                             \
  void ZaDbDatabaseImpl::fire_headerSysVar_##N##_WillChange(const ZaDbDatabase* db) {         \
    zadb_sysvarnotify::pass(m_reactors, [&](ZaDbDatabaseReactor* r) { r->headerSysVar_##N##_WillChange(db); }); \
  }                                                                                           \
  void ZaDbDatabaseImpl::fire_headerSysVar_##N##_Changed(const ZaDbDatabase* db) {            \
    zadb_sysvarnotify::pass(m_reactors, [&](ZaDbDatabaseReactor* r) { r->headerSysVar_##N##_Changed(db); }); \
  }
#define ZA_DB_SYSVAR_FIRE_HDR_DEF(T, N, imp, met, kind, F, ...) ZA_DB_SYSVAR_FIRE_PAIR(N)
#define ZA_DB_SYSVAR_FIRE_DIM_DEF(T, get, Set, imp, met, kind, F) ZA_DB_SYSVAR_FIRE_PAIR(get)
ZA_DB_HEADER_VARS(ZA_DB_SYSVAR_FIRE_HDR_DEF)
ZA_DB_SYSVAR_FIRE_PAIR(CANNOSCALE)
ZA_DB_DIMENSION_VARS(ZA_DB_SYSVAR_FIRE_DIM_DEF)
#undef ZA_DB_SYSVAR_FIRE_HDR_DEF
#undef ZA_DB_SYSVAR_FIRE_DIM_DEF
#undef ZA_DB_SYSVAR_FIRE_PAIR

void ZaDbDatabaseImpl::increaseAnnotativeObjectCount() {
  if (m_annotativeObjectCount++ == 0) setANNOTATIVEDWG(0);
}

void ZaDbDatabaseImpl::decreaseAnnotativeObjectCount() {
  if (--m_annotativeObjectCount == 0) setANNOTATIVEDWG(0);
}
