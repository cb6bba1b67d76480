// Database objects of their own run-time classes for the database-core
// tests, and the runtime with the classes they need.
#pragma once

#include "runtime/testsupport/RxTestRuntime.h"
#include "database/database/ZaDbDatabase.h"
#include "database/filedeps/ZaFileDependency.h"

/// A custom object class that can refuse opening.
class CoreTestObject : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(CoreTestObject);
  ZaResult openAnswer = eOk;
  ZaResult subOpen(ZaDb::OpenMode) override { return openAnswer; }
};

/// A second custom class.
class CoreOtherObject : public ZaDbObject {
 public:
  ZA_DECLARE_MEMBERS(CoreOtherObject);
};

/// The runtime with the object, database and test classes.
struct CoreRuntime {
  ScopedRxRuntime runtime;
  ScopedRxClass<ZaDbObject> object;
  ScopedRxClass<ZaDbDatabase> database;
  ScopedRxClass<ZaDbDatabaseReactor> reactor;
  // Entries of the drawings' file dependency managers.
  ScopedRxClass<ZaFileDependencyInfo> fileDependency;
  ScopedRxClass<ZaFileDependencyManager> fileDependencyManager;
  ScopedRxClass<CoreTestObject> testObject;
  ScopedRxClass<CoreOtherObject> otherObject;
};
