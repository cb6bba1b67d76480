// Run-time class of the minimal TrueType engine interface.
#include "fonts/ZaTrueTypeEngine.h"

ZA_NO_CONS_DEFINE_MEMBERS(ZaTrueTypeEngine, ZaRxObject)
