// The class-pointer form of the failed-cast error, which needs the class
// descriptions and so lives with them rather than with the error classes.
#include "RxClass.h"
#include "ZaError.h"

// TODO-INTEGRATION: enable once ZaError.h only declares this constructor
// (the interim ZaError.h still defines it inline).
#ifdef ZA_ERROR_DECLARES_CLASS_CAST_CTOR
namespace {
ZaString className(const ZaRxClass* cls) {
  return cls ? cls->name() : ZaString(L"uninitialized class");
}
}  // namespace

ZaError_NotThatKindOfClass::ZaError_NotThatKindOfClass(const ZaRxClass* objClass,
                                                       const ZaRxClass* required)
    : ZaError_NotThatKindOfClass(className(objClass), className(required)) {}
#endif
