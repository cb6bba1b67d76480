// The TrueType engine: the object registered under "TT_FONT_ENGINE" through
// which the font table opens TrueType and OpenType files, and its FreeType
// implementation.
#pragma once

#include "runtime/rx/RxClass.h"
#include "runtime/rx/RxObject.h"
#include "runtime/gi/ZaFont.h"

class ZaTtfDescriptor;
class ZaTrueTypeFont;

/// The engine interface that opens TrueType files. Stateless.
class ZaTrueTypeEngine : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaTrueTypeEngine);
  /// The font of the file, or null when it cannot be read or opened.
  virtual ZaSmartPtr<ZaTrueTypeFont> createFont(const ZaString& path, const ZaTtfDescriptor& descriptor) = 0;
};

/// The FreeType engine. The root module registers one static instance.
class ZaTrueTypeEngineFT : public ZaTrueTypeEngine {
 public:
  ZA_DECLARE_MEMBERS(ZaTrueTypeEngineFT);
  /// Null when the file is not readable or the font cannot be initialised
  /// (a damaged or truncated file); never throws for a bad file.
  ZaSmartPtr<ZaTrueTypeFont> createFont(const ZaString& path, const ZaTtfDescriptor& descriptor) override;
};
