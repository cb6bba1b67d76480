// How an MPolygon's loops nest: each loop's parent, the loop tree and its
// queries, and the balancing that turns the outermost loops
// counter-clockwise, alternates the levels inside, moves crossing loops out
// of the fill and loops that no longer cross back in.
#include <algorithm>
#include <cmath>
#include <functional>

#include "entities/mpolygon/ZaDbMPolygon.h"
#include "geometry/basics/ZaGeExtents2d.h"
#include "geometry/polylines/ZaGePolyline2dImpl.h"
#include "geometry/polylines/ZaGeSegmentChain2d.h"
#include "runtime/rx/ZaError.h"

namespace ZaDbMPolygonTreeDetail {
ZaGeExtents2d boxOf(const ZaDbHatchImpl::Loop& loop) {
  ZaGeExtents2d box;
  if (ZaGeSegmentChain2d* chain = loop.chain())
    for (const ZaGePoint2d& p : chain->vertices()) box.addPoint(p);
  return box;
}

/// Whether `p` lies inside the polygon of the loop's vertices (even-odd).
bool holds(const ZaDbHatchImpl::Loop& loop, const ZaGePoint2d& p) {
  ZaGeSegmentChain2d* chain = loop.chain();
  if (!chain) return false;
  const ZaGePoint2dArray& v = chain->vertices();
  bool inside = false;
  for (unsigned i = 0, j = v.length() - 1; i < v.length(); j = i++)
    if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
      inside = !inside;
  return inside;
}

/// Whether loop `outer` encloses loop `inner`: its box holds the other's
/// and the middle of the inner loop's first edge lies inside it.
bool encloses(const ZaDbHatchImpl::Loop& outer, const ZaDbHatchImpl::Loop& inner) {
  const ZaGeExtents2d a = boxOf(outer), b = boxOf(inner);
  if (!a.isValidExtents() || !b.isValidExtents() || a.isEqualTo(b)) return false;
  if (!a.contains(b.minPoint()) || !a.contains(b.maxPoint())) return false;
  const ZaGePoint2dArray& v = inner.chain()->vertices();
  const ZaGePoint2d probe = v.length() > 1 ? v[0] + (v[1] - v[0]) * 0.5 : v[0];
  return holds(outer, probe);
}

int loopDirection(const ZaDbHatchImpl::Loop& loop) {
  ZaGeSegmentChain2d* chain = loop.chain();
  const double area = chain ? zagePolylineArea(chain->vertices(), chain->bulges()) : 0.0;
  return area <= 0.0 ? ZaDbMPolygon::kLoopClockwise : ZaDbMPolygon::kLoopCounterClockwise;
}

void invert(ZaDbHatchImpl::Loop& loop) {
  ZaGeSegmentChain2d* chain = loop.chain();
  if (!chain) return;
  ZaGePoint2dArray& v = chain->vertices();
  ZaGeDoubleArray& b = chain->bulges();
  const unsigned n = v.length();
  if (n > 2) std::reverse(v.begin() + 1, v.end());
  if (b.isEmpty()) return;
  std::reverse(b.begin(), b.begin() + std::min(b.length(), n));
  if (b.length() > n) b[n] = b[0];
  for (double& x : b) x = -x;
}

const ZaDbMPolygonNode* search(const ZaDbMPolygonNode* node, int index) {
  if (node->loopIndex == index) return node;
  for (const ZaDbMPolygonNode* child : node->children)
    if (const ZaDbMPolygonNode* found = search(child, index)) return found;
  return nullptr;
}

void collect(const ZaDbMPolygonNode* node, ZaArray<std::int32_t>& out) {
  for (const ZaDbMPolygonNode* child : node->children) {
    out.append(child->loopIndex);
    collect(child, out);
  }
}

/// Whether the loop `index` lies at or below `node`; `depth` (-1 at the
/// root) ends at the number of loops above it.
bool findPositionToInsert(const ZaDbMPolygonNode* node, int index, int& depth) {
  if (node->loopIndex == index) return true;
  ++depth;
  for (const ZaDbMPolygonNode* child : node->children)
    if (findPositionToInsert(child, index, depth)) return true;
  --depth;
  return false;
}

/// Appends the fill loops that run against their level to `out`: the
/// outermost should run counter-clockwise, the levels inside alternate, and
/// a loop that runs the wrong way takes no level of its own.
void listWrongDirection(const ZaDbMPolygon& m, const ZaDbMPolygonNode* node, ZaArray<std::int32_t>& out,
                        int expected) {
  const int fills = int(m.mpolygonImpl()->hatchImpl()->m_loops.length());
  int inside = expected;
  if (node->loopIndex >= 0 && node->loopIndex < fills) {
    if (loopDirection(m.loopAt(node->loopIndex)) == expected)
      inside = 1 - expected;
    else
      out.append(node->loopIndex);
  }
  for (const ZaDbMPolygonNode* child : node->children) listWrongDirection(m, child, out, inside);
}
}  // namespace ZaDbMPolygonTreeDetail

using namespace ZaDbMPolygonTreeDetail;

int ZaDbMPolygon::getParentLoop(int index) const {
  assertReadEnabled();
  const int count = numMPolygonLoops();
  if (index < 0 || index >= count) return -2;
  // The innermost enclosing loop is the one enclosed by the most others.
  int parent = -1, depth = -1;
  for (int j = 0; j < count; ++j) {
    if (j == index || !encloses(loopAt(j), loopAt(index))) continue;
    int above = 0;
    for (int k = 0; k < count; ++k)
      if (k != j && encloses(loopAt(k), loopAt(j))) ++above;
    if (above > depth) depth = above, parent = j;
  }
  return parent;
}

ZaResult ZaDbMPolygon::getMPolygonTree(ZaDbMPolygonNode*& root) const {
  assertReadEnabled();
  root = new ZaDbMPolygonNode;
  const int count = numMPolygonLoops();
  if (count == 0) return eOk;
  std::vector<ZaDbMPolygonNode*> nodes;
  for (int i = 0; i < count; ++i) {
    nodes.push_back(new ZaDbMPolygonNode);
    nodes.back()->loopIndex = i;
  }
  for (int i = 0; i < count; ++i) {
    const int p = getParentLoop(i);
    ZaDbMPolygonNode* up = p >= 0 ? nodes[std::size_t(p)] : root;
    nodes[std::size_t(i)]->parent = up;
    up->children.append(nodes[std::size_t(i)]);
  }
  return eOk;
}

void ZaDbMPolygon::deleteMPolygonTree(ZaDbMPolygonNode* node) const {
  if (!node) return;
  for (ZaDbMPolygonNode* child : node->children) deleteMPolygonTree(child);
  delete node;
}

ZaResult ZaDbMPolygon::getChildLoops(int index, ZaArray<std::int32_t>& loops) const {
  assertReadEnabled();
  if (index < 0 || index >= numMPolygonLoops()) return eInvalidInput;
  ZaDbMPolygonNode* root = nullptr;
  if (getMPolygonTree(root) != eOk || !root) return eAmbiguousOutput;
  const ZaDbMPolygonNode* node = search(root, index);
  if (node) collect(node, loops);
  deleteMPolygonTree(root);
  return node ? eOk : eAmbiguousOutput;
}

void ZaDbMPolygon::checkWise(ZaDbMPolygonNode* node, int wanted) {
  if (node->loopIndex >= 0) {
    auto& loop = const_cast<ZaDbHatchImpl::Loop&>(loopAt(node->loopIndex));
    if (loopDirection(loop) != wanted) invert(loop);
  }
  for (ZaDbMPolygonNode* child : node->children) checkWise(child, 1 - wanted);
}

bool ZaDbMPolygon::moveCrossingFillLoopsOut() {
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  ZaArray<ZaDbHatchImpl::Loop>& fills = m.hatchImpl()->m_loops;
  bool moved = false;
  for (int i = int(fills.length()) - 1; i >= 1; --i) {
    const ZaDbHatchImpl::Loop& loop = fills[unsigned(i)];
    if (!loop.chain() || !m.crossesOthers(fills, *loop.chain(), &loop)) continue;
    m.m_excludedLoops.append(loop);
    fills.removeAt(unsigned(i));
    moved = true;
  }
  return moved;
}

bool ZaDbMPolygon::moveFreeExcludedLoopsIn() {
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  ZaArray<ZaDbHatchImpl::Loop>& fills = m.hatchImpl()->m_loops;
  ZaArray<ZaDbHatchImpl::Loop>& excluded = m.m_excludedLoops;
  bool moved = false;
  for (unsigned i = 0; i < excluded.length();) {
    if (!excluded[i].chain() || m.crossesOthers(fills, *excluded[i].chain(), nullptr)) {
      ++i;
      continue;
    }
    ZaDbMPolygonNode* root = nullptr;
    if (getMPolygonTree(root) != eOk || !root) throw ZaError(eInvalidInput);
    int depth = -1;
    findPositionToInsert(root, int(fills.length() + i), depth);
    deleteMPolygonTree(root);
    ZaDbHatchImpl::Loop loop = excluded[i];
    loop.m_flags = ZaDbHatch::kPolyline;
    if (depth < 0 || unsigned(depth) >= fills.length())
      fills.append(loop);
    else
      fills.insertAt(unsigned(depth), loop);
    excluded.removeAt(i);
    moved = true;
  }
  return moved;
}

ZaResult ZaDbMPolygon::balanceDisplay() {
  assertReadEnabled();
  assertWriteEnabled();
  try {
    moveCrossingFillLoopsOut();
    moveFreeExcludedLoopsIn();
  } catch (const ZaError&) {
    return eInvalidInput;
  }
  ZaDbMPolygonNode* root = nullptr;
  if (getMPolygonTree(root) != eOk || !root) return eInvalidInput;
  ZaArray<std::int32_t> wrong;
  listWrongDirection(*this, root, wrong, kLoopCounterClockwise);
  deleteMPolygonTree(root);
  ZaDbMPolygonImpl& m = *mpolygonImpl();
  ZaArray<ZaDbHatchImpl::Loop>& fills = m.hatchImpl()->m_loops;
  for (std::int32_t index : wrong) m.m_excludedLoops.append(fills[unsigned(index)]);
  std::sort(wrong.begin(), wrong.end(), std::greater<>());
  for (std::int32_t index : wrong) fills.removeAt(unsigned(index));
  return eOk;
}

ZaResult ZaDbMPolygon::balanceTree() {
  assertWriteEnabled();
  ZaDbMPolygonNode* root = nullptr;
  if (getMPolygonTree(root) != eOk || !root) return eInvalidInput;
  const ZaArray<ZaDbHatchImpl::Loop> fills = mpolygonImpl()->hatchImpl()->m_loops;
  const ZaArray<ZaDbHatchImpl::Loop> excluded = mpolygonImpl()->m_excludedLoops;
  try {
    checkWise(root, kLoopClockwise);
    moveCrossingFillLoopsOut();
    moveFreeExcludedLoopsIn();
  } catch (const ZaError&) {
    mpolygonImpl()->hatchImpl()->m_loops = fills;
    mpolygonImpl()->m_excludedLoops = excluded;
    deleteMPolygonTree(root);
    return eInvalidInput;
  }
  deleteMPolygonTree(root);
  return eOk;
}
