// The viewport frame: the view's border drawn last, snapped to whole pixels.
#include <vector>

#include "GiContext.h"
#include "GiDrawableDesc.h"
#include "GsBaseVectorizer.h"
#include "GsViewImpl.h"

namespace za_gs_vectorizer_frame_detail {
/// Lends the border width to the lineweight in force and gives everything
/// back on every exit: the lineweight trait, the view's lineweight tables
/// and scale, or the plot style's lineweight.
class BorderLineweight {
 public:
  BorderLineweight(ZaGsBaseVectorizer& v, int width)
      : m_v(v), m_table8(v.view().lineweightPixels8()), m_table16(v.view().lineweightPixels16()),
        m_scale(v.view().lineweightToDcScale()), m_lineweight(v.lineWeight()) {
    if (m_v.plotStyleType() != 0) {
      m_v.view().setLineweightToDcScale(0.01);
      // TODO-INTEGRATION: plotting devices take the plot style's lineweight
      // for the border once plot-style devices land.
      return;
    }
    m_v.setLineWeight(ZaDb::LineWeight(0));
    std::vector<std::uint8_t> t8 = m_table8;
    std::vector<std::uint16_t> t16 = m_table16;
    if (!t16.empty()) t16[0] = std::uint16_t(width);
    else if (!t8.empty()) t8[0] = std::uint8_t(width);
    else t8.assign(1, std::uint8_t(width));
    m_v.view().setLineweightEnum(int(t16.empty() ? t8.size() : t16.size()), t8.empty() ? nullptr : t8.data(),
                                 t16.empty() ? nullptr : t16.data());
  }
  ~BorderLineweight() {
    m_v.setLineWeight(m_lineweight);
    const int n = int(m_table16.empty() ? m_table8.size() : m_table16.size());
    m_v.view().setLineweightEnum(n, m_table8.empty() ? nullptr : m_table8.data(),
                                 m_table16.empty() ? nullptr : m_table16.data());
    m_v.view().setLineweightToDcScale(m_scale);
  }
  BorderLineweight(const BorderLineweight&) = delete;
  BorderLineweight& operator=(const BorderLineweight&) = delete;

 private:
  ZaGsBaseVectorizer& m_v;
  std::vector<std::uint8_t> m_table8;
  std::vector<std::uint16_t> m_table16;
  double m_scale;
  ZaDb::LineWeight m_lineweight;
};

ZaGePoint3d snapped(const ZaGeMatrix3d& toScreen, const ZaGeMatrix3d& fromScreen, double x, double y) {
  ZaGePoint3d p = toScreen * ZaGePoint3d(x, y, 0.0);
  p.set(double(zaGsRoundToDc(p.x)), double(zaGsRoundToDc(p.y)), 0.0);
  return fromScreen * p;
}
}  // namespace za_gs_vectorizer_frame_detail

using namespace za_gs_vectorizer_frame_detail;

void ZaGsBaseVectorizer::frameContours(std::vector<std::vector<ZaGePoint3d>>& contours) const {
  std::vector<int> counts;
  std::vector<ZaGePoint2d> points;
  view().viewportClipRegion(counts, points);
  const ZaGeMatrix3d toScreen = view().eyeToScreenMatrix(), fromScreen = toScreen.inverse();
  if (counts.empty()) {
    ZaGePoint2d ll, ur;
    view().viewportDcCorners(ll, ur);
    const ZaGePoint3d a = snapped(toScreen, fromScreen, ll.x, ll.y), c = snapped(toScreen, fromScreen, ur.x, ur.y);
    contours.push_back({a, ZaGePoint3d(a.x, c.y, a.z), c, ZaGePoint3d(c.x, a.y, a.z), a});
    return;
  }
  std::size_t at = 0;
  for (int n : counts) {
    std::vector<ZaGePoint3d>& contour = contours.emplace_back();
    for (int i = 0; i < n && at + std::size_t(i) < points.size(); ++i) {
      ZaGePoint3d p = fromScreen * ZaGePoint3d(points[at + std::size_t(i)].x, points[at + std::size_t(i)].y, 0.0);
      if (view().isPerspective()) view().doInversePerspectivePt(p);
      contour.push_back(p);
    }
    if (!contour.empty()) contour.push_back(contour.front());
    at += std::size_t(n);
  }
}

void ZaGsBaseVectorizer::drawViewportFrame() {
  if (giContext().isPlotGeneration() || !view().isViewportBorderVisible()) return;
  const std::uint32_t savedFlags = vectorizerFlags();
  setVectorizerFlags(kDrawLayerOff | kDrawLayerFrozen, true);
  std::uint32_t color = 0;
  int width = 1;
  view().getViewportBorderProperties(color, width);
  effectiveTraits();
  setTrueColor(ZaCmEntityColor(std::uint8_t(color), std::uint8_t(color >> 8), std::uint8_t(color >> 16)));
  {
    BorderLineweight lineweight(*this, width);
    setDrawFlags(drawFlags() | 0x10000000);
    setEntityTraitsDataChanged();
    std::vector<std::vector<ZaGePoint3d>> contours;
    frameContours(contours);
    for (const std::vector<ZaGePoint3d>& c : contours) polylineEye(std::uint32_t(c.size()), c.data());
    setDrawFlags(drawFlags() & ~0x10000000u);
  }
  setVectorizerFlags(~0u, false);
  setVectorizerFlags(savedFlags, true);
}
