// Drawing a section: its outline in every view (the section line, then in
// boundary and volume states the rest of the outline on the defpoints
// layer and, for a volume, the outline at the top and bottom planes), the
// transparent indicator faces in shaded views, and the indicator's visual
// style kept in the drawing's visual style dictionary.
#include "database/database/ZaDbDatabase.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/objects/ZaDbVisualStyle.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/root/ZaMutexPool.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "entities/section/ZaDbSection.h"
#include "runtime/color/ZaCmTransparency.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiContext.h"
#include "runtime/gi/GiGeometry.h"
#include "runtime/gi/GiSubEntityTraits.h"
#include "runtime/gi/GiVisualStyleData.h"

namespace slit = ZaDbFileLiterals::Section;

namespace zadb_section_draw {
ZaCmEntityColor colorWord(std::uint32_t word) {
  ZaCmEntityColor color;
  color.setColor(word);
  return color;
}

// Both ends get the same shift, so one outline routine can draw at the section line, the top plane
// or the bottom plane.
void segment(ZaGiWorldGeometry& geom, const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGeVector3d& normal,
             const ZaGeVector3d& shift) {
  const ZaGePoint3d p[] = {a + shift, b + shift};
  geom.polyline(2, p, &normal, -1);
}

/// The outline from vertex `from` on, closed back to vertex 0, moved by
/// `shift`; each segment but the closing one with a marker of its own.
void closedRun(ZaGiWorldDraw* wd, const ZaGePoint3dArray& v, unsigned from, const ZaGeVector3d& n,
               const ZaGeVector3d& shift, std::int64_t& marker) {
  // Needs a non-empty list and from of at least 1, since it reads v[i - 1] and v.last(). With from
  // equal to the size only the closing segment is drawn. The marker is passed by reference so that
  // numbering runs on through successive runs.
  for (unsigned i = from; i < v.size(); ++i) {
    wd->subEntityTraits().setSelectionMarker(marker++);
    segment(wd->geometry(), v[i - 1], v[i], n, shift);
  }
  segment(wd->geometry(), v.last(), v[0], n, shift);
}

/// Face style of the indicator: flat, see-through by the section's
/// transparency, white.
void indicatorFaces(ZaGiFaceStyle& face, int transparency) {
  face.setLightingModel(ZaGiFaceStyle::LightingModel(2));
  face.setLightingQuality(ZaGiFaceStyle::LightingQuality(2));
  face.setFaceModifiers(0);
  // Transparency is a percentage and opacity its complement as a fraction: 70 gives 0.30.
  // setIndicatorTransparency and subViewportDraw use the same formula, so change all three
  // together.
  face.setOpacityLevel(0.01 * (100 - transparency), true);
  face.setSpecularAmount(30.0, false);
  face.setFaceColorMode(ZaGiVisualStyleProperties::FaceColorMode(0));
  face.setMonoColor(colorWord(0xC2FFFFFF), true);
}

void indicatorEdges(ZaGiEdgeStyle& edge) {
  edge.setEdgeModel(ZaGiVisualStyleProperties::kIsolines);
  edge.setEdgeStyles(2);
  edge.setIntersectionColor(colorWord(0xC3000007));
  edge.setObscuredColor(colorWord(0xC8000000));
  edge.setObscuredLinetype(ZaGiEdgeStyle::LineType(1));
  edge.setCreaseAngle(1.0);
  edge.setEdgeModifiers(8);
  edge.setEdgeColor(colorWord(0xC3000007), true);
  edge.setOpacityLevel(1.0, false);
  edge.setEdgeWidth(1, false);
  edge.setOverhangAmount(6, false);
  edge.setJitterAmount(ZaGiEdgeStyle::JitterAmount(2), false);
  edge.setSilhouetteColor(colorWord(0xC3000007));
  edge.setSilhouetteWidth(5);
  edge.setHaloGap(0, false);
  edge.setIsolines(0);
  edge.setHidePrecision(false);
  edge.setEdgeStyleApply(ZaGiEdgeStyle::EdgeStyleApply(0));
  edge.setIntersectionLinetype(ZaGiEdgeStyle::LineType(1));
}

// Builds the style in a local container and passes it on part by part. The new object is not in a
// database until getVisualStyle adds it.
ZaSmartPtr<ZaDbVisualStyle> newIndicatorStyle(int transparency) {
  ZaGiVisualStyleDataContainer scratch;
  indicatorFaces(scratch.faceStyle(), transparency);
  indicatorEdges(scratch.edgeStyle());
  scratch.displayStyle().setDisplaySettings(1);
  scratch.displayStyle().setBrightness(0.0);
  scratch.displayStyle().setShadowType(ZaGiDisplayStyle::ShadowType(0));
  ZaSmartPtr<ZaDbVisualStyle> style = ZaDbVisualStyle::createObject();
  style->setType(ZaGiVisualStyle::kCustom);
  style->setFaceStyle(scratch.faceStyle());
  style->setEdgeStyle(scratch.edgeStyle());
  style->setDisplayStyle(scratch.displayStyle());
  style->setInternalUseOnly(true);
  return style;
}
}  // namespace zadb_section_draw

// Finds the section's style by name, or makes it when create is true, and remembers the id so that
// later calls skip the dictionary.
ZaDbObjectId ZaDbSectionImpl::getVisualStyle(bool create) {
  ZaMutexAutoLockPtr lock(&m_visualStyle, database());
  ZaDbDatabase* db = database();
  if (!m_visualStyle.isNull() || !db) return m_visualStyle;
  ZaSmartPtr<ZaDbDictionary> dict =
      ZaDbDictionary::cast(db->getVisualStyleDictionaryId(create).openObject(ZaDb::kForRead).get());
  if (!dict) return ZaDbObjectId::kNull;
  // The handle in the key gives each section a style of its own, which it needs because the
  // transparency is set per section.
  const ZaString key = ZaString(slit::kIndicatorStylePrefix) + objectId().getHandle().ascii();
  ZaDbObjectId id = dict->getAt(key);
  if (id.isNull() && create) {
    ZaSmartPtr<ZaDbVisualStyle> style = zadb_section_draw::newIndicatorStyle(m_indicatorTransparency);
    // The dictionary is opened for read and raised to write only here, so a plain lookup does not
    // need write access.
    dict->upgradeOpen();
    // The style joins the database before setAt, so that it has an id when the dictionary entry is
    // made.
    db->addZaDbObject(style.get(), dict->objectId());
    id = dict->setAt(key, style.get());
  }
  // When nothing was found and create is false this stores a null id, so a later call with create
  // can still make the style.
  m_visualStyle = id;
  return id;
}

void ZaDbSection::setIndicatorTransparency(int transparency) {
  assertWriteEnabled();
  ZaDbSectionImpl* r = sectionImpl();
  // Stored before getVisualStyle(true), so a style made by that call already has the new value. A
  // style that existed before gets it through the trait below.
  r->m_indicatorTransparency = transparency;
  ZaSmartPtr<ZaDbVisualStyle> style =
      ZaDbVisualStyle::cast(r->getVisualStyle(true).openObject(ZaDb::kForWrite).get());
  if (style) style->setTrait(ZaGiVisualStyleProperties::kFaceOpacity, 0.01 * (100 - transparency));
}

bool ZaDbSection::subWorldDraw(ZaGiWorldDraw* wd) const {
  assertReadEnabled();
  const ZaDbSectionImpl* r = sectionImpl();
  const ZaGePoint3dArray& v = r->m_vertices;
  const ZaGeVector3d n = r->normal(), zero(0, 0, 0);
  // The front count is limited to the list size, so the loops over front segments cannot run past
  // the end.
  const unsigned f = unsigned(std::min<int>(int(v.size()), r->m_frontCount));
  const ZaGeVector3d top = r->m_verticalDir * r->m_heightAbove, bottom = -(r->m_verticalDir * r->m_heightBelow);
  // Markers start at 2 because subViewportDraw uses 1 for the indicator faces. A volume with 4
  // vertices, 2 of them front, uses 2 for the line, 3 and 4 for the rest, 5 to 7 at the top, 8 to
  // 10 at the bottom and 11 and 12 for the upright edges.
  std::int64_t marker = 2;
  for (unsigned i = 1; i < f; ++i) {
    wd->subEntityTraits().setSelectionMarker(marker++);
    zadb_section_draw::segment(wd->geometry(), v[i - 1], v[i], n, zero);
  }
  if (r->m_state != kPlane && !v.isEmpty()) {
    auto* db = dynamic_cast<ZaDbDatabase*>(wd->context() ? wd->context()->database() : nullptr);
    // Set after the front segments, so the section line keeps its own layer and only the rest goes
    // to defpoints. Without a database in the context the layer is left alone.
    if (db) wd->subEntityTraits().setLayer(db->getLayerDefpointsId(false));
    // Starts where the front line ended; the lower limit of 1 keeps v[i - 1] valid when there are
    // no front vertices.
    zadb_section_draw::closedRun(wd, v, std::max(f, 1u), n, zero, marker);
    if (r->m_state == kVolume) {
      // The shifted outlines start from 1, as their front segments have not been drawn yet.
      zadb_section_draw::closedRun(wd, v, 1, n, top, marker);
      zadb_section_draw::closedRun(wd, v, 1, n, bottom, marker);
      wd->subEntityTraits().setSelectionMarker(marker++);
      zadb_section_draw::segment(wd->geometry(), v.last() + top, v.last() + bottom, n, zero);
      // Guards the unsigned size() - 2, which would wrap round for a single vertex.
      if (v.size() > 1) {
        wd->subEntityTraits().setSelectionMarker(marker++);
        const ZaGePoint3d& p = v[v.size() - 2];
        zadb_section_draw::segment(wd->geometry(), p + top, p + bottom, n, zero);
      }
    }
  }
  const ZaGiRegenType type = wd->regenType();
  // False asks for subViewportDraw as well. It is returned for the regeneration types that can
  // show the faces.
  return type != kZaGiStandardDisplay && type != kZaGiHideOrShadeCommand && type != kZaGiRenderCommand;
}

namespace zadb_section_draw {
/// Whether the viewport shows anything but the 2D wireframe.
bool shadedViewport(ZaGiViewportDraw* vd) {
  // Each step that fails, from opening the viewport to finding its view data, counts as not
  // shaded, so no faces are drawn.
  ZaSmartPtr<ZaDbObject> viewport = ZaDbObjectId(vd->viewportObjectId()).openObject(ZaDb::kForRead);
  if (!viewport) return false;
  // queryX returns a pointer that already carries a reference; attaching takes it over without
  // adding another.
  const ZaRxObjectPtr ext(viewport->queryX(ZaDbAbstractViewportData::desc()), kZaRxObjAttach);
  const auto* data = dynamic_cast<const ZaDbAbstractViewportData*>(ext.get());
  return data && int(data->renderMode(viewport.get())) > 0;
}
}  // namespace zadb_section_draw

void ZaDbSection::subViewportDraw(ZaGiViewportDraw* vd) const {
  assertReadEnabled();
  if (!zadb_section_draw::shadedViewport(vd)) return;
  ZaDbSectionImpl* r = sectionImpl();
  ZaGiSubEntityTraits& traits = vd->subEntityTraits();
  traits.setSelectionMarker(1);
  // The trait colour is changed for the faces only and put back at the end, along with a null
  // visual style.
  const ZaCmEntityColor saved = traits.trueColor();
  traits.setTrueColor(r->m_indicatorColor.entityColor());
  traits.setTransparency(ZaCmTransparency(0.01 * (100 - r->m_indicatorTransparency)));
  traits.setVisualStyle(r->getVisualStyle(true));
  const ZaGePoint3dArray& v = r->m_vertices;
  const unsigned f = unsigned(std::min<int>(int(v.size()), r->m_frontCount));
  const ZaGeVector3d top = r->m_verticalDir * r->m_heightAbove, bottom = -(r->m_verticalDir * r->m_heightBelow);
  // A shell face list gives the vertex count and then the indices: one face of four corners, five
  // numbers in all.
  static const std::int32_t kFace[] = {4, 0, 1, 2, 3};
  for (unsigned i = 1; i < f; ++i) {
    // The corners run round the edge, top to bottom and back, so the face does not cross itself.
    // Only front segments get faces: 4 front vertices give 3.
    const ZaGePoint3d quad[] = {v[i - 1] + top, v[i] + top, v[i] + bottom, v[i - 1] + bottom};
    vd->geometry().shell(4, quad, 5, kFace);
  }
  traits.setVisualStyle(nullptr);
  traits.setTrueColor(saved);
}
