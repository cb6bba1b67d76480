// The hatch's DWG record: gradient block, plane, loops with their source
// ids, pattern lines and seed points.
#include <memory>

#include "database/root/ZaAuditInfo.h"
#include "entities/curves/ZaDb2dEntityImpl.h"
#include "database/root/ZaDbBaseHostAppServices.h"
#include "database/database/ZaDbDatabase.h"
#include "common/ZaDbEntFiling.h"
#include "database/objects/ZaDbFields.h"
#include "entities/hatch/ZaDbHatch.h"
#include "entities/hatch/ZaDbHatchEdges.h"
#include "entities/hatch/ZaDbHatchImpl.h"
#include "hatch/ZaDbHatchShared.h"
#include "geometry/curves/ZaGeCurve2d.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"

namespace ZaDbHatchDwgDetail {
// Upper bound on what a stored count may reserve in advance. It does not cap how many items are
// read; the arrays still grow by append beyond it.
constexpr std::uint32_t kHatchDwgMaxReserve = 65535;

// Filers that only want the object ids. For them both dwgInFields and dwgOutFields handle the
// source ids of the loops and nothing else.
bool idsOnly(const ZaDbDwgFiler* filer) {
  const ZaDb::FilerType t = filer->filerType();
  return t == ZaDb::kIdXlateFiler || t == ZaDb::kIdFiler || t == ZaDb::kPurgeFiler;
}
// Filers that copy the object; for these the record carries one extra trailing flag, the line
// generation.
bool cloneLike(const ZaDbDwgFiler* filer) {
  const ZaDb::FilerType t = filer->filerType();
  return t == ZaDb::kWblockCloneFiler || t == ZaDb::kCopyFiler || t == ZaDb::kDeepCloneFiler;
}
// Clamps a stored count to 0..65535 for use as a reserve size: -5 gives 0, 300 gives 300 and 70000
// gives 65535. A damaged count thus cannot ask for a huge allocation before any item has been
// read.
std::uint32_t reserveOf(std::int32_t n) { return std::min(std::uint32_t(std::max(n, 0)), kHatchDwgMaxReserve); }

// Replaces ids with the stored list. All n ids are consumed even when some are not kept, so the
// filer stays in step: from a file, a count of 3 with one null id leaves 2 in the array. Other
// filers keep the nulls.
void readIds(ZaDbDwgFiler* filer, ZaArray<ZaDbObjectId>& ids) {
  ids.clear();
  const std::int32_t n = filer->rdInt32();
  if (n < 0) throw ZaError(eInvalidInput);
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaDbObjectId id = filer->rdSoftPointerId();
    if (filer->filerType() != ZaDb::kFileFiler || !id.isNull()) ids.append(id);
  }
}
// Filters first and counts afterwards, because the count goes ahead of the ids and must match what
// follows. Erased ids are left out only when the target is a file; other filers receive the full
// list.
void writeIds(ZaDbDwgFiler* filer, const ZaArray<ZaDbObjectId>& ids) {
  ZaArray<ZaDbObjectId> kept;
  for (const ZaDbObjectId& id : ids)
    if (filer->filerType() != ZaDb::kFileFiler || !id.isErased()) kept.append(id);
  filer->wrInt32(std::int32_t(kept.length()));
  for (const ZaDbObjectId& id : kept) filer->wrSoftPointerId(id);
}

void readEdges(ZaDbDwgFiler* filer, ZaArray<ZaGeCurve2d*>& edges) {
  const std::int32_t n = filer->rdInt32();
  if (n < 0) throw ZaError(eInvalidInput);
  for (std::int32_t i = 0; i < n; ++i) {
    // The curve is owned here until it is released into the raw pointer array, so one that is
    // dropped or interrupted by an exception is freed. A type code for which newEdge gives no
    // curve is passed over without reading any further data for it.
    std::unique_ptr<ZaGeCurve2d> curve(ZaDbHatchEdges::newEdge(filer->rdUInt8()));
    if (!curve) continue;
    try {
      ZaDbHatchEdges::dwgInEdge(filer, *curve);
    } catch (const ZaError& e) {
      // Errors that count as droppable cost only this edge and the loop goes on with the next one;
      // any other error leaves the whole read.
      if (!ZaDbHatchEdges::droppable(e.code())) throw;
      continue;
    }
    edges.append(curve.release());
  }
}

void readLoop(ZaDbDwgFiler* filer, ZaDbHatchImpl::Loop& loop) {
  loop.clearBoundary();
  // The flags must be in place before isPolyline is asked, since the answer picks between the two
  // boundary layouts that follow in the record.
  loop.m_flags = filer->rdInt32();
  if (!loop.isPolyline()) return readEdges(filer, loop.segments());
  auto chain = std::make_unique<ZaGeSegmentChain2d>();
  ZaDbHatchEdges::dwgIn(filer, *chain);
  loop.setChain(std::move(chain));
}

void writeLoop(ZaDbDwgFiler* filer, const ZaDbHatchImpl::Loop& loop) {
  filer->wrInt32(loop.m_flags);
  if (loop.isPolyline()) {
    // A polyline loop without a chain is still written as an empty one, because the reader expects
    // chain data whenever the flags say polyline.
    ZaGeSegmentChain2d empty;
    return ZaDbHatchEdges::dwgOut(filer, loop.chain() ? *loop.chain() : empty);
  }
  const ZaArray<ZaGeCurve2d*>* edges = loop.edges();
  filer->wrInt32(edges ? std::int32_t(edges->length()) : 0);
  for (unsigned i = 0; edges && i < edges->length(); ++i) {
    const ZaGeCurve2d* c = (*edges)[i];
    const int code = ZaDbHatchEdges::codeOf(c);
    // A curve with no valid code is stored as 255 with no data after it. It keeps its place in the
    // list, so the edge count written above still holds.
    filer->wrUInt8(code < 0 ? 255 : std::uint8_t(code));
    if (c && code > 0) ZaDbHatchEdges::dwgOutEdge(filer, *c);
  }
}

void readLines(ZaDbDwgFiler* filer, ZaArray<ZaHatchPatternLine>& lines) {
  lines.clear();
  const std::int16_t n = filer->rdInt16();
  if (n < 0) throw ZaError(eInvalidInput);
  for (std::int16_t i = 0; i < n; ++i) {
    ZaHatchPatternLine line;
    line.m_dLineAngle = filer->rdDouble();
    line.m_basePoint.x = filer->rdDouble();
    line.m_basePoint.y = filer->rdDouble();
    line.m_patternOffset.x = filer->rdDouble();
    line.m_patternOffset.y = filer->rdDouble();
    // The dash count is taken as unsigned 16 bit, unlike the line count above, which is refused
    // when negative. A stored -25536 therefore means 40000 dashes.
    const std::uint16_t dashes = std::uint16_t(filer->rdInt16());
    for (std::uint16_t k = 0; k < dashes; ++k) line.m_dashes.append(filer->rdDouble());
    lines.append(line);
  }
}

void writeLines(ZaDbDwgFiler* filer, const ZaArray<ZaHatchPatternLine>& lines) {
  filer->wrInt16(std::int16_t(lines.length()));
  for (const ZaHatchPatternLine& line : lines) {
    for (double v : {line.m_dLineAngle, line.m_basePoint.x, line.m_basePoint.y, line.m_patternOffset.x,
                     line.m_patternOffset.y})
      filer->wrDouble(v);
    filer->wrInt16(std::int16_t(line.m_dashes.length()));
    for (double d : line.m_dashes) filer->wrDouble(d);
  }
}

void readGradient(ZaDbDwgFiler* filer, ZaDbHatchImpl* h) {
  h->m_gradient = filer->rdInt32() != 0;
  // Reserved value: read to keep the filer in step and discarded. writeGradient puts 0 here.
  filer->rdInt32();
  // The gradient angle shares m_patternAngle with the pattern. For a hatch that is not solid,
  // dwgInPattern later overwrites it with the pattern's own angle.
  h->m_patternAngle = filer->rdDouble();
  h->m_gradientShift = filer->rdDouble();
  h->m_gradientOneColor = filer->rdInt32() != 0;
  h->m_shadeTint = filer->rdDouble();
  const std::int32_t n = filer->rdInt32();
  if (n < 0) throw ZaError(eInvalidInput);
  h->m_gradientColors.clear();
  h->m_gradientValues.clear();
  h->m_gradientValues.reserve(reserveOf(n));
  for (std::int32_t i = 0; i < n; ++i) {
    h->m_gradientValues.append(filer->rdDouble());
    ZaCmColor color;
    color.dwgIn(filer);
    h->m_gradientColors.append(color);
  }
  h->m_gradientName = filer->rdString();
}

void writeGradient(ZaDbDwgFiler* filer, const ZaDbHatchImpl* h) {
  filer->wrInt32(h->m_gradient ? 1 : 0);
  filer->wrInt32(0);
  filer->wrDouble(h->m_patternAngle);
  filer->wrDouble(h->m_gradientShift);
  filer->wrInt32(h->m_gradientOneColor ? 1 : 0);
  filer->wrDouble(h->m_shadeTint);
  filer->wrInt32(std::int32_t(h->m_gradientColors.length()));
  for (unsigned i = 0; i < h->m_gradientColors.length(); ++i) {
    // Colours set the count, so a missing value is filled with 0.0. With 3 colours and 2 values,
    // the third pair is written as 0.0 and its colour.
    filer->wrDouble(i < h->m_gradientValues.length() ? h->m_gradientValues[i] : 0.0);
    h->m_gradientColors[i].dwgOut(filer);
  }
  filer->wrString(h->m_gradientName);
}
}  // namespace ZaDbHatchDwgDetail

using namespace ZaDbHatchDwgDetail;

// Keeps the rule that a gradient hatch is also a solid fill of predefined type, and forces both
// when either differs. The repair is counted in the audit if there is one; otherwise the host
// services of the id's database are warned, and with no database it happens silently.
void ZaDbHatchImpl::assurePatDataConsistence(ZaAuditInfo* audit, const ZaDbObjectId& id) {
  if (!m_gradient || (m_solidFill && m_patternType == ZaDbHatch::kPreDefined)) return;
  m_solidFill = true;
  m_patternType = ZaDbHatch::kPreDefined;
  if (audit) {
    audit->errorsFound(1);
    audit->errorsFixed(1);
    return;
  }
  ZaDbDatabase* db = id.database();
  if (ZaDbBaseHostAppServices* host = db ? db->appServices() : nullptr) host->warning(eHatchHasInconsistentPatParams);
}

ZaResult ZaDbHatch::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaDbEntity::dwgInFields(filer);
  hatchImpl()->clearStrokeCache();
  return hatchImpl()->dwgInFields(filer, objectId());
}

ZaResult ZaDbHatchImpl::dwgInFields(ZaDbDwgFiler* filer, const ZaDbObjectId& id) {
  // The loops already in the object are walked, not a stored count, so they must match the ones
  // the ids were written from, in number and order.
  if (idsOnly(filer)) {
    for (Loop& loop : m_loops) readIds(filer, loop.m_sourceIds);
    return eOk;
  }
  if (filer->dwgVersion() > ZaDb::kDHL_1015) readGradient(filer, this);
  m_elevation = filer->rdDouble();
  m_normal = ZaDb::rdR13Extrusion(filer);
  m_patternName = filer->rdString();
  m_solidFill = filer->rdBool();
  m_associative = filer->rdBool();
  const bool derived = dwgInLoops(filer);
  dwgInPattern(filer, derived);
  // An associative hatch is not left without a seed point; the origin stands in when none was
  // stored.
  if (m_associative && m_seedPoints.isEmpty()) m_seedPoints.append(ZaGePoint2d::kOrigin);
  assurePatDataConsistence(filer->getAuditInfo(), id);
  // Read last, matching the end of dwgOutFields; a file record does not contain this flag.
  if (cloneLike(filer)) m_lineGeneration = filer->rdBool();
  return eOk;
}

// Rebuilds the loops and tells whether at least one is derived. The caller must pass that on to
// dwgInPattern, since the record holds a pixel size only in that case.
bool ZaDbHatchImpl::dwgInLoops(ZaDbDwgFiler* filer) {
  const std::int32_t m = filer->rdInt32();
  if (m < 0) throw ZaError(eInvalidInput);
  m_loops.clear();
  m_loops.reserve(reserveOf(m));
  bool derived = false;
  for (std::int32_t i = 0; i < m; ++i) {
    m_loops.append(Loop());
    Loop& loop = m_loops[m_loops.length() - 1];
    readLoop(filer, loop);
    derived = derived || loop.isDerived();
    readIds(filer, loop.m_sourceIds);
  }
  return derived;
}

void ZaDbHatchImpl::dwgInPattern(ZaDbDwgFiler* filer, bool derived) {
  m_hatchStyle = filer->rdInt16();
  m_patternType = filer->rdInt16();
  if (!m_solidFill) {
    m_patternAngle = filer->rdDouble();
    m_patternScale = filer->rdDouble();
    m_patternDouble = filer->rdBool();
    readLines(filer, m_patternLines);
  }
  if (derived) m_pixelSize = filer->rdDouble();
  const std::int32_t s = filer->rdInt32();
  if (s < 0) throw ZaError(eInvalidInput);
  m_seedPoints.clear();
  for (std::int32_t i = 0; i < s; ++i) m_seedPoints.append(filer->rdPoint2d());
}

ZaResult ZaDbHatch::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  hatchImpl()->dwgOutFields(filer);
  return eOk;
}

// Mirror of dwgInFields: the order, the version test and the conditions on solid fill and derived
// loops must match it exactly, because the record has no tags to recover by.
void ZaDbHatchImpl::dwgOutFields(ZaDbDwgFiler* filer) const {
  const ZaDbHatchImpl* h = this;
  if (idsOnly(filer)) {
    for (const ZaDbHatchImpl::Loop& loop : h->m_loops) writeIds(filer, loop.m_sourceIds);
    return;
  }
  if (filer->dwgVersion() > ZaDb::kDHL_1015) writeGradient(filer, h);
  filer->wrDouble(h->m_elevation);
  ZaDb::wrR13Extrusion(filer, h->m_normal);
  filer->wrString(h->m_patternName);
  filer->wrBool(h->m_solidFill);
  filer->wrBool(h->m_associative);
  filer->wrInt32(std::int32_t(h->m_loops.length()));
  bool derived = false;
  for (const ZaDbHatchImpl::Loop& loop : h->m_loops) {
    writeLoop(filer, loop);
    writeIds(filer, loop.m_sourceIds);
    derived = derived || loop.isDerived();
  }
  filer->wrInt16(std::int16_t(h->m_hatchStyle));
  filer->wrInt16(std::int16_t(h->m_patternType));
  if (!h->m_solidFill) {
    filer->wrDouble(h->m_patternAngle);
    filer->wrDouble(h->m_patternScale);
    filer->wrBool(h->m_patternDouble);
    writeLines(filer, h->m_patternLines);
  }
  if (derived) filer->wrDouble(h->m_pixelSize);
  filer->wrInt32(std::int32_t(h->m_seedPoints.length()));
  for (const ZaGePoint2d& p : h->m_seedPoints) filer->wrPoint2d(p);
  if (cloneLike(filer)) filer->wrBool(h->m_lineGeneration);
}
