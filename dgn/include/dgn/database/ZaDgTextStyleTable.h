// The text styles of a design file: the text style records (type 95,
// subtype 3) with their inheritance from the parent chain and their
// override bits, and the text style table (type 96, subtype 3) with the
// default text style that entry id 0 and its name stand for, carried in the
// table's XAttribute 0x586B0001.
#pragma once

#include <cstdint>

#include "dgn/database/ZaDgTable.h"
#include "dgn/database/ZaDgTextStyleData.h"
#include "dgn/elements/text/ZaDgTextEnums.h"
#include "dgn/elements/text/ZaDgTextExtendedProperties.h"
#include "dgn/elements/text/ZaDgTextStyleOverrideFlags.h"

class ZaDgDatabase;
class ZaFont;
class ZaGiTextStyle;

/// A text style. Value getters inherit: a property the style does not
/// override comes from the nearest style up the parent chain that does (or
/// that has no parent); a chain that loops stops at the first style met
/// twice and answers with that style's own value. A style with a parent and
/// no database throws ZaError(eInvalidInput) from an inheriting getter.
/// Setters need write access; on a style with a parent they set the
/// property's override bit.
class ZaDgTextStyleTableRecord : public ZaDgTableRecord, public ZaDgTextStyleOverrideFlags {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgTextStyleTableRecord);
  explicit ZaDgTextStyleTableRecord(ZaDgElementImpl* record) : ZaDgTableRecord(record) {}

  std::uint32_t getEntryId() const { return rec().getEntryId(); }
  virtual std::uint32_t getParentTextStyleEntryId() const { return rec().GetParentTextStyleID(); }
  /// Throws ZaError(eInvalidInput) for an entry id the database's table
  /// does not know (the parent stays), or one whose chain comes back to
  /// this style.
  virtual void setParentTextStyleEntryId(std::uint32_t entryId);

  virtual std::uint32_t getFontEntryId() const { return inheritU(0, &CDGTextStyle::GetFontID); }
  virtual void setFontEntryId(std::uint32_t v) { setU(0, &CDGTextStyle::SetFontID, v); }
  virtual std::uint32_t getShxBigFontId() const { return inheritU(1, &CDGTextStyle::GetShxBigFontID); }
  virtual void setShxBigFontId(std::uint32_t v) { setU(1, &CDGTextStyle::SetShxBigFontID, v); }
  virtual double getTextWidth() const { return inheritD(2, &CDGTextStyle::GetTextWidth); }
  virtual void setTextWidth(double v) { setD(2, &CDGTextStyle::SetTextWidth, v); }
  virtual double getTextHeight() const { return inheritD(3, &CDGTextStyle::GetTextHeight); }
  virtual void setTextHeight(double v) { setD(3, &CDGTextStyle::SetTextHeight, v); }
  virtual double getSlant() const { return inheritD(4, &CDGTextStyle::GetSlant); }
  virtual void setSlant(double v);
  virtual double getLineSpacing() const { return inheritD(5, &CDGTextStyle::GetLineSpacing); }
  virtual void setLineSpacing(double v) { setD(5, &CDGTextStyle::SetLineSpacing, v); }
  virtual double getUnderlineOffset() const { return inheritD(7, &CDGTextStyle::GetUnderlineOffset); }
  virtual void setUnderlineOffset(double v) { setD(7, &CDGTextStyle::SetUnderlineOffset, v); }
  virtual double getOverlineOffset() const { return inheritD(8, &CDGTextStyle::GetOverlineOffset); }
  virtual void setOverlineOffset(double v) { setD(8, &CDGTextStyle::SetOverlineOffset, v); }
  virtual ZaDg::TextJustification getJustification() const {
    return ZaDg::TextJustification(inheritU(9, &CDGTextStyle::GetJustification));
  }
  virtual void setJustification(ZaDg::TextJustification v) { setU(9, &CDGTextStyle::SetJustification, v); }
  virtual ZaDg::TextJustification getTextNodeJustification() const {
    return ZaDg::TextJustification(inheritU(10, &CDGTextStyle::GetTextNodeJustification));
  }
  virtual void setTextNodeJustification(ZaDg::TextJustification v) {
    setU(10, &CDGTextStyle::SetTextNodeJustification, v);
  }
  virtual std::uint32_t getLineLength() const { return inheritU(11, &CDGTextStyle::GetLineLength); }
  virtual void setLineLength(std::uint32_t v) { setU(11, &CDGTextStyle::SetLineLength, v); }
  /// A combination of directions comes as stored.
  virtual ZaDg::TextDirection getTextDirection() const {
    return ZaDg::TextDirection(inheritU(12, &CDGTextStyle::GetTextDirection));
  }
  virtual void setTextDirection(ZaDg::TextDirection v) { setU(12, &CDGTextStyle::SetTextDirection, v); }
  virtual std::uint32_t getBackgroundLineStyleEntryId() const { return inheritU(21, &CDGTextStyle::GetBackgroundLineStyleID); }
  virtual void setBackgroundLineStyleEntryId(std::uint32_t v) { setU(21, &CDGTextStyle::SetBackgroundLineStyleID, v); }
  virtual std::uint32_t getBackgroundLineWeight() const { return inheritU(22, &CDGTextStyle::GetBackgroundLineWeight); }
  virtual void setBackgroundLineWeight(std::uint32_t v) { setU(22, &CDGTextStyle::SetBackgroundLineWeight, v); }
  virtual std::uint32_t getBackgroundColorIndex() const { return inheritU(23, &CDGTextStyle::GetBackgroundLineColor); }
  virtual void setBackgroundColorIndex(std::uint32_t v) { setU(23, &CDGTextStyle::SetBackgroundLineColor, v); }
  virtual std::uint32_t getBackgroundFillColorIndex() const { return inheritU(24, &CDGTextStyle::GetBackgroundFillColor); }
  virtual void setBackgroundFillColorIndex(std::uint32_t v) { setU(24, &CDGTextStyle::SetBackgroundFillColor, v); }
  virtual ZaGePoint2d getBackgroundBorder() const { return inheritP(25, &CDGTextStyle::GetBackgroundBorder); }
  virtual void setBackgroundBorder(const ZaGePoint2d& v) { setP(25, &CDGTextStyle::SetBackgroundBorder, v); }
  virtual std::uint32_t getUnderlineLineWeight() const { return inheritU(27, &CDGTextStyle::GetUnderlineLineWeight); }
  virtual void setUnderlineLineWeight(std::uint32_t v) { setU(27, &CDGTextStyle::SetUnderlineLineWeight, v); }
  virtual std::uint32_t getUnderlineColorIndex() const { return inheritU(28, &CDGTextStyle::GetUnderlineLineColor); }
  virtual void setUnderlineColorIndex(std::uint32_t v) { setU(28, &CDGTextStyle::SetUnderlineLineColor, v); }
  virtual std::uint32_t getOverlineLineWeight() const { return inheritU(30, &CDGTextStyle::GetOverlineLineWeight); }
  virtual void setOverlineLineWeight(std::uint32_t v) { setU(30, &CDGTextStyle::SetOverlineLineWeight, v); }
  virtual std::uint32_t getOverlineColorIndex() const { return inheritU(31, &CDGTextStyle::GetOverlineLineColor); }
  virtual void setOverlineColorIndex(std::uint32_t v) { setU(31, &CDGTextStyle::SetOverlineLineColor, v); }
  virtual ZaGePoint2d getLineOffset() const { return inheritP(32, &CDGTextStyle::GetLineOffset); }
  virtual void setLineOffset(const ZaGePoint2d& v) { setP(32, &CDGTextStyle::SetLineOffset, v); }
  virtual std::uint32_t getOverlineLineStyleEntryId() const { return inheritU(34, &CDGTextStyle::GetOverlineLineStyleID); }
  virtual void setOverlineLineStyleEntryId(std::uint32_t v) { setU(34, &CDGTextStyle::SetOverlineLineStyleID, v); }
  virtual std::uint32_t getUnderlineLineStyleEntryId() const { return inheritU(35, &CDGTextStyle::GetUnderlineLineStyleID); }
  virtual void setUnderlineLineStyleEntryId(std::uint32_t v) { setU(35, &CDGTextStyle::SetUnderlineLineStyleID, v); }
  virtual std::uint32_t getColorIndex() const { return inheritU(36, &CDGTextStyle::GetColor); }
  virtual void setColorIndex(std::uint32_t v);
  /// Flag bits 14-15 (0 to 3), inherited under override bit 40.
  virtual ZaDgTextExtendedProperties::LineSpacingType getLineSpacingType() const;
  /// Stores the low two bits of the value.
  virtual void setLineSpacingType(ZaDgTextExtendedProperties::LineSpacingType type);
  virtual double getInterCharacter() const { return inheritD(43, &CDGTextStyle::GetIntercharSpacing); }
  virtual void setInterCharacter(double v) { setD(43, &CDGTextStyle::SetIntercharSpacing, v); }

  // Flags: the style's own bits, never inherited; setting one on a style
  // with a parent sets its override bit (none for the shape-file flag).
  bool getUnderlineFlag() const { return flag(0x1); }
  void setUnderlineFlag(bool on) { setFlag(0x1, 13, on); }
  bool getOverlineFlag() const { return flag(0x2); }
  void setOverlineFlag(bool on) { setFlag(0x2, 14, on); }
  bool getItalicsFlag() const { return flag(0x4); }
  void setItalicsFlag(bool on) { setFlag(0x4, 15, on); }
  bool getBoldFlag() const { return flag(0x8); }
  void setBoldFlag(bool on) { setFlag(0x8, 16, on); }
  bool getSuperscriptFlag() const { return flag(0x10); }
  void setSuperscriptFlag(bool on) { setFlag(0x10, 17, on); }
  bool getSubscriptFlag() const { return flag(0x20); }
  void setSubscriptFlag(bool on) { setFlag(0x20, 18, on); }
  bool getBackgroundFlag() const { return flag(0x40); }
  void setBackgroundFlag(bool on) { setFlag(0x40, 20, on); }
  bool getOverlineStyleFlag() const { return flag(0x80); }
  void setOverlineStyleFlag(bool on) { setFlag(0x80, 29, on); }
  bool getUnderlineStyleFlag() const { return flag(0x100); }
  void setUnderlineStyleFlag(bool on) { setFlag(0x100, 26, on); }
  bool getFixedSpacingFlag() const { return flag(0x200); }
  void setFixedSpacingFlag(bool on) { setFlag(0x200, 19, on); }
  bool getFractionsFlag() const { return flag(0x400); }
  void setFractionsFlag(bool on) { setFlag(0x400, 33, on); }
  bool getColorFlag() const { return flag(0x800); }
  void setColorFlag(bool on) { setFlag(0x800, 38, on); }
  bool getZevuIntercharSpacingFlag() const { return flag(0x1000); }
  void setZevuIntercharSpacingFlag(bool on) { setFlag(0x1000, 43, on); }
  bool getFullJustificationFlag() const { return flag(0x2000); }
  void setFullJustificationFlag(bool on) { setFlag(0x2000, 39, on); }
  bool getZevuShapeFileFlag() const { return flag(0x10000); }
  void setZevuShapeFileFlag(bool on) { setFlag(0x10000, 64, on); }

  /// Fills a drawing text style from the effective values: the font of
  /// `getFontEntryId` through the font table with its fallbacks (a TrueType
  /// font as typeface with bold and italic, others as font file), the SHX big
  /// font, size, width factor (when the height is not 0), underline and
  /// overline, the slant when italic, backward, upside-down or vertical for
  /// those directions alone, the name. Without any font: the fast font,
  /// size 1, width factor 1.
  virtual void getGiTextStyle(ZaGiTextStyle& style) const;
  /// Hands the drawing text style, its fonts loaded through the font
  /// services when the style has a database, to traits that take a text
  /// style. Throws ZaError(eNotOpenForRead) on a style not open.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;

  /// The override bit of its number, 0 to 43 (word 1's bits, then word 2's).
  bool getOverrideFlag(unsigned bit) const { return bit < 64 && ((rec().data().overrideFlags >> bit) & 1u); }
  void setOverrideFlag(unsigned bit, bool on);

  CDGTextStyle& rec() const { return *static_cast<CDGTextStyle*>(m_pImpl); }

 protected:
  bool overrideBit(int word, int bit) const override { return getOverrideFlag(unsigned((word - 1) * 32 + bit)); }
  void setOverrideBit(int word, int bit, bool on) override { setOverrideFlag(unsigned((word - 1) * 32 + bit), on); }

 private:
  /// The style that gives the value under override bit `bit`; `keep`
  /// holds the record it belongs to open.
  const CDGTextStyle& source(unsigned bit, ZaSmartPtr<ZaDgTextStyleTableRecord>& keep) const;
  template <class T>
  T inherit(unsigned bit, T (CDGTextStyle::*get)() const) const {
    ZaSmartPtr<ZaDgTextStyleTableRecord> keep;
    return (source(bit, keep).*get)();
  }
  std::uint32_t inheritU(unsigned bit, std::uint32_t (CDGTextStyle::*get)() const) const { return inherit(bit, get); }
  double inheritD(unsigned bit, double (CDGTextStyle::*get)() const) const { return inherit(bit, get); }
  ZaGePoint2d inheritP(unsigned bit, ZaGePoint2d (CDGTextStyle::*get)() const) const { return inherit(bit, get); }
  void setU(unsigned bit, void (CDGTextStyle::*set)(std::uint32_t), std::uint32_t v);
  void setD(unsigned bit, void (CDGTextStyle::*set)(double), double v);
  void setP(unsigned bit, void (CDGTextStyle::*set)(const ZaGePoint2d&), const ZaGePoint2d& v);
  void markOverride(unsigned bit);
  bool flag(std::uint32_t mask) const { return (rec().data().flags & mask) != 0; }
  void setFlag(std::uint32_t mask, unsigned overrideBit, bool on);
};
using ZaDgTextStyleTableRecordPtr = ZaSmartPtr<ZaDgTextStyleTableRecord>;

/// A text style that carries its font object ready made (the symbols of
/// line styles are drawn through such styles): its drawing text style uses
/// that font as a shape font instead of loading one. No element of a file
/// has this class.
class ZaDgTextStyleTableRecordEx : public ZaDgTextStyleTableRecord {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgTextStyleTableRecordEx);
  explicit ZaDgTextStyleTableRecordEx(ZaDgElementImpl* record);
  ~ZaDgTextStyleTableRecordEx() override;

  /// The held font, null when none.
  ZaSmartPtr<ZaFont> getFont() const;
  /// Holds `font` (null drops the held one); no write access needed.
  void setFont(const ZaSmartPtr<ZaFont>& font);
  void getGiTextStyle(ZaGiTextStyle& style) const override;
  /// As the base record, except that a style with a database that is not
  /// preloaded gets the held font as its shape font instead of loading.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;

 private:
  ZaSmartPtr<ZaFont> m_font;
};
using ZaDgTextStyleTableRecordExPtr = ZaSmartPtr<ZaDgTextStyleTableRecordEx>;

/// The table's record: the default text style held by a private stub.
class CDGTextStyleTable : public EUniqueNameTable {
 public:
  CDGTextStyleTable();
  ~CDGTextStyleTable() override;
  /// Adds as a complex element does; a text style is then found by its
  /// name and entry id.
  void add(ZaDgElement* record) override;
  /// The default style opened in `mode`; null without one.
  ZaDgTextStyleTableRecordPtr getDefaultTextStyle(ZaDg::OpenMode mode = ZaDg::kForRead) const;
  /// A copy of `record` becomes the default (a height of 0 keeps the old
  /// default's height). Throws eAlreadyInDb for a record of another
  /// database.
  void setDefaultTextStyle(const ZaDgTextStyleTableRecordPtr& record);
  /// The default style's id; null without one.
  ZaDgElementId defaultId() const { return ZaDgElementId(m_defaultStub); }
  /// Takes the default style from the table's XAttribute 0x586B0001, when
  /// it has one whose record reads as a text style.
  void readDefaultFromXAttributes();
  /// A new table of a database: the header's active text style takes the
  /// host's default text size as height and width, then the default style
  /// is made sound.
  void initialize() override;
  /// Gives the default style the table's database and, when its height is
  /// 0, the host's default text size as height and width; without a default
  /// one is made from the header's active text style. Throws eAlreadyInDb
  /// for a default of another database.
  virtual void correctDefaultTextStyleByDatabase(ZaDgDatabase* database);
  ZaRxObject* tableDatabase() const;

 private:
  void dropDefault();
  void adoptDatabase(ZaDgTextStyleTableRecord& style) const;
  ZaDbStub* m_defaultStub = nullptr;
};

class ZaDgTextStyleTable : public ZaDgTable {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgTextStyleTable);
  explicit ZaDgTextStyleTable(ZaDgElementImpl* record) : ZaDgTable(record) {}
  /// The record of a name; the default style's name gives the default
  /// when no record has it.
  ZaDgElementId getAt(const ZaString& name, bool getErased = false) const override;
  /// Entry id 0 is the default style.
  ZaDgElementId getAt(std::uint32_t entryId, bool getErased = false) const override;
  /// Adds under the first free entry id from 1, reviving an erased record
  /// of the same name. Throws eEmptyRecordName, eDuplicateRecordName, and
  /// with `checkData` eInvalidInput for an unknown parent or a font number
  /// outside 0-255 without a font record.
  void add(const ZaDgTableRecordPtr& record, bool checkData = false) override;
  virtual ZaDgTextStyleTableRecordPtr getDefaultData(ZaDg::OpenMode mode = ZaDg::kForRead) const;
  /// Copies the record's data into the design-file header's active text
  /// style (keeping the header's height for a record of height 0) and makes
  /// the record the default; nothing for a null record.
  virtual void setDefaultData(const ZaDgTextStyleTableRecordPtr& record);
  CDGTextStyleTable* styleTable() const { return static_cast<CDGTextStyleTable*>(m_pImpl); }
};
using ZaDgTextStyleTablePtr = ZaSmartPtr<ZaDgTextStyleTable>;

/// A copy of a record made through its stored form, resident nowhere.
/// Throws ZaError_NotThatKindOfClass when the copy does not read back as a
/// text style.
ZaDgTextStyleTableRecordPtr zadgCopyTextStyleRecord(const ZaDgTextStyleTableRecord& record);

/// Called by the database when it files a text style table read from a
/// file: the default style comes from the table's XAttribute.
void zadgTextStyleTableLoaded(ZaDgTable* table);
