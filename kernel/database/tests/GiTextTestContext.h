// The drawing context the text-drawing tests draw through: the default
// context with no database and neutral answers; and the run-time classes
// the text conveyor needs.
#pragma once

#include "database/testsupport/FontTestSupport.h"
#include "gi/nodes/GiXform.h"
#include "database/gicontext/ZaGiDefaultContext.h"

class TextContext : public ZaGiDefaultContext {
 public:
  ZaRxObject* database() const override { return nullptr; }
  ZaSmartPtr<ZaGiDrawable> openDrawable(ZaDbStub*) override { return {}; }
  std::uint32_t paletteBackground() const override { return 0; }
  void setPlotGeneration(bool) override {}
  void setPaletteBackground(std::uint32_t) override {}
};
using Context = ZaStaticRxObject<TextContext>;

/// The font classes and the conveyor node classes: the text conveyor's
/// transform node creates its translation node through the class registry.
struct TextRuntime : FontRuntime {
  ScopedRxClass<ZaGiConveyorNode> node;
  ScopedRxClass<ZaGiXform> xform;
  ScopedRxClass<ZaGiXformOptimizer> optimizer;
  ScopedRxClass<ZaGiTranslationXform> translation;
};
