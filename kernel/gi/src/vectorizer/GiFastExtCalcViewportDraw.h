// The fast extents calculator's viewport draw: the calculator's own traits
// and geometry behind a dummy viewport, so that drawables which draw only
// in a viewport can be measured too.
#pragma once

#include "gi/vectorizer/GiDummyViewport.h"
#include "gi/vectorizer/GiFastExtCalc.h"
#include "runtime/gi/GiWrappers.h"

class ZaGiFastExtCalcViewportDraw : public ZaGiWrapperCommonDraw<ZaGiViewportDraw>,
                                    public ZaGiWrapperGeometry<ZaGiViewportGeometry> {
 public:
  explicit ZaGiFastExtCalcViewportDraw(ZaGiFastExtCalc& calc) : m_calc(calc) {
    setDraw(&calc);
    setGeom(&calc);
  }
  void addRef() override {}
  void release() override {}
  ZaGiGeometry& rawGeometry() const override { return self(); }
  ZaGiViewport& viewport() const override { return const_cast<ZaGiDummyViewport&>(m_viewport); }
  ZaGiViewportGeometry& geometry() const override { return self(); }
  std::uint32_t sequenceNumber() const override { return 0; }
  bool isValidId(const std::uint32_t) const override { return false; }
  ZaDbStub* viewportObjectId() const override { return nullptr; }
  // Eye coordinates are model coordinates under the dummy viewport.
  void polylineEye(std::uint32_t n, const ZaGePoint3d* points) override {
    m_calc.polyline(n, points, nullptr, -1);
  }
  void polygonEye(std::uint32_t n, const ZaGePoint3d* points) override { m_calc.polygon(n, points); }
  // Device coordinates have no place in model space: they add nothing.
  void polylineDc(std::uint32_t, const ZaGePoint3d*) override {}
  void polygonDc(std::uint32_t, const ZaGePoint3d*) override {}
  void rasterImageDc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiRasterImage*,
                     const ZaGePoint2d*, std::uint32_t, bool, double, double, double) override {}
  void metafileDc(const ZaGePoint3d&, const ZaGeVector3d&, const ZaGeVector3d&, const ZaGiMetafile*, bool,
                  bool) override {}

 private:
  ZaGiFastExtCalcViewportDraw& self() const { return const_cast<ZaGiFastExtCalcViewportDraw&>(*this); }
  ZaGiFastExtCalc& m_calc;
  ZaGiDummyViewport m_viewport;
};
