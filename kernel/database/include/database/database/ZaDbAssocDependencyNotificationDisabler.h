// A scoped switch that stops associative dependencies from reacting to
// changes of the objects they depend on.
#pragma once

class ZaDbDatabase;

/// Sets the database's switch for its lifetime and puts back the state it
/// found; switches nest. It must not outlive its database.
class ZaDbAssocDependencyNotificationDisabler {
 public:
  /// ZaError(eNoDatabase) for a null database.
  ZaDbAssocDependencyNotificationDisabler(ZaDbDatabase* db, bool disable);
  ~ZaDbAssocDependencyNotificationDisabler();
  ZaDbAssocDependencyNotificationDisabler(const ZaDbAssocDependencyNotificationDisabler&) = delete;
  ZaDbAssocDependencyNotificationDisabler& operator=(const ZaDbAssocDependencyNotificationDisabler&) = delete;

  /// ZaError(eNoDatabase) for a null database.
  static bool isDisabled(ZaDbDatabase* db);
  /// A change of the state first flushes the transacted changes; asking
  /// for the current state does nothing. ZaError(eNoDatabase) for null.
  static void disable(ZaDbDatabase* db, bool disable);

 private:
  bool m_previous;
  ZaDbDatabase* m_db;
};
