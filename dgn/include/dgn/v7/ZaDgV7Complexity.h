// The protocol extension through which the V7 conversion adds a converted
// element to its owner: the model, a cell, a shared cell definition, a
// complex chain or shape, or a text node. The V7 module attaches one to
// each of these V8 classes while it is loaded; an element whose class has
// none owns no converted components.
#pragma once

#include "runtime/rx/RxObject.h"
#include "runtime/rx/RxClass.h"

class ZaDgElement;

class Complexity_extension : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(Complexity_extension);
  /// Files the component in the owner's database (under its unique id when
  /// it has one) and makes it the owner's. ZaError_NotThatKindOfClass for
  /// a component the owner does not take.
  virtual void add(ZaDgElement* owner, ZaDgElement* component) = 0;
};

/// The extension of the owner's class, or null.
Complexity_extension* zadgComplexityOf(const ZaDgElement* owner);

/// Registers the extension classes and attaches one object of each to its
/// V8 class (the module's initApp); the other way round.
void zadgAttachComplexityExtensions();
void zadgDetachComplexityExtensions();
