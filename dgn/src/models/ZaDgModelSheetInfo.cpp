// The sheet of a model and its reading from the model's sheet linkages:
// the sheet model linkage (flags, offset, rotation, size, units, margins),
// the annotation scale linkage and the extension linkage (sheet number).
#include "dgn/models/ZaDgModelSheetInfo.h"

#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>

#include "dgn/elements/ZaDgElementImpl.h"
#include "dgn/linkage/ZaDgAttributeLinkage.h"
#include "runtime/base/ZaArray.h"

namespace {

// Fills a ZaDgModelSheetInfo from the raw bytes stored with a model. zadgReadSheetInfo drives the
// reading: linkageData fetches the bytes for each of three linkage ids, and valueAt picks fields
// at fixed offsets, giving zero for what cannot be read. The values pass through setters, some of
// which drop unusable numbers and raise modified flags, so the flags are reset once reading is
// done. Apart from that path, setPaperStandard fills name, size and margins from a built-in table.
constexpr std::uint16_t kSheetModelLinkage = 22253;
constexpr std::uint16_t kAnnotationScaleLinkage = 22254;
constexpr std::uint16_t kExtensionLinkage = 22273;
constexpr std::uint32_t kPaperNameString = 53;

struct PaperStandard {
  const wchar_t* name;
  // The margins run left, right, top, bottom here, while the linkage stores them as top, left,
  // bottom, right.
  double width, height, left, right, top, bottom;
};

constexpr double kCut = 0.00635;
// The paper code is the row number, so rows must keep their order: code 2 is ANSI A (Cut Sheet)
// and code 21 is ISO A4. Sizes are in metres with the longer side as the width, so ISO A4 stands
// as 0.297 by 0.21.
const PaperStandard kPapers[] = {
    {L"CUSTOM", 0, 0, 0, 0, 0, 0},
    {L"ANSI A", 0.2794, 0.2159, 0, 0, 0, 0},
    {L"ANSI A (Cut Sheet)", 0.2794, 0.2159, kCut, kCut, kCut, kCut},
    {L"ANSI B", 0.4318, 0.2794, 0, 0, 0, 0},
    {L"ANSI B (Cut Sheet)", 0.4318, 0.2794, kCut, kCut, kCut, kCut},
    {L"ANSI C", 0.5588, 0.4318, 0, 0, 0, 0},
    {L"ANSI C (Cut Sheet)", 0.5588, 0.4318, kCut, kCut, kCut, kCut},
    {L"ANSI D", 0.8636, 0.5588, 0, 0, 0, 0},
    {L"ANSI D (Cut Sheet)", 0.8636, 0.5588, kCut, kCut, kCut, kCut},
    {L"ANSI E)", 1.1176, 0.8636, 0, 0, 0, 0},
    {L"ANSI E (Cut Sheet)", 1.1176, 0.8636, kCut, kCut, kCut, kCut},
    {L"Arch A", 0.3048, 0.2286, 0, 0, 0, 0},
    {L"Arch B", 0.4572, 0.3048, 0, 0, 0, 0},
    {L"Arch C", 0.6096, 0.4572, 0, 0, 0, 0},
    {L"Arch D", 0.9144, 0.6096, 0, 0, 0, 0},
    {L"Arch E", 1.2192, 0.9144, 0, 0, 0, 0},
    {L"Arch F", 1.0668, 0.762, 0, 0, 0, 0},
    {L"ISO A0", 1.189, 0.841, 0, 0, 0, 0},
    {L"ISO A1", 0.841, 0.594, 0, 0, 0, 0},
    {L"ISO A2", 0.594, 0.42, 0, 0, 0, 0},
    {L"ISO A3", 0.42, 0.297, 0, 0, 0, 0},
    {L"ISO A4", 0.297, 0.21, 0, 0, 0, 0},
};

/// The data of the element's first linkage of `id`; empty when none.
ZaBinaryData linkageData(const ZaDgModel& model, std::uint16_t id) {
  ZaArray<ZaRxObjectPtr> linkages;
  model.getLinkages(id, linkages);
  ZaBinaryData data;
  // Objects that are not attribute linkages are passed over. If none is found the data stays
  // empty, and the length tests of the callers then leave the defaults in place.
  for (const ZaRxObjectPtr& l : linkages)
    if (const auto* linkage = dynamic_cast<const ZaDgAttributeLinkage*>(l.get())) {
      linkage->getData(data);
      break;
    }
  return data;
}

// Copies byte by byte because a field may lie at an address not aligned for T. A field that does
// not fit wholly within the data gives zero.
template <class T>
T valueAt(const ZaBinaryData& data, std::uint32_t offset) {
  T v{};
  if (offset + sizeof(T) <= data.length()) std::memcpy(&v, data.getPtr() + offset, sizeof(T));
  // An infinity or NaN in the file becomes zero, so it cannot spread into later arithmetic.
  if constexpr (std::is_floating_point_v<T>)
    if (!std::isfinite(v)) v = T{};
  return v;
}

/// The unit name: UTF-16 units up to the first zero within the field.
ZaString unitName(const ZaBinaryData& data, std::uint32_t offset, std::uint32_t units) {
  std::wstring name;
  for (std::uint32_t i = 0; i < units; ++i) {
    // Units past the end of the data read as zero, so a cut-off field ends the name just as a
    // stored terminator does.
    const auto c = valueAt<std::uint16_t>(data, offset + 2 * i);
    if (c == 0) break;
    name += wchar_t(c);
  }
  return ZaString(name.c_str());
}

// The sheet model linkage's data: the two flags, offset, rotation, size,
// the units (flags, system, numerator, denominator, name), the margins
// and a size factor.
constexpr std::uint32_t kSheetDataSize = 312;
constexpr std::uint32_t kOffsetX = 8, kOffsetY = 16, kRotation = 24, kWidth = 32, kHeight = 40;
// The name takes 96 units of two bytes from offset 80, and 80 + 192 = 272 is where the top margin
// begins.
constexpr std::uint32_t kUnitSystem = 56, kNumerator = 64, kDenominator = 72, kUnitName = 80, kUnitNameUnits = 96;
constexpr std::uint32_t kTop = 272, kLeft = 280, kBottom = 288, kRight = 296;

void readSheetLinkage(const ZaBinaryData& d, ZaDgModelSheetInfo& info) {
  // All or nothing: a shorter block changes no field of the sheet.
  if (d.length() < kSheetDataSize) return;
  info.setDrawBorderFlag(valueAt<std::uint16_t>(d, 0) != 0);
  info.setDrawMarginsFlag(valueAt<std::uint16_t>(d, 2) != 0);
  info.setSheetXOffset(valueAt<double>(d, kOffsetX));
  info.setSheetYOffset(valueAt<double>(d, kOffsetY));
  info.setSheetRotationAngle(valueAt<double>(d, kRotation));
  info.setSheetWidth(valueAt<double>(d, kWidth));
  info.setSheetHeight(valueAt<double>(d, kHeight));
  info.setSheetTopMargin(valueAt<double>(d, kTop));
  info.setSheetLeftMargin(valueAt<double>(d, kLeft));
  info.setSheetBottomMargin(valueAt<double>(d, kBottom));
  info.setSheetRightMargin(valueAt<double>(d, kRight));
  Dgn8::MeasureUnit units;
  units.system = valueAt<std::int32_t>(d, kUnitSystem);
  units.numerator = valueAt<double>(d, kNumerator);
  units.denominator = valueAt<double>(d, kDenominator);
  units.name = unitName(d, kUnitName, kUnitNameUnits);
  info.setSheetUnits(units);
}

}  // namespace

// Keeps the old value and flag unless v is above 1e-10. The negated comparison also turns NaN
// away, which a plain v <= 1e-10 would let through.
void ZaDgModelSheetInfo::setPositive(double& field, double v) {
  if (!(v > 1e-10)) return;
  field = v;
  m_sheetModified = true;
}

// Unlike setPositive this takes zero, since a sheet may have no margin; negative numbers and NaN
// are ignored.
void ZaDgModelSheetInfo::setMargin(double& field, double v) {
  if (!(v >= 0.0)) return;
  field = v;
  m_sheetModified = true;
}

void ZaDgModelSheetInfo::setAnnotationScale(double v) {
  if (!(v > 1e-10)) return;
  m_annotationScale = v;
  m_scaleModified = true;
}

// Only lengths are multiplied; the rotation angle and the annotation scale do not depend on the
// unit of length.
void ZaDgModelSheetInfo::scale(double factor) {
  for (double* v : {&m_xOffset, &m_yOffset, &m_width, &m_height, &m_top, &m_left, &m_bottom, &m_right}) *v *= factor;
}

void ZaDgModelSheetInfo::setPaperStandard(std::uint32_t code) {
  if (code >= std::size(kPapers)) return;
  const PaperStandard& p = kPapers[code];
  m_paperName = ZaString(p.name);
  // A custom sheet takes just the name and keeps its present size and margins, as row 0 holds only
  // zeros.
  if (code == 0) return;
  setSheetWidth(p.width);
  setSheetHeight(p.height);
  setSheetLeftMargin(p.left);
  setSheetRightMargin(p.right);
  setSheetTopMargin(p.top);
  setSheetBottomMargin(p.bottom);
}

ZaDgModelSheetInfo zadgReadSheetInfo(const ZaDgModel& model) {
  ZaDgModelSheetInfo info;
  readSheetLinkage(linkageData(model, kSheetModelLinkage), info);
  const ZaBinaryData scale = linkageData(model, kAnnotationScaleLinkage);
  // The scale is a double at offset 24, so 24 + 8 = 32 bytes are needed.
  if (scale.length() >= 32) info.setAnnotationScale(valueAt<double>(scale, 24));
  const ZaBinaryData extension = linkageData(model, kExtensionLinkage);
  if (extension.length() >= 4) info.setSheetNumber(valueAt<std::uint32_t>(extension, 0));
  if (model.getType() == ZaDgModel::kSheetModel)
    info.setPaperName(model.impl()->getStringLinkage(kPaperNameString));
  // The setters above marked the sheet as modified, though it merely holds what the model already
  // stores.
  info.resetModifiedFlags();
  return info;
}
