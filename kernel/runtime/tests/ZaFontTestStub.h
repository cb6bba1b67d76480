// A font whose loading and drawing do nothing, for tests that need some
// font object and override only what they look at.
#pragma once

#include "runtime/gi/ZaFont.h"

/// Answers no character, draws nothing, has no height.
class ZaFontTestStub : public ZaFont {
 public:
  ZaResult initialize(ZaStreamBuf*) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiCommonDraw*, ZaTextProperties&) override { return eOk; }
  ZaResult drawCharacter(wchar_t, ZaGePoint2d&, ZaGiConveyorGeometry*, ZaTextProperties&) override { return eOk; }
  double getAbove() const override { return 0.0; }
  double getBelow() const override { return 0.0; }
  int getAvailableChars(ZaArray<wchar_t, ZaMemoryAllocator<wchar_t>>&) override { return 0; }
  bool hasCharacter(wchar_t) const override { return false; }
};
