// Background renderers and the modules that make them: abstract classes
// that a rendering device implements to draw a viewport background that the
// background traits describe. The graphics-system module registers both.
#pragma once

#include <cstdint>

#include "runtime/rx/RxDynamicLinker.h"
#include "runtime/rx/RxObject.h"

class ZaGiBackgroundTraitsData;
class ZaGiDrawable;
class ZaGsBaseVectorizer;
class ZaGsPropertiesDirectRenderOutput;

/// A background that may hand its drawing on to another one.
class ZaGsNestedBackground {
 public:
  virtual bool nestedBackgroundDisplay(ZaGsBaseVectorizer* vectorizer, const ZaGiDrawable* drawable,
                                       const ZaGiBackgroundTraitsData* data,
                                       ZaGsPropertiesDirectRenderOutput* output) = 0;
  virtual void setNestedBackground(ZaGsNestedBackground* background) = 0;
  virtual ZaGsNestedBackground* getNestedBackground() const = 0;

 protected:
  ~ZaGsNestedBackground() = default;
};

/// Class "ZaGsBackground" (no constructor): draws one kind of background.
/// Nesting does nothing here: a nested display is the background's own.
class ZaGsBackground : public ZaRxObject, public ZaGsNestedBackground {
 public:
  ZA_DECLARE_MEMBERS(ZaGsBackground);

  /// Draws the background that `data` describes; false when it drew nothing.
  virtual bool displayBackground(ZaGsBaseVectorizer* vectorizer, const ZaGiDrawable* drawable,
                                 const ZaGiBackgroundTraitsData* data, ZaGsPropertiesDirectRenderOutput* output) = 0;
  bool nestedBackgroundDisplay(ZaGsBaseVectorizer* vectorizer, const ZaGiDrawable* drawable,
                               const ZaGiBackgroundTraitsData* data,
                               ZaGsPropertiesDirectRenderOutput* output) override {
    return displayBackground(vectorizer, drawable, data, output);
  }
  void setNestedBackground(ZaGsNestedBackground*) override {}
  ZaGsNestedBackground* getNestedBackground() const override { return nullptr; }
};

/// Class "ZaGsBackgroundModule" (no constructor): a module that makes the
/// backgrounds of a renderer by kind.
class ZaGsBackgroundModule : public ZaRxModule {
 public:
  ZA_DECLARE_MEMBERS(ZaGsBackgroundModule);

  virtual ZaSmartPtr<ZaGsBackground> createBackground(std::int32_t kind) = 0;
};
