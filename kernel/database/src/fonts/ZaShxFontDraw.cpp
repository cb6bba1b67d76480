// Drawing and measuring one character of a shape font: the cached records,
// the carry-over of scale and position stack between the characters of a
// text, and the score lines.
#include "database/fonts/ZaShxFont.h"

#include <cmath>

#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiConveyorGeometry.h"
#include "runtime/gi/GiGeometry.h"
#include "geometry/basics/ZaGeVector3d.h"
#include "database/fonts/ZaShxVectorizer.h"

namespace {
constexpr int kExtentsRegenType = 7;

// The tolerance matters because dividing and multiplying back is not exact in doubles: 1 / 49 * 49
// gives 0.9999999999999999, which must still count as unscaled.
bool isUnitScale(double sx, double sy) { return std::fabs(sx - 1.0) <= 1e-10 && std::fabs(sy - 1.0) <= 1e-10; }

ZaGePoint3d to3d(const ZaGePoint2d& p) { return ZaGePoint3d(p.x, p.y, 0.0); }

// Carries the position stack of a text over from one character to the
// next when it goes out of scope (also after an error).
class AutoPositionStack {
 public:
  // Takes a snapshot of the stack size and top entry before the shape program runs, so the
  // destructor can tell whether the character pushed, popped or left the stack alone. Without a
  // text state there is nothing to carry over.
  AutoPositionStack(ZaShxTextState* pState, bool last) : m_pState(pState), m_last(last) {
    if (!pState) return;
    m_sizeAtBegin = pState->positions.size();
    if (!pState->positions.empty()) m_topAtBegin = pState->positions.back();
  }
  ~AutoPositionStack() {
    if (!m_pState) return;
    std::deque<ZaGePoint2d>& stack = m_pState->positions;
    // Stored entries are turned into distances from later character origins. If a character pushes
    // and advances (6,0), its entry becomes (6,0); a following character that leaves the stack
    // alone and advances (4,0) makes it (10,0). A pop at the origin of the third character then
    // moves to (-10,0), the origin of the character that pushed.
    if (!stack.empty()) {
      ZaGePoint2d& top = stack.back();
      if (stack.size() > m_sizeAtBegin) top = m_advance;
      else if (std::hypot(top.x - m_topAtBegin.x, top.y - m_topAtBegin.y) > 1e-10) top.set(top.x - m_advance.x, top.y - m_advance.y);
      else top.set(top.x + m_advance.x, top.y + m_advance.y);
    }
    if (m_last) stack.clear();
  }
  AutoPositionStack(const AutoPositionStack&) = delete;
  AutoPositionStack& operator=(const AutoPositionStack&) = delete;
  // Has to be called before the scope ends, on the cached path as well as on the built one,
  // because the destructor shifts the top entry by this value.
  void setAdvance(const ZaGePoint2d& advance) { m_advance = advance; }

 private:
  ZaShxTextState* m_pState;
  ZaGePoint2d m_topAtBegin;
  ZaGePoint2d m_advance;
  std::size_t m_sizeAtBegin = 0;
  bool m_last;
};

// Vertices of all polylines lie in one flat array and `counts` cuts it up: counts {3, 2} emit
// vertices 0 to 2, then 3 to 4. The sum of the counts must therefore equal the number of vertices.
template <class Emit>
void forEachPolyline(const _TypeShapeInfo& rec, Emit emit) {
  std::size_t at = 0;
  for (const std::int32_t count : rec.polylines.counts) {
    emit(count, rec.polylines.vertices.data() + at);
    at += std::size_t(count);
  }
}

void emitConveyor(const _TypeShapeInfo& rec, ZaGiConveyorGeometry& geom) {
  forEachPolyline(rec, [&](std::int32_t n, const ZaGePoint3d* pts) {
    geom.polylineProc(n, pts, &ZaGeVector3d::kZAxis, nullptr, -1);
  });
  // Arcs travel as three points; the middle one tells the receiver which of the two arcs between
  // start and end is meant.
  for (const FontArc& a : rec.arcs) {
    geom.circularArcProc(to3d(a.start), to3d(a.middle), to3d(a.end), kZaGiArcSimple, nullptr);
  }
  for (const FontCircle& c : rec.circles) {
    geom.circleProc(ZaGePoint3d(c.x, c.y, 0.0), c.radius, ZaGeVector3d::kZAxis, nullptr);
  }
}

void emitRaw(const _TypeShapeInfo& rec, ZaGiGeometry& geom) {
  forEachPolyline(rec, [&](std::int32_t n, const ZaGePoint3d* pts) { geom.polyline(n, pts, &ZaGeVector3d::kZAxis, -1); });
  for (const FontArc& a : rec.arcs) geom.circularArc(to3d(a.start), to3d(a.middle), to3d(a.end), kZaGiArcSimple);
  for (const FontCircle& c : rec.circles) geom.circle(ZaGePoint3d(c.x, c.y, 0.0), c.radius, ZaGeVector3d::kZAxis);
}

constexpr std::uint16_t kScoreFlags =
    ZaTextProperties::kUnderline | ZaTextProperties::kOverline | ZaTextProperties::kStrikethrough;
}  // namespace

// Appends to what is already there and leaves validity, advance and box alone, so storeInCache
// copies those itself. Vertices and counts must be appended together or forEachPolyline would cut
// the array in the wrong places.
void _TypeShapeInfo::makeGeomCopy(const _TypeShapeInfo& other) {
  polylines.vertices.insert(polylines.vertices.end(), other.polylines.vertices.begin(), other.polylines.vertices.end());
  polylines.counts.insert(polylines.counts.end(), other.polylines.counts.begin(), other.polylines.counts.end());
  arcs.insert(arcs.end(), other.arcs.begin(), other.arcs.end());
  circles.insert(circles.end(), other.circles.begin(), other.circles.end());
}

// Leaves advance and box with their old values; buildRecord overwrites both before it hands the
// record out.
void _TypeShapeInfo::clearGeometry() {
  valid = false;
  polylines.vertices.clear();
  polylines.counts.clear();
  arcs.clear();
  circles.clear();
}

// The state is owned here and is what links the characters of a text. Without it, each character
// starts at unit scale with an empty position stack.
ZaShxTextData::ZaShxTextData(bool withState) : m_pState(withState ? new ZaShxTextState : nullptr) {}
ZaShxTextData::~ZaShxTextData() { delete m_pState; }

bool ZaShxTextData::hasScale() const { return m_pState && !isUnitScale(m_pState->scaleX, m_pState->scaleY); }

ZaShapeInfoPtr ZaShxFont::getShapeInfoImp(wchar_t code, const ZaTextProperties& props, bool extentsMode,
                                          ZaShxTextData* pTextData) {
  ZaShxTextState* pState = pTextData ? pTextData->state() : nullptr;
  if (code == 0) {
    // Code 0 resets the text: scale back to 1 and no stacked positions. The work record is passed
    // through so that its storage can be reused. The caller gets an empty pointer, which the draw
    // methods report as eCharacterNotFound.
    if (pState) *pState = ZaShxTextState{1.0, 1.0, {}, pState->work};
    return {};
  }
  // The locals stand in for a missing text state, so the code below can work through references in
  // both cases; their changes end with this call.
  double localX = 1.0, localY = 1.0;
  std::deque<ZaGePoint2d> localStack;
  double& scaleX = pState ? pState->scaleX : localX;
  double& scaleY = pState ? pState->scaleY : localY;
  std::deque<ZaGePoint2d>& stack = pState ? pState->positions : localStack;
  AutoPositionStack guard(pState, props.has(ZaTextProperties::kLastChar));
  const bool penUps = props.has(ZaTextProperties::kIncludePenUps);
  // Geometry depends on the scale inherited from earlier characters, so records are shared only
  // when the character starts at unit scale. The decision is made before buildRecord changes the
  // scale.
  const bool useCache = !(penUps && !extentsMode) && isUnitScale(scaleX, scaleY);
  // A code beyond 16 bits is never a shape code: it gets the missing-glyph
  // shape like any other absent code.
  auto it = (code >= 0 && code <= 0xFFFF) ? m_table.find(std::uint16_t(code)) : m_table.end();
  // A missing no-break space (0xA0) falls back to the space, other missing codes to '?'. From here
  // on, `it->first` and the cache slots belong to the substitute.
  if (it == m_table.end()) it = m_table.find(code == 0xA0 ? 0x20 : 0x3F);
  if (it == m_table.end()) return {};
  // Bit 0 stands for pen-ups and bit 1 for vertical text, giving slots 0 to 3; vertical with
  // pen-ups is slot 3.
  const int slot = (penUps ? 1 : 0) + (props.has(ZaTextProperties::kVertical) ? 2 : 0);
  if (useCache) {
    // The lock covers just the lookup, not the build, so two threads may build the same record;
    // storeInCache settles which one stays.
    ZaMutexAutoLock lock(*this);
    const ZaShapeInfoPtr& cached = it->second.cache[slot];
    if (cached && cached->valid) {
      // A hit needs no scale update, since a record counts as valid only if its program ended at
      // unit scale.
      guard.setAdvance(cached->advance);
      return cached;
    }
  }
  ZaShapeInfoPtr rec = buildRecord(it->first, props, pState, scaleX, scaleY, stack);
  if (!rec) return {};
  guard.setAdvance(rec->advance);
  // A record without polyline vertices, even one that has arcs, is still returned but not cached,
  // so it is built again on the next call.
  if (rec->polylines.vertices.empty()) rec->valid = false;
  // A copy goes into the cache because `rec` may be the work record of the text, which the next
  // character clears.
  if (useCache && rec->valid) storeInCache(it->second, slot, *rec.get());
  return rec;
}

ZaShapeInfoPtr ZaShxFont::buildRecord(std::uint16_t code, const ZaTextProperties& props, ZaShxTextState* pState,
                                      double& scaleX, double& scaleY, std::deque<ZaGePoint2d>& positions) {
  ZaShapeInfoPtr rec;
  // With a text state the same work record serves one character after another, so a caller has to
  // finish with the result before asking for the next character.
  if (pState) {
    if (!pState->work) pState->work = ZaShapeInfoPtr(new _TypeShapeInfo);
    else pState->work->clearGeometry();
    rec = pState->work;
  } else {
    rec = ZaShapeInfoPtr(new _TypeShapeInfo);
  }
  const bool penUps = props.has(ZaTextProperties::kIncludePenUps);
  ZaShxVectorizer v(m_data, penUps);
  v.m_props = props;
  // With pen-ups the interpreter gets no record to fill: the result then carries box and advance
  // but no geometry.
  if (!penUps) {
    v.m_collect = true;
    v.m_pRecord = rec.get();
  }
  // The box starts inside out, so the first point added sets both corners.
  v.m_boxMin.set(1e50, 1e50);
  v.m_boxMax.set(-1e50, -1e50);
  v.m_fontFlags = m_flags;
  v.m_scaleX = scaleX;
  v.m_scaleY = scaleY;
  v.m_pPositions = &positions;
  ZaGePoint2d end;
  // On failure the scale is not written back, so the text keeps the scale it had before this
  // character.
  if (v.drawAux(this, code, end, false) != eOk) return {};
  if (v.m_drawn) {
    rec->boxMin = v.m_boxMin;
    rec->boxMax = v.m_boxMax;
  } else {
    // Replaces the inside-out start box when nothing was drawn. With pen-ups the box reaches to
    // the end position, which gives a blank character an extent.
    rec->boxMin = ZaGePoint2d::kOrigin;
    rec->boxMax = penUps ? end : ZaGePoint2d::kOrigin;
  }
  rec->advance = end;
  scaleX = v.m_scaleX;
  scaleY = v.m_scaleY;
  // Looks at the final scale only. A program entered at scale 2 that divides by 2 ends valid here,
  // yet stays out of the cache because `useCache` was decided on entry.
  rec->valid = isUnitScale(scaleX, scaleY);
  return rec;
}

void ZaShxFont::storeInCache(_ZaShapeInfo& entry, int slot, const _TypeShapeInfo& record) {
  ZaMutexAutoLock lock(*this);
  ZaShapeInfoPtr& cached = entry.cache[slot];
  // Checked again under the lock: another thread may have stored its record since the lookup, and
  // the first valid one is kept.
  if (cached && cached->valid) return;
  auto* copy = new _TypeShapeInfo;
  copy->valid = record.valid;
  copy->advance = record.advance;
  copy->boxMin = record.boxMin;
  copy->boxMax = record.boxMax;
  copy->makeGeomCopy(record);
  cached = ZaShapeInfoPtr(copy);
}

// Underline, overline and strike-through of one character. `collapse`
// keeps the extents of a character without a box to one point pair.
void ZaShxFont::drawScore(const ZaTextProperties& props, double advanceX, ZaGiConveyorGeometry* pGeom,
                          ZaGiGeometry* pRaw, bool collapse) {
  // All offsets are fractions of the height above the baseline. With 10, lines start at x = -1.5,
  // underline lies at -2, overline at 12 and strike-through at 5.
  const double a = m_above, x0 = -0.15 * a;
  ZaGePoint3d pts[2] = {ZaGePoint3d(x0, 0.0, 0.0), ZaGePoint3d(x0 + advanceX, 0.0, 0.0)};
  auto send = [&](double y, int onlyPoint) {
    // `pts` keeps its values between calls. When collapsing, underline sets the y of point 0 and
    // overline that of point 1, so with both flags the second call spans both heights.
    if (collapse && onlyPoint >= 0) pts[onlyPoint].y = y;
    else pts[0].y = pts[1].y = y;
    // One of the two targets must be given; `pGeom` wins if both are.
    if (pGeom) pGeom->polylineProc(2, pts, &ZaGeVector3d::kZAxis, nullptr, -1);
    else pRaw->polyline(2, pts, &ZaGeVector3d::kZAxis, -1);
  };
  if (props.has(ZaTextProperties::kUnderline)) send(-0.2 * a, 0);
  if (props.has(ZaTextProperties::kOverline)) send(1.2 * a, 1);
  if (props.has(ZaTextProperties::kStrikethrough)) send(0.5 * a, -1);
}

ZaResult ZaShxFont::drawCharacterImp(wchar_t code, ZaGePoint2d& advance, ZaGiConveyorGeometry* pGeom,
                                     ZaTextProperties& props, ZaShxTextData* pTextData) {
  const ZaShapeInfoPtr rec = getShapeInfoImp(code, props, false, pTextData);
  if (!rec) {
    advance.set(0.0, 0.0);
    return eCharacterNotFound;
  }
  advance = rec->advance;
  if (pGeom) {
    emitConveyor(*rec.get(), *pGeom);
    // Scores use the advance before tracking is applied; the tracking factor below changes only
    // the distance to the next character.
    if (props.m_flags & kScoreFlags) drawScore(props, advance.x, pGeom, nullptr, false);
  }
  advance.x *= props.m_trackingPercent;
  return eOk;
}

ZaResult ZaShxFont::drawCharacterImp(wchar_t code, ZaGePoint2d& advance, ZaGiCommonDraw* pDraw,
                                     ZaTextProperties& props, ZaShxTextData* pTextData) {
  const bool extents = pDraw && pDraw->regenType() == kExtentsRegenType;
  const ZaShapeInfoPtr rec = getShapeInfoImp(code, props, extents, pTextData);
  if (!rec) {
    advance.set(0.0, 0.0);
    return eCharacterNotFound;
  }
  advance = rec->advance;
  if (pDraw) {
    ZaGiGeometry& geom = pDraw->rawGeometry();
    // Both corners at the origin is how buildRecord marks a character that drew nothing; such a
    // box sends no diagonal.
    const bool hasBox = !rec->boxMin.isEqualTo(ZaGePoint2d::kOrigin) || !rec->boxMax.isEqualTo(ZaGePoint2d::kOrigin);
    if (!extents) {
      emitRaw(*rec.get(), geom);
    } else if (hasBox) {
      // For extents the diagonal is enough, since its two ends span the same box as the full
      // geometry.
      const ZaGePoint3d diagonal[2] = {to3d(rec->boxMin), to3d(rec->boxMax)};
      geom.polyline(2, diagonal, &ZaGeVector3d::kZAxis, -1);
    }
    if (props.m_flags & kScoreFlags) {
      drawScore(props, advance.x, nullptr, &geom, extents && rec->boxMin.isEqualTo(rec->boxMax));
    }
  }
  advance.x *= props.m_trackingPercent;
  return eOk;
}

void ZaShxFont::getScore(wchar_t ch, ZaGePoint2d& advance, ZaGePoint3d* pOverline, ZaGePoint3d* pUnderline,
                         const ZaTextProperties& props) {
  const ZaShapeInfoPtr rec = getShapeInfo(ch, props, false);
  if (rec) {
    advance = rec->advance;
    // Same offsets as in drawScore; the two must change together, or reported and drawn lines
    // would differ.
    const double a = m_above, x0 = -0.15 * a;
    auto fill = [&](ZaGePoint3d* pts, double y) {
      pts[0] = ZaGePoint3d(x0, y, 0.0);
      pts[1] = ZaGePoint3d(x0 + advance.x, y, 0.0);
    };
    if (props.has(ZaTextProperties::kUnderline) && pUnderline) fill(pUnderline, -0.2 * a);
    if (props.has(ZaTextProperties::kOverline) && pOverline) fill(pOverline, 1.2 * a);
  }
  advance.x *= props.m_trackingPercent;
}
