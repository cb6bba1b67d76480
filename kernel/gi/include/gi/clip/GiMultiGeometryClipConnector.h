// The connector that routes a clipper's section or cut-away geometry to the
// output of the clip stage that produced it.
#pragma once

#include <cstdint>
#include <memory>

#include "gi/clip/GiClippedGeometryConnector.h"

/// Told by a clipper which stage's geometry follows.
class ZaGiMultipleClippedOutputExt {
 public:
  virtual ~ZaGiMultipleClippedOutputExt() = default;
  virtual void selectClipOutput(std::int32_t nStage) = 0;
};

/// One entry per clip stage that has an output, newest first; geometry goes
/// to the entry of the newest stage not above the selected one, and is
/// discarded when there is none.
class ZaGiMultiGeometryClipConnector : public ZaGiClippedGeometryConnectorImpl, public ZaGiMultipleClippedOutputExt {
 public:
  ZaGiMultiGeometryClipConnector();
  ~ZaGiMultiGeometryClipConnector() override;

  /// Adds an entry for `nStage` unless the newest entry already carries
  /// `pOutput`; true when the list then holds more than one entry.
  bool addEntry(ZaGiClippedGeometryOutput* pOutput, std::uint32_t nStage);
  /// Drops the newest entry; the next one, if any, becomes current.
  void removeEntry();
  bool hasEntries() const { return m_pEntries != nullptr; }
  /// The newest entry's stage, or -1 without entries.
  std::int64_t newestEntryStage() const;

  /// Lets every entry's output decide, newest first, whether it wants
  /// the current drawable; an entry whose output does not is disabled.
  /// Answers the oldest entry's decision, false without entries.
  bool setupDrawableProcessing();

  void selectClipOutput(std::int32_t nStage) override;
  void setDestGeometry(ZaGiConveyorGeometry& destGeometry) override;
  void setDrawContext(ZaGiConveyorContext* pDrawContext) override;
  bool isClosedSectionsOutputEnabled() const override;
  bool isOpenedSectionsOutputEnabled() const override;
  /// The external interface's destination, else the entries' destination
  /// (never the current entry, which would send geometry round in a loop).
  ZaGiConveyorGeometry& destinationGeometry() override;

 private:
  struct Entry;
  void makeCurrent(Entry* pEntry);

  Entry* m_pEntries = nullptr;
  Entry* m_pCurrent = nullptr;
  std::unique_ptr<Entry> m_firstEntry;
  ZaGiConveyorGeometry* m_pEntryDest = &ZaGiEmptyGeometry::kVoid;
};
