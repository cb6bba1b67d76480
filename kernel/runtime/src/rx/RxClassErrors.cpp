// The class-pointer form of the failed-cast error, which needs the class
// descriptions and so lives with them rather than with the error classes.
#include "runtime/rx/RxClass.h"
#include "runtime/rx/ZaError.h"

namespace {
ZaString className(const ZaRxClass* cls) {
  return cls ? cls->name() : ZaString(ZaError_NotThatKindOfClass::kUninitializedClass);
}
}  // namespace

ZaError_NotThatKindOfClass::ZaError_NotThatKindOfClass(const ZaRxClass* objClass,
                                                       const ZaRxClass* required)
    : ZaError_NotThatKindOfClass(className(objClass), className(required)) {}
