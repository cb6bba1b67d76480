// The clip space: its shape stack, switches and visibility checks, and the
// clipping of lines, rays, polylines and contours through the stack.
#include "gi/clipengine/ExClipSpace.h"

namespace ExClip {

namespace {

// The cast is unchecked: the shape must really be a ClipShapeElem.
ClipShapeElem* exClipSpaceElem(ClipShape* s) { return static_cast<ClipShapeElem*>(s); }

}  // namespace

// The stack is emptied without deleting, because m_made holds the shapes made here whether stacked
// or not, and the loop then deletes each once. The log is still active during clear, so that call
// is recorded as well.
ClipSpace::~ClipSpace() {
  clear(false);
  deactivateLog();
  for (ClipShape* s : m_made) delete s;
}

void ClipSpace::activateLog(ZaStreamBuf* stream) {
  // A log that is already running keeps its stream; the new one is ignored.
  if (m_clipLogger.isActive() || !stream) return;
  m_clipLogger.activate(stream);
  setLogger(&m_clipLogger);
}

void ClipSpace::deactivateLog() {
  if (!m_clipLogger.isActive()) return;
  m_clipLogger.deactivate();
  setLogger(nullptr);
}

void ClipSpace::destroyShape(ClipShape* shape) {
  // Leaving m_made first keeps the destructor from deleting the shape a second time.
  m_made.erase(shape);
  delete shape;
}

ClipPlane* ClipSpace::createClipPlane() {
  ClipPlane* p = new ClipPlane(this);
  // The space owns the shape from here on; it lives until destroyShape or the end of the space.
  m_made.insert(p);
  if (ClipLogger* l = log()) l->saveClipSpaceNewPlane(p);
  return p;
}

ClipPoly* ClipSpace::createClipPoly() {
  ClipPoly* p = new ClipPoly(this);
  m_made.insert(p);
  if (ClipLogger* l = log()) l->saveClipSpaceNewPoly(p);
  return p;
}

bool ClipSpace::appendPolygon(ClipPoly* shape, const Polygon2d& contour, ClipPoly::PolyType type) {
  // The call is logged before it takes effect, here and in the other methods, so the record holds
  // the arguments as they came in.
  if (ClipLogger* l = log()) l->saveClipSpaceAppendPoly(shape, contour, type);
  return shape->appendPolygon(contour, type);
}

bool ClipSpace::appendPolygon(ClipPoly* shape, const Polygon3d& contour, ClipPoly::PolyType type) {
  if (ClipLogger* l = log()) l->saveClipSpaceAppendPoly(shape, contour, type);
  return shape->appendPolygon(contour, type);
}

void ClipSpace::clearPolygon(ClipPoly* shape) {
  if (ClipLogger* l = log()) l->saveClipSpaceClearPoly(shape);
  shape->clear();
}

void ClipSpace::setClipTolOverride(ClipShape* shape, const TolOverride& tol, const TolOverride* secondary) {
  if (ClipLogger* l = log()) l->saveClipSpaceTolOverride(shape, tol, secondary);
  shape->setClipTolOverride(tol, secondary);
}

void ClipSpace::setAccumSections(ClipShape* shape, bool on, const TolOverride* tol) {
  if (ClipLogger* l = log()) l->saveClipSpaceSectionAccum(shape, on, tol);
  shape->setAccumSections(on, tol);
}

void ClipSpace::setSectionOutputEnable(bool on) {
  if (ClipLogger* l = log()) l->saveClipSpaceSectionOutputEnable(on);
  setFlag(kSectionOutput, on);
}

void ClipSpace::setGhostsOutputEnable(bool on) {
  if (ClipLogger* l = log()) l->saveClipSpaceGhostsOutputEnable(on);
  setFlag(kGhostOutput, on);
}

// Empties the stack and the pools. With deleteShapes the stacked shapes are destroyed, while
// shapes made but not pushed survive either way. kEnabled is left as it was.
void ClipSpace::clear(bool deleteShapes) {
  if (ClipLogger* l = log()) l->saveClipSpaceClear(deleteShapes);
  if (deleteShapes) {
    for (ClipShapeElem* s = m_shapes.first; s;) {
      // The link is read before the element that holds it is destroyed.
      ClipShapeElem* next = s->next;
      destroyShape(s);
      s = next;
    }
  }
  m_shapes.first = m_shapes.last = nullptr;
  m_flags &= ~std::uint32_t(kEffective);
  m_polygonClipper.clear();
  // Prepared contour chains hold points and scan records of the pools emptied next.
  for (ClipShape* made : m_made)
    if (auto* poly = dynamic_cast<ClipPoly*>(made)) poly->releasePrepared();
  ClipContext::clear();
}

// Pushing a shape that is already stacked is logged but changes nothing. The clipping index is
// taken after the append, so the third shape on the stack gets 3.
void ClipSpace::pushShape(ClipShape* shape) {
  if (ClipLogger* l = log()) l->saveClipSpacePushShape(shape);
  if (shape->isInStack()) return;
  m_shapes.append(exClipSpaceElem(shape));
  shape->setFlags(shape->flags() | ClipShape::kInStack);
  // kEffective means that clipping is enabled and some stacked shape is active. The checks and
  // clips test this one flag instead of walking the stack, so each change to the stack, a shape's
  // activity or kEnabled must keep it right.
  if (shape->isActive() && (m_flags & kEnabled)) m_flags |= kEffective;
  shape->setClippingIndex(m_shapes.size());
}

void ClipSpace::popShape(ClipShape* shape, bool deleteIt) {
  if (ClipLogger* l = log()) l->saveClipSpacePopShape(shape, deleteIt);
  if (shape->isInStack()) {
    ClipShapeElem* e = exClipSpaceElem(shape);
    // The shape has to be off the stack before the flag is worked out again, or the scan would
    // still count it.
    m_shapes.unlink(e);
    --e->refs;
    shape->setFlags(shape->flags() & ~std::uint32_t(ClipShape::kInStack));
    if (shape->isActive() && (m_flags & kEffective)) updateEffectiveCheckFlags();
  }
  // A shape that was not stacked is deleted too when asked for; the caller's pointer is dead
  // afterwards.
  if (deleteIt) destroyShape(shape);
}

void ClipSpace::deleteShape(ClipShape* shape) {
  if (ClipLogger* l = log()) l->saveClipSpaceDeleteShape(shape);
  // A stacked shape is left alone; popShape with deleteIt is the way to remove and delete it in
  // one call.
  if (!shape->isInStack()) destroyShape(shape);
}

void ClipSpace::activateShape(ClipShape* shape) {
  if (ClipLogger* l = log()) l->saveClipSpaceActivateShape(shape);
  shape->setFlags(shape->flags() | ClipShape::kActive);
  // One active shape is enough to set the flag, so no scan is needed. Deactivating needs one, as
  // another shape may still be active.
  if (shape->isInStack() && (m_flags & kEnabled)) m_flags |= kEffective;
}

void ClipSpace::deactivateShape(ClipShape* shape) {
  if (ClipLogger* l = log()) l->saveClipSpaceDeactivateShape(shape);
  shape->setFlags(shape->flags() & ~std::uint32_t(ClipShape::kActive));
  if (shape->isInStack() && (m_flags & kEffective)) updateEffectiveCheckFlags();
}

void ClipSpace::enableClipping(bool on) {
  if (ClipLogger* l = log()) l->saveClipSpaceEnable(on);
  if (on == ((m_flags & kEnabled) != 0)) return;
  if (!on) {
    m_flags &= ~std::uint32_t(kEnabled | kEffective);
    return;
  }
  m_flags |= kEnabled;
  updateEffectiveCheckFlags();
}

void ClipSpace::updateEffectiveCheckFlags() {
  m_flags &= ~std::uint32_t(kEffective);
  if (!(m_flags & kEnabled)) return;
  for (const ClipShapeElem* s = m_shapes.first; s; s = s->next) {
    if (s->isActive()) {
      m_flags |= kEffective;
      return;
    }
  }
}

void ClipSpace::setClipPlane(ClipPlane* shape, const Plane& plane, const TolOverride* tol) {
  // Mode 0 leaves the shape's present tolerance in place. Another mode is applied before the
  // plane, and is logged as a call of its own.
  if (tol && tol->mode != 0) setClipTolOverride(shape, *tol, nullptr);
  if (ClipLogger* l = log()) l->saveClipSpaceSetPlane(shape, plane);
  shape->setPlane(plane);
}

void ClipSpace::setGhostsGeneration(ClipShape* shape, bool on) {
  if (ClipLogger* l = log()) l->saveClipSpaceGhostsGeneration(shape, on);
  const std::uint32_t f = shape->flags();
  shape->setFlags(on ? f | ClipShape::kGenerateGhosts : f & ~std::uint32_t(ClipShape::kGenerateGhosts));
}

// ---- Checks ----

int ClipSpace::checkPointClip(const ZaGePoint3d& p, bool ghosts) const {
  if (ClipLogger* l = log()) l->saveClipSpaceCheckPoint(p, ghosts);
  if (!(m_flags & kEffective)) return 1;
  // 1 is visible, 0 is cut away and 2 is kept as a ghost. A rejection by a ghost shape turns 1
  // into 2, and a later rejection by a plain shape turns that into 0.
  int result = 1;
  for (const ClipShapeElem* s = m_shapes.first; s; s = s->next) {
    if (!s->isActive()) continue;
    // For a point that is already a ghost, another ghost shape cannot change the answer, so its
    // test is skipped.
    if (result == 2 && s->generatesGhosts()) continue;
    if (s->checkPtVisibility(p)) continue;
    if (!ghosts || result == 2 || !s->generatesGhosts()) return 0;
    result = 2;
  }
  return result;
}

int ClipSpace::checkPointsClip(unsigned n, const ZaGePoint3d* points, unsigned char* status, bool ghosts) const {
  if (ClipLogger* l = log()) l->saveClipSpaceCheckPoints(n, points, status, ghosts);
  // The status array is not written on this path.
  if (!(m_flags & kEffective)) return 1;
  for (unsigned i = 0; i < n; ++i) status[i] = 1;
  // Bit s of the mask stands for status s being present: 1 for cut, 2 for visible, 4 for ghost.
  // The start value 2 matches the statuses just set to 1. A final mask of 3 mixes cut and visible
  // points and gives -1.
  unsigned mask = 2;
  for (const ClipShapeElem* s = m_shapes.first; s; s = s->next) {
    if (!s->isActive()) continue;
    const bool ghostShape = ghosts && s->generatesGhosts();
    // With nothing but ghosts left, a ghost shape has nothing to do.
    if (ghostShape && !(mask & 3)) continue;
    mask = s->checkPointsVisibility(n, points, status, ghostShape ? 2 : 0);
    if (!(mask & 6)) return 0;
  }
  if (mask == 2) return 1;
  if (mask == 4) return 2;
  const unsigned bits = mask & 7;
  return (bits == 3 || bits == 5 || bits == 6 || bits == 7) ? -1 : 0;
}

// Shared loop of the box, oriented box and sphere checks. `check` gives 0 for outside and a
// negative value for crossing; the result is 1, 0, 2 for a ghost, or that negative value.
template <class Check>
int ClipSpace::checkBoxLike(unsigned short checkFlags, Check check) const {
  if (!(m_flags & kEffective)) return 1;
  const bool precise = (checkFlags & kCheckPrecise) != 0;
  int result = 1;
  for (const ClipShapeElem* s = m_shapes.first; s; s = s->next) {
    if (!s->isActive()) continue;
    // A negative result such as -1 also has bit 2 set, so this skips ghost shapes after a crossing
    // as well as after a ghost.
    if ((result & 2) && (m_flags & kGhostOutput) && s->generatesGhosts()) continue;
    const int r = check(*s, precise);
    if (r == 0) {
      if (!((checkFlags & kCheckGhosts) && s->generatesGhosts())) return 0;
      // An earlier crossing is kept rather than replaced by 2.
      if (!(result & 2)) result = 2;
    } else if (r < 0) {
      result = r;
    }
  }
  return result;
}

int ClipSpace::checkAABBClip(const ZaGeExtents3d& box, unsigned short checkFlags) const {
  if (ClipLogger* l = log()) l->saveClipSpaceCheckAABB(box, checkFlags);
  if (checkFlags & kCheckSections) return checkAABBClipConsiderSections(box, checkFlags);
  return checkBoxLike(checkFlags, [&](const ClipShape& s, bool precise) { return s.checkBBoxVisibility(box, precise); });
}

int ClipSpace::checkOBBClip(const ClipOBB& box, unsigned short checkFlags) const {
  if (ClipLogger* l = log()) l->saveClipSpaceCheckOBB(box, checkFlags);
  return checkBoxLike(checkFlags, [&](const ClipShape& s, bool precise) { return s.checkOBBVisibility(box, precise); });
}

int ClipSpace::checkSphereClip(const ClipSphere& sphere, unsigned short checkFlags) const {
  if (ClipLogger* l = log()) l->saveClipSpaceCheckSphere(sphere, checkFlags);
  return checkBoxLike(checkFlags,
                      [&](const ClipShape& s, bool precise) { return s.checkSphereVisibility(sphere, precise); });
}

// Asks just the active shapes that accumulate sections. Unlike checkBoxLike, it returns at the
// first crossing, so later shapes are not asked whether the box is wholly outside.
int ClipSpace::checkAABBClipConsiderSections(const ZaGeExtents3d& box, unsigned short checkFlags) const {
  if (!(m_flags & kEffective)) return 1;
  int result = 1;
  for (const ClipShapeElem* s = m_shapes.first; s; s = s->next) {
    if (!s->isActive() || !s->accumulatesSections()) continue;
    const int r = s->checkBBoxVisibility(box, (checkFlags & kCheckPrecise) != 0);
    if (r < 0) return r;
    if (r == 0) {
      if (!((checkFlags & kCheckGhosts) && s->generatesGhosts())) return 0;
      result = 2;
    }
  }
  return result;
}

bool ClipSpace::checkPVS(ClipShape::InfinitePVS& pvs) const {
  // Without effective clipping the answer is true, whatever pvs holds.
  if (!(m_flags & kEffective)) return true;
  for (const ClipShapeElem* s = m_shapes.first; s; s = s->next) {
    if (s->isActive() && !s->checkPVSVisibility(pvs)) return false;
  }
  return pvs.visible;
}

bool ClipSpace::checkPVS(const ClipPoly* poly) const {
  if (ClipLogger* l = log()) l->saveClipSpaceCheckPVS(poly);
  ClipShape::InfinitePVS pvs;
  poly->initPVS(pvs);
  return checkPVS(pvs);
}

// ---- Helpers ----

void ClipSpace::pointAtParam(const ZaGePoint3d& origin, const ZaGeVector3d& dir, const ClipParam* p,
                             ZaGePoint3d& out) {
  out = origin + dir * p->param;
}

void ClipSpace::pointAtParam(unsigned n, const ZaGePoint3d* points, const ClipParam* p, ZaGePoint3d& out) {
  // n counts segments, so there are n + 1 points, and the index is held within 0 to n - 1. With n
  // = 3, segment 7 becomes 2 and the result lies between points[2] and points[3].
  const unsigned i = p->segment < 0 ? 0 : unsigned(p->segment) < n ? unsigned(p->segment) : (n ? n - 1 : 0);
  out = points[i] + (points[i + 1] - points[i]) * p->param;
}

}  // namespace ExClip
