// Run-time classes of the database-core test objects.
#include "database/testsupport/ZaDbCoreTestObjects.h"

ZA_CONS_DEFINE_MEMBERS(CoreTestObject, ZaDbObject)
ZA_CONS_DEFINE_MEMBERS(CoreOtherObject, ZaDbObject)
