// The viewport frame: the view's border drawn last, snapped to whole pixels.
#include <vector>

#include "runtime/gi/GiContext.h"
#include "gi/conveyor/GiDrawableDesc.h"
#include "gs/GsBaseVectorizer.h"
#include "gs/GsViewImpl.h"

namespace za_gs_vectorizer_frame_detail {
/// Lends the border width to the lineweight in force and gives everything
/// back on every exit, without invalidating the view: the lineweight trait
/// and entry 0 of the view's lineweight table, or, while plot styles are in
/// use, the current plot style's lineweight at 0.01 pixels a hundredth.
class BorderLineweight {
 public:
  // The tables and the scale are copied before anything is lent, and the destructor hands these
  // copies back.
  BorderLineweight(ZaGsBaseVectorizer& v, int width)
      : m_v(v), m_table8(v.view().lineweightPixels8()), m_table16(v.view().lineweightPixels16()),
        m_scale(v.view().lineweightToDcScale()), m_lineweight(v.lineWeight()), m_byPlotStyle(v.plotStyleType() != 0) {
    if (m_byPlotStyle) {
      m_v.effectivePlotStyle();
      m_plotStyleLineweight = m_v.plotStyleLineweight();
      m_v.setPlotStyleLineweight(double(width));
      m_v.view().lendLineweightMapping(0.01, m_table8, m_table16);
      return;
    }
    // Lineweight 0 makes the border look up entry 0, the one entry replaced below.
    m_v.setLineWeight(ZaDb::LineWeight(0));
    std::vector<std::uint8_t> t8 = m_table8;
    std::vector<std::uint16_t> t16 = m_table16;
    // The 16-bit table is preferred when it has entries, then the 8-bit one; a view with neither
    // gets a table of one entry. The edits go into local copies, so the members keep the
    // originals.
    if (!t16.empty()) t16[0] = std::uint16_t(width);
    else if (!t8.empty()) t8[0] = std::uint8_t(width);
    else t8.assign(1, std::uint8_t(width));
    m_v.view().lendLineweightMapping(m_scale, t8, t16);
  }
  ~BorderLineweight() {
    // The choice recorded at construction decides what is restored, because only one of the two
    // lineweights was changed. The mapping was lent in both cases and goes back in both.
    if (m_byPlotStyle) m_v.setPlotStyleLineweight(m_plotStyleLineweight);
    else m_v.setLineWeight(m_lineweight);
    m_v.view().lendLineweightMapping(m_scale, m_table8, m_table16);
  }
  BorderLineweight(const BorderLineweight&) = delete;
  BorderLineweight& operator=(const BorderLineweight&) = delete;

 private:
  ZaGsBaseVectorizer& m_v;
  std::vector<std::uint8_t> m_table8;
  std::vector<std::uint16_t> m_table16;
  double m_scale;
  ZaDb::LineWeight m_lineweight;
  bool m_byPlotStyle;
  // Set and read only when m_byPlotStyle is true.
  double m_plotStyleLineweight = 0.0;
};

/// The viewport object as the current drawable, a child of the one before,
/// for as long as the frame is drawn.
class FrameDrawable {
 public:
  explicit FrameDrawable(ZaGsBaseVectorizer& v) : m_v(v) {
    m_desc.persistentId = v.view().viewportObjectId();
    // From here on the vectorizer holds the address of m_desc, so this object has to outlive the
    // drawing and cannot be copied.
    m_desc.ZaGiDrawableDesc::parent = m_v.exchangeCurrentDrawableDesc(&m_desc);
  }
  ~FrameDrawable() { m_v.exchangeCurrentDrawableDesc(m_desc.ZaGiDrawableDesc::parent); }
  FrameDrawable(const FrameDrawable&) = delete;
  FrameDrawable& operator=(const FrameDrawable&) = delete;

 private:
  ZaGsBaseVectorizer& m_v;
  ZaGiLocalDrawableDesc m_desc;
};

// Goes to the screen, rounds there and comes back, dropping the depth. At 2 pixels a unit with no
// offset, x = 1.3 becomes 2.6, rounds to 3 and returns as 1.5.
ZaGePoint3d snapped(const ZaGeMatrix3d& toScreen, const ZaGeMatrix3d& fromScreen, double x, double y) {
  ZaGePoint3d p = toScreen * ZaGePoint3d(x, y, 0.0);
  p.set(double(zaGsRoundToDc(p.x)), double(zaGsRoundToDc(p.y)), 0.0);
  return fromScreen * p;
}
}  // namespace za_gs_vectorizer_frame_detail

using namespace za_gs_vectorizer_frame_detail;

// Appends closed contours in eye coordinates, ready for polylineEye: one rectangle when the view
// has no clip region, otherwise one contour for each count that yields points.
void ZaGsBaseVectorizer::frameContours(std::vector<std::vector<ZaGePoint3d>>& contours) const {
  std::vector<int> counts;
  std::vector<ZaGePoint2d> points;
  view().viewportClipRegion(counts, points);
  const ZaGeMatrix3d toScreen = view().eyeToScreenMatrix(), fromScreen = toScreen.inverse();
  if (counts.empty()) {
    ZaGePoint2d ll, ur;
    view().viewportDcCorners(ll, ur);
    const ZaGePoint3d a = snapped(toScreen, fromScreen, ll.x, ll.y), c = snapped(toScreen, fromScreen, ur.x, ur.y);
    // Only two opposite corners are snapped and the other two borrow their coordinates, which
    // keeps the sides straight. The first point is repeated to close the line.
    contours.push_back({a, ZaGePoint3d(a.x, c.y, a.z), c, ZaGePoint3d(c.x, a.y, a.z), a});
    return;
  }
  std::size_t at = 0;
  // The counts cut one flat list into contours: counts of 4 and 3 take points 0..3 and then 4..6.
  // The test against points.size() shortens a contour if the list ends early.
  for (int n : counts) {
    std::vector<ZaGePoint3d>& contour = contours.emplace_back();
    for (int i = 0; i < n && at + std::size_t(i) < points.size(); ++i) {
      // Clip points are treated as screen coordinates, so they need only the way back, and in a
      // perspective view the projection is then undone too.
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
  resetEntityTraits();  // nothing of the last drawable's traits
  // Red is in the low byte: 0x0000FF gives red 255 with no green or blue.
  setTrueColor(ZaCmEntityColor(std::uint8_t(color), std::uint8_t(color >> 8), std::uint8_t(color >> 16)));
  {
    FrameDrawable frameDrawable(*this);
    BorderLineweight lineweight(*this, width);
    setDrawFlags(drawFlags() | 0x10000000);
    // Announces the color, lineweight and draw flag set just above, so that they are in force for
    // the first polyline.
    setEntityTraitsDataChanged();
    std::vector<std::vector<ZaGePoint3d>> contours;
    frameContours(contours);
    for (const std::vector<ZaGePoint3d>& c : contours) polylineEye(std::uint32_t(c.size()), c.data());
    setDrawFlags(drawFlags() & ~0x10000000u);
  }
  // Setting savedFlags alone would leave the two layer bits on, so everything is cleared first.
  setVectorizerFlags(~0u, false);
  setVectorizerFlags(savedFlags, true);
}
