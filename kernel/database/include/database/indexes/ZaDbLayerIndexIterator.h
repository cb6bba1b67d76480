// The walk a layer index makes for a layer filter: the ids of the id
// buffers of the filter's layers, layer after layer in the filter's order.
#pragma once

#include <vector>

#include "database/indexes/ZaDbBlockIterator.h"
#include "database/indexes/ZaDbIndex.h"

class ZaDbLayerFilter;

/// Holds the index; an entity comes up as often as the buffers of the
/// filter's layers hold it. The walk accepts every id without testing it.
class ZaDbLayerIndexIterator : public ZaDbFilteredBlockIterator {
 public:
  /// Over the filter's layers when the index is up to date, else over
  /// nothing. A filter layer without an item in the index fails with the
  /// error of opening a null id.
  ZaDbLayerIndexIterator(const ZaDbLayerIndex* index, const ZaDbLayerFilter* filter);
  static ZaSmartPtr<ZaDbLayerIndexIterator> createObject(const ZaDbLayerIndex* index, const ZaDbLayerFilter* filter);

  void start() override;
  ZaDbObjectId next() override;
  ZaDbObjectId id() const override;
  /// The first layer whose buffer holds `id` becomes current.
  bool seek(const ZaDbObjectId& id) override;
  double estimatedHitFraction() const override { return 0.0; }
  bool accepts(const ZaDbObjectId&) const override { return true; }

 private:
  /// From layer `from` on, the first layer whose buffer holds ids, started;
  /// the end when there is none.
  void settleFrom(std::size_t from);
  bool atEnd() const { return m_current >= m_layers.size(); }

  ZaSmartPtr<ZaDbLayerIndex> m_index;
  std::vector<ZaSmartPtr<ZaDbIdBufferIterator>> m_layers;
  std::size_t m_current = 0;
};
