// Level masks (element type 99, subtype 0): which levels one view shows,
// for the file's own levels or for one reference attachment. A mask keeps
// a bit per level entry id in its fields and, in linkage mode, a cell per
// mask index in its 0x5710 linkage; mask indices come from level names
// through the level-mask index table.
//
// A stored mask, after the 36-byte element header:
//
//   00 00                  first value (kept)
//   01 00 00 00            second value (kept)
//   00 00                  view index
//   00 .. 00               reference attachment handle (8 bytes, 0: none)
//   40 00 00 00            bit count 64
//   ff ff fd ff ff ff ff ff  entry id 18 hidden, the rest visible
//
// and a 0x5710 linkage "0b 10 10 57 01 00 02 00 02 00 00 00 01 00 00 00
// 01 00 00 00 a9 aa 00 00" (one word: mask index 1 visible, the other
// seven absent) puts the mask in linkage mode.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/linkage/ZaDgLinkageData.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "runtime/base/ZaArray.h"

class ZaDgDatabase;
class ZaDgLevelMaskIndexTable;
class ZaDgLevelTable;

/// The cells of the 0x5710 linkage: two bits per mask index m (from 1) in
/// word (m - 1) >> 3, the visible bit 2k and the absent bit 2k + 1 with
/// k = (m - 1) & 7. New words are 0xAAAA (all absent).
struct DgLevelMaskLinkageData {
  static constexpr std::uint16_t kLinkageId = 0x5710;
  static constexpr std::uint16_t kFreshWord = 0xAAAA;
  std::int16_t m_value1 = 0;
  std::int16_t m_value2 = 0;
  std::int32_t m_value3 = 0;
  /// Mask index m is covered when m - 1 is below this value.
  std::uint32_t m_highestIndex = 0;
  std::uint32_t m_wordCount = 0;
  ZaArray<std::uint16_t> m_words;
  ZaDgAttributeLinkageHeader m_header{kLinkageId, 0};

  /// eKeyNotFound without a 0x5710 linkage; the stream's code when it is
  /// cut short (the fields read so far stay).
  ZaResult readLinkageData(const ZaDgLinkageData& linkages);
  /// Replaces the 0x5710 linkages by one; eInvalidIndex when the word
  /// count passes the words held.
  void writeLinkageData(ZaDgLinkageData& linkages);

  bool hasWord(std::uint32_t m) const { return m != 0 && ((m - 1) >> 3) < m_words.length(); }
  bool isVisible(std::uint32_t m) const { return (word(m) >> (2 * ((m - 1) & 7)) & 1) != 0; }
  bool isAbsent(std::uint32_t m) const { return (word(m) >> (2 * ((m - 1) & 7) + 1) & 1) != 0; }
  /// Sets the visible bit and clears the absent bit (the word must exist).
  void setCell(std::uint32_t m, bool visible);
  /// Grows the words to `count` (new words 0xAAAA); never shrinks. A
  /// count past kMaxWords throws ZaError(eInvalidInput).
  void growWords(std::uint32_t count);
  /// The most cell words (a million mask indices) a mask takes.
  static constexpr std::uint32_t kMaxWords = 1u << 17;

 private:
  std::uint16_t word(std::uint32_t m) const { return m_words.getAt((m - 1) >> 3); }
};

class ZaDgLevelMaskImpl : public CDGElementGeneral {
 public:
  static constexpr std::uint32_t m_rawDataSize = 20;
  /// The most bit words (a million entry ids) the bit array grows to.
  static constexpr std::uint32_t kMaxBitWords = 1u << 16;

  /// The process-wide list of frozen levels (level record ids).
  static bool isLevelFrozen(const ZaDgElementId& levelId);
  /// Appends the id; with `check` an id already listed is not added again.
  static void addFrozenLevel(const ZaDgElementId& levelId, bool check);
  /// Removes the first occurrence; an id not listed changes nothing.
  static void deleteFrozenLevel(const ZaDgElementId& levelId);
  static void deleteAllFrozenLevels();
  /// The levels frozen in graphics views, shared by every mask; emptied
  /// when the mask classes go.
  static ZaArray<ZaDgElementId> m_frozenLevels;
  /// Entry ids 1-64 visible, not in linkage mode, type 99, non-model
  /// component without a display header.
  ZaDgLevelMaskImpl();

  virtual ZaResult readAttributes();
  virtual void writeAttributes();
  virtual void prepareLinkageData();
  virtual void updateLinkageData(const ZaString& name);
  virtual void addNameToIndexMaskTable(const ZaString& name);

  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  ZaResult dgnInLinkages(ZaDgRecordReader& in, std::uint32_t elementStart) override;
  void dgnOutLinkages(ZaDgRecordWriter& out) const override;
  /// The level field holds the subtype.
  void setLevelEntryId(std::uint32_t, bool) override {}

  // Queries.
  /// The bit array alone: an entry id it does not cover answers !h.
  bool getLevelIsVisible(std::uint32_t entryId, bool h) const;
  bool getLevelIsVisibleBase(std::uint32_t entryId) const;
  bool getLevelIsVisibleBase(std::uint32_t entryId, const ZaString& name, bool h) const;
  int getLevelVisibleStatus(const ZaDgElementId& levelId, bool h) const;
  int getLevelVisibleStatus(const ZaString& name, bool h) const;
  bool getLevelStatus(std::uint32_t index, ZaString& name, int& status) const;
  bool getLevelIsVisibleFromLinkageData(const ZaString& name, bool& found, bool h) const;
  std::uint32_t getMaxLevelEntryId() const { return m_useLinkage ? m_linkage.m_highestIndex : m_bitCount; }

  // Setters (no write check here).
  void setLevelIsVisible(std::uint32_t entryId, bool visible);
  void setLevelIsVisibleBase(std::uint32_t entryId, bool visible);
  void setLevelIsVisibleBase(std::uint32_t entryId, const ZaString& name, bool visible);
  void setLevelIsVisibleFromLinkageData(const ZaString& name, bool visible);

  bool getUseLinkageData() const { return m_useLinkage; }
  std::uint16_t getIndexOfView() const { return m_viewIndex; }
  void setIndexOfView(std::uint16_t index) { m_viewIndex = index; }
  std::uint64_t getReferenceAttachId() const { return m_refHandle; }
  void setReferenceAttachId(std::uint64_t handle) { m_refHandle = handle; }
  /// The attachment whose levels the mask covers: the element its handle
  /// names (unless `ownerOnly`), else an owner of type 100; null for none.
  ZaDgElementId attachmentId(bool ownerOnly) const;
  /// The attachment as the public record tells it: none for a mask inside
  /// a level-mask group.
  ZaDgElementId publicAttachmentId() const;
  std::uint32_t bitCount() const { return m_bitCount; }
  const ZaArray<std::uint16_t>& bitWords() const { return m_bits; }
  const DgLevelMaskLinkageData& linkageData() const { return m_linkage; }
  bool linkageChanged() const { return m_linkageChanged; }

 private:
  ZaDgDatabase* maskDatabase() const;
  ZaSmartPtr<ZaDgLevelMaskIndexTable> indexTable(ZaDg::OpenMode mode = ZaDg::kForRead) const;
  /// The level table the mask covers; `attachedMissing` tells that the
  /// mask is for an attachment whose table is not at hand (null then).
  ZaSmartPtr<ZaDgLevelTable> levelTable(bool ownerOnly, bool& attachedMissing) const;
  /// The same, the database's own table standing in for a missing one.
  ZaSmartPtr<ZaDgLevelTable> levelTableOrOwn(bool ownerOnly) const;
  /// 0 when index m is not covered, has no word or is absent; else 1 or 2.
  int cellStatus(std::uint32_t m) const;
  /// Gives every level of `levels` without an index record one.
  void addMissingNames(const ZaDgLevelTable* levels);
  void addIndexRecord(ZaDgLevelMaskIndexTable& table, const ZaString& name);
  /// Runs the linkage setting; a ZaError sets the bit array instead.
  template <typename Fn>
  void setWithFallback(std::uint32_t entryId, bool visible, Fn fn);
  void markViewUpdated() const;

  std::int16_t m_value1 = 0;
  std::int32_t m_value2 = 0;
  std::uint16_t m_viewIndex = 0;
  std::uint64_t m_refHandle = 0;
  std::uint32_t m_bitCount = 64;
  ZaArray<std::uint16_t> m_bits;
  /// Stored bytes between the words and the linkages.
  ZaBinaryData m_surplus;
  DgLevelMaskLinkageData m_linkage;
  bool m_useLinkage = false;
  bool m_linkageChanged = false;
};

class ZaDgLevelMask : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgLevelMask);
  explicit ZaDgLevelMask(ZaDgElementImpl* record) : ZaDgElement(record) {}

  enum ZaDgLevelStatus : int { kLevelUndefined = 0, kLevelVisible = 1, kLevelHidden = 2 };

  std::uint16_t getViewIndex() const { return rec().getIndexOfView(); }
  /// An index above 7 throws ZaError(eInvalidInput).
  void setViewIndex(std::uint16_t index);
  std::uint64_t getReferenceAttachHandleId() const { return rec().getReferenceAttachId(); }
  void setReferenceAttachHandleId(std::uint64_t handle);
  void setReferenceAttachId(const ZaDgElementId& id);
  ZaDgElementId getReferenceAttachId() const { return rec().publicAttachmentId(); }
  std::uint32_t getMaxLevelEntryId() const { return rec().getMaxLevelEntryId(); }
  bool getLevelIsVisible(std::uint32_t entryId) const { return rec().getLevelIsVisibleBase(entryId); }
  ZaDgLevelStatus getLevelIsVisible(const ZaDgElementId& levelId, bool hideUncovered) const {
    return ZaDgLevelStatus(rec().getLevelVisibleStatus(levelId, hideUncovered));
  }
  ZaDgLevelStatus getLevelIsVisible(const ZaString& name, bool hideUncovered) const {
    return ZaDgLevelStatus(rec().getLevelVisibleStatus(name, hideUncovered));
  }
  bool getLevelStatus(std::uint32_t index, ZaString& name, ZaDgLevelStatus& status) const;
  void setLevelIsVisible(std::uint32_t entryId, bool visible);
  void setLevelIsVisible(std::uint32_t entryId, const ZaString& name, bool visible);

  ZaDgLevelMaskImpl& rec() const { return *static_cast<ZaDgLevelMaskImpl*>(m_pImpl); }
};
using ZaDgLevelMaskPtr = ZaSmartPtr<ZaDgLevelMask>;

/// The mask classes (the index table and its records register beside the
/// other tables); the uninit takes all of them.
void zadgInitLevelMaskClasses();
void zadgUninitLevelMaskClasses();
