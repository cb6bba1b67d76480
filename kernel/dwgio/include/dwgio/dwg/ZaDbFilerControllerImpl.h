// The base of the I/O library's controllers: the database's filer
// controller, which also knows the object counts of the class records that
// files carry.
#pragma once

#include "runtime/rx/RxObject.h"
#include "database/filing/ZaDbFiler.h"
#include "database/object/ZaDbObjectId.h"
#include "database/filing/ZaDbObjectIdRefList.h"
#include "runtime/text/ZaString.h"

/// A filer controller of this library. Reads are controlled by openR,
/// startDbLoading and closeInput (which runs endDbLoading); writes by openW,
/// startDbSaving and endDbSaving.
class ZaDbFilerControllerImpl : public ZaDbFilerController {
 public:
  ZA_DECLARE_MEMBERS(ZaDbFilerControllerImpl);

  /// A warning up to the cap of warnings: past it the work goes on and
  /// the warnings stop (`warning` fails there, which ends a read of
  /// hostile input; a save, or a note of a read that goes on, must not).
  void cappedWarning(const ZaString& text);

 protected:
  ZaDbFilerControllerImpl() = default;
  /// The count a class record of the file gives; 1 for other classes.
  std::uint32_t fileObjectCount(const ZaRxClass* fileClass) const override;
};
