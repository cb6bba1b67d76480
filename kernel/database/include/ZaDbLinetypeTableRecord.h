// The linetype record: a named dash pattern that fills the linetype
// traits of drawing.
#pragma once

#include "GiLinetype.h"
#include "ZaDbSymbolTable.h"

/// Record of a linetype.
class ZaDbLinetypeTableRecordImpl : public ZaDbSymbolTableRecordImpl {
 public:
  ZaString m_comments;
  double m_patternLength = 0.0;
  /// 'A': the pattern is scaled to fit; 'S' otherwise.
  std::uint8_t m_alignment = 'A';
  ZaGiLinetypeDashArray m_dashes;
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
  double patternLength() const;
  void setPatternLength(double length);
  bool isScaledToFit() const;
  void setIsScaledToFit(bool fit);
  int numDashes() const;
  /// Resizes the pattern (eInvalidInput outside 0 to 127); new dashes are
  /// zero-length.
  void setNumDashes(int count);
  /// The dash at `index` (eInvalidIndex outside the pattern).
  ZaGiLinetypeDash dashAt(int index) const;
  void setDashAt(int index, const ZaGiLinetypeDash& dash);
  const ZaGiLinetypeDashArray& dashes() const;

  /// Linetype traits get the dashes and the pattern length.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;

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
  ZaResult dwgInFileForm(ZaDbDwgFiler* filer);
  void dwgOutFileForm(ZaDbDwgFiler* filer) const;
  ZaResult checkXrefTextStyles(ZaDbDwgFiler* filer);
};
