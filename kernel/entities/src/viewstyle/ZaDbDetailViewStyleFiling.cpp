// The detail view style's DWG fields and DXF groups, which come in
// different orders (the DXF record moves the arrow symbol ahead of the
// reserved text, the identifier offset and the placement).
#include "entities/viewstyle/ZaDbDetailViewStyle.h"

#include "ZaDbViewStyleDxf.h"
#include "database/filing/ZaDbDwgFiler.h"
#include "database/root/ZaDbFileLiterals.h"

namespace vlit = ZaDbFileLiterals::ViewStyle;

// Reads and writes the detail part of a style, in DWG as a bare run of values and in DXF as group
// codes. The four public methods run the base class's filing first and stop if it fails, then
// handle this class's own version word or subclass marker, and only then pass the filer to the
// matching routine of the implementation object. Each read routine must follow its write partner
// step by step, since a DWG value carries no tag and the DXF codes repeat. A field added to one
// side therefore has to be added to the other at the same position.
void ZaDbDetailViewStyleImpl::dwgInDetail(ZaDbDwgFiler* filer) {
  m_detailFlags = filer->rdInt32();
  m_identifierStyle = filer->rdHardPointerId();
  m_identifierColor.dwgIn(filer);
  m_identifierHeight = filer->rdDouble();
  m_reservedText = filer->rdString();
  m_identifierOffset = filer->rdDouble();
  // The placement takes one byte, while the flags, line weights, attachment and alignment take 32
  // bits. Another width here would shift the values after it.
  m_identifierPlacement = filer->rdInt8();
  m_arrowSymbol = filer->rdHardPointerId();
  m_arrowSymbolColor.dwgIn(filer);
  m_arrowSymbolSize = filer->rdDouble();
  m_boundaryLinetype = filer->rdHardPointerId();
  m_boundaryLineWeight = ZaDb::LineWeight(filer->rdInt32());
  m_boundaryColor.dwgIn(filer);
  m_labelTextStyle = filer->rdHardPointerId();
  m_labelTextColor.dwgIn(filer);
  m_labelTextHeight = filer->rdDouble();
  m_labelAttachment = filer->rdInt32();
  m_labelOffset = filer->rdDouble();
  m_labelAlignment = filer->rdInt32();
  m_labelPattern = filer->rdString();
  m_connectionLinetype = filer->rdHardPointerId();
  m_connectionLineWeight = ZaDb::LineWeight(filer->rdInt32());
  m_connectionColor.dwgIn(filer);
  m_borderLinetype = filer->rdHardPointerId();
  m_borderLineWeight = ZaDb::LineWeight(filer->rdInt32());
  m_borderColor.dwgIn(filer);
  m_modelEdge = filer->rdInt8();
  // In-memory filers (copy, undo) carry one more word.
  if (filer->filerType() != ZaDb::kFileFiler) filer->rdInt16();
}

void ZaDbDetailViewStyleImpl::dwgOutDetail(ZaDbDwgFiler* filer) const {
  filer->wrInt32(m_detailFlags);
  filer->wrHardPointerId(m_identifierStyle);
  m_identifierColor.dwgOut(filer);
  filer->wrDouble(m_identifierHeight);
  filer->wrString(m_reservedText);
  filer->wrDouble(m_identifierOffset);
  // Narrowed to one byte, so a value has to lie within -128 to 127 to come back unchanged.
  filer->wrInt8(std::int8_t(m_identifierPlacement));
  filer->wrHardPointerId(m_arrowSymbol);
  m_arrowSymbolColor.dwgOut(filer);
  filer->wrDouble(m_arrowSymbolSize);
  filer->wrHardPointerId(m_boundaryLinetype);
  filer->wrInt32(m_boundaryLineWeight);
  m_boundaryColor.dwgOut(filer);
  filer->wrHardPointerId(m_labelTextStyle);
  m_labelTextColor.dwgOut(filer);
  filer->wrDouble(m_labelTextHeight);
  filer->wrInt32(m_labelAttachment);
  filer->wrDouble(m_labelOffset);
  filer->wrInt32(m_labelAlignment);
  filer->wrString(m_labelPattern);
  filer->wrHardPointerId(m_connectionLinetype);
  filer->wrInt32(m_connectionLineWeight);
  m_connectionColor.dwgOut(filer);
  filer->wrHardPointerId(m_borderLinetype);
  filer->wrInt32(m_borderLineWeight);
  m_borderColor.dwgOut(filer);
  filer->wrInt8(std::int8_t(m_modelEdge));
  // Partner of the extra word read at the end of dwgInDetail(). Both sides use the same filer
  // test; if only one did, a copy or undo stream would be out of step from here on.
  if (filer->filerType() != ZaDb::kFileFiler) filer->wrInt16(0);
}

ZaResult ZaDbDetailViewStyleImpl::dxfInDetail(ZaDbDxfFiler* filer) {
  constexpr auto byLayer = ZaCmEntityColor::kByLayer;
  // The reader wraps the filer for the whole sequence. No step is checked on its own here; the
  // outcome is collected once through result() at the end.
  ZaDbViewStyleDxfReader r(filer);
  r.expect(70, 0);
  r.expect(71, 0);
  r.rd(90, m_detailFlags);
  // Groups with code 71 number the sections: 0 before the flags, 1 before identifier and arrow, 2
  // before the boundary, 3 before the label and 4 before the connection line.
  r.expect(71, 1);
  r.rd(340, m_identifierStyle);
  r.color(m_identifierColor, byLayer);
  // Code 40 occurs five times in this record, for identifier height, arrow size, identifier
  // offset, label height and label offset, so position and not code tells them apart.
  r.rd(40, m_identifierHeight);
  r.rd(340, m_arrowSymbol);
  r.color(m_arrowSymbolColor, byLayer);
  r.rd(40, m_arrowSymbolSize);
  r.rd(300, m_reservedText);
  r.rd(40, m_identifierOffset);
  r.rdInt8(280, m_identifierPlacement);
  r.expect(71, 2);
  r.rd(340, m_boundaryLinetype);
  r.rd(90, m_boundaryLineWeight);
  r.color(m_boundaryColor, byLayer);
  r.expect(71, 3);
  r.rd(340, m_labelTextStyle);
  r.color(m_labelTextColor, byLayer);
  r.rd(40, m_labelTextHeight);
  r.rd(90, m_labelAttachment);
  r.rd(40, m_labelOffset);
  r.rd(90, m_labelAlignment);
  r.rd(300, m_labelPattern);
  r.expect(71, 4);
  r.rd(340, m_connectionLinetype);
  r.rd(90, m_connectionLineWeight);
  r.color(m_connectionColor, byLayer);
  // The border line belongs to section 4 as well: it follows the connection line with the same
  // codes, 340, 90 and a color, and no 71 group between them.
  r.rd(340, m_borderLinetype);
  r.rd(90, m_borderLineWeight);
  r.color(m_borderColor, byLayer);
  r.rdInt8(280, m_modelEdge);
  return r.result();
}

void ZaDbDetailViewStyleImpl::dxfOutDetail(ZaDbDxfFiler* filer) const {
  using W = ZaDbViewStyleDxfReader;
  // Version group that dxfInDetail() expects as its first item, with the value 0.
  filer->wrInt16(70, 0);
  filer->wrInt16(71, 0);
  filer->wrInt32(90, m_detailFlags);
  filer->wrInt16(71, 1);
  // From here to the next 71 group the order must be that of dxfInDetail(): identifier, then arrow
  // symbol, then reserved text, offset and placement.
  filer->wrObjectId(340, m_identifierStyle);
  W::wrColor(filer, m_identifierColor);
  filer->wrDouble(40, m_identifierHeight);
  filer->wrObjectId(340, m_arrowSymbol);
  W::wrColor(filer, m_arrowSymbolColor);
  filer->wrDouble(40, m_arrowSymbolSize);
  filer->wrString(300, m_reservedText);
  filer->wrDouble(40, m_identifierOffset);
  filer->wrInt8(280, std::int8_t(m_identifierPlacement));
  filer->wrInt16(71, 2);
  filer->wrObjectId(340, m_boundaryLinetype);
  filer->wrInt32(90, m_boundaryLineWeight);
  W::wrColor(filer, m_boundaryColor);
  filer->wrInt16(71, 3);
  filer->wrObjectId(340, m_labelTextStyle);
  W::wrColor(filer, m_labelTextColor);
  filer->wrDouble(40, m_labelTextHeight);
  filer->wrInt32(90, m_labelAttachment);
  filer->wrDouble(40, m_labelOffset);
  filer->wrInt32(90, m_labelAlignment);
  filer->wrString(300, m_labelPattern);
  filer->wrInt16(71, 4);
  filer->wrObjectId(340, m_connectionLinetype);
  filer->wrInt32(90, m_connectionLineWeight);
  W::wrColor(filer, m_connectionColor);
  filer->wrObjectId(340, m_borderLinetype);
  filer->wrInt32(90, m_borderLineWeight);
  W::wrColor(filer, m_borderColor);
  filer->wrInt8(280, std::int8_t(m_modelEdge));
}

ZaResult ZaDbDetailViewStyle::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbModelDocViewStyle::dwgInFields(filer);
  if (result != eOk) return result;
  // Version word of this class, separate from the one the base has already read. A value other
  // than 0 means an unknown layout, so the method returns before any detail member is overwritten.
  if (filer->rdInt16() != 0) return eMakeMeProxy;
  detailImpl()->dwgInDetail(filer);
  return eOk;
}

ZaResult ZaDbDetailViewStyle::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbModelDocViewStyle::dwgOutFields(filer);
  if (result != eOk) return result;
  // The 0 that dwgInFields() demands ahead of the detail values.
  filer->wrInt16(0);
  detailImpl()->dwgOutDetail(filer);
  return eOk;
}

ZaResult ZaDbDetailViewStyle::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbModelDocViewStyle::dxfInFields(filer);
  if (result != eOk) return result;
  // Without this class's subclass marker there is no detail data to read. The version is not
  // tested here as in DWG, but by the first expect() in dxfInDetail().
  if (!filer->atSubclassData(vlit::kDetailClassName)) return eMakeMeProxy;
  return detailImpl()->dxfInDetail(filer);
}

ZaResult ZaDbDetailViewStyle::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbModelDocViewStyle::dxfOutFields(filer);
  if (result != eOk) return result;
  // The marker has to come after the base's groups and before the detail groups, where
  // dxfInFields() looks for it.
  filer->wrSubclassMarker(vlit::kDetailClassName);
  detailImpl()->dxfOutDetail(filer);
  return eOk;
}
