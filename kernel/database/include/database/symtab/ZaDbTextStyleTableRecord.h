// The text style record: fonts and text geometry, handed to drawing as a
// text style with its fonts loaded.
#pragma once

#include "runtime/gi/GiTextStyle.h"
#include "database/filedeps/ZaFileDependency.h"
#include "database/xref/ZaDbTextStyleFileDependency.h"
#include "database/root/ZaDbFileLiterals.h"
#include "database/objects/ZaDbFields.h"
#include "database/symtab/ZaDbSymbolTable.h"

class ZaResBuf;
class ZaDbTextStyleTableRecord;

/// What the text style's filers carry, taken from the record and given
/// back to it through its text style's setters. DWG and DXF file them in
/// the same order; the two flags are DWG bits (DXF has them in group 70),
/// and filers other than the file filer add the TrueType description.
struct ZaDbTextStyleFiled {
  std::uint8_t flags = 0;  // 0x01 shape file, 0x04 vertical
  double textSize = 0.0, xScale = 1.0, obliquingAngle = 0.0;
  std::uint8_t generationFlags = 0;
  double priorSize = 0.2;
  ZaString fileName, bigFontFileName;
  std::int32_t ttfFlags = 0;
  ZaString typeface;
  template <class Self, class V>
  static void fields(Self& r, V& v);
};

namespace ZaDbTextStyleTableRecordFields {
inline constexpr ZaDbFieldDecl kShapeFile{"shapeFile"};
inline constexpr ZaDbFieldDecl kVertical{"vertical"};
inline constexpr ZaDbFieldDecl kTextSize{"textSize", 40};
inline constexpr ZaDbFieldDecl kXScale{"xScale", 41};
inline constexpr ZaDbFieldDecl kObliquingAngle{"obliquingAngle", 50};
inline constexpr ZaDbFieldDecl kGenerationFlags{"generationFlags", 71};
inline constexpr ZaDbFieldDecl kPriorSize{"priorSize", 42};
inline constexpr ZaDbFieldDecl kFileName{"fileName", 3};
inline constexpr ZaDbFieldDecl kBigFontFileName{"bigFontFileName", 4};
/// The TrueType flags word and typeface, filed by filers other than the
/// file filer (files keep them in extended data).
inline constexpr ZaDbFieldDecl kTrueTypeDescription{"trueTypeDescription"};
}  // namespace ZaDbTextStyleTableRecordFields

template <class Self, class V>
void ZaDbTextStyleFiled::fields(Self& r, V& v) {
  using namespace ZaDbTextStyleTableRecordFields;
  v.bit(kShapeFile, r.flags, 0x01);
  v.bit(kVertical, r.flags, 0x04);
  v.real(kTextSize, r.textSize);
  v.real(kXScale, r.xScale);
  v.angle(kObliquingAngle, r.obliquingAngle);
  v.u8(kGenerationFlags, r.generationFlags);
  v.real(kPriorSize, r.priorSize);
  v.string(kFileName, r.fileName);
  v.string(kBigFontFileName, r.bigFontFileName);
  v.hook(kTrueTypeDescription);
}

/// Record of a text style; flag bit 1 marks a shape file.
class ZaDbTextStyleTableRecordImpl : public ZaDbSymbolTableRecordImpl {
 public:
  /// A shape-file record becomes "SHAPE|REF" when a reference is loaded,
  /// "SHAPE$c$REF" when it is bound, and unnamed when unmangled; other
  /// records take the common names.
  bool mangleName(ZaDbSymbolTableRecord* record, int cloneType, int mode, const ZaString& name, int counter,
                  const ZaString& xrefName) override;
  ZaGiTextStyle m_style;
  double m_priorSize = 0.2;
  /// The drawing's file dependency entries of the font and the big font.
  ZaDb::TextStyleFileDependency m_fontDependency;
  ZaDb::TextStyleFileDependency m_bigFontDependency;
  /// A font file as the file dependency list names it: with ".shx" added
  /// unless it is empty or has a '.' fourth from its end.
  static ZaString dependencyName(const ZaString& fileName);
  /// The font file the drawing depends on: for a TrueType style the file
  /// the host finds for the descriptor, else the descriptor's own; for a
  /// shape font its `dependencyName`.
  ZaString fontDependencyName(ZaDbDatabase* db) const;
  /// Advanced each time the record is closed after a change (not while new
  /// or while its database loads); text that lays itself out once keeps
  /// the value it saw.
  std::uint32_t m_changeCount = 0;

  /// Writes the TrueType description to `object`'s "ACAD" extended data
  /// (1000 typeface, 1071 flags word); with no typeface and flags 0 an
  /// existing entry of the application is removed.
  void setTTFXData(ZaDbObject* object) const;
  /// Takes the typeface (1000) and the flags word (1071) from `chain`; a
  /// later item overrides an earlier one.
  void setTtfParams(const ZaResBuf* chain);
  /// Bit 2 backwards, bit 4 upside down; other bits are ignored.
  void setGenerationFlags(int flags);
  int getGenerationFlags() const;
  /// A new record's values for the drawing's measurement: size 0, width 1,
  /// obliquing 0, no mirroring, prior size 0.2 (imperial) or 2.5 (metric).
  void setDefaultVar(int measurement);
  /// The number of shape `name` in the shape file of `styleId` (0 when the
  /// record is no shape file or has no such shape), and the other way round.
  static std::uint16_t shapeIndexByName(const ZaDbObjectId& styleId, const ZaString& name);
  static ZaString shapeNameByIndex(const ZaDbObjectId& styleId, std::uint16_t number);
  /// Last height not above 0, width factor outside 0.01..100, text size
  /// neither 0 nor above 1e-10: reported, repaired when the audit fixes.
  void audit(ZaAuditInfo* info) override;
  /// Annotative when its extended data says so.
  bool isAnnotative() const override { return isAnnotativeByXdata(); }
  /// A shape file takes any name (-1); a text style the common rule, with
  /// a leading "*" never allowed.
  int verifyName(const ZaString& name, bool allowAsterisk) const override;
  /// Nothing for a shape file, whose name may be empty; the common audit of
  /// the name otherwise.
  void verifyName(ZaAuditInfo* info) override;
  /// The common derivation; a shape file whose prefix names no block of
  /// the drawing is erased.
  void adjustXrefDependenceFromDXF(const ZaDbSymbolTable* blocks) override;
  bool isShapeFileRecord() const { return testFlag(1); }
};

/// A text style.
class ZaDbTextStyleTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbTextStyleTableRecord);
  ZaDbTextStyleTableRecord();

  ZaString fileName() const;
  void setFileName(const ZaString& name);
  ZaString bigFontFileName() const;
  void setBigFontFileName(const ZaString& name);
  double textSize() const;
  void setTextSize(double size);
  double xScale() const;
  void setXScale(double scale);
  double obliquingAngle() const;
  void setObliquingAngle(double angle);
  bool isShapeFile() const;
  void setIsShapeFile(bool shape);
  /// Vertical text; the setter also keeps record flag 4.
  bool isVertical() const;
  void setIsVertical(bool vertical);
  /// The last text height used with the style; the setter throws
  /// eInvalidInput for a value not above 0 before the open check.
  double priorSize() const;
  void setPriorSize(double size);
  /// Generation flag 2: mirrored in X.
  bool isBackwards() const;
  void setIsBackwards(bool backwards);
  /// Generation flag 4: mirrored in Y.
  bool isUpsideDown() const;
  void setIsUpsideDown(bool upsideDown);
  /// The TrueType description: typeface, bold, italic, character set and
  /// pitch and family.
  void font(ZaString& typeface, bool& bold, bool& italic, int& charset, int& pitchAndFamily) const;
  /// A TrueType font: the description, the font file the host finds for it
  /// (its name only, without folders) and the "ACAD" extended data.
  void setFont(const ZaString& typeface, bool bold, bool italic, int charset, int pitchAndFamily);
  /// Stores the chain; a style without typeface then takes its TrueType
  /// description from the "ACAD" extended data.
  void setXData(const ZaResBuf* chain) override;
  /// The common read, then (file filers) the TrueType description from the
  /// "ACAD" extended data.
  ZaResult dxfIn(ZaDbDxfFiler* filer) override;
  /// The drawing's standard style and the current style (TEXTSTYLE) cannot
  /// be erased (eCannotBeErasedByCaller).
  ZaResult subErase(bool erasing) override;

  /// The style with its fonts loaded through the database's font services.
  ZaGiTextStyle textStyle() const;
  /// Text style traits get the loaded style.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
  /// The change counter (see ZaDbTextStyleTableRecordImpl::m_changeCount).
  std::uint32_t changeCount() const;
  void subClose() override;

  /// Shape and vertical flags, size, width, obliquing, generation flags,
  /// prior size, font and big font; filers other than the file filer add
  /// the TrueType flags and typeface, which files keep in the "ACAD"
  /// extended data (1000 typeface, 1071 flags).
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Groups 40 size, 41 width, 50 obliquing, 71 generation (2 backward,
  /// 4 upside down), 42 last height, 3 font and 4 big font.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// R12 DXF: name and flags, then the same groups.
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;
  /// The values the filers carry, and their return to the record; with
  /// `before`, file names only when they changed, since setting one drops
  /// the typeface.
  ZaDbTextStyleFiled filed() const;
  void setFiled(const ZaDbTextStyleFiled& filed, const ZaDbTextStyleFiled* before);

  ZaDbTextStyleTableRecordImpl* styleImpl() const {
    return static_cast<ZaDbTextStyleTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }

 protected:
  /// A shape file may have no name.
  bool allowsEmptyDxfName() const override;

 public:
  /// Empty for a shape file (DXF writes it without a name), else the name.
  ZaString getDxfName() const override;
};

/// Fills `style` with the record's style, its fonts loaded once (under the
/// record's lock) and its name as the style name. A null record loads the
/// caller's style without a drawing; an id that opens no text style leaves
/// `style` as it is.
void giFromDbTextStyle(const ZaDbTextStyleTableRecord* record, ZaGiTextStyle& style);
void giFromDbTextStyle(const ZaDbObjectId& styleId, ZaGiTextStyle& style);
/// The same as a new value: a null record gives a default style loaded
/// without a drawing, an id that opens no text style a default style
/// without fonts loaded.
ZaGiTextStyle giTextStyleFromDb(const ZaDbTextStyleTableRecord* record);
ZaGiTextStyle giTextStyleFromDb(const ZaDbObjectId& styleId);

/// Record of a registered application: a byte of its own that files keep
/// (DXF group 71) and nothing reads a meaning into.
class ZaDbRegAppTableRecordImpl : public ZaDbSymbolTableRecordImpl {
 public:
  std::uint8_t m_extraByte = 0;
  /// A registered application keeps its name whatever the cloning.
  bool mangleName(ZaDbSymbolTableRecord*, int, int, const ZaString&, int, const ZaString&) override { return false; }
};

/// A registered application: the name under which extended data is kept.
class ZaDbRegAppTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbRegAppTableRecord);
  ZaDbRegAppTableRecord();
  /// The drawing's own application ("ACAD") cannot be erased.
  ZaResult subErase(bool erasing) override;
  /// The record's one field: DWG files and DXF readers take it, DXF
  /// writers leave it out.
  template <class Self, class V>
  static void fields(Self& r, V&& v) {
    v.u8(kExtraByte, r.regAppImpl()->m_extraByte);
  }
  static constexpr ZaDbFieldDecl kExtraByte{"extraByte", 71};
  /// The common fields and the extra byte, for every filer.
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Groups 2, 70 and 71 (the extra byte, not written back);
  /// eInvalidSymbolTableName without 2, eInvalidSymTableFlag without 70.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;

  ZaDbRegAppTableRecordImpl* regAppImpl() const {
    return static_cast<ZaDbRegAppTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }
};
