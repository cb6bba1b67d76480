// The file-level records of a V7 design file that carry no geometry: the
// colour table, the named levels with their groups, the level symbology,
// the custom line style names, application data, DGN store components and
// the end of the design.
//
// A colour table record (type 5, level 1) after its 36 header bytes:
//   00 00                 screen number 0 (a table of another screen is
//                         dropped by the loader)
//   00 00 00 FF 00 00 …   256 colours of red, green, blue; 0 the background
//   19 00 "user…"         a name length 25, then the name's bytes
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "dgn/v7/ZaDgIsffInterfaces.h"
#include "dgn/v7/ZaDgIsffRecords.h"

/// The colour table (type 5, level 1). The name keeps its non-zero bytes
/// and is padded with spaces to 64 characters when shorter.
class CIsffColorMap : public CDispHeader, public I_dgColorMap {
 public:
  using CDispHeader::CDispHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  const PaletteEntry* GetColors() const override { return m_colors.data(); }
  int SetColors(int first, int count, const PaletteEntry* entries) override;
  const PaletteEntry* GetBackground() const override { return m_colors.data(); }
  /// The state of a table made afresh: the name "user attached from
  /// dialog" padded to 64 characters, name length 25, screen 0, colours 0.
  void initAttachedFromDialog();
  std::uint16_t GetScreenNumber() const { return m_screen; }
  std::uint16_t GetNameLength() const { return m_nameLength; }
  const ZaString& GetName() const { return m_name; }

 private:
  std::uint16_t m_screen = 0;
  std::array<PaletteEntry, 256> m_colors{};
  std::uint16_t m_nameLength = 0;
  ZaString m_name;
};

/// The named level records (type 66, level 6): every record of a file is
/// read into one object, which keeps the first record's display header.
/// Within one record a level listed twice keeps its first entry; a level
/// of an earlier record takes the later record's name, comment and group.
class CIsffNamedLevel : public CRecHeader, public I_dgNamedLevel {
 public:
  struct LevelDefinition {
    std::uint16_t number = 0;
    ZaString name, comment;
    std::uint16_t groupId = 0;
  };
  struct GroupDefinition {
    ZaString name;
    std::uint16_t groupId = 0, parentId = 0;
  };
  explicit CIsffNamedLevel(std::uint16_t headerWord) : CRecHeader(headerWord), m_display(headerWord) {}
  I_dgEntity* GetEntityItf() override { return this; }
  /// Reads one more record into the definitions; a count of entries past
  /// the record's bytes throws ZaError(eEndOfFile).
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  const CDispHeader& displayHeader() const { return m_display; }

  int GetLevelsCount() const override { return int(m_levels.size()); }
  std::uint16_t GetLevelNumberAt(int index) const override { return level(index).number; }
  std::uint16_t GetGroupIDOfLevelAt(int index) const override { return level(index).groupId; }
  ZaString GetNameOfLevelAt(int index) const override { return level(index).name; }
  ZaString GetCommentOfLevelAt(int index) const override { return level(index).comment; }
  int GetGroupsCount() const override { return int(m_groups.size()); }
  ZaString GetNameOfGroupAt(int index) const override { return group(index).name; }
  std::uint16_t GetGroupIDOfGroupAt(int index) const override { return group(index).groupId; }
  std::uint16_t GetParentIDOfGroupAt(int index) const override { return group(index).parentId; }
  void SetLevelsCount(int count) override;
  void SetLevelNumberAt(int index, std::uint16_t number) override { level(index).number = number; }
  void SetGroupIDOfLevelAt(int index, std::uint16_t id) override { level(index).groupId = id; }
  void SetNameOfLevelAt(int index, const ZaString& name) override { level(index).name = name; }
  void SetCommentOfLevelAt(int index, const ZaString& comment) override { level(index).comment = comment; }
  void SetGroupsCount(int count) override;
  void SetNameOfGroupAt(int index, const ZaString& name) override { group(index).name = name; }
  void SetGroupIDOfGroupAt(int index, std::uint16_t id) override { group(index).groupId = id; }
  void SetParentIDOfGroupAt(int index, std::uint16_t id) override { group(index).parentId = id; }

 private:
  const LevelDefinition& level(int index) const;
  LevelDefinition& level(int index);
  const GroupDefinition& group(int index) const;
  GroupDefinition& group(int index);
  void readLevels(CIsffStream& in, std::uint16_t count);
  void readGroups(CIsffStream& in, std::uint16_t count);

  CDispHeader m_display;
  bool m_displayRead = false;
  std::vector<LevelDefinition> m_levels;
  std::vector<GroupDefinition> m_groups;
};

/// The level symbology (type 10): the flags (bit 16 set: the style is not
/// overridden; bit 17 weight, bit 18 colour overridden; bit 31 modified)
/// and 64 symbology words in stored order, the first for level 1.
class CIsffLevelSymbology : public CRecHeader, public I_dgLevelSymbology {
 public:
  using CRecHeader::CRecHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  bool IsColorOverridden() const override { return (m_flags & kColor) != 0; }
  bool IsStyleOverridden() const override { return (m_flags & kStyleKept) == 0; }
  bool IsWeightOverridden() const override { return (m_flags & kWeight) != 0; }
  bool IsModified() const override { return (m_flags & kModified) != 0; }
  std::uint16_t GetLevelSymbAt(int level) const override;
  void SetLevelSymbAt(int level, std::uint16_t symbology) override;
  void SetColorOverridden(bool on) override { setFlag(kColor, on); }
  void SetStyleOverridden(bool on) override { setFlag(kStyleKept, !on); }
  void SetWeightOverridden(bool on) override { setFlag(kWeight, on); }
  void SetModified(bool on) override { setFlag(kModified, on); }
  std::uint32_t GetFlags() const { return m_flags; }

 private:
  static constexpr std::uint32_t kStyleKept = 1u << 16, kWeight = 1u << 17, kColor = 1u << 18,
                                 kModified = 1u << 31;
  void setFlag(std::uint32_t bit, bool on) { m_flags = on ? m_flags | bit : m_flags & ~bit; }
  std::uint32_t m_flags = 0;
  std::array<std::uint16_t, 64> m_symbology{};
};

/// The custom line style names (type 66, level 23): pairs of a line style
/// number (its low 28 bits the V7 number) and the style's name.
class CIsffCustLineStyleDef : public CRecHeader, public I_dgCustLineStyles {
 public:
  struct DEFINITION {
    std::int32_t number = 0;
    ZaString name;
  };
  explicit CIsffCustLineStyleDef(std::uint16_t headerWord) : CRecHeader(headerWord), m_display(1) {}
  I_dgEntity* GetEntityItf() override { return this; }
  /// After the display header and a 32-bit length, entries of a number
  /// and a zero-ended name up to an empty name or the record's end.
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  int GetAccordancesCount() const override { return int(m_definitions.size()); }
  void SetAccordancesCount(int count) override;
  const ACCORDANCE* GetAccordanceAt(int index) const override;
  void SetAccordanceAt(int index, const ACCORDANCE& accordance) override;

 private:
  CDispHeader m_display;
  std::vector<DEFINITION> m_definitions;
  /// What GetAccordanceAt hands out; the conversion asks from one thread.
  mutable ACCORDANCE m_result;
};

/// An application's data (type 66, level 20): a signature and the bytes
/// after it up to the record's linkages.
class CIsffAppData : public CDispHeader, public I_dgAppDataRecord {
 public:
  using CDispHeader::CDispHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  std::uint16_t GetSignature() const override { return m_signature; }
  ZaBinaryData GetEntityData() const override { return m_data; }
  void SetSignature(std::uint16_t signature) { m_signature = signature; }
  void SetEntityData(const ZaBinaryData& data) { m_data = data; }

 private:
  ZaBinaryData m_data;
  std::uint16_t m_signature = 0;
};

/// One part of a DGN store (type 38). The sizes and check sum of the
/// whole store come with the first part (sequence number 0) only; a part
/// shorter than its stated size keeps the bytes there are.
class CIsffDgnStoreComponent : public CRecHeader, public I_dgDgnStoreComponent {
 public:
  using CRecHeader::CRecHeader;
  I_dgEntity* GetEntityItf() override { return this; }
  void read(CIsffStream& in) override;
  void write(CIsffOutStream& out) const override;
  std::uint32_t getPartSize() const override { return m_partSize; }
  void setPartSize(std::uint32_t size) override { m_partSize = size; }
  std::uint32_t getSequenceNumber() const override { return m_sequence; }
  void setSequenceNumber(std::uint32_t number) override { m_sequence = number; }
  std::uint32_t getDgnStoreId() const override { return m_dgnStoreId; }
  void setDgnStoreId(std::uint32_t id) override { m_dgnStoreId = id; }
  std::uint32_t getAppStoreId() const override { return m_appStoreId; }
  void setAppStoreId(std::uint32_t id) override { m_appStoreId = id; }
  std::uint32_t getTotalSize() const override { return m_totalSize; }
  void setTotalSize(std::uint32_t size) override { m_totalSize = size; }
  std::uint32_t getZeroPartSize() const override { return m_zeroPartSize; }
  void setZeroPartSize(std::uint32_t size) override { m_zeroPartSize = size; }
  std::uint32_t getXORCheckSum() const override { return m_checkSum; }
  void setXORCheckSum(std::uint32_t sum) override { m_checkSum = sum; }
  const ZaBinaryData& getData() const override { return m_data; }
  void setData(const ZaBinaryData& data) override { m_data = data; }
  const ZaBinaryData& getDataEx() const override { return m_dataEx; }
  void setDataEx(const ZaBinaryData& data) override { m_dataEx = data; }

 private:
  std::uint32_t m_partSize = 0, m_sequence = 0, m_dgnStoreId = 0, m_appStoreId = 0;
  std::uint32_t m_checkSum = 0, m_totalSize = 0, m_zeroPartSize = 0;
  ZaBinaryData m_data, m_dataEx;
};

/// The end of the design (the word 0xFFFF); no data of its own.
class CIsffTermination : public CRecHeader {
 public:
  CIsffTermination() : CRecHeader(0xFFFF) {}
};

/// The bytes as a shared byte array.
ZaBinaryData isffBinary(const std::vector<std::uint8_t>& bytes);
