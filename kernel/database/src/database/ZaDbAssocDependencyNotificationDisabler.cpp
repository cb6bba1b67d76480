// The scoped switch of associative dependency notifications: one bit of
// the database's flag word.
#include "database/database/ZaDbAssocDependencyNotificationDisabler.h"

#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "runtime/rx/ZaError.h"

// The current state is saved before it is changed. A null database throws while it is being read,
// before anything is switched.
ZaDbAssocDependencyNotificationDisabler::ZaDbAssocDependencyNotificationDisabler(ZaDbDatabase* db, bool disable)
    : m_previous(isDisabled(db)), m_db(db) {
  ZaDbAssocDependencyNotificationDisabler::disable(db, disable);
}

// Puts back the saved state instead of simply enabling, so nested scopes unwind correctly. The
// database must outlive this object.
ZaDbAssocDependencyNotificationDisabler::~ZaDbAssocDependencyNotificationDisabler() { disable(m_db, m_previous); }

bool ZaDbAssocDependencyNotificationDisabler::isDisabled(ZaDbDatabase* db) {
  if (!db) throw ZaError(eNoDatabase);
  return ZaDbDatabaseImpl::getImpl(db)->assocDependencyNotificationDisabled();
}

void ZaDbAssocDependencyNotificationDisabler::disable(ZaDbDatabase* db, bool disable) {
  if (disable == isDisabled(db)) return;
  // Pending changes are flushed before the bit flips, so they go out under the old setting.
  db->flushAllTransactedChanges();
  ZaDbDatabaseImpl::getImpl(db)->setAssocDependencyNotificationDisabled(disable);
}
