// Entities made by the explode vectorizer, through their registered
// classes: a class that is not registered stops the explode.
#pragma once

#include "runtime/rx/RxObject.h"
#include "runtime/rx/ZaError.h"
#include "runtime/text/ZaString.h"

/// "ZaDb" + the class name + "is not loaded".
ZaString zaGiExplodeNotLoaded(const wchar_t* className);

/// A new object of `T`; ZaError with the not-loaded text when `T` is not
/// registered.
template <class T>
ZaSmartPtr<T> zaGiExplodeNew(const wchar_t* className) {
  if (!T::desc()) throw ZaError(zaGiExplodeNotLoaded(className));
  ZaSmartPtr<T> object = T::createObject();
  if (!object) throw ZaError(zaGiExplodeNotLoaded(className));
  return object;
}
