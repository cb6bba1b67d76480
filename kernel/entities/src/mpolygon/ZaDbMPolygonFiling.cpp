// The MPolygon's DWG and DXF records: its own layout of the hatch's pattern,
// gradient and loops, fill loops and excluded loops apart.
#include "database/filing/ZaDbDwgFiler.h"
#include "database/filing/ZaDbDxfFiler.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/mpolygon/ZaDbMPolygon.h"
#include "geometry/basics/ZaGeTol.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMPolygonFiling {
using Loop = ZaDbHatchImpl::Loop;

// The DWG record has no group codes, so reader and writer must use this same test to agree on
// whether the gradient block is there.
bool laterThan2000(ZaDbFiler* filer) { return filer->dwgVersion() > ZaDb::kDHL_1015; }

// A plane normal along the z axis keeps only its side.
ZaGeVector3d axisNormal(const ZaGeVector3d& n) {
  // A tilted normal passes unchanged. One along z is reduced to unit length: (0, 0, 0.5) becomes
  // the z axis and (0, 0, -2) its opposite.
  if (n.x != 0.0 || n.y != 0.0) return n;
  return n.z > 0.0 ? ZaGeVector3d::kZAxis : -ZaGeVector3d::kZAxis;
}

// The vertices to write: a stored closing duplicate is left out.
unsigned writtenCount(const ZaGeSegmentChain2d* chain) {
  if (!chain) return 0;
  // The cast serves just to call vertices(); the points are read and not changed.
  const ZaGePoint2dArray& v = const_cast<ZaGeSegmentChain2d*>(chain)->vertices();
  const unsigned n = v.length();
  // A triangle stored as four points, the last equal to the first, counts as 3. Two points are
  // kept even when they coincide.
  return n > 2 && v[n - 1].isEqualTo(v[0], ZaGeContext::gTol) ? n - 1 : n;
}

// The DWG record holds no loop flags, so a loop read from it is marked as a polyline here. The
// loop takes ownership of the chain, and the returned reference is valid as long as the loop keeps
// it.
ZaGeSegmentChain2d& newChain(Loop& loop) {
  loop.m_flags = ZaDbHatch::kPolyline;
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  chain->setClosed(true);
  loop.setChain(std::move(chain));
  return *loop.chain();
}

void dropClosingDuplicate(ZaGeSegmentChain2d& chain) {
  ZaGePoint2dArray& v = chain.vertices();
  ZaGeDoubleArray& b = chain.bulges();
  if (v.length() < 2 || !v[v.length() - 1].isEqualTo(v[0], ZaGeContext::gTol)) return;
  // The lengths are compared before the vertex goes, because afterwards a full bulge list would no
  // longer match. A shorter list has no bulge for the last vertex and stays as it is.
  if (b.length() == v.length()) b.removeLast();
  v.removeLast();
}

// dwgInLoop reads the same sequence back: the ignored flag, the reserved flag for excluded loops,
// the bulge flag, the count, and then points with optional bulges. Nothing in the stream marks the
// kind of loop, so both sides must be given the same value of excluded.
void dwgOutLoop(ZaDbDwgFiler* f, const Loop& loop, bool excluded) {
  f->wrBool(loop.m_ignored != 0);
  if (excluded) f->wrBool(loop.m_reservedFlag != 0);
  ZaGeSegmentChain2d* chain = loop.chain();
  const bool bulges = chain && chain->hasBulges();
  f->wrBool(bulges);
  const unsigned n = writtenCount(chain);
  f->wrInt32(std::int32_t(n));
  for (unsigned i = 0; i < n; ++i) {
    f->wrPoint2d(chain->vertices()[i]);
    // The reader takes one bulge per point once the flag is set, so gaps are filled with 0.0.
    if (bulges) f->wrDouble(i < chain->bulges().length() ? chain->bulges()[i] : 0.0);
  }
}

// A count read from a file is checked against the bytes left, so a corrupt
// count cannot reserve unbounded memory.
std::uint32_t checkedCount(ZaDbDwgFiler* f, std::int32_t count, std::uint64_t minBytes) {
  if (count < 0) throw ZaError(eInvalidInput);
  // Dividing the bytes left avoids an overflow that multiplying the count could cause. With 10
  // bytes left and a minimum of 3 per item, a count of 3 passes and a count of 4 throws.
  if (f->bytesLeft() / minBytes < std::uint64_t(count)) throw ZaError(eEndOfFile);
  return std::uint32_t(count);
}

void dwgInLoop(ZaDbDwgFiler* f, Loop& loop, bool excluded) {
  loop.m_ignored = f->rdBool() ? 1 : 0;
  if (excluded) loop.m_reservedFlag = f->rdBool() ? 1 : 0;
  const bool bulges = f->rdBool();
  // The minimum is a rough lower bound per vertex: 20 bytes left admit up to 10 vertices without
  // bulges, or 6 with them.
  const std::uint32_t n = checkedCount(f, f->rdInt32(), bulges ? 3 : 2);
  ZaGeSegmentChain2d& chain = newChain(loop);
  for (std::uint32_t i = 0; i < n; ++i) {
    chain.vertices().append(f->rdPoint2d());
    if (bulges) chain.bulges().append(f->rdDouble());
  }
  // The closing vertex is dropped after the whole list is read, since the count in the file
  // includes it.
  dropClosingDuplicate(chain);
}

// Replaces the contents of loops. The caller reads the count from the stream, and it is checked
// before the first loop is added.
void dwgInLoops(ZaDbDwgFiler* f, ZaArray<Loop>& loops, std::int32_t count, bool excluded) {
  loops.clear();
  const std::uint32_t n = checkedCount(f, count, 3);
  for (std::uint32_t i = 0; i < n; ++i) {
    // The empty loop is appended first and then filled in place, so the finished chain need not be
    // copied into the array.
    loops.append(Loop());
    dwgInLoop(f, loops.last(), excluded);
  }
}

void dwgOutGradient(ZaDbDwgFiler* f, const ZaDbHatchImpl& h) {
  f->wrInt32(h.m_gradient ? 1 : 0);
  // A constant that dwgInGradient reads and drops; it has to be written to keep the later fields
  // in position.
  f->wrInt32(0);
  f->wrDouble(h.m_patternAngle);
  f->wrDouble(h.m_gradientShift);
  f->wrInt32(h.m_gradientOneColor ? 1 : 0);
  f->wrDouble(h.m_shadeTint);
  f->wrInt32(std::int32_t(h.m_gradientColors.length()));
  for (unsigned i = 0; i < h.m_gradientColors.length(); ++i) {
    f->wrDouble(i < h.m_gradientValues.length() ? h.m_gradientValues[i] : 0.0);
    h.m_gradientColors[i].dwgOut(f);
  }
  f->wrString(h.m_gradientName);
}

void dwgInGradient(ZaDbDwgFiler* f, ZaDbHatchImpl& h) {
  h.m_gradient = f->rdInt32() != 0;
  // Read just to step over the constant that dwgOutGradient writes here.
  f->rdInt32();
  // For a fill that is not solid, dwgInPattern reads the angle again later in the record, and that
  // value replaces this one.
  h.m_patternAngle = f->rdDouble();
  h.m_gradientShift = f->rdDouble();
  h.m_gradientOneColor = f->rdInt32() != 0;
  h.m_shadeTint = f->rdDouble();
  const std::uint32_t n = checkedCount(f, f->rdInt32(), 9);
  // Emptied so that reading into an object that already has a gradient does not add to its old
  // entries. The two lists then grow in step.
  h.m_gradientColors.clear();
  h.m_gradientValues.clear();
  for (std::uint32_t i = 0; i < n; ++i) {
    h.m_gradientValues.append(f->rdDouble());
    ZaCmColor c;
    c.dwgIn(f);
    h.m_gradientColors.append(c);
  }
  h.m_gradientName = f->rdString();
}

// Written just for a fill that is not solid. Angle, scale and the double flag come before the
// lines, and each line carries its own dash count, because the reader has nothing else to tell
// where a line ends.
void dwgOutPattern(ZaDbDwgFiler* f, const ZaDbHatchImpl& h) {
  f->wrDouble(h.m_patternAngle);
  f->wrDouble(h.m_patternScale);
  f->wrBool(h.m_patternDouble);
  f->wrInt16(std::int16_t(h.m_patternLines.length()));
  for (const ZaHatchPatternLine& line : h.m_patternLines) {
    f->wrDouble(line.m_dLineAngle);
    f->wrDouble(line.m_basePoint.x);
    f->wrDouble(line.m_basePoint.y);
    f->wrDouble(line.m_patternOffset.x);
    f->wrDouble(line.m_patternOffset.y);
    f->wrInt16(std::int16_t(line.m_dashes.length()));
    for (double d : line.m_dashes) f->wrDouble(d);
  }
}

void dwgInPattern(ZaDbDwgFiler* f, ZaDbHatchImpl& h) {
  h.m_patternAngle = f->rdDouble();
  h.m_patternScale = f->rdDouble();
  h.m_patternDouble = f->rdBool();
  // A negative count throws, and so does one that would need more than the bytes left at 42 per
  // line. The old lines are cleared after this check, so a bad count leaves them in place.
  const std::uint32_t m = checkedCount(f, f->rdInt16(), 42);
  h.m_patternLines.clear();
  for (std::uint32_t i = 0; i < m; ++i) {
    ZaHatchPatternLine line;
    line.m_dLineAngle = f->rdDouble();
    line.m_basePoint.x = f->rdDouble();
    line.m_basePoint.y = f->rdDouble();
    line.m_patternOffset.x = f->rdDouble();
    line.m_patternOffset.y = f->rdDouble();
    // The dash count is checked the same way, at 8 bytes for each dash.
    const std::uint32_t dashes = checkedCount(f, f->rdInt16(), 8);
    for (std::uint32_t d = 0; d < dashes; ++d) line.m_dashes.append(f->rdDouble());
    h.m_patternLines.append(line);
  }
}

// Reading and writing both ask this first, so for these filers the record is passed over on both
// sides and the loops and pattern stay as they are.
bool skipsRecord(ZaDbFiler* filer) {
  const ZaDb::FilerType t = filer->filerType();
  return t == ZaDb::kIdXlateFiler || t == ZaDb::kIdFiler || t == ZaDb::kPurgeFiler;
}
}  // namespace ZaDbMPolygonFiling


// Reads the fields in exactly the order dwgOutRecord writes them. Nothing in the stream names a
// field, so a change on one side needs the same change on the other.
ZaResult ZaDbMPolygonImpl::dwgInRecord(ZaDbDwgFiler* f) {
  if (ZaDbMPolygonFiling::skipsRecord(f)) return eOk;
  ZaDbHatchImpl& h = *hatchImpl();
  // The version is read to move past it; m_version keeps its value.
  f->rdInt16();
  if (ZaDbMPolygonFiling::laterThan2000(f)) ZaDbMPolygonFiling::dwgInGradient(f, h);
  h.m_elevation = f->rdDouble();
  h.m_normal = ZaDbMPolygonFiling::axisNormal(f->rdVector3d());
  h.m_patternName = f->rdString();
  h.m_solidFill = f->rdBool();
  ZaDbMPolygonFiling::dwgInLoops(f, h.m_loops, f->rdInt32(), false);
  // The DWG record does not carry a hatch style, so it is set to normal on reading.
  h.m_hatchStyle = ZaDbHatch::kNormal;
  h.m_patternType = f->rdInt16();
  // The pattern block is present just when the solid flag read above is false.
  if (!h.m_solidFill) ZaDbMPolygonFiling::dwgInPattern(f, h);
  ZaCmColor color;
  color.dwgIn(f);
  m_hatch->setColor(color, true);
  h.m_offset = f->rdVector2d();
  // A negative count of excluded loops is taken as 0, whereas a negative count of fill loops makes
  // checkedCount throw.
  m_storedExcludedLoopCount = std::max<std::int32_t>(0, f->rdInt32());
  ZaDbMPolygonFiling::dwgInLoops(f, m_excludedLoops, m_storedExcludedLoopCount, true);
  // Strokes computed from the previous loops and pattern no longer fit the data just read.
  h.clearStrokeCache();
  ZaDbSystemInternals::getImpl(m_hatch.get())->setDatabase(database());
  return eOk;
}

void ZaDbMPolygonImpl::dwgOutRecord(ZaDbDwgFiler* f) const {
  if (ZaDbMPolygonFiling::skipsRecord(f)) return;
  const ZaDbHatchImpl& h = *hatchImpl();
  f->wrInt16(std::int16_t(m_version));
  if (ZaDbMPolygonFiling::laterThan2000(f)) ZaDbMPolygonFiling::dwgOutGradient(f, h);
  f->wrDouble(h.m_elevation);
  // The normal is reduced in the same way on writing and on reading, so one along z goes out with
  // unit length.
  f->wrVector3d(ZaDbMPolygonFiling::axisNormal(h.m_normal));
  f->wrString(h.m_patternName);
  f->wrBool(h.m_solidFill);
  f->wrInt32(std::int32_t(h.m_loops.length()));
  for (const ZaDbHatchImpl::Loop& loop : h.m_loops) ZaDbMPolygonFiling::dwgOutLoop(f, loop, false);
  f->wrInt16(std::int16_t(h.m_patternType));
  // The solid flag written above tells the reader whether this block follows.
  if (!h.m_solidFill) ZaDbMPolygonFiling::dwgOutPattern(f, h);
  m_hatch->color().dwgOut(f);
  f->wrVector2d(h.m_offset);
  f->wrInt32(std::int32_t(m_excludedLoops.length()));
  for (const ZaDbHatchImpl::Loop& loop : m_excludedLoops) ZaDbMPolygonFiling::dwgOutLoop(f, loop, true);
}

// The entity's common fields come first in the stream. If they fail, the filer's position cannot
// be relied on, so the MPolygon's record is not read.
ZaResult ZaDbMPolygon::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  const ZaResult result = ZaDbEntity::dwgInFields(filer);
  if (result != eOk) return result;
  return mpolygonImpl()->dwgInRecord(filer);
}

ZaResult ZaDbMPolygon::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dwgOutFields(filer);
  if (result != eOk) return result;
  mpolygonImpl()->dwgOutRecord(filer);
  return eOk;
}

// The stroke cache is dropped before the first field is read, so it is gone even when a later step
// fails.
ZaResult ZaDbMPolygon::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  mpolygonImpl()->hatchImpl()->clearStrokeCache();
  const ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the MPolygon's subclass marker the call succeeds and leaves the loops as they were.
  if (!filer->atSubclassData(ZaDbFileLiterals::MPolygon::kClassName)) return eOk;
  return mpolygonImpl()->dxfInRecord(filer, this);
}

// The common entity groups go first; the record then begins with the subclass marker that
// dxfInFields looks for.
ZaResult ZaDbMPolygon::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  mpolygonImpl()->dxfOutRecord(filer);
  return eOk;
}
