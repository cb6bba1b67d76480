// The MPolygon's DXF record: the groups it writes, and the reader that takes
// loops and pattern lines by position after their count groups.
#include <algorithm>

#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDb2dEntityImpl.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "geometry/basics/ZaGeTol.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMPolygonDxf {
using Loop = ZaDbHatchImpl::Loop;

// Decides whether group 63 and the gradient groups are written. The comparison is strict, so a
// filer at kDHL_1015 itself gets neither.
bool laterThan2000(ZaDbFiler* filer) { return filer->dwgVersion() > ZaDb::kDHL_1015; }

// Items read by position: a record that ends early is refused rather than
// read on into the next object.
int next(ZaDbDxfFiler* filer) {
  if (filer->atEOF() || filer->atEndOfObject()) throw ZaError(eInvalidInput);
  return filer->nextItem();
}

// The order of the groups is a contract with readLoop, which takes them by position: 92, 73, 74
// for an excluded loop, 72, 93, and then 10 with an optional 42 for each vertex.
void writeLoop(ZaDbDxfFiler* f, const Loop& loop, bool excluded) {
  f->wrInt32(92, loop.m_flags);
  f->wrInt16(73, loop.m_ignored);
  // The presence of this group, not its value, is what tells readLoop that the loop is excluded.
  if (excluded) f->wrInt16(74, loop.m_reservedFlag);
  ZaGeSegmentChain2d* chain = loop.chain();
  const bool bulges = chain && chain->hasBulges();
  f->wrInt16(72, bulges ? 1 : 0);
  unsigned n = chain ? chain->vertices().length() : 0;
  // A stored closing vertex is not written, since the loop is closed anyway: five points with the
  // last equal to the first go out as four. With n > 2 the chain cannot be null here.
  if (n > 2 && chain->vertices()[n - 1].isEqualTo(chain->vertices()[0], ZaGeContext::gTol)) --n;
  f->wrInt32(93, std::int32_t(n));
  for (unsigned i = 0; i < n; ++i) {
    f->wrPoint2d(10, chain->vertices()[i], 16);
    // Once group 72 says 1, readLoop expects a 42 after each point, so a missing bulge has to be
    // written as 0.0.
    if (bulges) f->wrDouble(42, i < chain->bulges().length() ? chain->bulges()[i] : 0.0, 16);
  }
}

// readLines takes these by position too: the count, then for each line its angle, base point,
// offset and dash count followed by the dashes. Moving one group would shift the values after it.
void writeLines(ZaDbDxfFiler* f, const ZaArray<ZaHatchPatternLine>& lines) {
  f->wrInt16(78, std::int16_t(lines.length()));
  for (const ZaHatchPatternLine& line : lines) {
    f->wrAngle(53, line.m_dLineAngle, 16);
    f->wrDouble(43, line.m_basePoint.x, 16);
    f->wrDouble(44, line.m_basePoint.y, 16);
    f->wrDouble(45, line.m_patternOffset.x, 16);
    f->wrDouble(46, line.m_patternOffset.y, 16);
    f->wrInt16(79, std::int16_t(line.m_dashes.length()));
    for (double d : line.m_dashes) f->wrDouble(49, d, 16);
  }
}

// The count in group 453 must come before the 463 entries, because reading 453 empties the lists
// that the 463 entries fill.
void writeGradient(ZaDbDxfFiler* f, const ZaDbHatchImpl& h) {
  f->wrInt32(450, h.m_gradient ? 1 : 0);
  f->wrInt32(451, 0);
  // The same angle that group 52 carries. This group comes later in the record, so on reading its
  // value is the one that stays.
  f->wrDouble(460, h.m_patternAngle);
  f->wrDouble(461, h.m_gradientShift);
  f->wrInt32(452, h.m_gradientOneColor ? 1 : 0);
  f->wrDouble(462, h.m_shadeTint);
  f->wrInt32(453, std::int32_t(h.m_gradientColors.length()));
  for (unsigned i = 0; i < h.m_gradientColors.length(); ++i) {
    // The value goes directly before its colour, because readGradientColor looks for the colour in
    // the item after 463. A missing value is written as 0.0.
    f->wrDouble(463, i < h.m_gradientValues.length() ? h.m_gradientValues[i] : 0.0);
    h.m_gradientColors[i].dxfOut(f, 1);
  }
  f->wrString(470, h.m_gradientName);
}

// One loop after its group 92; a loop carrying group 74 is an excluded one.
void readLoop(ZaDbDxfFiler* f, ZaArray<Loop>& fill, ZaArray<Loop>& excluded) {
  Loop loop;
  // The item for group 92 has already been fetched by the caller, so its value is read without a
  // call to next.
  const std::int32_t flags = f->rdInt32();
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  chain->setClosed(true);
  next(f);
  loop.m_ignored = f->rdInt16() != 0 ? 1 : 0;
  // The item after 73 is either the optional 74 or already 72. After a 74 one more item is
  // fetched, so in both cases the current item is 72 when bulges is read.
  const bool isExcluded = next(f) == 74;
  if (isExcluded) {
    loop.m_reservedFlag = f->rdInt16() == 1 ? 1 : 0;
    next(f);
  }
  const bool bulges = f->rdInt16() == 1;
  next(f);
  const std::int32_t n = f->rdInt32();
  // A negative count reads no vertices. A count that is too large runs into the end of the record,
  // where next throws.
  for (std::int32_t i = 0; i < n; ++i) {
    next(f);
    ZaGePoint2d p;
    f->rdPoint2d(p);
    chain->vertices().append(p);
    if (!bulges) continue;
    next(f);
    chain->bulges().append(f->rdDouble());
  }
  ZaGePoint2dArray& v = chain->vertices();
  // Files may repeat the first point at the end. Points and bulges were appended in step, so
  // dropping the last of each keeps them paired.
  if (v.length() > 1 && v[v.length() - 1].isEqualTo(v[0], ZaGeContext::gTol)) {
    v.removeLast();
    if (bulges) chain->bulges().removeLast();
  }
  loop.m_flags = flags;
  loop.setChain(std::move(chain));
  (isExcluded ? excluded : fill).append(loop);
}
}  // namespace ZaDbMPolygonDxf

namespace ZaDbMPolygonDxf {
// The current item is group 78 with the number of lines. Lines are appended to the list, which
// dxfInRecord empties before the first group.
void readLines(ZaDbDxfFiler* f, ZaArray<ZaHatchPatternLine>& lines) {
  const std::int16_t m = f->rdInt16();
  for (std::int16_t i = 0; i < m; ++i) {
    ZaHatchPatternLine line;
    next(f);
    line.m_dLineAngle = f->rdAngle();
    // The four values are taken in the order written, groups 43 to 46, without looking at the
    // codes: base point x and y, then offset x and y.
    double v[4];
    for (double& d : v) {
      next(f);
      d = f->rdDouble();
    }
    line.m_basePoint = {v[0], v[1]};
    line.m_patternOffset = {v[2], v[3]};
    next(f);
    const std::int16_t dashes = f->rdInt16();
    for (std::int16_t k = 0; k < dashes; ++k) {
      next(f);
      line.m_dashes.append(f->rdDouble());
    }
    lines.append(line);
  }
}

void readGradientColor(ZaDbDxfFiler* f, ZaDbHatchImpl& h) {
  h.m_gradientValues.append(f->rdDouble());
  if (next(f) != 63) return;
  // The colour reader fetches its own items, so the group 63 just consumed has to be put back
  // first.
  f->pushBackItem();
  ZaCmColor color;
  color.dxfIn(f, 1);
  h.m_gradientColors.append(color);
}

// Steps over the listed items without storing them, so that they are not taken for other groups of
// the record, such as the elevation point in group 10.
void readSeeds(ZaDbDxfFiler* f) {
  const std::int32_t n = f->rdInt32();
  for (std::int32_t i = 0; i < n; ++i) next(f);
}

// The groups that set one value each; false for the others.
bool readValue(ZaDbDxfFiler* f, ZaDbMPolygonImpl& m, ZaDbHatchImpl& h, int code) {
  // The item is already fetched, so a case reads just its value. Groups 52 and 460 both set the
  // pattern angle, and the later one in the record wins. Flags 71 and 77 are set by the value 1,
  // while 450 and 452 accept whatever is not zero.
  switch (code) {
    case 2: f->rdString(h.m_patternName); return true;
    case 11: f->rdVector2d(h.m_offset); return true;
    case 41: h.m_patternScale = f->rdDouble(); return true;
    case 47: h.m_pixelSize = f->rdDouble(); return true;
    case 52: h.m_patternAngle = f->rdAngle(); return true;
    case 70: m.m_version = f->rdInt16(); return true;
    case 71: h.m_solidFill = f->rdInt16() == 1; return true;
    case 75: h.m_hatchStyle = f->rdInt16(); return true;
    case 76: h.m_patternType = f->rdInt16(); return true;
    case 77: h.m_patternDouble = f->rdInt16() == 1; return true;
    case 450: h.m_gradient = f->rdInt32() != 0; return true;
    case 452: h.m_gradientOneColor = f->rdInt32() != 0; return true;
    case 460: h.m_patternAngle = f->rdDouble(); return true;
    case 461: h.m_gradientShift = f->rdDouble(); return true;
    case 462: h.m_shadeTint = f->rdDouble(); return true;
    case 470: f->rdString(h.m_gradientName); return true;
    default: return false;
  }
}
}  // namespace ZaDbMPolygonDxf


// Order matters for the loops and pattern lines, whose items are read by position; the single
// values may be read in a different order.
void ZaDbMPolygonImpl::dxfOutRecord(ZaDbDxfFiler* f) const {
  const ZaDbHatchImpl& h = *hatchImpl();
  f->wrSubclassMarker(ZaDbFileLiterals::MPolygon::kClassName);
  f->wrInt16(70, std::int16_t(m_version));
  // Only the z of this point carries data; it is the elevation of the loop plane.
  f->wrPoint3d(10, ZaGePoint3d(0, 0, h.m_elevation));
  f->wrVector3d(210, h.m_normal);
  f->wrString(2, h.m_patternName);
  f->wrInt16(71, h.m_solidFill ? 1 : 0);
  f->wrInt32(91, std::int32_t(h.m_loops.length()));
  for (const ZaDbHatchImpl::Loop& loop : h.m_loops) ZaDbMPolygonDxf::writeLoop(f, loop, false);
  f->wrInt16(76, std::int16_t(h.m_patternType));
  // Pattern groups go out just for a fill that is not solid and has lines, so their absence is
  // normal for a reader.
  if (!h.m_solidFill && !h.m_patternLines.isEmpty()) {
    f->wrAngle(52, h.m_patternAngle);
    f->wrDouble(41, h.m_patternScale);
    f->wrInt16(77, h.m_patternDouble ? 1 : 0);
    ZaDbMPolygonDxf::writeLines(f, h.m_patternLines);
  }
  // The index of the fill's colour, which belongs to the embedded hatch. The outline colour is the
  // MPolygon's own.
  if (ZaDbMPolygonDxf::laterThan2000(f)) f->wrInt16(63, m_hatch->color().colorIndex());
  f->wrVector2d(11, h.m_offset);
  f->wrInt32(99, std::int32_t(m_excludedLoops.length()));
  // These loops use group 92 like the fill loops, so readLoop sorts them by their group 74, not by
  // the count in 99.
  for (const ZaDbHatchImpl::Loop& loop : m_excludedLoops) ZaDbMPolygonDxf::writeLoop(f, loop, true);
  if (ZaDbMPolygonDxf::laterThan2000(f)) ZaDbMPolygonDxf::writeGradient(f, h);
}

// Excluded loops are cleared with the fill loops, so that reading a record
// again does not keep the loops of the first reading.
ZaResult ZaDbMPolygonImpl::dxfInRecord(ZaDbDxfFiler* f, ZaDbMPolygon* self) {
  ZaDbHatchImpl& h = *hatchImpl();
  h.m_loops.clear();
  h.m_patternLines.clear();
  m_excludedLoops.clear();
  while (!f->atEOF() && !f->atEndOfObject()) dxfInGroup(f, self, f->nextItem());
  // Runs after the loop over the groups, when the pattern values and lines have been read in
  // whatever order they came.
  h.assurePatDataConsistence(f->getAuditInfo(), self->objectId());
  // The embedded hatch is handed the MPolygon's database here.
  ZaDbSystemInternals::getImpl(m_hatch.get())->setDatabase(database());
  return eOk;
}

// Tries the single-value groups first and then those that need several items or a conversion. An
// unknown code is ignored, so the loop in dxfInRecord goes on with the next item.
void ZaDbMPolygonImpl::dxfInGroup(ZaDbDxfFiler* f, ZaDbMPolygon* self, int code) {
  ZaDbHatchImpl& h = *hatchImpl();
  if (ZaDbMPolygonDxf::readValue(f, *this, h, code)) return;
  switch (code) {
    // Loop vertices have code 10 as well, but readLoop consumes those, so a 10 that arrives here
    // is the elevation point.
    case 10: {
      ZaGePoint3d p;
      f->rdPoint3d(p);
      h.m_elevation = p.z;
      return;
    }
    // These groups give the MPolygon's own colour. The item is put back because dxfIn needs to
    // start from the first colour group.
    case 62: case 420: case 430: {
      f->pushBackItem();
      ZaCmColor color;
      color.dxfIn(f, 0);
      self->setColor(color, false);
      return;
    }
    // Changes the embedded hatch, and so the fill colour, not the colour of the outlines.
    case 63: {
      ZaCmColor color = m_hatch->color();
      color.setColorIndex(f->rdInt16());
      m_hatch->setColorIndex(std::uint16_t(color.colorIndex()), true);
      return;
    }
    case 78: ZaDbMPolygonDxf::readLines(f, h.m_patternLines); return;
    // The count is just a hint for reserving; the loops come with their 92 groups. It is clamped,
    // so -3 reserves nothing and 1000000 reserves 65535.
    case 91: h.m_loops.reserve(std::min(std::uint32_t(std::max(f->rdInt32(), 0)), 65535u)); return;
    case 92: ZaDbMPolygonDxf::readLoop(f, h.m_loops, m_excludedLoops); return;
    case 98: ZaDbMPolygonDxf::readSeeds(f); return;
    case 210: {
      ZaGeVector3d v;
      f->rdVector3d(v);
      h.m_normal = ZaDb::checkNormal(v, f->getAuditInfo(), self->objectId());
      return;
    }
    // Both lists are emptied together, since a value and its colour share an index. The
    // reservation is capped at 65535, so a huge count in the file does not ask for huge memory.
    case 453:
      h.m_gradientColors.clear();
      h.m_gradientValues.clear();
      h.m_gradientValues.reserve(std::min(f->rdUInt32(), 65535u));
      return;
    case 463: ZaDbMPolygonDxf::readGradientColor(f, h); return;
    default: return;
  }
}
