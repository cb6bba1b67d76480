// Nodes of the spatial index's tree and the parameters they share.
#pragma once

#include <memory>
#include <vector>

#include "gs/SiSpatialIndex.h"

namespace ZaSi {

struct TreeParams {
  mutable unsigned maxDepth = 30;
  unsigned maxNodeSize = 20;
  bool planar = false;
  ZaGeTol tol{1e-10};
  int deepLeafLimit = 10000;
  int depthCeiling = 60;
};

/// The axis after `d`: x, y, z, x... or x, y, x... when planar.
char nextDimension(char d, bool planar);

class RTree {
 public:
  void insert(ZaSiEntity* item, const ZaGeExtents3d& itemBox, Extent3d box, char axis, unsigned char depth,
              const TreeParams& params);
  void subdivide(const Extent3d& box, char axis, unsigned char depth, const TreeParams& params);
  bool remove(ZaSiEntity* item, Extent3d box, char axis, const TreeParams& params);
  bool forceRemove(ZaSiEntity* item);
  void collapse();
  void query(const ZaSiShape& shape, ZaSiVisitor& visitor, Extent3d box, char axis, unsigned char depth,
             const TreeParams& params) const;
  void traverse(ZaSiVisitor& visitor) const;

  bool isLeaf() const { return !m_child[0]; }
  bool isEmptyLeaf() const { return isLeaf() && m_items.empty(); }
  bool hasContent() const { return !isLeaf() || !m_items.empty(); }
  std::vector<ZaSiEntity*>& items() { return m_items; }
  std::unique_ptr<RTree>& child(int i) { return m_child[i]; }

 private:
  void makeChildren();
  std::unique_ptr<RTree> m_child[2];
  std::vector<ZaSiEntity*> m_items;
};

}  // namespace ZaSi
