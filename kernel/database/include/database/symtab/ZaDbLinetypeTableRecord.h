// The linetype record: a named dash pattern that fills the linetype
// traits of drawing.
#pragma once

#include <cmath>

#include "database/objects/ZaDbFields.h"
#include "gi/linetype/GiLinetype.h"
#include "database/symtab/ZaDbSymbolTable.h"

class ZaAuditInfo;

/// Record of a linetype.
class ZaDbLinetypeTableRecordImpl : public ZaDbSymbolTableRecordImpl {
 public:
  ZaString m_comments;
  double m_patternLength = 0.0;
  /// 'A': the pattern is scaled to fit; 'S' otherwise.
  std::uint8_t m_alignment = 'A';
  ZaGiLinetypeDashArray m_dashes;
  /// False after a length of 0 (within 1e-10) was set: the length is then
  /// the sum of the dash lengths until another one is set. The stored value
  /// is what files get.
  bool m_patternLengthValid = true;

  void setPatternLength(double length) {
    m_patternLength = length;
    m_patternLengthValid = !(std::fabs(length) <= 1e-10);
  }
  /// The stored length, or the dashes' absolute lengths summed.
  double patternLength() const;
  /// One dash, flags above 0xF, a continuous pattern with a length, and
  /// unprintable characters in the description; repaired when fixing.
  void audit(ZaAuditInfo* info) override;
  /// The drawing's "Continuous", "ByLayer" and "ByBlock" keep their names
  /// (a change of letter case only is allowed; else eInvalidInput).
  void setName(ZaDbSymbolTableRecord* record, const ZaString& name) override;

  /// Characters 1 to 31 of `text`, deleted when the audit fixes; when
  /// there was one, a "Description unprintable" report against `object`
  /// (with the text as left) and true.
  static bool fixUnprintableCharacters(ZaString& text, ZaAuditInfo* info, const ZaDbObject* object);
};

/// A linetype: up to 127 dashes, each a signed length that may carry a
/// shape or a text.
class ZaDbLinetypeTableRecord : public ZaDbSymbolTableRecord {
 public:
  ZA_DECLARE_MEMBERS(ZaDbLinetypeTableRecord);
  ZaDbLinetypeTableRecord();

  static constexpr int kMaxDashes = 127;

  ZaString comments() const;
  void setComments(const ZaString& text);
  /// The stored length; after a length of 0 was set, the sum of the
  /// dashes' absolute lengths.
  double patternLength() const;
  void setPatternLength(double length);
  bool isScaledToFit() const;
  void setIsScaledToFit(bool fit);
  int numDashes() const;
  /// Resizes the pattern (eInvalidInput outside 0 to 127) and resets every
  /// dash, kept ones included: set the count first, then the dashes.
  void setNumDashes(int count);
  /// The dash at `index` (eInvalidIndex outside the pattern).
  ZaGiLinetypeDash dashAt(int index) const;
  void setDashAt(int index, const ZaGiLinetypeDash& dash);
  const ZaGiLinetypeDashArray& dashes() const;

  /// Fields of one dash. These throw eInvalidIndex for an index outside
  /// the pattern before the open check.
  double dashLengthAt(int index) const;
  /// Leaves the pattern length as it is.
  void setDashLengthAt(int index, double length);
  ZaDbObjectId shapeStyleAt(int index) const;
  void setShapeStyleAt(int index, const ZaDbObjectId& styleId);
  /// The shape number of a shape dash, 0 for any other dash.
  std::uint16_t shapeNumberAt(int index) const;
  /// Makes the dash a shape dash; a text it held stays but is ignored.
  void setShapeNumberAt(int index, std::uint16_t shapeNumber);
  ZaGeVector2d shapeOffsetAt(int index) const;
  void setShapeOffsetAt(int index, const ZaGeVector2d& offset);
  double shapeScaleAt(int index) const;
  void setShapeScaleAt(int index, double scale);

  /// Fields of one dash. These check the open state first, then throw
  /// eInvalidIndex for an index outside the pattern.
  double shapeRotationAt(int index) const;
  void setShapeRotationAt(int index, double rotation);
  /// The rotation is absolute, not along the curve.
  bool shapeIsUcsOrientedAt(int index) const;
  void setShapeIsUcsOrientedAt(int index, bool oriented);
  bool shapeIsUprightAt(int index) const;
  void setShapeIsUprightAt(int index, bool upright);
  /// The stored text, whatever the flags say.
  ZaString textAt(int index) const;
  /// A non-empty text makes the dash a text dash; an empty one only
  /// clears the text mark.
  void setTextAt(int index, const ZaString& text);

  /// The drawing's "Continuous", "ByLayer", "ByBlock" and current linetype
  /// (CELTYPE) cannot be erased.
  ZaResult subErase(bool erasing) override;
  /// Linetype traits get the dashes and the pattern length.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;

  /// The record's DWG fields in file order; the dashes follow them (a
  /// count, then the file or the short form).
  template <class Self, class V>
  static void dwgFields(Self& r, V& v);
  /// The DXF groups in file order, the same in the R12 form; the dash count
  /// and the dashes are hooks.
  template <class Self, class V>
  static void dxfFields(Self& r, V& v);

  /// File filers: dashes of seven fields each, then the text area of
  /// the text dashes (256 bytes of 8-bit text up to R2004, always; 512
  /// bytes of 16-bit units after, only when a dash holds text). Other
  /// filers: the short per-dash form with the texts inline. An
  /// xref-dependent record with a text dash without style is renamed and
  /// emptied by a fixing audit, otherwise erased (eWasErased).
  ZaResult dwgInFields(ZaDbDwgFiler* filer) override;
  ZaResult dwgOutFields(ZaDbDwgFiler* filer) const override;
  /// Groups 3, 72, 73, 40 and the first 12 dashes (49, 74; 75, 340, 46,
  /// 50, 44, 45 and 9 for a shape or text). Reading keeps at most 127.
  ZaResult dxfInFields(ZaDbDxfFiler* filer) override;
  ZaResult dxfOutFields(ZaDbDxfFiler* filer) const override;
  /// R12 DXF: name and flags, 3, 72, 73, 40 and the lengths (49) of the
  /// first 12 dashes. Reading sizes the dashes by group 73 (at most 127); a
  /// length beyond that throws ZaError_InvalidIndex.
  void dxfOutFields_R12(ZaDbDxfFiler* filer) const override;
  ZaResult dxfInFields_R12(ZaDbDxfFiler* filer) override;

  ZaDbLinetypeTableRecordImpl* linetypeImpl() const {
    return static_cast<ZaDbLinetypeTableRecordImpl*>(ZaDbSystemInternals::getImpl(this));
  }
 private:
  const ZaGiLinetypeDash& checkedDash(int index) const;
  ZaGiLinetypeDash& writableDash(int index);
  const ZaGiLinetypeDash& openedDash(int index) const;
  ZaGiLinetypeDash& openedWritableDash(int index);
  ZaResult dwgInFileForm(ZaDbDwgFiler* filer);
  void dwgOutFileForm(ZaDbDwgFiler* filer) const;
  ZaResult checkXrefTextStyles(ZaDbDwgFiler* filer);
};

namespace ZaDbLinetypeTableRecordFields {
inline constexpr ZaDbFieldDecl kComments = zaDbDxfAlways({"comments", 3});
inline constexpr ZaDbFieldDecl kPatternLength = zaDbDxfAlways({"patternLength", 40});
inline constexpr ZaDbFieldDecl kAlignment = zaDbDxfAlways({"alignment", 72});
inline constexpr ZaDbFieldDecl kDashCount{"dashCount", 73};
/// Each dash begins with its length.
inline constexpr ZaDbFieldDecl kDashLength{"dashLength", 49};
}  // namespace ZaDbLinetypeTableRecordFields

template <class Self, class V>
void ZaDbLinetypeTableRecord::dwgFields(Self& r, V& v) {
  using namespace ZaDbLinetypeTableRecordFields;
  ZaDbLinetypeTableRecordImpl* impl = r.linetypeImpl();
  v.string(kComments, impl->m_comments);
  v.real(kPatternLength, impl->m_patternLength);
  v.u8(kAlignment, impl->m_alignment);
}

template <class Self, class V>
void ZaDbLinetypeTableRecord::dxfFields(Self& r, V& v) {
  using namespace ZaDbLinetypeTableRecordFields;
  ZaDbLinetypeTableRecordImpl* impl = r.linetypeImpl();
  v.string(kComments, impl->m_comments);
  v.u8(kAlignment, impl->m_alignment);
  v.hook(kDashCount);
  v.real(kPatternLength, impl->m_patternLength);
  v.hook(kDashLength);
}
