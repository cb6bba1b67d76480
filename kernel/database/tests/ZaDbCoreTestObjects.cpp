// Run-time classes of the database-core test objects.
#include "ZaDbCoreTestObjects.h"

ZA_CONS_DEFINE_MEMBERS(CoreTestObject, ZaDbObject)
ZA_CONS_DEFINE_MEMBERS(CoreOtherObject, ZaDbObject)
