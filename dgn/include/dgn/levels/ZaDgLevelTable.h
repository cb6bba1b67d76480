// The levels of a design file: the level table (type 96, subtype 1) and its
// records (type 95, subtype 1), each with the level's field block, its
// symbology, override symbology, flags, transparency and priority.
#pragma once

#include <cstdint>
#include <map>

#include "dgn/colors/ZaDgCmColor.h"
#include "dgn/database/ZaDgTable.h"
#include "dgn/elements/ZaDgElementHeaders.h"
#include "dgn/elements/ZaDgUtil.h"
#include "runtime/text/ZaTimeStamp.h"

/// The level's field block as stored (72 bytes; a block of 64 leaves the
/// last word 0).
class ZaCmColorBase;

struct ZaDgLevelData {
  static constexpr std::uint32_t m_rawDataSize = 72;
  std::uint32_t entryId = 0;
  std::int32_t unknown4 = -1;
  std::int16_t unknown8 = 2;
  std::uint16_t flags = 0x0260;
  std::int32_t libraryId = -1;
  std::uint32_t overrideLineStyle = 0, overrideLineWeight = 0, overrideColor = 0, overrideFillColor = 0;
  std::uint32_t elementLineStyle = 0, elementLineWeight = 0, elementColor = 0, elementFillColor = 0;
  double transparency = 0.0;
  std::uint32_t transparencyBits = 0;  // as stored
  std::int32_t priority = 0;  // the priority times 1000
  std::int32_t unknown56 = 0;
  std::uint32_t code = 0;  // the level number
  std::int64_t unknown64 = 0;
};

/// One material assigned to the elements of a colour on a level.
struct ZaDgAssignedMaterial {
  std::uint32_t colorIndex = 0;
  ZaString materialName;
};

/// The record of a level. Name and description are string linkages 1 and
/// 2. A true colour reads as the full reference (fill colour) in the colour
/// field and is written back in its file form (the palette index in the
/// colour field, the reference in the fill field).
class CDGLevel : public ZaDgTableRecordImpl {
 public:
  /// Type 95, subtype 1 (in the level field), component of its table.
  CDGLevel();
  ZaString getName() const override { return getStringLinkage(1); }
  void setName(const ZaString& name) override;
  std::uint32_t getEntryId() const override { return m_data.entryId; }
  void setEntryId(std::uint32_t id) override { m_data.entryId = id; }
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;

  const ZaDgLevelData& data() const { return m_data; }
  ZaDgLevelData& data() { return m_data; }
  ZaString getDescription() const { return getStringLinkage(2); }
  void setDescription(const ZaString& text) { setStringLinkage(2, text); }
  bool getTransparencyFlag() const { return m_transparencyFlag; }
  void setTransparencyFlag(bool on) { m_transparencyFlag = on; }
  const ZaBinaryData& rawExtraData() const { return m_extra; }

  /// File form to memory form: a fill colour whose low byte is the colour
  /// becomes the colour.
  void convertFillColorsToTrueColors();

  // The record's own accessors (ZaDgLevelRecordAccessors.cpp). The value
  // setters store as given and answer 0; the flag setters take 1 or 0 and
  // answer 5 (nothing changed) for any other value.
#define ZA_DG_LEVEL_VALUE(stem) \
  std::uint32_t Get##stem() const; \
  Dgn8::Error Set##stem(std::uint32_t value);
  ZA_DG_LEVEL_VALUE(Code) ZA_DG_LEVEL_VALUE(ElementColor) ZA_DG_LEVEL_VALUE(ElementFillColor)
  ZA_DG_LEVEL_VALUE(ElementLineStyle) ZA_DG_LEVEL_VALUE(ElementLineWeight) ZA_DG_LEVEL_VALUE(OverrideColor)
  ZA_DG_LEVEL_VALUE(OverrideFillColor) ZA_DG_LEVEL_VALUE(OverrideLineStyle) ZA_DG_LEVEL_VALUE(OverrideLineWeight)
#undef ZA_DG_LEVEL_VALUE
#define ZA_DG_LEVEL_BIT(stem) \
  Dgn8::Bool Get##stem() const; \
  Dgn8::Error Set##stem(Dgn8::Bool on);
  ZA_DG_LEVEL_BIT(IsDisplayed) ZA_DG_LEVEL_BIT(UsingOverrideColor) ZA_DG_LEVEL_BIT(UsingOverrideFillColor)
  ZA_DG_LEVEL_BIT(UsingOverrideLineStyle) ZA_DG_LEVEL_BIT(UsingOverrideLineWeight)
#undef ZA_DG_LEVEL_BIT
  /// Flag bit 9.
  Dgn8::Bool GetIsInUse() const { return (m_data.flags >> 9) & 1; }
  std::int32_t GetLibraryID() const { return m_data.libraryId; }
  bool getActiveLevelFlag() const { return m_activeLevel; }
  void setActiveLevelFlag(bool on) { m_activeLevel = on; }
  bool getInUseFlag() const { return m_inUse; }
  void setInUseFlag(bool on) { m_inUse = on; }

  // Materials: the two material records by handle, their names and
  // palettes, and one material per element colour (ascending by colour).
  std::uint64_t getOverrideMaterialId() const { return m_overrideMaterialId; }
  void setOverrideMaterialId(std::uint64_t id) { m_overrideMaterialId = id; }
  std::uint64_t getByLevelMaterialId() const { return m_byLevelMaterialId; }
  void setByLevelMaterialId(std::uint64_t id) { m_byLevelMaterialId = id; }
  const ZaString& getOverrideMaterialName() const { return m_materialText[0]; }
  void setOverrideMaterialName(const ZaString& name) { m_materialText[0] = name; }
  const ZaString& getOverrideMaterialPalette() const { return m_materialText[1]; }
  void setOverrideMaterialPalette(const ZaString& palette) { m_materialText[1] = palette; }
  const ZaString& getByLevelMaterialName() const { return m_materialText[2]; }
  void setByLevelMaterialName(const ZaString& name) { m_materialText[2] = name; }
  const ZaString& getByLevelMaterialPalette() const { return m_materialText[3]; }
  void setByLevelMaterialPalette(const ZaString& palette) { m_materialText[3] = palette; }
  std::uint32_t getAssignedMaterialsCount() const { return std::uint32_t(m_assigned.size()); }
  /// {0, empty} for an index not below the count.
  ZaDgAssignedMaterial getAssignedMaterial(std::uint32_t index) const;
  /// Stores the material under its colour (replacing that colour's name).
  // TODO-INTEGRATION: waits for the material table: `update` cannot
  // follow in the database's material assignments yet.
  void addAssignedMaterial(const ZaDgAssignedMaterial& material, bool update);
  /// Nothing for an index not below the count; otherwise as add (the entry
  /// at the index stays).
  void setAssignedMaterial(std::uint32_t index, const ZaDgAssignedMaterial& material, bool update);
  void deleteAssignedMaterial(std::uint32_t index, bool update);
  /// Removes the entry of the same colour and name, if any.
  void deleteAssignedMaterial(const ZaDgAssignedMaterial& material, bool update);

  // True colours: a colour field from 256 names an extended colour of the
  // level's database.
  bool isTrueColorOverride() const { return m_data.overrideColor >= 256 && m_data.overrideColor < 0xFFFFFFFEu; }
  /// The extended colour of the override colour; by level when it has none.
  ZaDgCmColor getTrueColorOverride() const;
  bool isTrueColorElement() const { return m_data.elementColor >= 256 && m_data.elementColor < 0xFFFFFFFEu; }
  ZaDgCmColor getTrueColorElement() const;

 private:
  ZaDgCmColor extendedColor(std::uint32_t index) const;

  ZaDgLevelData m_data;
  ZaBinaryData m_extra;
  bool m_transparencyFlag = false;
  bool m_activeLevel = false;
  bool m_inUse = false;
  std::uint64_t m_overrideMaterialId = 0;
  std::uint64_t m_byLevelMaterialId = 0;
  ZaString m_materialText[4];
  std::map<std::uint32_t, ZaString> m_assigned;
};

/// The table: subtype 1; its field block is kept as stored (`unknownData`)
/// and read for the flags and the attachment handle.
class CDGLevelTable : public EUniqueNameTable {
 public:
  CDGLevelTable();
  /// Adds as a complex element does; a level is then found by its name and
  /// entry id.
  void add(ZaDgElement* record) override;
  /// The first live level with this number, else null.
  ZaDgElementId getByNumber(std::uint32_t number) const;
  std::uint16_t tableFlags() const;
  /// The handle of the reference attachment an override table is for; 0
  /// for a file's own table.
  std::uint64_t attachmentHandle() const;
  /// The attachment handle that the table's first reference path linkage
  /// (0x56F1) leads to in `database`: the attachment cached for the whole
  /// path while a file loads partially ("5_12_7" for items 5, 12 and 7);
  /// else, when the first item names a reference attachment, the nested
  /// attachment that the further items lead to. 0 without a database, a
  /// path, or an attachment for the first item; 0 for a path of one item.
  std::uint64_t getAttachmentHandleFromLinkage(const ZaDgDatabase* database) const;
  /// A table kept for a reference attachment: it holds an attachment handle
  /// of its own or its path linkage leads to one in its database.
  bool isXrefOverride() const;
};

class ZaDgLevelTableRecord : public ZaDgTableRecord {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgLevelTableRecord);
  explicit ZaDgLevelTableRecord(ZaDgElementImpl* record) : ZaDgTableRecord(record) {}

  enum ElementAccess : int { kAccessAll = 0, kAccessLocked = 1, kAccessReadOnly = 2, kAccessViewOnly = 3 };

  std::uint32_t getEntryId() const { return data().entryId; }
  std::uint32_t getNumber() const { return data().code; }
  void setNumber(std::uint32_t number);
  virtual std::uint32_t getElementColorIndex() const { return data().elementColor; }
  virtual void setElementColorIndex(std::uint32_t index);
  virtual std::uint32_t getElementLineStyleEntryId() const { return data().elementLineStyle; }
  virtual void setElementLineStyleEntryId(std::uint32_t id);
  virtual std::uint32_t getElementLineWeight() const { return data().elementLineWeight; }
  virtual void setElementLineWeight(std::uint32_t weight);
  /// When the level was last renamed: the stored seconds since 1970 (the
  /// word also read as the library id); 0 and 0xFFFFFFFF mean no time.
  virtual bool hasLevelNameLastModificationTime() const;
  virtual ZaTimeStamp getLevelNameLastModificationTime() const;
  /// Stores 0 when `clear` is set, else the low 32 bits of the packed time.
  virtual void setLevelNameLastModificationTime(bool clear, const ZaTimeStamp& time);
  virtual std::uint32_t getOverrideColorIndex() const { return data().overrideColor; }
  virtual void setOverrideColorIndex(std::uint32_t index);
  virtual std::uint32_t getOverrideLineStyleEntryId() const { return data().overrideLineStyle; }
  virtual void setOverrideLineStyleEntryId(std::uint32_t id);
  virtual std::uint32_t getOverrideLineWeight() const { return data().overrideLineWeight; }
  virtual void setOverrideLineWeight(std::uint32_t weight);
  virtual bool getUseOverrideColorFlag() const { return flag(0x0001); }
  virtual void setUseOverrideColorFlag(bool on) { setFlag(0x0001, on); }
  virtual bool getUseOverrideLineStyleFlag() const { return flag(0x0002); }
  virtual void setUseOverrideLineStyleFlag(bool on) { setFlag(0x0002, on); }
  virtual bool getUseOverrideLineWeightFlag() const { return flag(0x0004); }
  virtual void setUseOverrideLineWeightFlag(bool on) { setFlag(0x0004, on); }
  virtual bool getUseOverrideMaterialFlag() const { return flag(0x0008); }
  virtual void setUseOverrideMaterialFlag(bool on) { setFlag(0x0008, on); }
  virtual bool getIsDisplayedFlag() const { return flag(0x0020); }
  virtual void setIsDisplayedFlag(bool on) { setFlag(0x0020, on); }
  bool getIsPlotFlag() const { return flag(0x0040); }
  void setIsPlotFlag(bool on) { setFlag(0x0040, on); }
  bool getIsExternalFlag() const { return flag(0x0080); }
  void setIsExternalFlag(bool on) { setFlag(0x0080, on); }
  bool getIsSnapFlag() const { return flag(0x0200); }
  void setIsSnapFlag(bool on) { setFlag(0x0200, on); }
  bool getIsReadOnlyFlag() const { return flag(0x0400); }
  void setIsReadOnlyFlag(bool on) { setFlag(0x0400, on); }
  bool getIsHiddenFlag() const { return flag(0x0800); }
  void setIsHiddenFlag(bool on) { setFlag(0x0800, on); }
  ElementAccess getElementAccess() const { return ElementAccess((data().flags >> 12) & 3); }
  void setElementAccess(ElementAccess access);
  bool getIsFrozenFlag() const { return flag(0x4000); }
  void setIsFrozenFlag(bool on) { setFlag(0x4000, on); }
  bool getIsCustomStyleFromMasterFlag() const { return flag(0x8000); }
  void setIsCustomStyleFromMasterFlag(bool on) { setFlag(0x8000, on); }
  /// Whether elements lie on the level, as the level table's usage scan
  /// found.
  bool isInUse() const { return rec().getInUseFlag(); }
  /// The element colour as a colour object: its index is the low 16 bits
  /// of the stored index; the setter stores the object's index.
  virtual void getElementColor(ZaCmColorBase& color) const;
  virtual void setElementColor(const ZaCmColorBase& color);
  virtual void getOverrideColor(ZaCmColorBase& color) const;
  virtual void setOverrideColor(const ZaCmColorBase& color);
  /// Whether the override colour index names a true colour.
  virtual bool isTrueColorOverride() const { return rec().isTrueColorOverride(); }
  std::uint16_t getFlags() const { return data().flags; }
  virtual ZaString getDescription() const { return rec().getDescription(); }
  virtual void setDescription(const ZaString& text);
  /// The transparency as a by-alpha word (0x02000000 plus the alpha); a new
  /// level is opaque (alpha 255).
  virtual std::uint32_t getTransparency() const;
  /// A by-alpha word stores 1 - alpha / 255 (and the use flag when that is
  /// not 0); any other word stores 0 and clears the flag.
  virtual void setTransparency(std::uint32_t transparency);
  /// The stored fraction, 0 opaque to 1 clear.
  double getTransparencyValue() const { return data().transparency; }
  virtual bool getUseTransparencyFlag() const { return rec().getTransparencyFlag(); }
  /// The stored value divided by 1000.
  virtual std::int32_t getPriority() const { return data().priority / 1000; }
  virtual void setPriority(std::int32_t priority);
  /// The material records by their stored handles; null without a
  /// database or for handle 0.
  virtual ZaDgElementId getOverrideMaterial() const;
  virtual ZaDgElementId getByLevelMaterial() const;
  /// A material record gives its handle and name (the palette empties);
  /// a null id, an id that does not open, another kind of element or a
  /// record without a handle clear the reference instead of failing.
  virtual void setOverrideMaterial(const ZaDgElementId& id);
  virtual void setByLevelMaterial(const ZaDgElementId& id);
  virtual ZaString getOverrideMaterialName() const { return rec().getOverrideMaterialName(); }
  virtual void setOverrideMaterialName(const ZaString& name);
  virtual ZaString getOverrideMaterialPalette() const { return rec().getOverrideMaterialPalette(); }
  virtual void setOverrideMaterialPalette(const ZaString& palette);
  virtual ZaString getByLevelMaterialName() const { return rec().getByLevelMaterialName(); }
  virtual void setByLevelMaterialName(const ZaString& name);
  virtual ZaString getByLevelMaterialPalette() const { return rec().getByLevelMaterialPalette(); }
  virtual void setByLevelMaterialPalette(const ZaString& palette);
  /// The default level (entry id 64) refuses to be erased
  /// (eCannotBeErasedByCaller); it may be un-erased.
  ZaResult subErase(bool erasing) override;
  /// A level drawn as a layer: frozen (0x40000), off (0x80000), plottable
  /// (0x100000) and, for entry ids 0 and 64, the default layer (0x20000).
  /// Layer traits get the element colour (unless it is 0xFFFFFFFF), the
  /// element line style and the raw element line weight.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  virtual std::uint32_t getAssignedMaterialsCount() const { return rec().getAssignedMaterialsCount(); }
  /// {0, empty} for an index not below the count.
  virtual ZaDgAssignedMaterial getAssignedMaterial(std::uint32_t index) const { return rec().getAssignedMaterial(index); }
  // The changes of assigned materials need write access.
  virtual void setAssignedMaterial(std::uint32_t index, const ZaDgAssignedMaterial& material);
  virtual void addAssignedMaterial(const ZaDgAssignedMaterial& material);
  virtual void deleteAssignedMaterial(std::uint32_t index);
  /// The override colour's extended colour (packed method and value).
  virtual ZaCmEntityColor getTrueColorOverride() const;

 private:
  CDGLevel& rec() const { return *static_cast<CDGLevel*>(m_pImpl); }
  const ZaDgLevelData& data() const { return rec().data(); }
  bool flag(std::uint16_t mask) const { return (data().flags & mask) != 0; }
  void setFlag(std::uint16_t mask, bool on);
};
using ZaDgLevelTableRecordPtr = ZaSmartPtr<ZaDgLevelTableRecord>;

class ZaDgLevelTable : public ZaDgTable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgLevelTable);
  explicit ZaDgLevelTable(ZaDgElementImpl* record) : ZaDgTable(record) {}
  /// The first live level with this number, else null.
  ZaDgElementId getAtNumber(std::uint32_t number, bool unused = false) const;
  virtual bool getReadOnlyFlag() const;
  /// True for the level table of a reference attachment, false for a
  /// file's own.
  bool isXrefOverride() const { return rec().isXrefOverride(); }

 private:
  CDGLevelTable& rec() const { return *static_cast<CDGLevelTable*>(m_pImpl); }
};
using ZaDgLevelTablePtr = ZaSmartPtr<ZaDgLevelTable>;
