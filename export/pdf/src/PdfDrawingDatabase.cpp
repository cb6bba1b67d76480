// TODO-INTEGRATION: the export reads a drawing database here: layouts in
// tab order with their page setups, the entities of each layout's block,
// the model space seen through each paper-space viewport, and layer names.
// It gives way to the database protocol extension's layout views.
#include "PdfDrawingDatabase.h"

#include <cmath>
#include <cwchar>
#include <map>
#include <set>

#include "GiClipBoundary.h"
#include "GiExtCalc.h"
#include "GiGeometry.h"
#include "GiCommonDraw.h"
#include "ZaDbBlockTableRecord.h"
#include "ZaDbDatabase.h"
#include "ZaDbEntity.h"
#include "ZaDbFileLiterals.h"
#include "ZaDbLayout.h"
#include "ZaDbLayoutIterator.h"
#include "ZaDbMTextLayout.h"
#include "ZaDbPolyline.h"
#include "ZaDbPlotSettingsTables.h"
#include "ZaDbSymbolTable.h"
#include "ZaDbViewport.h"
#include "ZaError.h"
#include "ZaGeExtents3d.h"
#include "ZaGiContextForDbDatabase.h"

namespace KV_PDF_2D_EXPORT {

namespace pdf_drawing_db_detail {

// Opens the object for reading. A null id, a failed open and an object of another type all give a
// null pointer, so callers test only the result.
template <class T>
ZaSmartPtr<T> openAs(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return ZaSmartPtr<T>();
  return ZaSmartPtr<T>(dynamic_cast<T*>(object.get()));
}

/// Adds the drawn extents of `drawable` when they are finite.
void addExtents(ZaGiExtCalc& calc, const ZaGiDrawable& drawable, ZaGeExtents3d& extents) {
  ZaGeExtents3d e;
  try {
    calc.resetExtents();
    calc.draw(&drawable);
    calc.getExtents(e);
    // An entity that draws nothing measurable is asked for its own extents instead. When that
    // fails too, or drawing throws a ZaError, the running extents stay as they were.
    const auto* entity = dynamic_cast<const ZaDbEntity*>(&drawable);
    if (!e.isValidExtents() && entity && entity->getGeomExtents(e) != eOk) return;
  } catch (const ZaError&) {
    return;
  }
  const ZaGePoint3d& a = e.minPoint();
  const ZaGePoint3d& b = e.maxPoint();
  // One infinite or NaN coordinate makes the whole sum non-finite, so a single test covers all
  // four.
  if (!e.isValidExtents() || !std::isfinite(a.x + a.y + b.x + b.y)) return;
  // Leaves out far stray geometry, which would otherwise shrink the rest of the drawing to nothing
  // in an extents plot.
  if (std::fabs(a.x) + std::fabs(b.x) + std::fabs(a.y) + std::fabs(b.y) > 1e15) return;
  extents.addExt(e);
}

/// The paper of a page setup in millimetres; an unmeasured paper is looked
/// up by its name among the papers of the device "None".
PdfPageParams paperOf(const ZaDbPlotSettings& settings) {
  PdfPageParams p;
  double w = 0, h = 0;
  settings.getPlotPaperSize(w, h);
  if (w > 0 && h > 0 && std::isfinite(w + h)) {
    p.paperWidth = w;
    p.paperHeight = h;
    // The margins arrive as left, bottom, right, top, unlike the field order left, right, bottom,
    // top used in the initialisers below.
    settings.getPlotPaperMargins(p.leftMargin, p.bottomMargin, p.rightMargin, p.topMargin);
    return p;
  }
  const plotsettings::Paper* row = plotsettings::findPaperByCanonicalName(
      settings.getCanonicalMediaName(), plotsettings::nonePapers, plotsettings::kNonePaperCount);
  // With neither a measured size nor a known name the default page parameters are returned.
  if (!row) return p;
  const double k = row->units == ZaDbPlotSettings::kInches ? plotsettings::kMmPerInch : 1.0;
  return PdfPageParams{row->width * k, row->height * k, row->left * k, row->right * k, row->bottom * k, row->top * k};
}

PdfPageParams turnedPaper(const PdfPageParams& p) {
  // Width and height change places and the margins follow: 210 by 297 with left 5 and bottom 10
  // becomes 297 by 210 with left 10 and bottom 5.
  return PdfPageParams{p.paperHeight, p.paperWidth, p.bottomMargin, p.topMargin, p.leftMargin, p.rightMargin};
}

/// The outline a viewport clips to: its clip polyline's vertices (bulges
/// taken as chords) when it has one, else its rectangle.
void clipOutline(const ZaDbViewport& vp, ZaGePoint2dArray& points) {
  if (vp.isNonRectClipOn()) {
    auto outline = openAs<ZaDbPolyline>(vp.nonRectClipEntityId());
    // A clip entity that is no polyline, or has fewer than three vertices, falls through to the
    // rectangle below.
    if (outline && outline->numVerts() >= 3) {
      for (unsigned i = 0; i < outline->numVerts(); ++i) {
        ZaGePoint2d p;
        outline->getPointAt(i, p);
        points.append(p);
      }
      return;
    }
  }
  const double x = vp.centerPoint().x, y = vp.centerPoint().y, w = vp.width() / 2, h = vp.height() / 2;
  for (const ZaGePoint2d& p :
       {ZaGePoint2d(x - w, y - h), ZaGePoint2d(x + w, y - h), ZaGePoint2d(x + w, y + h), ZaGePoint2d(x - w, y + h)})
    points.append(p);
}

/// Model space drawn through one paper-space viewport, clipped to it.
class ViewportContents : public ZaGiDrawable {
 public:
  using FrozenSet = std::set<ZaDbStub*>;
  // Keeps a reference to the model list and the address of the database's m_frozen, so the
  // DrawingDatabase that passes them in must outlive this object.
  ViewportContents(const std::vector<ZaSmartPtr<ZaDbEntity>>& model, const ZaDbViewport& vp, const FrozenSet** active)
      : m_model(model), m_xfm(vp.msWcsToPsWcs()), m_active(active) {
    clipOutline(vp, m_boundary.m_Points);
    ZaDbObjectIdArray frozen;
    vp.getFrozenLayerList(frozen);
    for (const ZaDbObjectId& id : frozen) m_frozen.insert(id);
  }
  // Counting does nothing because DrawingDatabase owns these objects through m_viewports.
  void addRef() override {}
  void release() override {}
  bool isPersistent() const override { return false; }
  ZaDbStub* id() const override { return nullptr; }
  void setGsNode(ZaGsCache*) override {}
  ZaGsCache* gsNode() const override { return nullptr; }

 protected:
  std::uint32_t subSetAttributes(ZaGiDrawableTraits*) const override { return 0; }
  bool subWorldDraw(ZaGiWorldDraw* wd) const override {
    ZaGiWorldGeometry& g = wd->geometry();
    *m_active = &m_frozen;
    // The outline is in paper coordinates, so it is pushed before the model transform; the pops
    // run in reverse order. Meanwhile m_active points at this viewport's frozen layers, which
    // layerVisible() consults, and it is cleared afterwards so that the sheet's own entities are
    // not filtered by them.
    g.pushClipBoundary(&m_boundary);
    g.pushModelTransform(m_xfm);
    for (const ZaSmartPtr<ZaDbEntity>& e : m_model) g.draw(e.get());
    g.popModelTransform();
    g.popClipBoundary();
    *m_active = nullptr;
    // The drawing is complete here, and subViewportDraw adds nothing.
    return true;
  }
  void subViewportDraw(ZaGiViewportDraw*) const override {}

 private:
  const std::vector<ZaSmartPtr<ZaDbEntity>>& m_model;
  ZaGeMatrix3d m_xfm;
  mutable ZaGiClipBoundary m_boundary;
  FrozenSet m_frozen;
  const FrozenSet** m_active;
};

/// The drawing context of the export: text measured by its fonts' advances.
class DrawingContext : public ZaGiContextForDbDatabase {
 public:
  void textExtentsBox(const ZaGiTextStyle& style, const wchar_t* msg, std::int32_t length, std::uint32_t flags,
                      ZaGePoint3d& min, ZaGePoint3d& max, ZaGePoint3d* pEndPos = nullptr) override {
    // Without a message the box is left untouched. A negative length means the text runs to its
    // terminating zero.
    if (!msg) return;
    const int n = length < 0 ? int(std::wcslen(msg)) : int(length);
    ZaGePoint3d end;
    if (zaDbTextFontExtents(style, ZaString(msg, n), (flags & 4) != 0, min, max, end) && pEndPos) *pEndPos = end;
  }
};

/// A viewport that shows model space: on, not the sheet's own, with an area.
bool showsModel(const ZaDbViewport& vp) {
  return vp.isOn() && vp.number() != 1 && vp.width() > 0 && vp.height() > 0 && vp.viewHeight() > 0;
}

// Fills one PdfLayoutPage per layoutPage() call. The page holds plain pointers to its drawables,
// while m_kept and m_viewports hold the objects themselves, so a page can be drawn only as long as
// this object lives. The frozen layers of the viewport being drawn are shared through m_frozen.
class DrawingDatabase : public PdfExportDatabase {
 public:
  DrawingDatabase(ZaDbDatabase* db, bool zoom) : m_db(db), m_zoom(zoom) {
    m_context.setDatabase(db, false);
    m_context.setPlotGeneration(true);
    // The extents calculator needs the context before addExtents() draws anything with it.
    m_extCalc.setContext(&m_context);
  }
  ZaString activeLayoutName() const override {
    auto layout = openAs<ZaDbLayout>(m_db->currentLayoutId());
    return layout ? layout->getLayoutName() : ZaString(ZaDbFileLiterals::kModelLayoutName);
  }
  bool layoutPage(const ZaString& name, PdfLayoutPage& page) override;
  ZaGiContext* giContext() override { return &m_context; }
  ZaString layerName(ZaDbStub* layerId) const override {
    auto it = m_layerNames.find(layerId);
    if (it != m_layerNames.end()) return it->second;
    auto record = openAs<ZaDbSymbolTableRecord>(ZaDbObjectId(layerId));
    // The name is cached under its id, so the record is opened once; an id that cannot be opened
    // is cached with an empty name.
    return m_layerNames[layerId] = record ? record->getName() : ZaString();
  }
  // Outside a viewport's contents m_frozen is null and every layer passes. Inside, only the layers
  // that viewport freezes are held back.
  bool layerVisible(ZaDbStub* layerId) const override { return !m_frozen || m_frozen->count(layerId) == 0; }

 private:
  ZaSmartPtr<ZaDbLayout> findLayout(const ZaString& name) const;
  void collect(const ZaDbObjectId& blockId, bool paper, PdfLayoutPage& page, ZaGeExtents3d& extents);
  void addViewport(const ZaDbViewport& vp, PdfLayoutPage& page, ZaGeExtents3d& extents);
  const std::vector<ZaSmartPtr<ZaDbEntity>>& modelEntities();
  void plotWindow(const ZaDbLayout* layout, const ZaGeExtents3d& extents, PdfLayoutPage& page) const;

  ZaDbDatabase* m_db;
  bool m_zoom;
  ZaStaticRxObject<DrawingContext> m_context;
  ZaStaticRxObject<ZaGiExtCalc> m_extCalc;
  // Keeps the entities of all collected pages open for the plain pointers in their drawables.
  std::vector<ZaSmartPtr<ZaDbEntity>> m_kept;
  // Shared by reference with every ViewportContents, so it must not be changed once
  // modelEntities() has filled it.
  std::vector<ZaSmartPtr<ZaDbEntity>> m_model;
  bool m_modelRead = false;
  // Held by pointer so that growth of the vector does not move contents that a page already points
  // to.
  std::vector<std::unique_ptr<ViewportContents>> m_viewports;
  mutable std::map<ZaDbStub*, ZaString> m_layerNames;
  const ViewportContents::FrozenSet* m_frozen = nullptr;
};

ZaSmartPtr<ZaDbLayout> DrawingDatabase::findLayout(const ZaString& name) const {
  try {
    auto it = ZaDbLayoutIterator::createObject(m_db);
    for (; !it->done(); it->next()) {
      ZaSmartPtr<ZaDbLayout> layout(dynamic_cast<ZaDbLayout*>(it->object().get()));
      // Names are compared without regard to case and the first match wins. A ZaError during the
      // walk counts as not found.
      if (layout && layout->getLayoutName().iCompare(name) == 0) return layout;
    }
  } catch (const ZaError&) {
  }
  return ZaSmartPtr<ZaDbLayout>();
}

const std::vector<ZaSmartPtr<ZaDbEntity>>& DrawingDatabase::modelEntities() {
  if (m_modelRead) return m_model;
  // Set before the block is opened, so a model space that cannot be opened gives an empty list and
  // is not tried again.
  m_modelRead = true;
  auto block = openAs<ZaDbBlockTableRecord>(m_db->modelSpaceId());
  if (!block) return m_model;
  for (auto it = block->newIterator(); !it->done(); it->step())
    if (ZaSmartPtr<ZaDbEntity> e = it->entity()) m_model.push_back(e);
  return m_model;
}

void DrawingDatabase::addViewport(const ZaDbViewport& vp, PdfLayoutPage& page, ZaGeExtents3d& extents) {
  if (vp.number() == 1) return;  // the sheet's own viewport draws nothing
  // The frame counts towards the extents even when the viewport is off or shows no model space.
  addExtents(m_extCalc, vp, extents);
  if (!showsModel(vp)) return;
  // The model entities are read on the first viewport that needs them; later ones reuse the same
  // list.
  m_viewports.push_back(std::make_unique<ViewportContents>(modelEntities(), vp, &m_frozen));
  page.drawables.push_back(m_viewports.back().get());
}

// Adds the block's entities in block order, the contents of a paper viewport directly after the
// viewport itself. In model space a viewport is treated like any other entity. A block that cannot
// be opened adds nothing.
void DrawingDatabase::collect(const ZaDbObjectId& blockId, bool paper, PdfLayoutPage& page, ZaGeExtents3d& extents) {
  auto block = openAs<ZaDbBlockTableRecord>(blockId);
  if (!block) return;
  for (auto it = block->newIterator(); !it->done(); it->step()) {
    ZaSmartPtr<ZaDbEntity> e = it->entity();
    if (!e) continue;
    auto* vp = dynamic_cast<ZaDbViewport*>(e.get());
    if (vp && paper && vp->number() == 1) continue;
    // The smart pointer is stored first, since the page takes only the plain one.
    m_kept.push_back(e);
    page.drawables.push_back(e.get());
    if (vp && paper) addViewport(*vp, page, extents);
    else addExtents(m_extCalc, *e, extents);
  }
}

void DrawingDatabase::plotWindow(const ZaDbLayout* layout, const ZaGeExtents3d& extents, PdfLayoutPage& page) const {
  ZaGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
  const int type = layout ? int(layout->plotType()) : int(ZaDbPlotSettings::kExtents);
  // Layout and limits plots use the layout's limits, a window plot its stored window, and the rest
  // the collected extents. Zooming to extents, or having no layout, leads to the extents in every
  // case.
  if (!m_zoom && layout && (type == ZaDbPlotSettings::kLayout || type == ZaDbPlotSettings::kLimits)) {
    lo = ZaGePoint3d(layout->getLIMMIN().x, layout->getLIMMIN().y, 0);
    hi = ZaGePoint3d(layout->getLIMMAX().x, layout->getLIMMAX().y, 0);
  } else if (!m_zoom && layout && type == ZaDbPlotSettings::kWindow) {
    layout->getPlotWindowArea(lo.x, lo.y, hi.x, hi.y);
  } else if (!extents.isValidExtents()) {
    return;
  }
  // The corners may come in any order: (10, 8) and (2, 3) give a minimum of (2, 3) and a maximum
  // of (10, 8).
  page.plotMinX = std::min(lo.x, hi.x);
  page.plotMinY = std::min(lo.y, hi.y);
  page.plotMaxX = std::max(lo.x, hi.x);
  page.plotMaxY = std::max(lo.y, hi.y);
}

bool DrawingDatabase::layoutPage(const ZaString& name, PdfLayoutPage& page) {
  ZaSmartPtr<ZaDbLayout> layout = findLayout(name);
  ZaDbObjectId blockId = layout ? layout->getBlockTableRecordId() : ZaDbObjectId();
  // Model space can be exported even when its layout is not found; any other unknown name ends in
  // false.
  if (!layout && name.iCompare(ZaString(ZaDbFileLiterals::kModelLayoutName)) == 0) blockId = m_db->modelSpaceId();
  if (blockId.isNull()) return false;
  const bool paper = blockId != m_db->modelSpaceId();
  // The page is the paper as the layout shows it, turned with the plot, and
  // the drawing stands upright on it.
  if (layout) page.paper = paperOf(*layout);
  // Odd rotations are the quarter and three-quarter turns, which swap the sides of the paper; a
  // half turn leaves its size as it is.
  if (layout && (int(layout->plotRotation()) & 1) != 0) page.paper = turnedPaper(page.paper);
  ZaGeExtents3d extents;
  // The extents must be gathered before plotWindow(), which may take the window from them.
  collect(blockId, paper, page, extents);
  plotWindow(layout.get(), extents, page);
  return true;
}

}  // namespace pdf_drawing_db_detail

std::unique_ptr<PdfExportDatabase> createPdfDrawingDatabase(ZaDbDatabase* database, bool zoomToExtents) {
  // A null database is refused here, because the constructor and the methods use it unchecked. The
  // result keeps the plain pointer, so the database must outlive it.
  if (!database) throw ZaError(eNoDatabase);
  return std::make_unique<pdf_drawing_db_detail::DrawingDatabase>(database, zoomToExtents);
}

}  // namespace KV_PDF_2D_EXPORT
