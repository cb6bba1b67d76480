// The hatch's pattern lines: placement by scale, angle and origin, the
// pattern setters and getters, the origin point and the gradient
// properties.
#include <cmath>

#include "database/root/ZaDbFileLiterals.h"
#include "entities/hatch/ZaDbHatch.h"
#include "database/database/ZaDbDatabase.h"
#include "database/database/ZaDbDatabaseImpl.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "entities/hatch/ZaDbHatchPatternManager.h"
#include "database/database/ZaDbHostAppServices.h"
#include "database/layout/ZaDbLayout.h"
#include "database/symtab/ZaDbSymbolTables.h"
#include "database/viewport/ZaDbViewportViewPE.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "geometry/basics/ZaGeMatrix2d.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbHatchPatternDetail {
// Turns counterclockwise by an angle in radians: (0, 1) turned by pi/2 becomes (-1, 0).
ZaGeVector2d rotated(const ZaGiPlainVector2d& v, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return ZaGeVector2d(v.x * c - v.y * s, v.x * s + v.y * c);
}
ZaGiPlainPoint2d plain(double x, double y) { return ZaGiPlainPoint2d{x, y}; }
// Base points go through the full matrix and so are moved by the origin as well; offsets are
// directions and use rotated instead.
ZaGiPlainPoint2d transformed(const ZaGiPlainPoint2d& p, const ZaGeMatrix2d& m) {
  ZaGePoint2d q(p.x, p.y);
  q.transformBy(m);
  return plain(q.x, q.y);
}
}  // namespace ZaDbHatchPatternDetail

using namespace ZaDbHatchPatternDetail;

void ZaDbHatchPattern::applyScaleAndRotation(ZaArray<ZaHatchPatternLine>& lines, const ZaGePoint2d& origin,
                                             double scale, double angle) {
  // With column vectors the rightmost factor acts first: scale, then turn, then move. For scale 2,
  // angle pi/2 and origin (10, 0), the base point (1, 0) goes to (2, 0), (0, 2) and finally (10,
  // 2).
  const ZaGeMatrix2d m = ZaGeMatrix2d::translation(origin.asVector()) *
                         ZaGeMatrix2d::rotation(angle, ZaGePoint2d::kOrigin) *
                         ZaGeMatrix2d::scaling(scale, ZaGePoint2d::kOrigin);
  for (ZaHatchPatternLine& line : lines) {
    // The angle must be added before the offset is turned, because a definition's offset is given
    // in the line's own frame and needs the line's full angle. Offset (0, 1) on a line at angle 0,
    // placed with angle pi/2 and scale 2, becomes (-2, 0).
    line.m_dLineAngle += angle;
    const ZaGeVector2d off = rotated(line.m_patternOffset, line.m_dLineAngle) * scale;
    line.m_patternOffset = plain(off.x, off.y);
    line.m_basePoint = transformed(line.m_basePoint, m);
    for (double& d : line.m_dashes) d *= scale;
  }
}

// Undoes applyScaleAndRotation when given the same scale, angle and origin. The angle is the one
// the lines were turned by, and each line still holds its placed angle on entry.
void ZaDbHatchPattern::removeScaleAndRotation(ZaArray<ZaHatchPatternLine>& lines, double scale, double angle,
                                              const ZaGePoint2d& origin) {
  // A scale near zero can't be divided by, so it is taken as 1 and the lengths stay as they are.
  if (std::fabs(scale) <= 1e-10) scale = 1.0;
  // The inverse factors stand in the opposite order to those in applyScaleAndRotation: move back,
  // turn back, then shrink.
  const ZaGeMatrix2d m = ZaGeMatrix2d::scaling(1.0 / scale, ZaGePoint2d::kOrigin) *
                         ZaGeMatrix2d::rotation(-angle, ZaGePoint2d::kOrigin) *
                         ZaGeMatrix2d::translation(-origin.asVector());
  for (ZaHatchPatternLine& line : lines) {
    // This uses the line's angle before the subtraction below, matching the angle the offset was
    // turned by. Offset (-2, 0) at pi/2 with scale 2 goes back to (0, 1).
    const ZaGeVector2d off = rotated(line.m_patternOffset, -line.m_dLineAngle) / scale;
    line.m_dLineAngle -= angle;
    line.m_patternOffset = plain(off.x, off.y);
    line.m_basePoint = transformed(line.m_basePoint, m);
    for (double& d : line.m_dashes) d /= scale;
  }
}

// Lines are defined one unit apart, so the pattern scale applied later is also their spacing:
// scale 2.5 sets them 2.5 apart.
ZaArray<ZaHatchPatternLine> ZaDbHatchPattern::userDefinedLines(bool isDouble) {
  ZaArray<ZaHatchPatternLine> lines;
  ZaHatchPatternLine line;
  line.m_patternOffset = plain(0.0, 1.0);
  lines.append(line);
  // The second family runs at a right angle to the first. It keeps the offset (0, 1), which is
  // right because offsets are turned by each line's own angle on placement.
  if (isDouble) {
    line.m_dLineAngle = 1.5707963267948966;
    lines.append(line);
  }
  return lines;
}

bool ZaDbHatchPattern::isSolidName(const ZaString& name) {
  return name.iCompare(ZaDbFileLiterals::kHatchSolidName) == 0 ||
         name.iCompare(ZaDbFileLiterals::kHatchSolidAltName) == 0;
}

namespace ZaDbHatchPatternDetail {
/// The name without a ",_I" or ",_O" suffix; the island style it names, or
/// -1.
ZaString parsePatternName(const ZaString& name, int& style) {
  // The suffix is matched without regard to case, so "ANSI31,_o" gives "ANSI31" and kOuter. The -1
  // tells callers to leave the hatch's style alone.
  style = -1;
  const ZaString tail = name.right(3);
  if (tail.iCompare(L",_I") == 0) style = ZaDbHatch::kIgnore;
  else if (tail.iCompare(L",_O") == 0) style = ZaDbHatch::kOuter;
  return style < 0 ? name : name.left(name.getLength() - 3);
}
}  // namespace ZaDbHatchPatternDetail

// ----- Implementation -----

ZaGePoint2d ZaDbHatchImpl::originPoint(const ZaDbObject* owner) const {
  ZaSmartPtr<ZaResBuf> rb = owner->xData(ZaDbFileLiterals::kHatchOriginApp);
  // The first item of type 1010 supplies the point and its z is dropped. Without such an item, the
  // result is the coordinate origin. rb holds the chain while the raw pointer walks it.
  for (const ZaResBuf* r = rb.get(); r; r = r->next().get())
    if (r->restype() == 1010) return ZaGePoint2d(r->getPoint3d().x, r->getPoint3d().y);
  return ZaGePoint2d::kOrigin;
}

namespace ZaDbHatchPatternDetail {
/// The definition of a named pattern from the pattern manager of the
/// database's host, in the database's measurement.
ZaArray<ZaHatchPatternLine> namedLines(const ZaDbHatchImpl& h) {
  ZaDbDatabase* db = h.database();
  // Named patterns depend on the database's host and measurement, so they can't be looked up for a
  // hatch without a database. User-defined lines don't come through here.
  if (!db) throw ZaError(eNoDatabase);
  int style = -1;
  // A drawing host gives its own manager; other services share the
  // process's.
  auto* host = dynamic_cast<ZaDbHostAppServices*>(db->appServices());
  ZaHatchPatternManager* manager = host ? host->patternManager() : &ZaHatchPatternManagerImpl::instance();
  ZaArray<ZaHatchPatternLine> lines;
  // The name is parsed again because setRawPattern stores it with its suffix. The style found here
  // is not used. An empty result is passed on for the caller to judge.
  manager->retrievePattern(h.m_patternType, parsePatternName(h.m_patternName, style),
                          int(ZaDbDatabaseImpl::getImpl(db)->getMEASUREMENT()), lines);
  return lines;
}

/// The object of `id`, null when it does not open.
ZaSmartPtr<ZaDbObject> openedOrNull(const ZaDbObjectId& id) {
  ZaSmartPtr<ZaDbObject> object;
  if (id.isNull() || id.openObject(object, ZaDb::kForRead) != eOk) return {};
  return object;
}

/// The database's active viewport: the viewport table's current record in
/// model space, else the active layout's viewport. Null when there is none
/// or it does not open (drawings without viewport records are common; their
/// patterns are not turned).
ZaSmartPtr<ZaDbObject> activeViewport(ZaDbDatabase* db) {
  // With TILEMODE on, the drawing is in model space and the viewport table is asked; otherwise the
  // active layout is.
  if (ZaDbDatabaseImpl::getImpl(db)->getTILEMODE()) {
    ZaSmartPtr<ZaDbObject> table = openedOrNull(db->getViewportTableId());
    ZaDbViewportTable* viewports = ZaDbViewportTable::cast(table.get()).get();
    return viewports ? openedOrNull(viewports->getActiveViewportId()) : ZaSmartPtr<ZaDbObject>();
  }
  ZaSmartPtr<ZaDbObject> object = openedOrNull(db->findLayoutNamed(db->findActiveLayout(false)));
  ZaDbLayout* layout = ZaDbLayout::cast(object.get()).get();
  return layout ? openedOrNull(layout->activeViewportId()) : ZaSmartPtr<ZaDbObject>();
}

/// How far new pattern lines turn for the active viewport's UCS.
double ucsAngle(ZaDbDatabase* db) {
  ZaSmartPtr<ZaDbObject> vp = db ? activeViewport(db) : ZaSmartPtr<ZaDbObject>();
  ZaSmartPtr<ZaDbAbstractViewportData> pe =
      vp ? ZaDbAbstractViewportData::cast(vp)
         : ZaSmartPtr<ZaDbAbstractViewportData>();
  // A missing database, viewport or viewport extension means no extra turn rather than an error.
  if (!pe) return 0.0;
  ZaGePoint3d origin;
  ZaGeVector3d ux, uy;
  pe->getUcs(vp.get(), origin, ux, uy);
  return ZaDbHatchPattern::ucsAngle(ux, uy);
}
}  // namespace ZaDbHatchPatternDetail

// The host's own pattern manager is the process's one manager until the
// host services offer one.
const ZaArray<ZaHatchPatternLine>& ZaDbHatchImpl::getHatchPattern(bool force) {
  // Stored lines are returned unless the caller forces a rebuild or there are none yet. With a
  // near-zero scale, an unforced call returns the empty list without a lookup.
  if (!force && !(m_patternLines.isEmpty() && std::fabs(m_patternScale) > 1e-10)) return m_patternLines;
  const double ucs = ZaDbHatchPatternDetail::ucsAngle(database());
  ZaArray<ZaHatchPatternLine> lines = m_patternType == ZaDbHatch::kUserDefined
                                          ? ZaDbHatchPattern::userDefinedLines(m_patternDouble)
                                          : namedLines(*this);
  // When the lookup finds nothing, the present lines stay and are placed again. A forcing caller
  // must therefore have cleared them, as setPattern does, or taken them back to definition form,
  // as replace does; otherwise scale and angle would be applied twice.
  if (!lines.isEmpty()) m_patternLines = lines;
  // Placement uses the stored m_origin, so setPattern and replace refresh it from the extended
  // data before they call.
  ZaDbHatchPattern::applyScaleAndRotation(m_patternLines, m_origin, m_patternScale, m_patternAngle + ucs);
  return m_patternLines;
}

double ZaDbHatchPattern::ucsAngle(const ZaGeVector3d& xAxis, const ZaGeVector3d& yAxis) {
  const ZaGeVector3d uz = xAxis.crossProduct(yAxis).normal();
  ZaGeVector3d xw = ZaGeVector3d::kXAxis;
  // This gives the x axis that a plane with this normal has by default, against which the UCS x
  // axis is measured.
  xw.transformBy(ZaGeMatrix3d::planeToWorld(uz));
  // The sign is turned so that the result is the turn from the default axis to the UCS axis. With
  // the normal along world Z and xAxis 30 degrees counterclockwise from world X, the result
  // amounts to a turn of +30 degrees.
  return -xAxis.angleTo(xw, uz);
}

// ----- Pattern setters -----

namespace ZaDbHatchPatternDetail {
/// Closes the loops when the closure request asks it for this change.
void checkClosure(ZaDbHatchImpl* h, int closure, bool newSolid) {
  // Bit 1 asks for closing when the fill becomes solid, bit 2 when it stops being solid, and 3
  // covers both. The old state is read from m_solidFill, so this must run before the caller
  // overwrites it.
  if (((closure & 1) && !h->m_solidFill && newSolid) || ((closure & 2) && h->m_solidFill && !newSolid))
    h->tryCloseLoops();
}
}  // namespace ZaDbHatchPatternDetail

void ZaDbHatch::setPattern(HatchPatternType type, const ZaString& name, int closure) {
  int style = -1;
  const ZaString stripped = parsePatternName(name, style);
  const bool solid = ZaDbHatchPattern::isSolidName(stripped);
  // The solid names are valid only as predefined patterns. The test comes before anything is
  // changed.
  if (solid && type != kPreDefined) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbHatchImpl* h = hatchImpl();
  h->clearStrokeCache();
  // The style is stored ahead of the unchanged test, so a call that differs only in its suffix
  // still takes effect.
  if (style >= 0) h->m_hatchStyle = style;
  checkClosure(h, closure, solid);
  // m_regenPending, set by setOriginPoint, defeats this shortcut, so setting the same pattern
  // again places its lines about the new origin.
  if (h->m_patternType == type && h->m_patternName == stripped && h->m_solidFill == solid && !h->m_regenPending)
    return;
  const int oldType = h->m_patternType;
  const ZaString oldName = h->m_patternName;
  const bool oldSolid = h->m_solidFill;
  const ZaArray<ZaHatchPatternLine> oldLines = h->m_patternLines;
  h->m_regenPending = false;
  h->m_patternType = type;
  h->m_patternName = stripped;
  h->m_solidFill = solid;
  // The lines are cleared so that an empty list after getHatchPattern means the pattern wasn't
  // found; otherwise the old lines would be kept and hide the failure.
  h->m_patternLines.clear();
  if (solid) return;
  h->m_origin = h->originPoint(this);
  h->getHatchPattern(true);
  if (!h->m_patternLines.isEmpty()) return;
  // The lookup gave no lines, so the former type, name, fill and lines are put back before the
  // error is thrown.
  h->m_patternType = oldType;
  h->m_patternName = oldName;
  h->m_solidFill = oldSolid;
  h->m_patternLines = oldLines;
  throw ZaError(eHatchInvalidPatternName);
}

void ZaDbHatch::setRawPattern(HatchPatternType type, const ZaString& name, double angle, double scale,
                              const ZaArray<ZaHatchPatternLine>& lines, int closure) {
  int style = -1;
  const bool solid = ZaDbHatchPattern::isSolidName(parsePatternName(name, style));
  if (solid && type != kPreDefined) throw ZaError(eInvalidInput);
  assertWriteEnabled();
  ZaDbHatchImpl* h = hatchImpl();
  // Closing may throw, so it runs before the style and pattern members are touched.
  checkClosure(h, closure, solid);
  if (style >= 0) h->m_hatchStyle = style;
  h->clearStrokeCache();
  h->m_patternType = type;
  // Unlike setPattern, this keeps the name as given, suffix included. The lines are stored without
  // a lookup or any placement, so they must already carry the scale and angle.
  h->m_patternName = name;
  h->m_patternAngle = angle;
  h->m_patternScale = scale;
  h->m_patternLines = lines;
  h->m_solidFill = solid;
}

ZaArray<ZaHatchPatternLine> ZaDbHatch::getRawPattern() const {
  assertReadEnabled();
  return hatchImpl()->m_patternLines;
}

ZaArray<ZaHatchPatternLine> ZaDbHatch::getPattern() const {
  assertReadEnabled();
  // Scale, angle and origin are taken out of a local array, so the hatch's own lines stay placed.
  // getRawPattern returns them in that placed form.
  ZaArray<ZaHatchPatternLine> lines = hatchImpl()->m_patternLines;
  ZaDbHatchPattern::removeScaleAndRotation(lines, hatchImpl()->m_patternScale, hatchImpl()->m_patternAngle,
                                           hatchImpl()->originPoint(this));
  return lines;
}

double ZaDbHatch::patternAngle() const {
  assertReadEnabled();
  return hatchImpl()->m_patternAngle;
}
double ZaDbHatch::patternScale() const {
  assertReadEnabled();
  return hatchImpl()->m_patternScale;
}
// Spacing and scale are one value, because user-defined lines start out one unit apart.
double ZaDbHatch::patternSpace() const { return patternScale(); }
bool ZaDbHatch::patternDouble() const {
  assertReadEnabled();
  return hatchImpl()->m_patternDouble;
}

namespace ZaDbHatchPatternDetail {
/// Takes the lines back to definition form, lets `change` store the new
/// value, then places them again.
template <class Change>
void replace(ZaDbHatch* hatch, ZaDbHatchImpl* h, Change change) {
  h->clearStrokeCache();
  h->m_origin = h->originPoint(hatch);
  // This has to come before change(), since it needs the scale and angle the lines were placed
  // with. The result is what getHatchPattern falls back on when the definition can't be found.
  ZaDbHatchPattern::removeScaleAndRotation(h->m_patternLines, h->m_patternScale, h->m_patternAngle, h->m_origin);
  change();
  // Going from scale 2 to 3, a dash defined as 1 and stored as 2 goes back to 1 and is then placed
  // as 3.
  h->getHatchPattern(true);
}
}  // namespace ZaDbHatchPatternDetail

void ZaDbHatch::setPatternAngle(double angle) {
  // Setting the present value returns before write access is asked for, and the lines aren't
  // rebuilt.
  if (patternAngle() == angle) return;
  assertWriteEnabled();
  replace(this, hatchImpl(), [&] { hatchImpl()->m_patternAngle = angle; });
}
void ZaDbHatch::setPatternScale(double scale) {
  if (patternScale() == scale) return;
  assertWriteEnabled();
  replace(this, hatchImpl(), [&] { hatchImpl()->m_patternScale = scale; });
}
void ZaDbHatch::setPatternSpace(double space) { setPatternScale(space); }
void ZaDbHatch::setPatternDouble(bool isDouble) {
  if (patternDouble() == isDouble) return;
  assertWriteEnabled();
  replace(this, hatchImpl(), [&] { hatchImpl()->m_patternDouble = isDouble; });
}
void ZaDbHatch::regeneratePattern(bool) {
  assertWriteEnabled();
  if (hatchImpl()->m_solidFill) return;
  // An empty change keeps all settings and just fetches and places the definition again.
  replace(this, hatchImpl(), [] {});
}

int ZaDbHatch::numPatternDefinitions() const {
  assertReadEnabled();
  if (hatchImpl()->m_solidFill) return 0;
  // Despite the const, this call may look the pattern up and store its lines when none are held
  // yet.
  return int(hatchImpl()->getHatchPattern(false).length());
}

void ZaDbHatch::getPatternDefinitionAt(int index, double& angle, double& baseX, double& baseY, double& offsetX,
                                       double& offsetY, ZaArray<double>& dashes) const {
  assertReadEnabled();
  const ZaArray<ZaHatchPatternLine>& lines = hatchImpl()->getHatchPattern(false);
  // The index is checked after the lines may have been filled in, so the first query on a hatch
  // without lines sees the real count.
  if (index < 0 || index >= int(lines.length())) throw ZaError_InvalidIndex();
  const ZaHatchPatternLine& line = lines[index];
  angle = line.m_dLineAngle;
  baseX = line.m_basePoint.x;
  baseY = line.m_basePoint.y;
  offsetX = line.m_patternOffset.x;
  offsetY = line.m_patternOffset.y;
  // The caller's array is emptied first, so dashes from an earlier call don't add up.
  dashes.clear();
  for (double d : line.m_dashes) dashes.append(d);
}

ZaGePoint2d ZaDbHatch::originPoint() const {
  assertReadEnabled();
  return hatchImpl()->originPoint(this);
}

void ZaDbHatch::setOriginPoint(const ZaGePoint2d& point) {
  assertWriteEnabled();
  // Extended data for an application starts with its name in a 1001 item, so that item heads the
  // chain and the point follows as 1010, the type originPoint searches for.
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(ZaDbFileLiterals::kHatchOriginApp);
  ZaSmartPtr<ZaResBuf> p = ZaResBuf::newRb(1010);
  p->setPoint3d(ZaGePoint3d(point.x, point.y, 0.0));
  head->setNext(p.get());
  setXData(head.get());
  // The lines aren't moved here. The flag makes the next setPattern rebuild them even when type
  // and name are the same.
  hatchImpl()->m_regenPending = true;
}
