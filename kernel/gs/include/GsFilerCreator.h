// How a graphics device makes filers of its cache state: a protocol
// extension of the device class, attached while the graphics-system module
// is loaded.
#pragma once

#include "RxClass.h"
#include "RxObject.h"

class ZaStreamBuf;

/// A filer of a device's cache state.
class ZaGsFiler : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsFiler);
};

class ZaGsFilerCreatorPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaGsFilerCreatorPE);
  /// A filer over the stream (written when `write`) for the database; null
  /// when no filer takes the stream.
  virtual ZaSmartPtr<ZaGsFiler> createGsFiler(ZaStreamBuf* stream, bool write, ZaRxObject* database) const = 0;
};

/// The creator the module attaches to the device class.
ZaGsFilerCreatorPE& zagsFilerCreator();
