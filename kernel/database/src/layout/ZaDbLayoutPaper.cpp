// The sheet of a layout: the paper and printable-area rectangles in
// paper-space units, their drawing under the drawing, the layout's
// extents and its millimetres per paper-space unit.
#include <cmath>
#include <utility>

#include "gi/simplifier/GiGeometrySimplifier.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/rx/RxInit.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "database/layout/ZaDbLayout.h"
#include "database/layout/ZaDbLayoutPaperPE.h"
#include "database/viewport/ZaDbViewport.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"

// Works out where a layout's sheet and printable area lie in paper-space units, and draws them as
// a filled sheet with two outlines. getBorderMarginRotatedRects is the shared source of the
// rectangles: it takes the plot settings through scaling, unit conversion and rotation, and both
// the drawing and getLayoutPaperExtents read its corners. An extension found through the layout
// can replace each drawing step, and a plain polygon stands in where it does not. getGeomExtents
// and psUnitToMM start from limits and viewports instead and fall back on fixed sizes or the plot
// scale.
ZA_NO_CONS_DEFINE_MEMBERS(ZaDbLayoutPaperPE, ZaRxObject)

namespace zadb_layout_paper {

constexpr double kZeroTol = 1e-10;

struct Margins {
  double left = 0, right = 0, top = 0, bottom = 0, width = 0, height = 0;
  ZaGePoint2d origin;
};

// The page's lengths in paper-space units, before rotation.
Margins scaledMargins(const ZaDbPlotSettingsData& d, double s) {
  Margins m;
  // A scale this close to zero would blow up the divisions. All lengths then stay zero and both
  // rectangles collapse to one point.
  if (std::fabs(s) > kZeroTol) {
    // A larger scale makes the sheet smaller in paper-space units: a width of 297 becomes 594 at a
    // scale of 0.5 and 148.5 at 2.
    m = {d.m_leftMargin / s, d.m_rightMargin / s, d.m_topMargin / s, d.m_bottomMargin / s,
         d.m_paperWidth / s, d.m_paperHeight / s, ZaGePoint2d(d.m_plotOrigin.x / s, d.m_plotOrigin.y / s)};
  }
  return m;
}

// The image origin comes separately because it is not divided by the plot scale, yet it needs the
// same conversion: 279.4 becomes 11.
void toInches(Margins& m, ZaGePoint2d& image) {
  for (double* v : {&m.left, &m.right, &m.top, &m.bottom, &m.width, &m.height, &m.origin.x, &m.origin.y, &image.x,
                    &image.y})
    *v /= 25.4;
}

void rotate(Margins& m, int rotation) {
  if (rotation == 1 || rotation == 3) {
    const Margins o = m;
    // The copy is needed because each margin is overwritten while another still needs its old
    // value. With left 5, right 6, top 7 and bottom 8, rotation 1 gives left 7, right 8, top 6 and
    // bottom 5.
    if (rotation == 1) m.top = o.right, m.right = o.bottom, m.bottom = o.left, m.left = o.top;
    else m.top = o.left, m.left = o.bottom, m.bottom = o.right, m.right = o.top;
    std::swap(m.origin.x, m.origin.y);
    std::swap(m.width, m.height);
  } else if (rotation == 2) {
    // A half turn swaps opposite margins but keeps width, height and origin as they are.
    std::swap(m.top, m.bottom);
    std::swap(m.left, m.right);
  }
}

// The corners go round the rectangle in order, so they can be passed to polygon() as a closed
// outline that does not cross itself.
void corners(ZaGePoint3d out[4], double x0, double y0, double x1, double y1) {
  out[0] = ZaGePoint3d(x0, y0, 0);
  out[1] = ZaGePoint3d(x0, y1, 0);
  out[2] = ZaGePoint3d(x1, y1, 0);
  out[3] = ZaGePoint3d(x1, y0, 0);
}

ZaSmartPtr<ZaDbLayoutPaperPE> paperPE(const ZaDbLayout* layout) {
  return ZaDbLayoutPaperPE::cast(layout);
}

void drawSheet(const ZaDbLayout* layout, ZaGiWorldDraw* wd, std::uint32_t background) {
  ZaGePoint3d paper[4], margins[4];
  ZaDbLayoutImpl::getImpl(layout)->getBorderMarginRotatedRects(paper, margins);
  ZaGiSubEntityTraits& traits = wd->subEntityTraits();
  traits.setLineWeight(ZaDb::kLnWt000);
  traits.setFillType(kZaGiFillAlways);
  // The lowest byte is passed first and the top byte is dropped: 0x00112233 gives 0x33, 0x22,
  // 0x11.
  traits.setTrueColor(ZaCmEntityColor(std::uint8_t(background & 0xFF), std::uint8_t((background >> 8) & 0xFF),
                                      std::uint8_t((background >> 16) & 0xFF)));
  traits.setLineType(nullptr);
  ZaSmartPtr<ZaDbLayoutPaperPE> pe = paperPE(layout);
  // A false result from the extension means it did not draw this part, so the default polygon is
  // used. The filled sheet has to come first or it would cover the two outlines.
  if (!pe || !pe->drawPaperSheet(layout, wd, paper)) wd->geometry().polygon(4, paper);
  // With the fill left on, the border and the printable area would be painted over the sheet as
  // solid shapes.
  traits.setFillType(kZaGiFillNever);
  traits.setColor(7);
  if (!pe || !pe->drawPaperBorder(layout, wd, paper)) wd->geometry().polygon(4, paper);
  if (!pe || !pe->drawPrintableArea(layout, wd, margins)) wd->geometry().polygon(4, margins);
}

// The union of the listed viewports other than the overall one that open
// and are on.
void addFloatingViewports(ZaDbLayoutImpl* d, ZaGeExtents3d& extents) {
  for (std::size_t i = 0; i < d->m_viewports.size(); ++i) {
    if (i == 0 || d->m_viewports[i].isNull()) continue;
    ZaSmartPtr<ZaDbObject> object;
    if (d->m_viewports[i].openObject(object, ZaDb::kForRead) != eOk) continue;
    ZaSmartPtr<ZaDbViewport> vp = ZaDbViewport::cast(object.get());
    ZaGeExtents3d one;
    // A viewport without extents adds nothing. If none adds any, the extents stay invalid and
    // getGeomExtents takes its default size.
    if (vp && vp->isOn() && vp->getGeomExtents(one) == eOk) extents.addExt(one);
  }
}

}  // namespace zadb_layout_paper

double ZaDbLayoutImpl::paperScale() const {
  if (m_plotFlags & ZaDbPlotSettings::kUseStandardScale) return m_stdScaleFactor;
  // One paper unit for two drawing units gives 0.5.
  return m_customPaperUnits / m_customDrawingUnits;
}

void ZaDbLayoutImpl::getBorderMarginRotatedRects(ZaGePoint3d paper[4], ZaGePoint3d margins[4]) const {
  zadb_layout_paper::Margins m = zadb_layout_paper::scaledMargins(*this, paperScale());
  ZaGePoint2d image = m_paperImageOrigin;
  if (m_paperUnits == ZaDbPlotSettings::kInches) zadb_layout_paper::toInches(m, image);
  zadb_layout_paper::rotate(m, m_plotRotation);
  // The printable area's lower left corner ends up at minus the summed origins, and the sheet
  // starts one margin further out. With origin 10, image origin 0, left margin 5 and width 297, x0
  // is -15 and x1 is 282, while the printable area starts at -10.
  const double x0 = -(m.origin.x + image.x) - m.left, x1 = x0 + m.width;
  const double y0 = -(m.origin.y + image.y) - m.bottom, y1 = y0 + m.height;
  zadb_layout_paper::corners(paper, x0, y0, x1, y1);
  zadb_layout_paper::corners(margins, x0 + m.left, y0 + m.bottom, x1 - m.right, y1 - m.top);
}

void ZaDbLayoutImpl::getLayoutPaperExtents(const ZaDbLayout* layout, ZaGeExtents2d& extents) {
  ZaGePoint3d paper[4], margins[4];
  getImpl(layout)->getBorderMarginRotatedRects(paper, margins);
  // The caller's extents are not cleared first, so the sheet is added to whatever they already
  // hold.
  for (const ZaGePoint3d& p : paper) extents.addPoint(ZaGePoint2d(p.x, p.y));
}

double ZaDbLayoutImpl::psUnitToMM() const {
  const double height = m_limMax.y - m_limMin.y;
  if (std::fabs(height) > zadb_layout_paper::kZeroTol) {
    // After a quarter turn the paper's width runs along the vertical side of the limits. Unturned,
    // a paper height of 215.9 over limits 8.5 high gives 25.4.
    const bool turned = m_plotRotation == 1 || m_plotRotation == 3;
    return (turned ? m_paperWidth : m_paperHeight) / height;
  }
  // Limits without height give no ratio, so the plot scale is used in its place.
  const double s = paperScale();
  return m_paperUnits == ZaDbPlotSettings::kInches ? s * 25.4 : s;
}

bool ZaDbLayout::subWorldDraw(ZaGiWorldDraw* wd) const {
  // Leaving here keeps the sheet out of extents calculated by drawing the layout.
  if (wd->regenType() == kZaGiForExtents) return true;
  ZaSmartPtr<ZaGiContextForDbDatabase> context = ZaGiContextForDbDatabase::cast(wd->context());
  if (!context || context->isPlotGeneration()) return true;
  if (layoutImpl(true)->m_plotType > 5) return true;
  ZaGiSubEntityTraits& traits = wd->subEntityTraits();
  ZaGiDrawFlagsHelper flags(&traits, 0x80 | 0x2000000);
  // The sheet is only a backdrop and must not be picked. The flag is cleared again below so that
  // it does not stay on the traits.
  traits.setSelectionFlags(ZaGiSubEntityTraits::kSelectionIgnore);
  zadb_layout_paper::drawSheet(this, wd, context->paletteBackground());
  traits.setSelectionFlags(ZaGiSubEntityTraits::kNoSelectionFlags);
  return true;
}

ZaResult ZaDbLayout::getGeomExtents(ZaGeExtents3d& extents) const {
  ZaDbLayoutImpl* d = ZaDbLayoutImpl::getImpl(this);
  ZaDbDatabase* db = d->m_blockRecordId.isNull() ? nullptr : d->m_blockRecordId.database();
  if (!db) return extents = ZaGeExtents3d(), eInvalidExtents;
  const ZaDbDatabaseImpl* header = ZaDbDatabaseImpl::getImpl(db);
  if (d->isModelLayout()) {
    // These limits come from the database header, while the paper branch below reads those kept in
    // the layout itself.
    extents.set(ZaGePoint3d(header->getLIMMIN().x, header->getLIMMIN().y, 0),
                ZaGePoint3d(header->getLIMMAX().x, header->getLIMMAX().y, 0));
  } else if (layoutImpl(true)->validateLists()->m_viewports.size() < 2) {
    extents.set(ZaGePoint3d(d->m_limMin.x, d->m_limMin.y, 0), ZaGePoint3d(d->m_limMax.x, d->m_limMax.y, 0));
  } else {
    extents = ZaGeExtents3d();
    zadb_layout_paper::addFloatingViewports(d, extents);
  }
  // Limits or viewports that give nothing usable are replaced by a landscape A4 or letter sheet,
  // so a layout with a database reports eOk in each case.
  if (extents.isValidExtents()) return eOk;
  const bool metric = header->getMEASUREMENT() == ZaDb::kMetric;
  extents.set(ZaGePoint3d::kOrigin, metric ? ZaGePoint3d(297, 210, 0) : ZaGePoint3d(11, 8.5, 0));
  return eOk;
}
