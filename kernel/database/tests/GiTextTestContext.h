// The drawing context the text-drawing tests draw through: the default
// context with no database and neutral answers.
#pragma once

#include "ZaGiDefaultContext.h"

class TextContext : public ZaGiDefaultContext {
 public:
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}
};
using Context = ZaStaticRxObject<TextContext>;
