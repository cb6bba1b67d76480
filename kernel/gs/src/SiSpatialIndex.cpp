/*
 * Finds entities by their boxes through a tree that is built late. Inserted items first gather in
 * a cache and widen the root box; the first query, or a call that needs the box or tolerance,
 * sorts them into the tree, and later inserts and removals work on the tree directly. The root box
 * and root axis are passed down into the tree's calls, so they must change in step with the tree
 * whenever it grows or shrinks. Items without a usable box are kept apart and handed to every
 * query. Half-space tests for use as query shapes close the code.
 */
#include "gs/SiSpatialIndex.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <vector>

#include "runtime/rx/RxClass.h"
#include "SiTree.h"
#include "runtime/base/ThreadsCounter.h"
#include "geometry/basics/ZaGeContext.h"
#include "runtime/base/ZaMutex.h"

namespace zasi_index {

// Asks whether the box is no more than a point within tol, not whether two boxes are equal.
bool sameExtents(const ZaGeExtents3d& e, const ZaGeTol& tol) { return e.minPoint().isEqualTo(e.maxPoint(), tol); }

}  // namespace zasi_index

using namespace zasi_index;

namespace ZaSi {

// The comparisons are negated so that a NaN coordinate fails as well. The bounds are exclusive: a
// minimum of exactly -1e10 is rejected.
bool properExtents(const ZaGeExtents3d& box) {
  for (unsigned i = 0; i < 3; ++i)
    if (!(box.minPoint()[i] > -1e10) || !(box.maxPoint()[i] < 1e10)) return false;
  return true;
}

bool Extent3d::contains(const ZaGeExtents3d& box, bool, const ZaGeTol& tol) const {
  return ZaGeExtents3d::contains(box, tol);
}

// In planar mode only x and y decide, so boxes at different heights can still meet.
bool Extent3d::intersects(const ZaGeExtents3d& box, bool planar, const ZaGeTol& tol) const {
  if (!planar) return !isDisjoint(box, tol);
  const ZaGePoint3d &a = minPoint(), &b = maxPoint(), &c = box.minPoint(), &d = box.maxPoint();
  if (c.x == b.x || c.y == b.y || a.x == d.x || a.y == d.y) return false;
  const double t = tol.equalPoint();
  return !(c.x > b.x + t || c.y > b.y + t || a.x > d.x + t || a.y > d.y + t);
}

/// The index implementation: a cache of items inserted before the first
/// query, the tree, and the items without a usable box.
class IndexImpl : public ZaSiSpatialIndex {
 public:
  IndexImpl(unsigned flags, unsigned cacheSize, unsigned maxDepth, unsigned maxNodeSize, double tolerance);
  void insert(ZaSiEntity* item) override;
  bool remove(ZaSiEntity* item) override;
  void query(const ZaSiShape& shape, ZaSiVisitor& visitor) const override;
  void clear() override;
  void setMaxTreeDepth(unsigned char depth) override { m_params.maxDepth = depth; }
  void setMaxNodeSize(unsigned char size) override { m_params.maxNodeSize = size; }
  bool extents(ZaGeExtents3d& box) const override;
  unsigned maxTreeDepth() const override { return m_params.maxDepth; }
  unsigned maxNodeSize() const override { return m_params.maxNodeSize; }
  const ZaGeTol& tolerance() const override;
  void setTolerance(const ZaGeTol& tol) override;
  bool isInitialized() const override { return !m_caching; }

 private:
  pthread_mutex_t* lockFor(unsigned flag) const;
  void buildTree() const;
  void makeCubic() const;
  void updateWorkingTolerance() const;
  void insertIntoTree(ZaSiEntity* item, const ZaGeExtents3d& box);
  bool fitsRoot(const ZaGeExtents3d& box) const;
  void growTree(const ZaGeExtents3d& box);
  bool shrinkTree(int side);
  bool removeFromTree(ZaSiEntity* item, const ZaGeExtents3d& box);

  // Mutable, like the tree and the cache, because const calls such as query may have to build the
  // tree first.
  mutable TreeParams m_params;
  mutable Extent3d m_rootBox;
  mutable std::unique_ptr<RTree> m_root = std::make_unique<RTree>();
  // The lists and the tree hold plain pointers and delete no entity, so an item must outlive its
  // stay in the index. Its box must not change meanwhile either, since the tree asks for it again
  // when it splits or removes.
  std::vector<ZaSiEntity*> m_unbounded;
  // The axis on which the root splits: 0, 1 or 2, and never 2 in a planar index.
  mutable char m_rootDim = 0;
  mutable std::vector<ZaSiEntity*> m_cache;
  mutable bool m_caching = true;
  unsigned m_flags;
  mutable ZaMutexPtr m_mutex;
};

namespace zasi_index_lists {
bool eraseFirstOf(std::vector<ZaSiEntity*>& list, ZaSiEntity* item) {
  auto it = std::find(list.begin(), list.end(), item);
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}
}  // namespace zasi_index_lists
using namespace zasi_index_lists;

IndexImpl::IndexImpl(unsigned flags, unsigned cacheSize, unsigned maxDepth, unsigned maxNodeSize, double tolerance)
    : m_flags(flags) {
  m_params.maxDepth = maxDepth;
  m_params.maxNodeSize = maxNodeSize;
  m_params.planar = (flags & kPlanar) != 0;
  m_params.tol = ZaGeTol(tolerance, tolerance);
  // A crowded tree may deepen itself in steps of 10 up to this ceiling. A depth of 20 gives 40, so
  // it can rise to 30 and then 40; a depth of 5 gives 10, too low for even one step.
  m_params.depthCeiling = int(maxDepth) * 2;
  m_cache.reserve(cacheSize);
}

// Gives no mutex unless the index was created with this flag and at least two threads are counted.
pthread_mutex_t* IndexImpl::lockFor(unsigned flag) const {
  if (!(m_flags & flag) || zaThreadsCounter().count() < 2) return nullptr;
  return m_mutex.get();
}

// Stretches the box from its minimum corner to equal sides: 10 by 4 by 2 becomes 10 by 10 by 10,
// or 10 by 10 by 2 when planar, where z is never split.
void IndexImpl::makeCubic() const {
  if (sameExtents(m_rootBox, ZaGeContext::gTol)) return;
  const ZaGeVector3d side = m_rootBox.diagonal();
  double s = std::max(side.x, side.y);
  if (!m_params.planar) s = std::max(s, side.z);
  ZaGePoint3d hi = m_rootBox.minPoint() + ZaGeVector3d(s, s, m_params.planar ? side.z : s);
  m_rootBox.set(m_rootBox.minPoint(), hi);
}

// The vector tolerance serves as a relative one and is scaled by the largest coordinate of the
// root box: 1e-9 with coordinates up to 1000 gives a point tolerance of 1e-6.
void IndexImpl::updateWorkingTolerance() const {
  const double v = m_params.tol.equalVector();
  if (!m_rootBox.isValidExtents()) {
    m_params.tol.setEqualPoint(v);
    return;
  }
  const ZaGePoint3d &a = m_rootBox.minPoint(), &b = m_rootBox.maxPoint();
  // The maximum corner needs no fabs: where it is negative, the minimum corner is at least as
  // large in magnitude.
  const double m = std::max({std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), b.x, b.y, b.z});
  m_params.tol.setEqualPoint(v * m);
}

// The root box has to be final before the first item goes in, because the path of each item
// follows from halving that box.
void IndexImpl::buildTree() const {
  makeCubic();
  m_caching = false;
  updateWorkingTolerance();
  if (m_rootBox.isValidExtents()) {
    const double t = m_params.tol.equalPoint();
    // A side without width could not be halved. In a planar index a vertical line with z from 0 to
    // 5 has no x extent, so x is widened by 2.5 each way.
    for (unsigned d = 0; d < (m_params.planar ? 2u : 3u); ++d) {
      ZaGePoint3d lo = m_rootBox.minPoint(), hi = m_rootBox.maxPoint();
      if (std::fabs(hi[d] - lo[d]) > t) continue;
      const double grow = m_rootBox.diagonal().length() / 2.0;
      lo[d] -= grow, hi[d] += grow;
      m_rootBox.set(lo, hi);
    }
  }
  for (ZaSiEntity* item : m_cache) {
    ZaGeExtents3d box;
    item->extents(box);
    m_root->insert(item, box, m_rootBox, m_rootDim, 0, m_params);
  }
  // Swapping with an empty vector releases the memory, which clear would keep. The capacity of 0
  // is what makes insert reserve afresh if caching starts again.
  std::vector<ZaSiEntity*>().swap(m_cache);
}

// An item goes to one of three places: the unbounded list when its box is missing or too large,
// the tree once it is built, and otherwise the cache.
void IndexImpl::insert(ZaSiEntity* item) {
  ZaMutexPtrAutoLock lock(lockFor(kLockWrites));
  ZaGeExtents3d box;
  if (!item->extents(box) || !properExtents(box)) {
    m_unbounded.push_back(item);
    return;
  }
  if (!m_caching) {
    insertIntoTree(item, box);
    return;
  }
  if (m_cache.capacity() == 0) m_cache.reserve(1000);
  m_cache.push_back(item);
  if (m_rootBox.isValidExtents())
    m_rootBox.addExt(box);
  else
    m_rootBox.set(box.minPoint(), box.maxPoint());
}

bool IndexImpl::fitsRoot(const ZaGeExtents3d& box) const {
  // A planar tree never grows along z, so z takes no part in the fit.
  const double t = m_params.tol.equalPoint();
  for (unsigned d = 0; d < (m_params.planar ? 2u : 3u); ++d)
    if (!(m_rootBox.minPoint()[d] <= box.minPoint()[d] + t && m_rootBox.maxPoint()[d] >= box.maxPoint()[d] - t))
      return false;
  return true;
}

void IndexImpl::insertIntoTree(ZaSiEntity* item, const ZaGeExtents3d& box) {
  if (!m_rootBox.isValidExtents()) {
    m_rootBox.set(box.minPoint(), box.maxPoint());
    makeCubic();
  } else if (sameExtents(m_rootBox, ZaGeTol(m_params.tol.equalPoint()))) {
    // A root box that is only a point is extended directly. Growing it by doubling would add
    // nothing to a size of 0, and the loop below would not end.
    m_rootBox.addExt(box);
    makeCubic();
  } else {
    while (!fitsRoot(box)) growTree(box);
  }
  m_root->insert(item, box, m_rootBox, m_rootDim, 0, m_params);
}

// Puts a new root above the old one and doubles the box along one axis. The axis steps backwards,
// 0 to 2 to 1 to 0, so that the old root, now one level down, still splits on the axis it was
// built with.
void IndexImpl::growTree(const ZaGeExtents3d& box) {
  m_rootDim = m_rootDim == 0 ? (m_params.planar ? 1 : 2) : char(m_rootDim - 1);
  const unsigned d = unsigned(m_rootDim);
  auto root = std::make_unique<RTree>();
  ZaGePoint3d lo = m_rootBox.minPoint(), hi = m_rootBox.maxPoint();
  const double size = hi[d] - lo[d];
  // A box reaching past the high side makes the old tree the lower child. A root from 0 to 8 then
  // becomes 0 to 16 with its middle at 8, so the old box is exactly one half.
  const bool up = box.maxPoint()[d] > hi[d];
  root->child(up ? 0 : 1) = std::move(m_root);
  root->child(up ? 1 : 0) = std::make_unique<RTree>();
  (up ? hi : lo)[d] += up ? size : -size;
  m_root = std::move(root);
  m_rootBox.set(lo, hi);
  updateWorkingTolerance();
}

// Undoes one growTree step when the given half is empty and the root holds no items itself. The
// other half must have content, so the loop in removeFromTree ends. With side 1 empty, a root from
// 0 to 16 becomes 0 to 8.
bool IndexImpl::shrinkTree(int side) {
  if (!m_root->items().empty() || m_root->isLeaf()) return false;
  if (!m_root->child(side)->isEmptyLeaf() || !m_root->child(1 - side)->hasContent()) return false;
  std::unique_ptr<RTree> survivor = std::move(m_root->child(1 - side));
  m_root = std::move(survivor);
  const unsigned d = unsigned(m_rootDim);
  ZaGePoint3d lo = m_rootBox.minPoint(), hi = m_rootBox.maxPoint();
  const double m = (lo[d] + hi[d]) / 2.0;
  (side == 1 ? hi : lo)[d] = m;
  m_rootBox.set(lo, hi);
  // The surviving child split on the next axis, so the root axis steps forward with it.
  m_rootDim = nextDimension(m_rootDim, m_params.planar);
  updateWorkingTolerance();
  return true;
}

bool IndexImpl::removeFromTree(ZaSiEntity* item, const ZaGeExtents3d& /*box*/) {
  if (m_rootBox.isValidExtents() && m_root->remove(item, m_rootBox, m_rootDim, m_params)) {
    while (shrinkTree(0) || shrinkTree(1)) {
    }
    // An invalid box marks the tree as empty, and the next insert starts a new box from its own
    // item.
    if (m_root->isEmptyLeaf()) m_rootBox = Extent3d();
    return true;
  }
  // The working tolerance changes as the root grows, so an item near a middle may now sort
  // differently from when it was placed. This search ignores boxes and covers the whole tree, so
  // that no pointer to the item stays behind.
  m_root->forceRemove(item);
  return false;
}

// While caching, both lists are tried, the one matching the item's present box first. The root box
// is not reduced when a cached item leaves.
bool IndexImpl::remove(ZaSiEntity* item) {
  ZaMutexPtrAutoLock lock(lockFor(kLockWrites));
  ZaGeExtents3d box;
  const bool proper = item->extents(box) && properExtents(box);
  if (m_caching) {
    if (proper) return eraseFirstOf(m_cache, item) || eraseFirstOf(m_unbounded, item);
    return eraseFirstOf(m_unbounded, item) || eraseFirstOf(m_cache, item);
  }
  return proper ? removeFromTree(item, box) : eraseFirstOf(m_unbounded, item);
}

void IndexImpl::query(const ZaSiShape& shape, ZaSiVisitor& visitor) const {
  {
    // The lock covers just the build, so that two first queries do not both run it. The walk below
    // is outside it and must not overlap an insert or removal.
    ZaMutexPtrAutoLock lock(lockFor(kLockReads));
    if (m_caching) buildTree();
  }
  if (m_rootBox.isValidExtents()) m_root->query(shape, visitor, m_rootBox, m_rootDim, 0, m_params);
  // Nothing is known about where these items lie, so each is reported, with false for not known to
  // be inside.
  for (ZaSiEntity* item : m_unbounded) visitor.visit(item, false);
}

void IndexImpl::clear() {
  ZaMutexPtrAutoLock lock(lockFor(kLockWrites));
  m_root = std::make_unique<RTree>();
  m_rootDim = 0;
  m_rootBox = Extent3d();
  m_unbounded.clear();
  m_cache.clear();
  m_caching = true;
}

// Gives the root box, not a tight fit: one item of 10 by 4 by 2 is answered with a cube of side
// 10. If no item has a usable box, caching is switched on again so that later inserts are still
// gathered.
bool IndexImpl::extents(ZaGeExtents3d& box) const {
  ZaMutexPtrAutoLock lock(lockFor(kLockReads));
  if (m_caching) {
    buildTree();
    if (!m_rootBox.isValidExtents()) {
      m_caching = true;
      return false;
    }
  }
  if (!m_rootBox.isValidExtents()) return false;
  box = m_rootBox;
  return true;
}

// The reference is to the live member, so a later insert or removal that resizes the root changes
// the value seen through it.
const ZaGeTol& IndexImpl::tolerance() const {
  ZaMutexPtrAutoLock lock(lockFor(kLockReads));
  if (m_caching) buildTree();
  return m_params.tol;
}

void IndexImpl::setTolerance(const ZaGeTol& tol) {
  ZaMutexPtrAutoLock lock(lockFor(kLockReads));
  // Building first matters, because buildTree derives the point tolerance itself and would
  // overwrite the one set here.
  if (m_caching) buildTree();
  m_params.tol = tol;
}

}  // namespace ZaSi

ZA_NO_CONS_DEFINE_MEMBERS(ZaSiSpatialIndex, ZaRxObject)

ZaSmartPtr<ZaSiSpatialIndex> ZaSiSpatialIndex::createObject(unsigned flags, unsigned cacheSize, unsigned maxDepth,
                                                            unsigned maxNodeSize, double tolerance) {
  return ZaRxObjectImpl<ZaSi::IndexImpl, ZaSiSpatialIndex>::createObject(flags, cacheSize, maxDepth, maxNodeSize,
                                                                        tolerance);
}

// Tests the corner lying deepest against the normal; if that one is inside, so is the whole box.
// For normal (0, 0, 1) and z from 1 to 3 it is a corner at z 1.
bool ZaSiHalfSpace::contains(const ZaGeExtents3d& box, bool, const ZaGeTol& tol) const {
  const ZaGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
  const ZaGePoint3d nearest(m_normal.x >= 0 ? lo.x : hi.x, m_normal.y >= 0 ? lo.y : hi.y, m_normal.z >= 0 ? lo.z : hi.z);
  return distance(nearest) >= -tol.equalPoint();
}

// The mirror case of contains: the corner farthest along the normal decides, since if it is
// outside, no other corner can be inside.
bool ZaSiHalfSpace::intersects(const ZaGeExtents3d& box, bool, const ZaGeTol& tol) const {
  const ZaGePoint3d &lo = box.minPoint(), &hi = box.maxPoint();
  const ZaGePoint3d farthest(m_normal.x >= 0 ? hi.x : lo.x, m_normal.y >= 0 ? hi.y : lo.y, m_normal.z >= 0 ? hi.z : lo.z);
  return distance(farthest) >= -tol.equalPoint();
}

bool ZaSiHalfSpace::intersects(const ZaGePoint3d& origin, const ZaGeVector3d& u, const ZaGeVector3d& v,
                               const ZaGeVector3d& w, const ZaGeTol& tol, bool& allInside) const {
  const ZaGePoint3d base[4] = {origin, origin + u, origin + u + v, origin + v};
  // With w close to zero the solid is a flat parallelogram, and its four base corners are enough
  // for allInside. Otherwise the four corners shifted by w are tested too.
  const bool deep = std::fabs(w.length()) > 1e-10;
  allInside = true;
  for (const ZaGePoint3d& c : base) {
    if (distance(c) < -tol.equalPoint()) allInside = false;
    if (deep && distance(c + w) < -tol.equalPoint()) allInside = false;
  }
  return true;
}
