// The section view style's DWG fields and DXF groups, which come in
// different orders (the DXF record moves the identifier position and
// offset and the arrow position ahead of the plane line, and the end line
// overshoot between the bend and end line lengths).
#include "entities/viewstyle/ZaDbSectionViewStyle.h"

#include "ZaDbViewStyleDxf.h"
#include "database/filing/ZaDbDwgFiler.h"

namespace vlit = ZaDbFileLiterals::ViewStyle;

namespace zadb_sectionstyle_filing {
/// A bit-coded double takes two bits at the least (0.0 and 1.0): a count
/// beyond what the record still holds is damage, not a size to allocate.
bool angleCountFits(std::int64_t count, std::uint64_t bytesLeft) {
  // One byte holds four two-bit doubles, hence the factor 4: with 3 bytes left, 12 angles can fit
  // and 13 cannot. A negative count fails first, before the cast could turn it into a huge number.
  // A remainder of 2^60 bytes or more is taken as no limit, which also keeps the multiplication
  // from overflowing.
  return count >= 0 && (bytesLeft >= (std::uint64_t(1) << 60) || std::uint64_t(count) <= bytesLeft * 4);
}
/// A DXF count is bounded only by its group 40s, and in-memory DWG filers
/// know no end: this keeps a hostile count from reserving memory before
/// the angles are read.
constexpr std::uint32_t kMaxAngles = 1u << 20;
}  // namespace zadb_sectionstyle_filing

// The DWG data carries no tags, so each read must match the write at the same place in
// dwgOutSection() in both type and order. One field added or moved on one side only shifts
// everything after it.
ZaResult ZaDbSectionViewStyleImpl::dwgInSection(ZaDbDwgFiler* filer) {
  m_sectionFlags = filer->rdInt32();
  m_identifierStyle = filer->rdHardPointerId();
  m_identifierColor.dwgIn(filer);
  m_identifierHeight = filer->rdDouble();
  m_arrowStartSymbol = filer->rdHardPointerId();
  m_arrowEndSymbol = filer->rdHardPointerId();
  m_arrowSymbolColor.dwgIn(filer);
  m_arrowSymbolSize = filer->rdDouble();
  m_excludeCharacters = filer->rdString();
  m_arrowExtensionLength = filer->rdDouble();
  m_planeLinetype = filer->rdHardPointerId();
  // Line weights travel as 32-bit integers and are cast back to the enumeration, matching the
  // wrInt32 in dwgOutSection().
  m_planeLineWeight = ZaDb::LineWeight(filer->rdInt32());
  m_planeLineColor.dwgIn(filer);
  m_bendLinetype = filer->rdHardPointerId();
  m_bendLineWeight = ZaDb::LineWeight(filer->rdInt32());
  m_bendLineColor.dwgIn(filer);
  m_bendLineLength = filer->rdDouble();
  m_endLineLength = filer->rdDouble();
  m_labelTextStyle = filer->rdHardPointerId();
  m_labelTextColor.dwgIn(filer);
  m_labelTextHeight = filer->rdDouble();
  m_labelAttachment = filer->rdInt32();
  m_labelOffset = filer->rdDouble();
  m_labelAlignment = filer->rdInt32();
  m_labelPattern = filer->rdString();
  m_hatchColor.dwgIn(filer);
  m_hatchBackgroundColor.dwgIn(filer);
  m_hatchPattern = filer->rdString();
  m_hatchScale = filer->rdDouble();
  // The transparency is packed into one 32-bit word. The cast between signed and unsigned keeps
  // its bits, as does the reverse cast on writing.
  m_hatchTransparency.serializeIn(std::uint32_t(filer->rdInt32()));
  m_reserved1 = filer->rdBool();
  m_reserved2 = filer->rdBool();
  m_viewIdentifierPosition = filer->rdInt32();
  m_viewIdentifierOffset = filer->rdDouble();
  m_arrowPosition = filer->rdInt32();
  m_endLineOvershoot = filer->rdDouble();
  const std::int32_t count = filer->rdInt32();
  // Both limits are tested before the array is resized. angleCountFits() has to come first because
  // it refuses negative counts, which makes the unsigned cast after it harmless. Six angles need
  // at least 2 bytes left, as one byte allows only four. On refusal the old angles stay, but the
  // fields above already hold the values read.
  if (!zadb_sectionstyle_filing::angleCountFits(count, filer->bytesLeft()) ||
      std::uint32_t(count) > zadb_sectionstyle_filing::kMaxAngles)
    return eMakeMeProxy;
  m_hatchAngles.resize(ZaArray<double>::size_type(count));
  for (std::int32_t i = 0; i < count; ++i) m_hatchAngles[i] = filer->rdDouble();
  // In-memory filers (copy, undo) carry one more word.
  if (filer->filerType() != ZaDb::kFileFiler) filer->rdInt16();
  return eOk;
}

// Writes the fields in the order dwgInSection() reads them. The class version in front of them
// belongs to dwgOutFields().
void ZaDbSectionViewStyleImpl::dwgOutSection(ZaDbDwgFiler* filer) const {
  filer->wrInt32(m_sectionFlags);
  filer->wrHardPointerId(m_identifierStyle);
  m_identifierColor.dwgOut(filer);
  filer->wrDouble(m_identifierHeight);
  filer->wrHardPointerId(m_arrowStartSymbol);
  filer->wrHardPointerId(m_arrowEndSymbol);
  m_arrowSymbolColor.dwgOut(filer);
  filer->wrDouble(m_arrowSymbolSize);
  filer->wrString(m_excludeCharacters);
  filer->wrDouble(m_arrowExtensionLength);
  filer->wrHardPointerId(m_planeLinetype);
  filer->wrInt32(m_planeLineWeight);
  m_planeLineColor.dwgOut(filer);
  filer->wrHardPointerId(m_bendLinetype);
  filer->wrInt32(m_bendLineWeight);
  m_bendLineColor.dwgOut(filer);
  filer->wrDouble(m_bendLineLength);
  filer->wrDouble(m_endLineLength);
  filer->wrHardPointerId(m_labelTextStyle);
  m_labelTextColor.dwgOut(filer);
  filer->wrDouble(m_labelTextHeight);
  filer->wrInt32(m_labelAttachment);
  filer->wrDouble(m_labelOffset);
  filer->wrInt32(m_labelAlignment);
  filer->wrString(m_labelPattern);
  m_hatchColor.dwgOut(filer);
  m_hatchBackgroundColor.dwgOut(filer);
  filer->wrString(m_hatchPattern);
  filer->wrDouble(m_hatchScale);
  filer->wrInt32(std::int32_t(m_hatchTransparency.serializeOut()));
  filer->wrBool(m_reserved1);
  filer->wrBool(m_reserved2);
  filer->wrInt32(m_viewIdentifierPosition);
  filer->wrDouble(m_viewIdentifierOffset);
  filer->wrInt32(m_arrowPosition);
  filer->wrDouble(m_endLineOvershoot);
  // The count precedes the angles because the reader sizes its array from it.
  filer->wrInt32(std::int32_t(m_hatchAngles.size()));
  for (double angle : m_hatchAngles) filer->wrDouble(angle);
  // Pairs with the word that dwgInSection() reads and drops. Both sides test the same filer type,
  // so a copy or undo record stays in step and a file record has no such word.
  if (filer->filerType() != ZaDb::kFileFiler) filer->wrInt16(0);
}

// Each group must arrive in exactly this order. The first mismatch makes the later reads do
// nothing, so the calls need no checks of their own until the angle count is used. Fields already
// read are not rolled back.
ZaResult ZaDbSectionViewStyleImpl::dxfInSection(ZaDbDxfFiler* filer) {
  constexpr auto byLayer = ZaCmEntityColor::kByLayer;
  ZaDbViewStyleDxfReader r(filer);
  r.expect(70, 0);
  r.expect(71, 0);
  r.rd(90, m_sectionFlags);
  // Group 71 with the values 1 to 4 opens the identifier and arrow, line, label and hatch parts. A
  // wrong marker stops the read before values of one part can land in another.
  r.expect(71, 1);
  r.rd(340, m_identifierStyle);
  // Colours are the one optional item: when the next group is not a 62, the colour becomes ByLayer
  // and reading goes on. For versions up to R2000 the call leaves the member alone.
  r.color(m_identifierColor, byLayer);
  r.rd(40, m_identifierHeight);
  // Start and end symbol share code 340, so only their order tells them apart; swapping the two
  // lines would raise no error.
  r.rd(340, m_arrowStartSymbol);
  r.rd(340, m_arrowEndSymbol);
  r.color(m_arrowSymbolColor, byLayer);
  r.rd(40, m_arrowSymbolSize);
  r.rd(300, m_excludeCharacters);
  r.rd(40, m_arrowExtensionLength);
  r.rd(90, m_viewIdentifierPosition);
  r.rd(40, m_viewIdentifierOffset);
  r.rd(90, m_arrowPosition);
  r.expect(71, 2);
  r.rd(340, m_planeLinetype);
  r.rd(90, m_planeLineWeight);
  r.color(m_planeLineColor, byLayer);
  r.rd(340, m_bendLinetype);
  r.rd(90, m_bendLineWeight);
  r.color(m_bendLineColor, byLayer);
  r.rd(40, m_bendLineLength);
  // Three doubles with code 40 follow each other here. The code check cannot notice a changed
  // order, so this sequence must match dxfOutSection() line by line.
  r.rd(40, m_endLineOvershoot);
  r.rd(40, m_endLineLength);
  r.expect(71, 3);
  r.rd(340, m_labelTextStyle);
  r.color(m_labelTextColor, byLayer);
  r.rd(40, m_labelTextHeight);
  r.rd(90, m_labelAttachment);
  r.rd(40, m_labelOffset);
  r.rd(90, m_labelAlignment);
  r.rd(300, m_labelPattern);
  r.expect(71, 4);
  r.color(m_hatchColor, byLayer);
  // A missing background colour means none, not ByLayer, in line with the default set in
  // setDefault().
  r.color(m_hatchBackgroundColor, ZaCmEntityColor::kNone);
  r.rd(300, m_hatchPattern);
  r.rd(40, m_hatchScale);
  // The local starts from the current transparency, so if the read has already stopped, or stops
  // at this group, serializeIn() gets back the value the member had.
  std::uint32_t transparency = m_hatchTransparency.serializeOut(), count = 0;
  r.rdUInt32(90, transparency);
  m_hatchTransparency.serializeIn(transparency);
  r.rd(290, m_reserved1);
  r.rd(290, m_reserved2);
  r.rdUInt32(90, count);
  // This must come before the resize: after a failed read count may still be 0, and resizing to it
  // would wipe the existing angles.
  if (!r.ok()) return eMakeMeProxy;
  // The cap of 1,048,576 angles limits the resize to 8 MiB of doubles, however large the number in
  // the file.
  if (count > zadb_sectionstyle_filing::kMaxAngles) return eMakeMeProxy;
  m_hatchAngles.resize(count);
  // If a group 40 is missing, the remaining calls do nothing and result() reports eMakeMeProxy,
  // though the array already has its new size.
  for (std::uint32_t i = 0; i < count; ++i) r.rd(40, m_hatchAngles[i]);
  return r.result();
}

// Produces the strict sequence that dxfInSection() expects, including the 71 markers, so the two
// must be changed together.
void ZaDbSectionViewStyleImpl::dxfOutSection(ZaDbDxfFiler* filer) const {
  using W = ZaDbViewStyleDxfReader;
  filer->wrInt16(70, 0);
  filer->wrInt16(71, 0);
  filer->wrInt32(90, m_sectionFlags);
  filer->wrInt16(71, 1);
  filer->wrObjectId(340, m_identifierStyle);
  // The colour helper comes from the reader class, so writing and reading share the same version
  // limit: up to R2000 no colour group is written and none is looked for.
  W::wrColor(filer, m_identifierColor);
  filer->wrDouble(40, m_identifierHeight);
  filer->wrObjectId(340, m_arrowStartSymbol);
  filer->wrObjectId(340, m_arrowEndSymbol);
  W::wrColor(filer, m_arrowSymbolColor);
  filer->wrDouble(40, m_arrowSymbolSize);
  filer->wrString(300, m_excludeCharacters);
  filer->wrDouble(40, m_arrowExtensionLength);
  filer->wrInt32(90, m_viewIdentifierPosition);
  filer->wrDouble(40, m_viewIdentifierOffset);
  filer->wrInt32(90, m_arrowPosition);
  filer->wrInt16(71, 2);
  filer->wrObjectId(340, m_planeLinetype);
  filer->wrInt32(90, m_planeLineWeight);
  W::wrColor(filer, m_planeLineColor);
  filer->wrObjectId(340, m_bendLinetype);
  filer->wrInt32(90, m_bendLineWeight);
  W::wrColor(filer, m_bendLineColor);
  filer->wrDouble(40, m_bendLineLength);
  filer->wrDouble(40, m_endLineOvershoot);
  filer->wrDouble(40, m_endLineLength);
  filer->wrInt16(71, 3);
  filer->wrObjectId(340, m_labelTextStyle);
  W::wrColor(filer, m_labelTextColor);
  filer->wrDouble(40, m_labelTextHeight);
  filer->wrInt32(90, m_labelAttachment);
  filer->wrDouble(40, m_labelOffset);
  filer->wrInt32(90, m_labelAlignment);
  filer->wrString(300, m_labelPattern);
  filer->wrInt16(71, 4);
  W::wrColor(filer, m_hatchColor);
  W::wrColor(filer, m_hatchBackgroundColor);
  filer->wrString(300, m_hatchPattern);
  filer->wrDouble(40, m_hatchScale);
  // Written as unsigned, to match rdUInt32() in the reader; the DWG form sends the same word
  // through a signed field.
  filer->wrUInt32(90, m_hatchTransparency.serializeOut());
  filer->wrBool(290, m_reserved1);
  filer->wrBool(290, m_reserved2);
  // The reader takes exactly this many group 40 values after the count, so the number must agree
  // with the loop below.
  filer->wrUInt32(90, std::uint32_t(m_hatchAngles.size()));
  for (double angle : m_hatchAngles) filer->wrDouble(40, angle);
}

ZaResult ZaDbSectionViewStyle::dwgInFields(ZaDbDwgFiler* filer) {
  assertWriteEnabled(false, true);
  // The base class data comes first in the record, and its failure is returned before any section
  // field is touched.
  const ZaResult result = ZaDbModelDocViewStyle::dwgInFields(filer);
  if (result != eOk) return result;
  // The class version must be 0. With another value the layout is unknown, so eMakeMeProxy is
  // returned while the section fields still have their old values.
  if (filer->rdInt16() != 0) return eMakeMeProxy;
  return sectionImpl()->dwgInSection(filer);
}

ZaResult ZaDbSectionViewStyle::dwgOutFields(ZaDbDwgFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbModelDocViewStyle::dwgOutFields(filer);
  if (result != eOk) return result;
  // This is the version word that dwgInFields() checks. It has to stand between the base class
  // data and the section fields.
  filer->wrInt16(0);
  sectionImpl()->dwgOutSection(filer);
  return eOk;
}

ZaResult ZaDbSectionViewStyle::dxfInFields(ZaDbDxfFiler* filer) {
  assertWriteEnabled(false, true);
  const ZaResult result = ZaDbModelDocViewStyle::dxfInFields(filer);
  if (result != eOk) return result;
  // The section groups are read only when the filer stands at this class's subclass marker, the
  // one dxfOutFields() writes. Otherwise the section fields keep their values.
  if (!filer->atSubclassData(vlit::kSectionClassName)) return eMakeMeProxy;
  return sectionImpl()->dxfInSection(filer);
}

ZaResult ZaDbSectionViewStyle::dxfOutFields(ZaDbDxfFiler* filer) const {
  assertReadEnabled();
  const ZaResult result = ZaDbModelDocViewStyle::dxfOutFields(filer);
  if (result != eOk) return result;
  // The marker separates the section groups from those of the base class, which use their own
  // sequence of codes.
  filer->wrSubclassMarker(vlit::kSectionClassName);
  sectionImpl()->dxfOutSection(filer);
  return eOk;
}
