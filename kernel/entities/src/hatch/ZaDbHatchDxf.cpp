// The hatch's DXF groups: loops, pattern lines, seed points and gradient.
#include <memory>

#include "database/root/ZaAuditInfo.h"
#include "entities/curves/ZaDb2dEntityImpl.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "common/ZaDbEntFiling.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchEdges.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "hatch/ZaDbHatchShared.h"
#include "database/root/ZaDbFileLiterals.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

namespace ZaDbHatchDxfDetail {
// Moves to the next group and refuses to run past the end of the data, so a count larger than the
// groups present ends in eInvalidInput.
void next(ZaDbDxfFiler* filer) {
  if (filer->atEOF()) throw ZaError(eInvalidInput);
  filer->nextItem();
}
/// A count of an Int16 group taken as unsigned; one stored negative is
/// refused rather than read on past the hatch's groups.
unsigned unsignedCount(ZaDbDxfFiler* filer) {
  const std::int16_t n = filer->rdInt16();
  if (n < 0) throw ZaError(eInvalidInput);
  return unsigned(n);
}

void readLines(ZaDbDxfFiler* filer, ZaArray<ZaHatchPatternLine>& lines) {
  lines.clear();
  const unsigned count = unsignedCount(filer);
  for (unsigned i = 0; i < count; ++i) {
    ZaHatchPatternLine line;
    next(filer);
    line.m_dLineAngle = filer->rdAngle();
    // Base point x and y, then offset x and y, taken by position in the order writeLines puts them
    // out; the group codes are not checked here.
    double v[4];
    for (double& d : v) {
      next(filer);
      d = filer->rdDouble();
    }
    line.m_basePoint = {v[0], v[1]};
    line.m_patternOffset = {v[2], v[3]};
    next(filer);
    const unsigned dashes = unsignedCount(filer);
    for (unsigned k = 0; k < dashes; ++k) {
      next(filer);
      line.m_dashes.append(filer->rdDouble());
    }
    lines.append(line);
  }
}

void writeLines(ZaDbDxfFiler* filer, const ZaArray<ZaHatchPatternLine>& lines) {
  filer->wrInt16(78, std::int16_t(lines.length()));
  for (const ZaHatchPatternLine& line : lines) {
    filer->wrAngle(53, line.m_dLineAngle, 16);
    filer->wrDouble(43, line.m_basePoint.x, 16);
    filer->wrDouble(44, line.m_basePoint.y, 16);
    filer->wrDouble(45, line.m_patternOffset.x, 16);
    filer->wrDouble(46, line.m_patternOffset.y, 16);
    filer->wrInt16(79, std::int16_t(line.m_dashes.length()));
    for (double d : line.m_dashes) filer->wrDouble(49, d, 16);
  }
}

/// The edges of an edge loop; a bad type code cuts the list and fails with
/// eInvalidGroupCode, an edge that cannot be read is dropped.
ZaResult readEdges(ZaDbDxfFiler* filer, ZaArray<ZaGeCurve2d*>& edges) {
  next(filer);
  const std::int32_t count = filer->rdInt32();
  for (std::int32_t i = 0; i < count; ++i) {
    next(filer);
    const std::int16_t code = filer->rdInt16();
    // The list ends here because the length of an unknown edge's data cannot be told, so the start
    // of the next edge is not known either. Edges read so far stay in the loop.
    if (code < 0 || code > 4) return eInvalidGroupCode;
    // Code 0 stands for an edge without data, so the next group is already the following edge's
    // code.
    if (code == 0) continue;
    std::unique_ptr<ZaGeCurve2d> curve(ZaDbHatchEdges::newEdge(code));
    try {
      ZaDbHatchEdges::dxfInEdge(filer, *curve);
    } catch (const ZaError& e) {
      // At the end of the data even a droppable error is passed on, since there are no further
      // edges to carry on with.
      if (!ZaDbHatchEdges::droppable(e.code()) || filer->atEOF()) throw;
      continue;
    }
    edges.append(curve.release());
  }
  return eOk;
}

/// Reports a repaired value through the audit info or the host.
void errorFix(ZaDbDxfFiler* filer, const ZaDbObjectId& id, ZaResult code) {
  if (ZaAuditInfo* audit = filer->getAuditInfo()) {
    if (audit->fixErrors()) audit->errorsFixed(1);
    audit->errorsFound(1);
    return;
  }
  ZaDbDatabase* db = filer->database();
  if (ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr) host->warning(code);
  (void)id;
}

/// One loop, the filer at its 92 group.
ZaResult readLoop(ZaDbDxfFiler* filer, ZaArray<ZaDbHatchImpl::Loop>& loops, const ZaDbObjectId& id) {
  // The loop joins the list before its boundary is read, so a failure below leaves it there with
  // what was read so far. The reference stays valid because nothing else is appended to loops in
  // this call.
  loops.append(ZaDbHatchImpl::Loop(filer->rdInt32()));
  ZaDbHatchImpl::Loop& loop = loops[loops.length() - 1];
  if (loop.isPolyline()) {
    auto chain = std::make_unique<ZaGeSegmentChain2d>();
    ZaDbHatchEdges::dxfIn(filer, *chain);
    loop.setChain(std::move(chain));
  } else {
    const ZaResult result = readEdges(filer, loop.segments());
    // A failed edge list ends the loop early, without looking for the source ids, and the result
    // stops the group loop in dxfInFields.
    if (result != eOk) return result;
  }
  next(filer);
  std::int32_t ids = filer->rdInt32();
  // A negative id count is repaired rather than refused: it is reported and taken as 0, so the
  // boundary just read is kept.
  if (ids < 0) {
    errorFix(filer, id, eInvalidInput);
    ids = 0;
  }
  for (std::int32_t i = 0; i < ids; ++i) {
    next(filer);
    loop.m_sourceIds.append(filer->rdObjectId());
  }
  return eOk;
}

// Entered at the 98 group and consumes the n point groups after it. That matters because seeds use
// code 10, which dxfInGroup would otherwise take as the elevation point.
void readSeeds(ZaDbDxfFiler* filer, ZaArray<ZaGePoint2d>& seeds) {
  const std::int32_t n = filer->rdInt32();
  if (n < 0) throw ZaError(eInvalidInput);
  for (std::int32_t i = 0; i < n; ++i) {
    next(filer);
    ZaGePoint2d p;
    filer->rdPoint2d(p);
    seeds.append(p);
  }
}

void readGradientColor(ZaDbDxfFiler* filer, ZaDbHatchImpl* h) {
  h->m_gradientValues.append(filer->rdDouble());
  if (filer->atEOF()) return;
  // Looks one group ahead for the colour belonging to this value. The group is pushed back in
  // either case: a 63 is then read by the colour itself, and any other code returns to the main
  // loop.
  const int code = filer->nextItem();
  filer->pushBackItem();
  if (code != 63) return;
  ZaCmColor color;
  color.dxfIn(filer, 1);
  h->m_gradientColors.append(color);
}

void readString(ZaDbDxfFiler* filer, ZaString& s) { filer->rdString(s); }

/// Groups of the plain values; false for a code not taken here.
bool readValue(ZaDbDxfFiler* filer, ZaDbHatchImpl* h, int code) {
  switch (code) {
    case 2: readString(filer, h->m_patternName); return true;
    case 41: h->m_patternScale = filer->rdDouble(); return true;
    case 47: h->m_pixelSize = filer->rdDouble(); return true;
    // Groups 52 and 460 both end in m_patternAngle, so whichever comes later in the data wins. The
    // first is read as an angle, the second as a plain double.
    case 52: h->m_patternAngle = filer->rdAngle(); return true;
    case 70: h->m_solidFill = filer->rdInt16() == 1; return true;
    case 71: h->m_associative = filer->rdInt16() == 1; return true;
    case 75: h->m_hatchStyle = filer->rdInt16(); return true;
    case 76: h->m_patternType = filer->rdInt16(); return true;
    case 77: h->m_patternDouble = filer->rdInt16() == 1; return true;
    case 450: h->m_gradient = filer->rdInt32() != 0; return true;
    case 452: h->m_gradientOneColor = filer->rdInt32() != 0; return true;
    case 460: h->m_patternAngle = filer->rdDouble(); return true;
    case 461: h->m_gradientShift = filer->rdDouble(); return true;
    case 462: h->m_shadeTint = filer->rdDouble(); return true;
    case 470: readString(filer, h->m_gradientName); return true;
    // Known groups whose values are not kept. Returning true stops them from reaching dxfReadData.
    // A 63 that follows a 463 does not come here, as readGradientColor has already taken it.
    case 11: case 63: case 73: case 99: case 451: return true;
    default: return false;
  }
}
}  // namespace ZaDbHatchDxfDetail

using namespace ZaDbHatchDxfDetail;

ZaResult ZaDbHatch::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled();
  ZaDbHatchImpl* h = hatchImpl();
  h->clearStrokeCache();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without the hatch's own subclass data the call succeeds and leaves the existing loops, lines
  // and seeds as they are; they are cleared only once new data is known to follow.
  if (!filer->atSubclassData(ZaDbFileLiterals::kHatchClassName)) return eOk;
  h->m_loops.clear();
  h->m_seedPoints.clear();
  h->m_patternLines.clear();
  while (result == eOk && !filer->atEOF() && !filer->atEndOfObject()) {
    const int code = filer->nextItem();
    // A 100 group opens the data of another subclass. It is pushed back so that the next reader
    // finds its own marker.
    if (code == 100) {
      filer->pushBackItem();
      break;
    }
    result = dxfInGroup(filer, code);
  }
  // This and the consistency check also run when a group has failed, so a partly read hatch still
  // gets its seed point and matching fill settings.
  if (h->m_associative && h->m_seedPoints.isEmpty()) h->m_seedPoints.append(ZaGePoint2d::kOrigin);
  h->assurePatDataConsistence(filer->getAuditInfo(), objectId());
  // Must come after the consistency check, which can turn a gradient hatch into a solid fill and
  // so rule out this pattern call.
  if (result == eOk && ZaDbEntFiling::isBag(filer) && !h->m_patternName.isEmpty() && !h->m_solidFill &&
      h->m_patternType == kPreDefined)
    h->getHatchPattern(true);
  return result;
}

// Handles one group that the main loop has just moved to. Plain values go through readValue first,
// the cases below take groups that need several items or a check, and whatever is left goes to
// dxfReadData. A result other than eOk ends the main loop.
ZaResult ZaDbHatch::dxfInGroup(ZaDbDxfFiler* filer, int code) {
  ZaDbHatchImpl* h = hatchImpl();
  if (readValue(filer, h, code)) return eOk;
  switch (code) {
    case 10: {
      ZaGePoint3d p;
      filer->rdPoint3d(p);
      // Only z is used: the point carries the elevation, and x and y are written as 0.
      h->m_elevation = p.z;
      return eOk;
    }
    case 62: case 420: case 430: {
      // The colour reads its own group, so the current one has to be handed back first.
      filer->pushBackItem();
      ZaCmColor color;
      color.dxfIn(filer, 0);
      return setColor(color, false);
    }
    case 78: readLines(filer, h->m_patternLines); return eOk;
    // The loop count serves only as a reserve hint, held to 0..65535. The loops themselves come
    // from the 92 groups, so a count of 5 followed by 3 loops gives 3.
    case 91: h->m_loops.reserve(std::min(std::uint32_t(std::max(filer->rdInt32(), 0)), 65535u)); return eOk;
    case 92: return readLoop(filer, h->m_loops, objectId());
    case 98: readSeeds(filer, h->m_seedPoints); return eOk;
    case 210: {
      ZaGeVector3d v;
      filer->rdVector3d(v);
      // The normal is not stored as read but goes through checkNormal, with the audit info and
      // this object's id.
      h->m_normal = ZaDb::checkNormal(v, filer->getAuditInfo(), objectId());
      return eOk;
    }
    case 453:
      // The 453 count starts a new gradient list, so older colours and values are cleared before
      // the 463 groups append theirs.
      h->m_gradientColors.clear();
      h->m_gradientValues.clear();
      h->m_gradientValues.reserve(std::min(filer->rdUInt32(), 65535u));
      return eOk;
    case 463: readGradientColor(filer, h); return eOk;
    default: return h->dxfReadData(filer, code, nullptr);
  }
}

namespace ZaDbHatchDxfDetail {
void writeLoop(ZaDbDxfFiler* filer, const ZaDbHatchImpl::Loop& loop) {
  filer->wrInt32(92, loop.m_flags);
  if (loop.isPolyline()) {
    // A polyline loop with no chain goes out as an empty chain, since the reader goes by the flags
    // and expects chain data.
    ZaGeSegmentChain2d empty;
    ZaDbHatchEdges::dxfOut(filer, loop.chain() ? *loop.chain() : empty);
  } else {
    const ZaArray<ZaGeCurve2d*>* edges = loop.edges();
    filer->wrInt32(93, edges ? std::int32_t(edges->length()) : 0);
    for (unsigned i = 0; edges && i < edges->length(); ++i) {
      const ZaGeCurve2d* c = (*edges)[i];
      filer->wrInt16(72, std::int16_t(ZaDbHatchEdges::codeOf(c)));
      if (c) ZaDbHatchEdges::dxfOutEdge(filer, *c);
    }
  }
  // The count is written even when it is 0, because readLoop takes the group after the boundary as
  // the id count without checking its code.
  filer->wrInt32(97, std::int32_t(loop.m_sourceIds.length()));
  for (const ZaDbObjectId& id : loop.m_sourceIds) filer->wrObjectId(330, id);
}

void writeGradient(ZaDbDxfFiler* filer, const ZaDbHatchImpl* h) {
  // Gradient groups are written only for versions after kDHL_1015, for a solid fill with at least
  // one colour. A plain solid hatch therefore has none of them, whereas the DWG record writes its
  // block for all hatches in those versions.
  if (filer->dwgVersion() <= ZaDb::kDHL_1015 || !h->m_solidFill || h->m_gradientColors.isEmpty()) return;
  filer->wrInt32(450, h->m_gradient ? 1 : 0);
  filer->wrInt32(451, 0);
  filer->wrDouble(460, h->m_patternAngle);
  filer->wrDouble(461, h->m_gradientShift);
  filer->wrInt32(452, h->m_gradientOneColor ? 1 : 0);
  filer->wrDouble(462, h->m_shadeTint);
  filer->wrInt32(453, std::int32_t(h->m_gradientColors.length()));
  for (unsigned i = 0; i < h->m_gradientColors.length(); ++i) {
    filer->wrDouble(463, i < h->m_gradientValues.length() ? h->m_gradientValues[i] : 0.0);
    // The colour must directly follow its value, since readGradientColor looks just one group
    // ahead for it.
    h->m_gradientColors[i].dxfOut(filer, 1);
  }
  filer->wrString(470, h->m_gradientName);
}
}  // namespace ZaDbHatchDxfDetail

ZaResult ZaDbHatch::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  const ZaDbHatchImpl* h = hatchImpl();
  filer->wrSubclassMarker(ZaDbFileLiterals::kHatchClassName);
  filer->wrPoint3d(10, ZaGePoint3d(0.0, 0.0, h->m_elevation));
  filer->wrVector3d(210, h->m_normal);
  // A solid fill is written under the fixed solid name, whatever m_patternName holds.
  filer->wrString(2, h->m_solidFill ? ZaString(ZaDbFileLiterals::kHatchSolidName) : h->m_patternName);
  filer->wrInt16(70, h->m_solidFill ? 1 : 0);
  filer->wrInt16(71, h->m_associative ? 1 : 0);
  filer->wrInt32(91, std::int32_t(h->m_loops.length()));
  bool derived = false;
  for (const ZaDbHatchImpl::Loop& loop : h->m_loops) {
    writeLoop(filer, loop);
    derived = derived || loop.isDerived();
  }
  filer->wrInt16(75, std::int16_t(h->m_hatchStyle));
  filer->wrInt16(76, std::int16_t(h->m_patternType));
  if (!h->m_solidFill) {
    filer->wrAngle(52, h->m_patternAngle);
    filer->wrDouble(41, h->m_patternScale);
    filer->wrInt16(77, h->m_patternDouble ? 1 : 0);
    writeLines(filer, h->m_patternLines);
  }
  // The pixel size is written only if at least one loop is derived, as in the DWG record. The
  // reader needs no such test, because the group code identifies the value.
  if (derived) filer->wrDouble(47, h->m_pixelSize);
  filer->wrInt32(98, std::int32_t(h->m_seedPoints.length()));
  for (const ZaGePoint2d& p : h->m_seedPoints) filer->wrPoint2d(10, p, 16);
  // Written last, so that on reading a solid hatch the angle in group 460 is the one that stays in
  // m_patternAngle.
  writeGradient(filer, h);
  return eOk;
}
