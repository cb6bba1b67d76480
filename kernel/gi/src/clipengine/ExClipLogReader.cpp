// Reading a clip log back and replaying it into a clip space. Shapes are
// named by the writing process's identifiers, mapped to the shapes the
// replay creates; every temporary of a record goes back to the pools when
// the record is done, also when reading it throws.
#include <vector>

#include "gi/clipengine/ExClipLog.h"
#include "gi/clipengine/ExClipSpace.h"

namespace ExClip {

namespace {

// Empties the chains of one record on every way out.
struct ExClipLogTemps {
  // A record fills just the members it needs: interval and curve records use in and out, polygon
  // records use list, outList or points. The others stay empty and are emptied all the same.
  ClipIntervalChain in, out;
  PolygonChainChain list, outList;
  ChainElem<PolygonChain> points;
  ~ExClipLogTemps() {
    in.removeAll();
    out.removeAll();
    list.removeAll();
    outList.removeAll();
    points.removeAll();
  }
};

}  // namespace

// Gives null for an identifier that was not seen, was erased, or was entered as null. Callers pass
// that null on to the validation hooks instead of stopping. The lookup uses find, so asking for an
// unknown identifier adds no entry.
ClipShape* ClipLogReader::shape(std::uint64_t id) const {
  const auto it = m_shapes.find(id);
  return it == m_shapes.end() ? nullptr : it->second;
}

// A null stream or space counts as nothing to do and gives true. Otherwise true means the end
// record was reached, and false means the header did not match or a chunk code was out of range.
// Records before a bad code have already been replayed into the space, and nothing here undoes
// them.
bool ClipLogReader::read(ZaStreamBuf* stream, ClipSpace* space) {
  if (!stream || !space) return true;
  for (std::uint8_t b : {0x45, 0x43, 0x4C, 0x30}) {
    if (stream->getByte() != b) return false;
  }
  m_stream = stream;
  m_target = space;
  m_context = space;
  // Identifiers belong to one log, so entries from an earlier read must not resolve here.
  m_shapes.clear();
  struct Unbind {
    ClipLogReader& r;
    // Runs on the early returns and when a record throws. The shapes themselves stay in the space;
    // just the mapping from logged identifiers goes.
    ~Unbind() { r.m_shapes.clear(); }
  } unbind{*this};
  if (rdUInt() != 0xAABBCCDDu) return false;
  if (rdChunk() > kStartOfLog) return false;
  for (;;) {
    const LogChunk code = rdChunk();
    if (code == kEndOfLog) return true;
    // The end code is tested first; what remains must lie between zero and kSectionFlush, because
    // replay picks its branch by comparing ranges and sends whatever it does not recognise to the
    // section flush.
    if (code < 0 || code > kSectionFlush) return false;
    replay(code);
  }
}

// Routes a code by its place in the enumeration, so the tests depend on the order of the
// enumerators and on each other. The helpers read all operands of a record before they ask the
// validation hook; a refused record therefore still leaves the stream at the start of the next
// one.
bool ClipLogReader::replay(LogChunk code) {
  if (code <= kSetPlane) return replayShapes(code);
  // Codes up to kSetPlane have already returned, so this range holds just the polygon shape
  // records. The comma runs the void helper and then yields true.
  if (code <= kClearPoly) return replayPolys(code), true;
  if (code >= kClipLine && code <= kClipLineSegmentOut) return replayIntervals(code), true;
  if (code == kClipCurve || code == kClipCurveOut) return replayCurve(code), true;
  if (code == kClipPolygon || code == kClipPolygonOut || code == kCleanPolygon || code == kCleanPolygons ||
      code == kSimplifyPolygons || code == kCombinePolygons || code == kUncombinePolygons)
    return replayPolygons(code), true;
  if ((code >= kCheckPoint && code <= kCheckSphere)) return replayChecks(code), true;
  if (code == kCheckPVS) {
    // The cast gives null both for an unknown identifier and for a shape that is not a polygon
    // shape, and the hook decides what to do with that null.
    auto* poly = dynamic_cast<ClipPoly*>(shape(rdAddr()));
    if (logValidateClipSpaceCheckPVS(poly)) logClipSpaceCheckPVS(poly);
    return true;
  }
  if (code == kSectionOutputEnable || code == kGhostsOutputEnable) {
    // Both records carry one flag, so it is read once ahead of the test for which output it
    // switches.
    const bool on = rdBool();
    if (code == kSectionOutputEnable && logValidateClipSpaceSectionOutputEnable(on)) logClipSpaceSectionOutputEnable(on);
    if (code == kGhostsOutputEnable && logValidateClipSpaceGhostsOutputEnable(on)) logClipSpaceGhostsOutputEnable(on);
    return true;
  }
  replaySectionFlush();
  return true;
}

// Replays the records that manage shapes and planes. Enable and clear carry no identifier and must
// be handled before rdAddr, which would otherwise consume bytes of the next record.
bool ClipLogReader::replayShapes(LogChunk code) {
  ClipSpace& sp = *m_target;
  if (code == kEnable || code == kClear) {
    const bool flag = rdBool();
    if (code == kEnable && logValidateClipSpaceEnable(flag)) sp.enableClipping(flag);
    if (code == kClear) {
      if (logValidateClipSpaceClear(flag)) sp.clear(flag);
      // With the flag set the mapping is emptied whatever the hook answered. Later records that
      // use an old identifier then find null until a new shape is entered under it.
      if (flag) m_shapes.clear();
    }
    return true;
  }
  const std::uint64_t id = rdAddr();
  // The shape is looked up once, before the switch, so the cases below can erase the identifier
  // after the space has used the pointer.
  ClipShape* s = shape(id);
  switch (code) {
    case kPushShape: if (logValidateClipSpacePushShape(s)) sp.pushShape(s); break;
    case kPopShape: {
      const bool del = rdBool();
      if (logValidateClipSpacePopShape(s, del)) sp.popShape(s, del);
      // Erasing follows the logged flag, not the hook's answer. A shape popped without deletion
      // keeps its identifier, so a later record can push it again.
      if (del) m_shapes.erase(id);
      break;
    }
    case kDeleteShape:
      if (logValidateClipSpaceDeleteShape(s)) sp.deleteShape(s);
      m_shapes.erase(id);
      break;
    case kActivateShape: if (logValidateClipSpaceActivateShape(s)) sp.activateShape(s); break;
    case kDeactivateShape: if (logValidateClipSpaceDeactivateShape(s)) sp.deactivateShape(s); break;
    case kTolOverride: {
      TolOverride a, b;
      // The comma operator fixes the order of the two reads: a comes from the stream before b.
      rdTolOverride(a), rdTolOverride(b);
      if (logValidateClipSpaceTolOverride(s, a, b)) sp.setClipTolOverride(s, a, &b);
      break;
    }
    case kSectionAccum: {
      const bool on = rdBool();
      TolOverride t;
      rdTolOverride(t);
      if (logValidateClipSpaceSectionAccum(s, on, t)) sp.setAccumSections(s, on, &t);
      break;
    }
    case kGhostsGeneration: {
      const bool on = rdBool();
      if (logValidateClipSpaceGhostsGeneration(s, on)) sp.setGhostsGeneration(s, on);
      break;
    }
    // The hook sees whatever is mapped already, normally null for a fresh identifier. If it
    // refuses, that same value is written back, so a refusal neither replaces an existing entry
    // nor creates a shape.
    case kNewPlane: m_shapes[id] = logValidateClipSpaceNewPlane(s) ? sp.createClipPlane() : s; break;
    default: {
      // The plane is read before the shape's type is checked, so a refused record is still
      // consumed in full.
      Plane p;
      rdPlane(p);
      // Only planes take a plane; a polygon shape under this identifier is refused.
      auto* plane = dynamic_cast<ClipPlane*>(s);
      if (logValidateClipSpaceSetPlane(plane, p)) sp.setClipPlane(plane, p, nullptr);
    }
  }
  return true;
}

template <class P>
void ClipLogReader::replayAppendPoly(ClipPoly* s) {
  // The vector is declared ahead of the polygon so that it is destroyed after it, as rdPoly fills
  // both together.
  std::vector<P> points;
  Polygon<P> poly;
  rdPoly(points, poly);
  const std::uint32_t kind = rdUInt();
  // A logged kind of 1 selects the inverted type and any other value the ordinary one. The hook
  // gets the raw number, so it can still tell the other values apart.
  const ClipPoly::PolyType type = kind == 1 ? ClipPoly::kInverted : ClipPoly::kOrdinary;
  if (logValidateClipSpaceAppendPoly(s, poly, kind)) m_target->appendPolygon(s, poly, type);
}

// Polygon shapes: a contour under an identifier that is not a polygon shape is refused.
void ClipLogReader::replayPolys(LogChunk code) {
  const std::uint64_t id = rdAddr();
  ClipShape* s = shape(id);
  auto* poly = dynamic_cast<ClipPoly*>(s);
  switch (code) {
    // Works like the new plane record: a refusal leaves the mapping as it was, with null for an
    // identifier not seen before.
    case kNewPoly: m_shapes[id] = logValidateClipSpaceNewPoly(s) ? m_target->createClipPoly() : s; return;
    case kAppendPoly2d: return replayAppendPoly<ZaGePoint2d>(poly);
    case kAppendPoly3d: return replayAppendPoly<ZaGePoint3d>(poly);
    default: if (logValidateClipSpaceClearPoly(poly)) m_target->clearPolygon(poly);
  }
}

// Replays line, ray and segment clips. Chains read or produced here live in t and are released
// when the function ends; the clip results are not kept.
void ClipLogReader::replayIntervals(LogChunk code) {
  ExClipLogTemps t;
  // Needs the plain and the Out codes to alternate from kClipLine on. An offset of 2 gives
  // remainder 0 and a null out; an offset of 3 gives remainder 1 and passes t.out.
  const bool withOut = (code - kClipLine) % 2 == 1;
  ClipIntervalChain* out = withOut ? &t.out : nullptr;
  if (code <= kClipRayOut) {
    ZaGePoint3d o;
    ZaGeVector3d d;
    rdPoint(o), rdVector(d);
    rdChain(t.in);
    if (code <= kClipLineOut) {
      if (logValidateClipSpaceClipLine(o, d, t.in, out)) logClipSpaceClipLine(o, d, t.in, out);
    } else if (logValidateClipSpaceClipRay(o, d, t.in, out)) {
      logClipSpaceClipRay(o, d, t.in, out);
    }
    return;
  }
  const std::uint32_t n = rdUInt();
  // n segments have n + 1 points, so n = 2 asks for 3 times 24 bytes. The sum is made in 64 bits
  // because n = 4294967295 would wrap to 0 in 32. The request comes before the vector is sized
  // from the same count.
  needBytes(std::uint64_t(n) + 1, 24);
  std::vector<ZaGePoint3d> pts(std::size_t(n) + 1);
  for (ZaGePoint3d& p : pts) rdPoint(p);
  rdChain(t.in);
  if (logValidateClipSpaceClipLineSegment(n, pts.data(), t.in, out)) logClipSpaceClipLineSegment(n, pts.data(), t.in, out);
}

void ClipLogReader::replayCurve(LogChunk code) {
  ExClipLogTemps t;
  ZaGeCurve3d* curve = nullptr;
  rdCurve(curve);
  // Holds a reference to the pointer and kills the curve when the function is left, also if one of
  // the reads below or the clip throws. It is declared after t, so the curve goes before the
  // chains do.
  struct Kill {
    ZaGeCurve3d*& c;
    ~Kill() { ClipContext::geCurveKill(c); }
  } kill{curve};
  // The operands follow the order in the log: curve, flag, then the input chain. Swapping the
  // reads would misread the record.
  const bool postprocess = rdBool();
  rdChain(t.in);
  ClipIntervalChain* out = code == kClipCurveOut ? &t.out : nullptr;
  if (logValidateClipSpaceClipCurve(curve, t.in, out, postprocess)) logClipSpaceClipCurve(curve, t.in, out, postprocess);
}

void ClipLogReader::replayChecks(LogChunk code) {
  switch (code) {
    case kCheckPoint: {
      ZaGePoint3d p;
      rdPoint(p);
      const bool flag = rdBool();
      if (logValidateClipSpaceCheckPoint(p, flag)) logClipSpaceCheckPoint(p, flag);
      return;
    }
    case kCheckPoints: {
      const std::uint32_t n = rdUInt();
      // Each entry takes one unit more than the 24 asked for a bare point, because a status flag
      // is stored with it. All the points come first in the stream, then all the flags.
      needBytes(n, 25);
      std::vector<ZaGePoint3d> pts(n);
      for (ZaGePoint3d& p : pts) rdPoint(p);
      std::vector<unsigned char> status(n);
      // Statuses are brought to 1 or 0. The array is passed on as writable, and what the check
      // leaves in it is dropped with the vector.
      for (unsigned char& s : status) s = rdBool() ? 1 : 0;
      const bool flag = rdBool();
      if (logValidateClipSpaceCheckPoints(n, pts.data(), status.data(), flag))
        logClipSpaceCheckPoints(n, pts.data(), status.data(), flag);
      return;
    }
    case kCheckAABB: {
      ZaGeExtents3d e;
      rdExtents(e);
      const std::uint16_t f = rdUInt16();
      if (logValidateClipSpaceCheckAABB(e, f)) logClipSpaceCheckAABB(e, f);
      return;
    }
    case kCheckOBB: {
      ClipOBB b;
      rdOBB(b);
      const std::uint16_t f = rdUInt16();
      if (logValidateClipSpaceCheckOBB(b, f)) logClipSpaceCheckOBB(b, f);
      return;
    }
    default: {
      ClipSphere s;
      rdSphere(s);
      const std::uint16_t f = rdUInt16();
      if (logValidateClipSpaceCheckSphere(s, f)) logClipSpaceCheckSphere(s, f);
    }
  }
}

void ClipLogReader::replayPolygons(LogChunk code) {
  ExClipLogTemps t;
  // This record holds a single contour, while the other polygon records start with a list, so it
  // must branch off before the list is read.
  if (code == kCleanPolygon) {
    rdChain(t.points);
    const double tol = rdDouble();
    if (logValidateClipSpaceCleanPolygon(t.points, tol)) logClipSpaceCleanPolygon(t.points, tol);
    return;
  }
  rdChain(t.list);
  if (code == kCombinePolygons || code == kUncombinePolygons) {
    // The starting values just give the object something to hold; rdTol is called on it before it
    // is used.
    ZaGeTol tol(1e-10, 1e-10);
    rdTol(tol);
    if (code == kCombinePolygons && logValidateClipSpaceCombinePolygons(t.list, tol))
      logClipSpaceCombinePolygons(t.list, tol);
    if (code == kUncombinePolygons && logValidateClipSpaceUncombinePolygons(t.list, tol))
      logClipSpaceUncombinePolygons(t.list, tol);
    return;
  }
  if (code == kSimplifyPolygons) {
    const std::uint32_t method = rdUInt();
    const bool flag = rdBool();
    ZaGeVector3d n;
    ZaGeTol tol(1e-10, 1e-10);
    // The normal and the tolerance are optional, each behind its own presence flag. An absent one
    // takes no further bytes and is passed as a null pointer, so the space can tell it from a
    // given value.
    const bool hasNormal = rdBool();
    if (hasNormal) rdVector(n);
    const bool hasTol = rdBool();
    if (hasTol) rdTol(tol);
    const ZaGeVector3d* pn = hasNormal ? &n : nullptr;
    const ZaGeTol* pt = hasTol ? &tol : nullptr;
    if (logValidateClipSpaceSimplifyPolygons(t.list, method, flag, pn, pt))
      logClipSpaceSimplifyPolygons(t.list, method, flag, pn, pt);
    return;
  }
  if (code == kCleanPolygons) {
    const double tol = rdDouble();
    if (logValidateClipSpaceCleanPolygons(t.list, tol)) logClipSpaceCleanPolygons(t.list, tol);
    return;
  }
  // What is left is the polygon clip in its two forms; the plain one passes null in place of an
  // output list.
  PolygonChainChain* out = code == kClipPolygonOut ? &t.outList : nullptr;
  if (logValidateClipSpaceClipPolygon(t.list, out)) logClipSpaceClipPolygon(t.list, out);
}

// The flush's lists are the replay's own; what it emits goes with them.
void ClipLogReader::replaySectionFlush() {
  // The record is four flags in this order; separate declarators are initialised left to right, so
  // the reads cannot be reordered.
  const bool flush = rdBool(), wantClosed = rdBool(), wantOpened = rdBool(), releaseAll = rdBool();
  PolygonChainChain closed;
  ChainLinker<OpenPolygonalChain> opened;
  // The opened chain has no place in the shared record holder, so both lists are emptied by hand
  // on the normal way out and when the flush throws.
  try {
    if (logValidateClipSpaceSectionFlush(flush, closed, opened, wantClosed, wantOpened, releaseAll))
      logClipSpaceSectionFlush(flush, closed, opened, wantClosed, wantOpened, releaseAll);
  } catch (...) {
    closed.removeAll();
    opened.removeAll();
    throw;
  }
  closed.removeAll();
  opened.removeAll();
}

// From here on each method performs one replayed call on the target space and hands back its
// result, which the replay functions above ignore.
bool ClipLogReader::logClipSpaceClipLine(const ZaGePoint3d& o, const ZaGeVector3d& d, ClipIntervalChain& in,
                                         ClipIntervalChain* out) {
  return m_target->clipLine(o, d, in, out);
}

bool ClipLogReader::logClipSpaceClipRay(const ZaGePoint3d& o, const ZaGeVector3d& d, ClipIntervalChain& in,
                                        ClipIntervalChain* out) {
  return m_target->clipRay(o, d, in, out);
}

bool ClipLogReader::logClipSpaceClipLineSegment(unsigned n, const ZaGePoint3d* pts, ClipIntervalChain& in,
                                                ClipIntervalChain* out) {
  return m_target->clipLineSegment(n, pts, in, out);
}

bool ClipLogReader::logClipSpaceClipCurve(const ZaGeCurve3d* c, ClipIntervalChain& in, ClipIntervalChain* out,
                                          bool postprocess) {
  return m_target->clipCurve(c, in, out, postprocess);
}

bool ClipLogReader::logClipSpaceClipPolygon(PolygonChainChain& list, PolygonChainChain* out) {
  return m_target->clipPolygon(list, out);
}

int ClipLogReader::logClipSpaceCheckPoint(const ZaGePoint3d& p, bool flag) { return m_target->checkPointClip(p, flag); }

int ClipLogReader::logClipSpaceCheckPoints(unsigned n, const ZaGePoint3d* pts, unsigned char* status, bool flag) {
  return m_target->checkPointsClip(n, pts, status, flag);
}

int ClipLogReader::logClipSpaceCheckAABB(const ZaGeExtents3d& e, unsigned short f) { return m_target->checkAABBClip(e, f); }
int ClipLogReader::logClipSpaceCheckOBB(const ClipOBB& b, unsigned short f) { return m_target->checkOBBClip(b, f); }

int ClipLogReader::logClipSpaceCheckSphere(const ClipSphere& s, unsigned short f) {
  return m_target->checkSphereClip(s, f);
}

bool ClipLogReader::logClipSpaceCheckPVS(const ClipPoly* poly) { return m_target->checkPVS(poly); }

bool ClipLogReader::logClipSpaceCleanPolygon(PolygonChain& c, double tol) { return m_target->cleanPolygon(c, tol); }
bool ClipLogReader::logClipSpaceCleanPolygons(PolygonChainChain& l, double tol) { return m_target->cleanPolygons(l, tol); }

bool ClipLogReader::logClipSpaceCombinePolygons(PolygonChainChain& l, const ZaGeTol& t) {
  return m_target->combinePolygons(l, t);
}

bool ClipLogReader::logClipSpaceUncombinePolygons(PolygonChainChain& l, const ZaGeTol& t) {
  return m_target->uncombinePolygons(l, t);
}

bool ClipLogReader::logClipSpaceSimplifyPolygons(PolygonChainChain& l, std::uint32_t method, bool flag,
                                                 const ZaGeVector3d* normal, const ZaGeTol* tol) {
  // The logged number becomes the enumerator by a plain cast, so the log and SimplifyMethod must
  // use the same numbering.
  return m_target->simplifyPolygons(l, ClipSpace::SimplifyMethod(method), flag, normal, tol);
}

bool ClipLogReader::logClipSpaceSectionOutputEnable(bool on) {
  // The old state has to be read before the switch, since the return value reports what was set
  // until now.
  const bool was = (m_target->flags() & ClipSpace::kSectionOutput) != 0;
  m_target->setSectionOutputEnable(on);
  return was;
}

bool ClipLogReader::logClipSpaceGhostsOutputEnable(bool on) {
  const bool was = (m_target->flags() & ClipSpace::kGhostOutput) != 0;
  m_target->setGhostsOutputEnable(on);
  return was;
}

bool ClipLogReader::logClipSpaceSectionFlush(bool flush, PolygonChainChain& closed,
                                             ChainLinker<OpenPolygonalChain>& opened, bool wantClosed, bool wantOpened,
                                             bool releaseAll) {
  m_target->flushSection(flush, closed, opened, wantClosed, wantOpened, releaseAll);
  // Reports whether the flush left anything in either list, which must be asked before the caller
  // empties them.
  return !closed.isEmpty() || !opened.isEmpty();
}

}  // namespace ExClip
