// The pieces every dimension kind draws: extension lines, arrowheads,
// definition points, dimension-line segments and their line numbers.
#include "annotation/recompute/ZaDimRecomputor.h"

#include <cmath>

#include "database/database/ZaDbDatabase.h"
#include "database/entity/ZaDbBlockReference.h"
#include "database/object/ZaResBuf.h"
#include "database/objects/ZaDbDictionary.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/symtab/ZaDbDimStyleTableRecord.h"
#include "database/sysvars/ZaDmUtil.h"
#include "entities/curves/ZaDbArc.h"
#include "entities/curves/ZaDbLine.h"
#include "entities/curves/ZaDbPoint.h"
#include "entities/curves/ZaDbTrace.h"
#include "entities/dimensions/ZaDbBreakData.h"
#include "entities/dimensions/ZaDbDimension.h"
#include "entities/text/ZaDbMText.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "geometry/basics/ZaGeScale3d.h"

namespace za_dim_pieces {
/// A new entity of the registered class T; ZaError "ZaDb<name>is not
/// loaded" when the class is missing.
template <class T>
ZaSmartPtr<T> makeEntity(const wchar_t* name) {
  // A missing class descriptor and a null result of createObject both end in a ZaError, so callers
  // use the returned pointer without testing it.
  if (!T::desc()) throw ZaError(ZaString(L"ZaDb") + ZaString(name) + ZaString(L"is not loaded"));
  ZaSmartPtr<T> ent = T::createObject();
  if (!ent) throw ZaError(eNotThatKindOfClass);
  return ent;
}

// NaN fails both comparisons and so does not count as zero; callers that can meet NaN need a test
// of their own, as buildArrow has.
bool zero(double v) { return v >= -1e-10 && v <= 1e-10; }
}  // namespace za_dim_pieces

// The drawn line starts an offset away from start and runs past end by the extension. With start
// (0,0), end (0,10), an offset of 1 and an extension of 2 it goes from (0,1) to (0,12). The angle
// is the slant of the extension lines, with 0 meaning no correction, and fallback gives the
// direction when both points coincide.
ZaSmartPtr<ZaDbEntity> ZaDimRecomputor::extLine(const ZaGePoint3d& start, const ZaGePoint3d& end,
                                                ZaDbDimStyleTableRecord* style, double extra,
                                                const ZaGeVector3d& fallback, double angle) {
  namespace d = za_dim_pieces;
  const ZaGeVector3d v = end - start;
  const double len = v.length();
  double exe = getDimexe(style), exo = getDimexo(style);
  // The offset before the slant correction is kept because the fixed-length test below measures
  // against it.
  const double plainExo = exo;
  if (!d::zero(angle)) {
    if (angle > M_PI) angle = M_PI - angle;
    const double s = std::fabs(std::sin(angle));
    // Dividing by the sine keeps the distances measured square to the dimension line unchanged on
    // a slanted line: at 30 degrees the sine is 0.5, so an extension of 2 becomes 4 along the
    // line. A sine near zero leaves both values as they are, since the quotient would grow without
    // bound.
    if (!d::zero(s)) exe /= s, exo /= s;
  }
  ZaGePoint3d a, b;
  // Below this length v has no usable direction and the division by len would blow up.
  if (len > 1e-10) {
    const ZaGeVector3d u = v / len;
    // The fixed length applies just when the line is longer than offset plus fixed length;
    // otherwise its start would fall inside the offset or behind the measured point. With an
    // offset of 1 and a fixed length of 5, a line of 10 starts 5 before end, while a line of 5.5
    // starts at the normal offset.
    const bool fixed = m_extLineFixLenEnable && len > plainExo + m_extLineFixLen;
    a = fixed ? end - u * m_extLineFixLen : start + u * exo;
    b = end + u * exe;
    // The additional length carries the line along text placed over it, with one gap before and
    // one after: a gap of 0.5 and an extra of 8 add 9.
    if (!d::zero(extra)) b += u * (2.0 * getDimgap(style) + extra);
  } else {
    // The offsets multiply fallback directly, so it has to be a unit vector for them to keep their
    // size.
    a = start + fallback * exo;
    b = end + fallback * exe;
  }
  ZaSmartPtr<ZaDbLine> line = d::makeEntity<ZaDbLine>(L"ZaDbLine");
  // The database defaults come first because the setters below must win over them.
  line->setDatabaseDefaults(m_database, false);
  line->setColor(getDimclre(style), true);
  line->setLineWeight(getDimlwe(style), true);
  line->setLinetypeScale(m_linetypeScale, true);
  line->setTransparency(m_transparency, true);
  line->setStartPoint(a);
  line->setEndPoint(b);
  return ZaSmartPtr<ZaDbEntity>(line.get());
}

// Appends one line without looking at the suppression flags and without setting a linetype;
// appendExtLines takes care of both around its call.
void ZaDimRecomputor::buildExtLine(const ZaGePoint3d& start, const ZaGePoint3d& end, ZaDimEntityArray& ents,
                                   ZaDbDimStyleTableRecord* style, double extra, const ZaGeVector3d& fallback,
                                   double angle) {
  ents.append(extLine(start, end, style, extra, fallback, angle));
}

// Returns false and leaves ents untouched when the first extension line is suppressed; on true the
// new line is the last entry of ents.
bool ZaDimRecomputor::buildExtLine1(const ZaGePoint3d& start, const ZaGePoint3d& end, ZaDimEntityArray& ents,
                                    ZaDbDimStyleTableRecord* style, double extra, const ZaGeVector3d& fallback) {
  if (getDimse1(style)) return false;
  // Just with justification 3 and text above the line does the text stand over this extension
  // line, so extra is passed on in that case and dropped in the others.
  const bool over = getDimjust(style) == 3 && getDimtad(style) == 1;
  ZaSmartPtr<ZaDbEntity> line = extLine(start, end, style, over ? extra : 0.0, fallback, 0.0);
  line->setLinetype(m_dimExt1Linetype, true);
  ents.append(line);
  return true;
}

bool ZaDimRecomputor::buildExtLine2(const ZaGePoint3d& start, const ZaGePoint3d& end, ZaDimEntityArray& ents,
                                    ZaDbDimStyleTableRecord* style, double extra, const ZaGeVector3d& fallback) {
  if (getDimse2(style)) return false;
  // Justification 4 is the counterpart for the second extension line; the rest follows
  // buildExtLine1.
  const bool over = getDimjust(style) == 4 && getDimtad(style) == 1;
  ZaSmartPtr<ZaDbEntity> line = extLine(start, end, style, over ? extra : 0.0, fallback, 0.0);
  line->setLinetype(m_dimExt2Linetype, true);
  ents.append(line);
  return true;
}

// The direction runs from the tip into the body of the arrow, and must be a unit vector for the
// arrow to come out at its set size. A null arrowBlock gives the filled triangle, any other id a
// block reference, and a block named NONE nothing at all.
void ZaDimRecomputor::buildArrow(const ZaGePoint3d& tip, const ZaGeVector3d& dir, ZaDimEntityArray& ents,
                                 ZaDbDimStyleTableRecord* style, const ZaDbObjectId& arrowBlock) {
  namespace d = za_dim_pieces;
  const double a = getDimasz(style);
  // The finiteness test is needed besides zero, which lets NaN through; a bad size would otherwise
  // reach the scale factors and corner points.
  if (d::zero(a) || !std::isfinite(a)) return;
  if (!arrowBlock.isNull()) {
    ZaString name = ZaDmUtil::arrowName(arrowBlock);
    // Upper case makes the comparison with NONE independent of how the name is spelled.
    name.makeUpper();
    if (name == L"NONE") return;
    ZaSmartPtr<ZaDbBlockReference> ref = d::makeEntity<ZaDbBlockReference>(L"ZaDbBlockReference");
    ref->setDatabaseDefaults(m_database, false);
    ref->setLineWeight(getDimlwd(style), true);
    ref->setColor(getDimclrd(style), true);
    ref->setBlockTableRecord(arrowBlock);
    // The arrow size is the scale itself, so a block drawn one unit long comes out exactly that
    // size.
    ref->setScaleFactors(ZaGeScale3d(a, a, a));
    ref->setPosition(tip);
    // The block is turned against dir, so its own X axis points from the body to the tip. For dir
    // (1,0) the block is rotated by pi, for dir (0,1) by three halves of pi once the negative
    // angle is lifted below.
    double rot = std::atan2(-dir.y, -dir.x);
    if (rot < 0.0) rot += 2.0 * M_PI;
    ref->setRotation(rot);
    ents.append(ZaSmartPtr<ZaDbEntity>(ref.get()));
    return;
  }
  // This is the in-plane normal of dir: (1,0,0) gives (0,1,0). It carries the half width of the
  // arrow's base.
  const ZaGeVector3d w = ZaGeVector3d::kZAxis.crossProduct(dir);
  const ZaGePoint3d b = tip + dir * a;
  ZaSmartPtr<ZaDbSolid> solid = d::makeEntity<ZaDbSolid>(L"ZaDbSolid");
  solid->setDatabaseDefaults(m_database, false);
  solid->setColor(getDimclrd(style), true);
  solid->setTransparency(m_transparency, true);
  // The base reaches a sixth of the size to each side, which makes the arrow three times as long
  // as wide: size 6 puts the base corners at plus and minus 1.
  solid->setPointAt(0, b + w * (a / 6.0));
  solid->setPointAt(1, b - w * (a / 6.0));
  solid->setPointAt(2, tip);
  // Corners 2 and 3 share the tip, which folds the four-cornered solid into a triangle.
  solid->setPointAt(3, tip);
  ents.append(ZaSmartPtr<ZaDbEntity>(solid.get()));
}

// Draws nothing without a style or with the first half of the dimension line suppressed.
void ZaDimRecomputor::buildArrow1(const ZaGePoint3d& tip, const ZaGeVector3d& dir, ZaDimEntityArray& ents,
                                  ZaDbDimStyleTableRecord* style) {
  if (!style || getDimsd1(style)) return;
  // The arrow's own block counts just when separate arrows are switched on and that block is set;
  // otherwise the common one is used, and if that is null too, buildArrow draws the filled
  // triangle.
  const ZaDbObjectId block = getDimsah(style) && !getDimblk1(style).isNull() ? getDimblk1(style) : getDimblk(style);
  buildArrow(tip, dir, ents, style, block);
}

// Mirrors buildArrow1 with the suppression flag and the block of the second side.
void ZaDimRecomputor::buildArrow2(const ZaGePoint3d& tip, const ZaGeVector3d& dir, ZaDimEntityArray& ents,
                                  ZaDbDimStyleTableRecord* style) {
  if (!style || getDimsd2(style)) return;
  const ZaDbObjectId block = getDimsah(style) && !getDimblk2(style).isNull() ? getDimblk2(style) : getDimblk(style);
  buildArrow(tip, dir, ents, style, block);
}

// Tells whether the dimension line has to run right up to the tip because the arrow block takes no
// length from it; setUpEngine then hands the engine an arrow length of 0 for that side.
bool ZaDimRecomputor::toExtend(const ZaDbObjectId& arrowBlock) const {
  return ZaDmUtil::isZeroLengthArrow(ZaDmUtil::arrowName(arrowBlock));
}

ZaDbObjectId ZaDimRecomputor::getLayerDefpointsId() const {
  // Without a database the id is null, and appendDefPoint then keeps the layer the point got from
  // its defaults.
  return m_database ? m_database->getLayerDefpointsId(true) : ZaDbObjectId();
}

// The line is returned rather than appended, so that appendLine can attach its line number first.
// The text frame of buildBoundaryBox is made of these lines too and shares their look.
ZaSmartPtr<ZaDbEntity> ZaDimRecomputor::makeDimLine(const ZaGePoint3d& start, const ZaGePoint3d& end,
                                                    ZaDbDimStyleTableRecord* style) const {
  ZaSmartPtr<ZaDbLine> line = za_dim_pieces::makeEntity<ZaDbLine>(L"ZaDbLine");
  line->setDatabaseDefaults(m_database, false);
  line->setColor(getDimclrd(style), true);
  line->setLineWeight(getDimlwd(style), true);
  line->setStartPoint(start);
  line->setEndPoint(end);
  line->setLinetype(m_dimLinetype, true);
  line->setLinetypeScale(m_linetypeScale, true);
  line->setTransparency(m_transparency, true);
  return ZaSmartPtr<ZaDbEntity>(line.get());
}

void ZaDimRecomputor::appendDefPoint(const ZaGePoint3d& position, ZaDimEntityArray& ents) const {
  ZaSmartPtr<ZaDbPoint> point = za_dim_pieces::makeEntity<ZaDbPoint>(L"ZaDbPoint");
  point->setDatabaseDefaults(m_database, false);
  point->setPosition(position);
  // Color index 0 is ByBlock: the point takes the color of the reference that shows the block.
  point->setColorIndex(0, true);
  const ZaDbObjectId layer = getLayerDefpointsId();
  if (!layer.isNull()) point->setLayer(layer, true, false);
  point->setTransparency(m_transparency, true);
  ents.append(ZaSmartPtr<ZaDbEntity>(point.get()));
}

// Works in x and y alone and ignores z. Hits are added to what out already holds, in the order of
// the box edges and not along the line. For the segment (0,0) to (10,10) and the box (2,4) to
// (6,8), the edge x = 6 gives (6,6) first and the edge y = 4 then gives (4,4).
void ZaDimRecomputor::intersectLineAndExts(const ZaGePoint3d& a, const ZaGePoint3d& b, const ZaGeExtents3d& box,
                                           ZaArray<ZaGePoint2d>& out) {
  const ZaGePoint3d lo = box.minPoint(), hi = box.maxPoint();
  // Sorting the ends by x lets one range test and one interpolation serve both drawing directions.
  const ZaGePoint3d& l = a.x <= b.x ? a : b;
  const ZaGePoint3d& r = a.x <= b.x ? b : a;
  for (double x : {lo.x, hi.x}) {
    // A segment with almost no x extent would divide by zero here; its hits come from the
    // horizontal edges in the second loop.
    if (x < l.x || x > r.x || r.x - l.x <= 1e-10) continue;
    const double y = l.y + (r.y - l.y) * (x - l.x) / (r.x - l.x);
    if (y >= lo.y && y <= hi.y) out.append(ZaGePoint2d(x, y));
  }
  const ZaGePoint3d& s = a.y <= b.y ? a : b;
  const ZaGePoint3d& t = a.y <= b.y ? b : a;
  for (double y : {lo.y, hi.y}) {
    if (y < s.y || y > t.y || t.y - s.y <= 1e-10) continue;
    const double x = s.x + (t.x - s.x) * (y - s.y) / (t.y - s.y);
    if (x < lo.x || x > hi.x) continue;
    const ZaGePoint2d p(x, y);
    bool seen = false;
    // A line through a corner of the box meets a vertical and a horizontal edge at the same point,
    // which must go into out just once.
    for (const ZaGePoint2d& q : out) seen = seen || q.isEqualTo(p);
    if (!seen) out.append(p);
  }
}

// Decides whether setDimLineIndex tags lines at all, so it has to run before the lines are built.
// The tags are wanted when the break data holds at least one reference of the static two-point
// kind.
bool ZaDimRecomputor::setUseDimLineIndex(const ZaDbDimension* dim) {
  // Cleared first, so that each early return below leaves the flag off and not at the value of an
  // earlier dimension.
  m_useDimLineIndex = false;
  if (!dim) return false;
  ZaSmartPtr<ZaDbDictionary> dict = ZaDbDictionary::cast(dim->extensionDictionary().openObject(ZaDb::kForRead).get());
  if (!dict) return false;
  ZaSmartPtr<ZaDbBreakData> data =
      ZaDbBreakData::cast(dict->getAt(ZaDbFileLiterals::kBreakDataDictKey, ZaDb::kForRead).get());
  if (!data) return false;
  ZaDbBreakPointRefArray refs;
  data->getBreakPointRef(refs);
  for (const ZaDbBreakPointRefPtr& ref : refs)
    if (ref->pointType() == ZaDbBreakPointRef::kStatic2Point) m_useDimLineIndex = true;
  return m_useDimLineIndex;
}

// Stores the number as extended data: a 1001 item with the application name, followed by a 1070
// item with the number. It does nothing while the flag from setUseDimLineIndex is off.
void ZaDimRecomputor::setDimLineIndex(ZaSmartPtr<ZaDbEntity>& ent, int line) const {
  if (!m_useDimLineIndex || !ent) return;
  // Extended data needs its application name registered in the drawing. An entity that is not in a
  // database yet falls back to the recomputor's own.
  if (ZaDbDatabase* db = ent->database() ? ent->database() : m_database) db->newRegApp(ZaDbFileLiterals::kDimLineIndexApp);
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(ZaDbFileLiterals::kDimLineIndexApp);
  ZaSmartPtr<ZaResBuf> number = ZaResBuf::newRb(1070);
  number->setInt16(std::int16_t(line));
  head->setNext(number.get());
  ent->setXData(head.get());
}

// Reads back what setDimLineIndex stored. A null entity, no data under this application or a name
// without a number all give -1, which cannot be mistaken for the indexes 0, 1 and 3 used for
// linear dimensions.
int dimLineIndex(const ZaDbEntity* ent) {
  ZaSmartPtr<ZaResBuf> data = ent ? ent->xData(ZaDbFileLiterals::kDimLineIndexApp) : ZaSmartPtr<ZaResBuf>();
  ZaSmartPtr<ZaResBuf> number = data ? data->next() : ZaSmartPtr<ZaResBuf>();
  return number ? number->getInt16() : -1;
}

void removeDimLineIndex(ZaDbEntity* ent) {
  if (!ent || !ent->xData(ZaDbFileLiterals::kDimLineIndexApp)) return;
  // An application name with no values after it makes setXData delete that application's data and
  // leaves the data of other applications alone.
  ZaSmartPtr<ZaResBuf> head = ZaResBuf::newRb(1001);
  head->setString(ZaDbFileLiterals::kDimLineIndexApp);
  ent->setXData(head.get());
}

// A negative gap asks for a frame around the text, with its absolute value as the distance. The
// text must still be attached at its middle center, because its location is taken as the center of
// the frame.
void ZaDimRecomputor::buildBoundaryBox(ZaDbDimStyleTableRecord* style, const ZaDbMText* text,
                                       ZaDimEntityArray& ents) const {
  const double g = getDimgap(style);
  // Written as a negated comparison so that a NaN gap also ends here.
  if (!text || !(g < 0.0)) return;
  const double w = text->actualWidth(), h = text->actualHeight();
  if (!std::isfinite(w) || !std::isfinite(h) || (w <= 0.0 && h <= 0.0)) return;
  ZaGeVector3d x = text->direction();
  x.z = 0.0;
  const double len = x.length();
  // The direction is flattened into the plane and normalized again; a text direction along Z
  // leaves nothing to normalize and falls back to the X axis.
  x = len > 1e-10 && std::isfinite(len) ? x / len : ZaGeVector3d::kXAxis;
  const ZaGeVector3d y(-x.y, x.x, 0.0);
  const ZaGePoint3d c = text->location();
  // Subtracting the negative gap widens the frame: width 10, height 4 and gap -1 give half sizes
  // of 6 and 3, so a frame of 12 by 6.
  const ZaGeVector3d hx = x * (w / 2 - g), hy = y * (h / 2 - g);
  const ZaGePoint3d corners[4] = {c - hx - hy, c + hx - hy, c + hx + hy, c - hx + hy};
  // The modulo joins the fourth corner back to the first.
  for (int i = 0; i < 4; ++i) ents.append(makeDimLine(corners[i], corners[(i + 1) % 4], style));
}

// The curved counterpart of makeDimLine with the same look. The arc runs counterclockwise from
// start to end, so swapping the two angles draws the remaining part of the circle.
ZaSmartPtr<ZaDbEntity> ZaDimRecomputor::makeDimArc(const ZaGePoint3d& center, double radius, double start,
                                                   double end, ZaDbDimStyleTableRecord* style) const {
  ZaSmartPtr<ZaDbArc> arc = za_dim_pieces::makeEntity<ZaDbArc>(L"ZaDbArc");
  arc->setDatabaseDefaults(m_database, false);
  arc->setColor(getDimclrd(style), true);
  arc->setLineWeight(getDimlwd(style), true);
  arc->setLinetype(m_dimLinetype, true);
  arc->setLinetypeScale(m_linetypeScale, true);
  arc->setTransparency(m_transparency, true);
  arc->setCenter(center);
  arc->setRadius(radius);
  arc->setStartAngle(start);
  arc->setEndAngle(end);
  return ZaSmartPtr<ZaDbEntity>(arc.get());
}
