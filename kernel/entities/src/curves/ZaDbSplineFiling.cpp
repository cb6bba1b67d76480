// Spline filing: the DWG record in its control-point and fit-point shapes
// (with the flag fields of R2013 and later files) and the DXF groups.
#include <cmath>

#include "entities/curves/DbNurbsUtils.h"
#include "database/database/ZaDbDatabase.h"
#include "common/ZaDbEntFiling.h"
#include "database/root/ZaDbFileLiterals.h"
#include "entities/curves/ZaDbSpline.h"
#include "runtime/rx/ZaError.h"
#include "geometry/basics/ZaGeContext.h"
#include "database/object/ZaResBuf.h"

namespace ZaDbSplineFilingDetail {
// The shape of a DWG record. Up to kDHL_1024 these numbers are themselves written to the file, so
// they must keep their values.
enum Scenario : std::int32_t { kControl = 1, kFit = 2 };

// Tells the filers that deal in object ids or purging from those that carry data. The spline's own
// record holds only numbers, points and flags, so for these filers the base class fields are
// enough.
bool skipsRecord(const ZaDbDwgFiler* filer) {
  const ZaDb::FilerType t = filer->filerType();
  return t == ZaDb::kIdXlateFiler || t == ZaDb::kIdFiler || t == ZaDb::kPurgeFiler;
}

/// Reads a count; a negative one is refused before anything is sized.
std::int32_t readCount(ZaDbDwgFiler* filer) {
  const std::int32_t n = filer->rdInt32();
  if (n < 0) throw ZaError(eInvalidInput);
  return n;
}

// The count comes from the file and may be absurd, so it reserves at most 65535 entries: a claimed
// two billion costs no more, and a true larger count still works because the array grows as points
// are appended.
void reserveAhead(ZaGePoint3dArray& a, std::int32_t n) { a.setPhysicalLength(unsigned(std::min(n, 65535))); }

/// The highest degree a curve read from a file may have: the geometry
/// library sizes its knot forms by the degree.
constexpr std::int32_t kMaxReadDegree = 100;
bool degreeReadable(std::int32_t degree) { return degree >= 0 && degree <= kMaxReadDegree; }

/// The data of one record, gathered before the curve is set in one call.
struct SplineRecord {
  // These defaults describe a cubic with no data. The readers overwrite what the file supplies and
  // leave the rest.
  std::int32_t degree = 3;
  bool rational = false, closed = false, periodic = false;
  ZaGeKnotVector knots{1e-10};
  ZaGePoint3dArray points, fitPoints;
  ZaGeDoubleArray weights;
  ZaGeVector3d start, end;
  bool startDefined = false, endDefined = false;
  double fitTol = 1e-10;

  void setCurve(ZaGeNurbCurve3d& curve) const {
    curve.setData(degree, points, knots, weights, fitPoints, start, end, startDefined, endDefined, periodic,
                  ZaGeTol(fitTol));
  }
};

// Gives the DXF flag bit for a parameterization; parameterizationFromBits() is its inverse, so
// both tables must change together. Values without a case of their own share 512.
int parameterizationBit(ZaGe::ZaGeKnotParameterization p) {
  switch (p) {
    case ZaGe::kChord: return 32;
    case ZaGe::kSqrtChord: return 64;
    case ZaGe::kUniform: return 128;
    case ZaGe::kCustomParameterization: return 256;
    default: return 512;
  }
}

// The lowest set bit wins: 96 holds both 32 and 64 and gives kChord. With none of the bits set, p
// keeps its value and the result is false.
bool parameterizationFromBits(int flags, ZaGe::ZaGeKnotParameterization& p) {
  static constexpr std::pair<int, ZaGe::ZaGeKnotParameterization> kBits[] = {
      {32, ZaGe::kChord}, {64, ZaGe::kSqrtChord}, {128, ZaGe::kUniform},
      {256, ZaGe::kCustomParameterization}, {512, ZaGe::kNotDefinedKnotParam}};
  for (const auto& [bit, value] : kBits)
    if (flags & bit) {
      p = value;
      return true;
    }
  return false;
}
}  // namespace ZaDbSplineFilingDetail

using ZaDbSplineFilingDetail::SplineRecord;

// ----- DWG -----

ZaResult ZaDbSplineImpl::dwgOutSpline(ZaDbDwgFiler* filer) const {
  using namespace ZaDbSplineFilingDetail;
  std::int32_t scenario = kControl;
  if (filer->dwgVersion() > ZaDb::kDHL_1024) {
    // Custom knots cannot be recomputed from fit points, so such a spline is written by its
    // control points.
    scenario = m_knotParameterization == ZaGe::kCustomParameterization ? kControl : kFit;
    ZaGe::ZaGeKnotParameterization p = m_knotParameterization;
    std::int32_t f = m_splineFlags;
    // A curve with kinks at its fit points keeps the fit-defined mark but is stored by control
    // points, which preserve its exact shape.
    if (m_curve.hasFitKinks()) {
      f |= kFitDefined;
      scenario = kControl;
    } else if (scenario == kFit && m_curve.numFitPoints() == 0) {
      scenario = kControl;
      // Only the written copy becomes custom; the spline's own member is left alone. The reader
      // then expects control data.
      p = ZaGe::kCustomParameterization;
    }
    // The reader picks the shape from this bit together with the parameterization, so the bit must
    // agree with the data that follows.
    f = scenario == kFit ? (f | kFitDefined | kFitParameterized) : (f & ~kFitParameterized);
    // In this format the leading number is 1 for both shapes; dwgInSpline() reads it and then
    // replaces it with what the flags say.
    filer->wrInt32(1);
    filer->wrInt32(f);
    filer->wrInt32(std::int32_t(p));
  } else {
    // The older record has no field for the parameterization, so the fit shape is used only for
    // kChord, and anything else is saved by its control points.
    scenario = m_curve.numFitPoints() > 0 && m_knotParameterization == ZaGe::kChord ? kFit : kControl;
    filer->wrInt32(scenario);
  }
  filer->wrInt32(m_curve.degree());
  if (scenario == kFit) {
    ZaGeTol tol(1e-10);
    m_curve.getFitTolerance(tol);
    ZaGeVector3d start, end;
    m_curve.getFitTangents(start, end);
    filer->wrDouble(tol.equalPoint());
    filer->wrVector3d(start);
    filer->wrVector3d(end);
    filer->wrInt32(m_curve.numFitPoints());
    ZaGePoint3d p;
    for (int i = 0; i < m_curve.numFitPoints(); ++i) {
      m_curve.getFitPointAt(i, p);
      filer->wrPoint3d(p);
    }
    return eOk;
  }
  SplineRecord d;
  m_curve.getDefinitionData(d.degree, d.rational, d.periodic, d.knots, d.points, d.weights);
  filer->wrBool(d.rational);
  // Closedness is tested on the curve as it is now, not taken from the stored flag.
  filer->wrBool(closedTest());
  filer->wrBool(d.periodic);
  filer->wrDouble(d.knots.tolerance());
  filer->wrDouble(m_controlPointTolerance);
  filer->wrInt32(d.knots.length());
  filer->wrInt32(std::int32_t(d.points.length()));
  // The rational mark is written a second time, directly before the values. The reader uses this
  // one to decide whether a weight follows each point.
  filer->wrBool(d.rational);
  for (int i = 0; i < d.knots.length(); ++i) filer->wrDouble(d.knots[i]);
  for (unsigned i = 0; i < d.points.length(); ++i) {
    filer->wrPoint3d(d.points[i]);
    if (d.rational) filer->wrDouble(d.weights[i]);
  }
  return eOk;
}

namespace ZaDbSplineFilingDetail {
// Reads n fit points and merges near repeats, since coincident neighbours give interpolation no
// direction or spacing. A failure stops in the middle of the record, and the caller abandons the
// read.
ZaResult readFitPoints(ZaDbDwgFiler* filer, SplineRecord& d, std::int32_t n) {
  reserveAhead(d.fitPoints, n);
  for (std::int32_t i = 0; i < n; ++i) {
    const ZaGePoint3d p = filer->rdPoint3d();
    if (d.fitPoints.isEmpty()) {
      d.fitPoints.append(p);
      continue;
    }
    const double gap = p.distanceTo(d.fitPoints.last());
    if (gap > 1e16) return eGeneralModelingFailure;
    // The later of two close points replaces the earlier: after x = 1, a point at 1 + 1e-11 takes
    // its slot and the list does not grow.
    if (gap < 1e-10) d.fitPoints.last() = p;
    else d.fitPoints.append(p);
  }
  return eOk;
}

ZaResult readControlData(ZaDbDwgFiler* filer, SplineRecord& d) {
  // These fields come in the order dwgOutSpline() writes them; the control point tolerance that
  // follows is read by the caller.
  d.rational = filer->rdBool();
  d.closed = filer->rdBool();
  d.periodic = filer->rdBool();
  d.knots.setTolerance(filer->rdDouble());
  return eOk;
}

void readKnotsAndPoints(ZaDbDwgFiler* filer, SplineRecord& d) {
  const std::int32_t k = readCount(filer);
  const std::int32_t c = readCount(filer);
  // This mark concerns the layout of the data, while d.rational concerns the curve. If a weight is
  // present it must be consumed even when the curve does not keep it, or the following points
  // would be read from the wrong position.
  const bool weighted = filer->rdBool();
  d.knots.getArray().setPhysicalLength(unsigned(std::min(k, 65535)));
  for (std::int32_t i = 0; i < k; ++i) d.knots.append(filer->rdDouble());
  reserveAhead(d.points, c);
  for (std::int32_t i = 0; i < c; ++i) {
    d.points.append(filer->rdPoint3d());
    const double w = weighted ? filer->rdDouble() : 1.0;
    if (d.rational) d.weights.append(w);
  }
}
}  // namespace ZaDbSplineFilingDetail

namespace ZaDbSplineFilingDetail {
/// Closes the curve read (through its fit data when `fit`); a curve the
/// geometry library cannot close stays as read.
void closeAsRead(ZaGeNurbCurve3d& curve, bool fit) {
  // Closing is tried on a copy, so an exception halfway cannot leave the real curve partly
  // changed.
  ZaGeNurbCurve3d closed(curve);
  try {
    fit ? closed.makeClosedFit() : closed.makeClosed();
  } catch (const ZaError&) {
    return;
  }
  curve = closed;
}
}  // namespace ZaDbSplineFilingDetail

ZaResult ZaDbSplineImpl::dwgInSpline(ZaDbDwgFiler* filer) {
  using namespace ZaDbSplineFilingDetail;
  const ZaDb::DwgVersion version = filer->dwgVersion();
  std::int32_t scenario = filer->rdInt32();
  m_splineFlags = 0;
  SplineRecord d;
  // Older records state their shape directly. Newer ones carry flags and a parameterization, from
  // which the shape is worked out below.
  if (version <= ZaDb::kDHL_1024) {
    if (scenario == kFit) m_splineFlags |= kFitDefined;
    else m_knotParameterization = ZaGe::kCustomParameterization;
  } else {
    m_splineFlags = filer->rdInt32();
    m_knotParameterization = knotParamOf(filer->rdInt32());
    d.closed = d.periodic = (m_splineFlags & kClosed) != 0;
    // Both conditions are needed, matching the writer: the bit alone does not select fit data when
    // the knots are custom.
    const bool fit = m_knotParameterization != ZaGe::kCustomParameterization && (m_splineFlags & kFitParameterized);
    scenario = fit ? kFit : kControl;
  }
  d.degree = filer->rdInt32();
  // The degree is checked before any array is read or the curve is set, as it determines sizes in
  // the geometry library.
  if (!degreeReadable(d.degree)) return eInvalidInput;
  // This is the tolerance for the fit shape; a control-point record overwrites it with its own in
  // readControlData().
  d.knots.setTolerance(version > ZaDb::kDHL_1027 ? 1e-9 : 1e-10);
  if (scenario == kFit) {
    d.fitTol = filer->rdDouble();
    d.start = filer->rdVector3d();
    d.end = filer->rdVector3d();
    // The record has no defined flags for the tangents, so a zero vector is taken to mean that the
    // end is free.
    d.startDefined = !d.start.isZeroLength(ZaGeContext::gTol);
    d.endDefined = !d.end.isZeroLength(ZaGeContext::gTol);
    const ZaResult r = readFitPoints(filer, d, readCount(filer));
    if (r != eOk) return r;
  } else {
    readControlData(filer, d);
    m_controlPointTolerance = filer->rdDouble();
    readKnotsAndPoints(filer, d);
    // Knot and point repair is for drawing files only; data from other filers is used as it comes.
    if (filer->filerType() == ZaDb::kFileFiler) {
      const ZaResult r = DbNurbsUtils::fixSplineData(d.degree, d.points, d.knots, d.weights);
      if (r != eOk) return r;
    }
    // A full knot vector has degree + points + 1 entries: degree 3 with 6 points needs 10. If it
    // is complete and the end points differ, the data describes an open curve, and the closed and
    // periodic marks are dropped so that no closing is forced on it.
    const bool ownKnots = d.knots.length() == d.degree + int(d.points.length()) + 1;
    if (d.points.length() >= 3 && ownKnots && !d.points.first().isEqualTo(d.points.last(), ZaGeContext::gTol))
      d.closed = d.periodic = false;
    if (d.periodic) m_splineFlags |= kClosed;
  }
  // Cached results belong to the previous curve and must go before the new one is used below.
  invalidate();
  try {
    d.setCurve(m_curve);
  } catch (const ZaError&) {
    // Data the geometry library rejects becomes an ordinary error result, which dwgInFields()
    // handles like any other bad record.
    return eInvalidInput;
  }
  // The parameterization applies to fit data that is already in place, so it follows setCurve().
  if (scenario == kFit && (m_splineFlags & kFitParameterized)) m_curve.setFitKnotParameterization(m_knotParameterization);
  // Control points arrived for a spline marked as fit-defined, so its fit data has to be rebuilt
  // from the finished curve.
  if (scenario == kControl && fitDefined()) buildFitData();
  const bool closedFit = (m_splineFlags & kClosed) && fitDefined();
  // Closing through the fit data comes before the general closing, which acts on the resulting
  // curve.
  if (version > ZaDb::kDHL_1024 && scenario == kFit && closedFit) closeAsRead(m_curve, true);
  if (d.closed) closeAsRead(m_curve, false);
  return eOk;
}

ZaResult ZaDbSpline::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  ZaDbEntity::dwgOutFields(filer);
  if (ZaDbSplineFilingDetail::skipsRecord(filer)) return eOk;
  return splineImpl()->dwgOutSpline(filer);
}

ZaResult ZaDbSpline::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled();
  ZaResult r = ZaDbEntity::dwgInFields(filer);
  // The base fields are read first for every filer; those that skip the record stop here with the
  // base result.
  if (r != eOk || ZaDbSplineFilingDetail::skipsRecord(filer)) return r;
  try {
    r = splineImpl()->dwgInSpline(filer);
  } catch (const ZaError& e) {
    // Only invalid input, such as a negative count, turns into a result code. Other errors pass on
    // to the caller.
    if (e.code() != eInvalidInput) throw;
    r = eInvalidInput;
  }
  // A request to become a proxy is not treated as damage, so the object is neither erased nor
  // reported.
  if (r == eOk || r == eMakeMeProxy) return r;
  // Under an audit the error is thrown to the auditing caller. Otherwise a spline that already has
  // an id is erased, and the error is still returned.
  if (filer->getAuditInfo()) throw ZaError(r);
  if (!objectId().isNull()) erase();
  return r;
}

// ----- DXF -----

ZaResult ZaDbSpline::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  // R12 and older have no spline entity, so not even the base class fields are written.
  if (filer->dwgVersion() <= ZaDb::kDHL_1009) return eOk;
  ZaResult result = ZaDbEntity::dxfOutFields(filer);
  if (result != eOk) return result;
  ZaDbSplineImpl* r = splineImpl();
  const ZaGeNurbCurve3d& c = r->m_curve;
  filer->wrSubclassMarker(ZaDbFileLiterals::kSplineClassName);
  if (r->planar()) filer->wrVector3d(210, r->m_normal, 16);
  // A closed curve sets both the closed bit 1 and the periodic bit 2, hence 3.
  int flags = r->closedTest() ? 3 : 0;
  if (c.isRational()) flags |= 4;
  if (r->planar()) flags |= 8;
  if (r->linear()) flags |= 16;
  // The marks are set on the spline itself, not on a copy, so fitDefined() below already sees
  // them.
  if (c.numFitPoints() >= 2 && r->m_knotParameterization != ZaGe::kCustomParameterization)
    r->m_splineFlags |= ZaDbSplineImpl::kFitDefined | ZaDbSplineImpl::kFitParameterized;
  // A closed, planar, non-rational chord fit that is not linear gives 3 + 8 + 1024 + 32 = 1067.
  if (r->fitDefined()) flags |= 1024 | ZaDbSplineFilingDetail::parameterizationBit(r->m_knotParameterization);
  // A fit-defined spline with another parameterization writes no fit points. Bit 1024 stays set,
  // and finishDxfRead() rebuilds the fit data from the control points.
  const bool withFit = !r->fitDefined() || r->m_knotParameterization == ZaGe::kChord;
  SplineRecord d;
  c.getDefinitionData(d.degree, d.rational, d.periodic, d.knots, d.points, d.weights);
  // This count goes into group 74 and also limits the loop over group 11, so the two agree.
  const int fitCount = withFit ? c.numFitPoints() : 0;
  filer->wrInt16(70, std::int16_t(flags));
  filer->wrInt16(71, std::int16_t(d.degree));
  filer->wrInt16(72, std::int16_t(d.knots.length()));
  filer->wrInt16(73, std::int16_t(d.points.length()));
  filer->wrInt16(74, std::int16_t(fitCount));
  if (d.knots.length() > 0) filer->wrDouble(42, d.knots.tolerance(), 16);
  if (!d.points.isEmpty()) filer->wrDouble(43, r->m_controlPointTolerance, 16);
  ZaGeVector3d start, end;
  c.getFitTangents(start, end);
  const bool defaults = ZaDbEntFiling::writesDefaults(filer);
  if (fitCount > 0) filer->wrDouble(44, fitTolerance(), 16);
  // A zero tangent is normally left out, because the reader takes the mere presence of group 12 or
  // 13 as a defined tangent.
  if (withFit && (!start.isZeroLength() || defaults)) filer->wrVector3d(12, start, 16);
  if (withFit && (!end.isZeroLength() || defaults)) filer->wrVector3d(13, end, 16);
  for (int i = 0; i < d.knots.length(); ++i) filer->wrDouble(40, d.knots[i], 16);
  for (unsigned i = 0; i < d.points.length(); ++i) {
    filer->wrPoint3d(10, d.points[i], 16);
    if (d.rational) filer->wrDouble(41, d.weights[i], 16);
  }
  ZaGePoint3d p;
  for (int i = 0; i < fitCount; ++i)
    if (c.getFitPointAt(i, p)) filer->wrPoint3d(11, p, 16);
  return eOk;
}

namespace ZaDbSplineFilingDetail {
/// Applies the DXF flag word to the record and the cache.
void applyDxfFlags(ZaDbSplineImpl* r, SplineRecord& d, int flags) {
  // Periodicity follows bit 2 alone; bit 1 by itself changes nothing here.
  d.periodic = (flags & 2) != 0;
  if (d.periodic) r->m_splineFlags |= ZaDbSplineImpl::kClosed;
  // The geometry flags are replaced as a whole, so earlier planar or linear marks do not survive
  // the new word.
  r->m_geomFlags = std::uint8_t(((flags & 8) ? ZaDbSplineImpl::kPlanar : 0) |
                                ((flags & 16) ? ZaDbSplineImpl::kLinear : 0));
  if (!(flags & 1024)) return;
  r->m_splineFlags |= ZaDbSplineImpl::kFitDefined;
  parameterizationFromBits(flags, r->m_knotParameterization);
}

/// Whether a periodic record with fit points keeps its control points: it
/// has a whole definition that the knot repair accepts (on copies).
bool keepsControlPoints(ZaDbDxfFiler* filer, const SplineRecord& d, double knotTol) {
  // A curve needs at least degree + 1 control points: a cubic with 3 points fails here, one with 4
  // goes on.
  if (!d.periodic || d.points.length() <= unsigned(std::max(d.degree, 1))) return false;
  // Data that is not from a file is not repaired, so its knot count has to be exact already.
  if (filer->filerType() != ZaDb::kFileFiler) return int(d.knots.length()) == int(d.points.length()) + d.degree + 1;
  ZaGePoint3dArray points = d.points;
  ZaGeKnotVector knots = d.knots;
  knots.setTolerance(knotTol);
  ZaGeDoubleArray weights = d.weights;
  // The repair changes its arguments. Copies keep the record intact in case the answer is no.
  return DbNurbsUtils::fixSplineData(d.degree, points, knots, weights) == eOk;
}

/// Settles knots, periodicity and fit data after the groups are read.
ZaResult finishDxfRead(ZaDbSplineImpl* r, ZaDbDxfFiler* filer, SplineRecord& d, double knotTol) {
  if (!degreeReadable(d.degree)) return eInvalidInput;
  ZaGeKnotVector knots(1e-9);
  // A periodic curve rebuilt from its fit points is open at its first fit
  // point and turns there; the file's own control points give the closed
  // curve, smooth through the seam, which also passes the fit points.
  const bool keepControl = !d.fitPoints.isEmpty() && keepsControlPoints(filer, d, knotTol);
  if (d.fitPoints.isEmpty() || keepControl) {
    knots = d.knots;
    knots.setTolerance(knotTol);
    if (filer->filerType() == ZaDb::kFileFiler) {
      const ZaResult res = DbNurbsUtils::fixSplineData(d.degree, d.points, knots, d.weights);
      if (res != eOk) return res;
    }
  } else {
    // The fit points alone define the curve from here. Leftover control points or weights would
    // compete with them, and the knots stay empty for the same reason.
    d.points.setLogicalLength(0);
    d.weights.setLogicalLength(0);
    knots.setTolerance(knotTol);
  }
  d.knots = knots;
  const ZaGeTol cpTol(r->m_controlPointTolerance);
  // A periodic curve must return to its start within the control point tolerance. If the ends are
  // apart, both the record and the spline's closed flag are reset so that they agree.
  if (d.periodic && d.points.length() > 1 && !d.points.first().isEqualTo(d.points.last(), cpTol)) {
    d.periodic = false;
    r->m_splineFlags &= ~ZaDbSplineImpl::kClosed;
  }
  d.setCurve(r->m_curve);
  // A curve made from fit points gets the parameterization that was read. One made from control
  // points alone but marked fit-defined has its fit data rebuilt instead.
  if (!d.fitPoints.isEmpty() && !keepControl) r->m_curve.setFitKnotParameterization(r->m_knotParameterization);
  else if (d.fitPoints.isEmpty() && r->fitDefined()) r->buildFitData();
  return eOk;
}
}  // namespace ZaDbSplineFilingDetail

ZaResult ZaDbSpline::dxfInFields(ZaDbDxfFiler* filer) {
  using namespace ZaDbSplineFilingDetail;
  assertWriteEnabled();
  ZaResult result = ZaDbEntity::dxfInFields(filer);
  if (result != eOk) return result;
  // Without a spline subclass section the entity keeps its present curve and the read still
  // succeeds.
  if (!filer->atSubclassData(ZaDbFileLiterals::kSplineClassName)) return eOk;
  ZaDbSplineImpl* r = splineImpl();
  r->m_splineFlags = 0;
  SplineRecord d;
  // A file without group 71 leaves the degree as the current curve has it.
  d.degree = r->m_curve.degree();
  double knotTol = 1e-7;
  r->m_controlPointTolerance = 1e-7;
  // The groups are only collected here, as they may arrive in any mixture; the curve is set once
  // afterwards. Returning false marks a code as not handled.
  ZaDbEntFiling::readSubclass(filer, r, [&](int code) {
    ZaGePoint3d p;
    switch (code) {
      case 10: filer->rdPoint3d(p); d.points.append(p); return true;
      case 11:
        filer->rdPoint3d(p);
        // Of two nearly equal neighbours the first is kept, whereas the DWG reader keeps the
        // second.
        if (d.fitPoints.isEmpty() || p.distanceTo(d.fitPoints.last()) >= 1e-10) d.fitPoints.append(p);
        return true;
      case 12: filer->rdVector3d(d.start); d.startDefined = true; return true;
      case 13: filer->rdVector3d(d.end); d.endDefined = true; return true;
      case 40: d.knots.append(filer->rdDouble()); return true;
      case 41: d.weights.append(filer->rdDouble()); return true;
      case 42: knotTol = filer->rdDouble(); return true;
      case 43: r->m_controlPointTolerance = filer->rdDouble(); return true;
      case 44: d.fitTol = filer->rdDouble(); return true;
      case 70: applyDxfFlags(r, d, filer->rdInt16()); return true;
      case 71: d.degree = filer->rdInt16(); return true;
      // The knot and control point counts are consumed but not used, since the arrays grow with
      // the groups that really arrive.
      case 72: case 73: filer->rdInt16(); return true;
      case 74:
        // A zero count makes the knots custom only if nothing has marked the spline as fit-defined
        // so far, so a group 70 with bit 1024 before this one protects the parameterization it
        // set.
        if (filer->rdInt16() != 0) r->m_splineFlags |= ZaDbSplineImpl::kFitDefined;
        else if (!r->fitDefined()) r->m_knotParameterization = ZaGe::kCustomParameterization;
        return true;
      case 210: filer->rdVector3d(r->m_normal); return true;
      default: return false;
    }
  });
  return finishDxfRead(r, filer, d, knotTol);
}
