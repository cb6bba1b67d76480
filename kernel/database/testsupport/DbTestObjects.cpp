/*
 * Supplies the out-of-line definitions of the members FakeDb and FakeStyle declare by macro.
 */
#include "database/testsupport/DbTestObjects.h"

ZA_NO_CONS_DEFINE_MEMBERS(FakeDb, ZaRxObject)
ZA_NO_CONS_DEFINE_MEMBERS(FakeStyle, ZaRxObject)
