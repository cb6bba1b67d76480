// MINIMAL VERSION of the TrueType engine interface: only the font creation
// that the font table calls. The TrueType work completes it.
#pragma once

#include "RxObject.h"
#include "RxClass.h"
#include "ZaFont.h"

class ZaTtfDescriptor;

/// The engine registered under "TT_FONT_ENGINE" that opens TrueType files.
class ZaTrueTypeEngine : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaTrueTypeEngine);
  /// The font of the file, or null when it cannot be opened.
  virtual ZaSmartPtr<ZaFont> createFont(const ZaString& path, const ZaTtfDescriptor& descriptor) = 0;
};
