// The display header and attribute linkages of a V7 record carried over to
// its V8 element: level, symbology, graphic group, class, property bits,
// range, fill colour, custom line style and the user linkages.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/elements/ZaDgProxyElements.h"
#include "dgn/elements/ZaDgRecordStream.h"
#include "dgn/v7/ZaDgV7Convert.h"
#include "runtime/rx/ZaError.h"

namespace Dgn7to8 {
namespace {
/// Linkage ids the records use up and the V8 element does not keep.
constexpr std::uint16_t kVertexLinkage = 0x51A9;
constexpr std::uint16_t kAssociationLinkage = 0x7D2F;
constexpr std::uint16_t kTextLinkage = 0x80D4;
constexpr std::uint16_t kFillLinkage = 0x0041;
constexpr std::uint16_t kSkippedHeadLinkage = 0x522E;
/// A custom line style: the element takes the V8 style of its number (its
/// modifiers wait for the V8 curve classes to hold them).
constexpr std::uint16_t kCustomStyleLinkage = 0x79F9;
/// Hatch patterns need V8 pattern classes this library does not have:
/// left out.
constexpr std::uint16_t kPatternLinkage = 0x7D28;
/// The V7 line style number of a stored style id: its low 28 bits.
constexpr std::uint32_t kCustomStyleNumberMask = 0x0FFFFFFF;

CDGElementGeneral* generalOf(ZaDgElement* element) {
  if (!element || !element->isKindOf(ZaDgGraphicsElement::desc())) return nullptr;
  return dynamic_cast<CDGElementGeneral*>(element->impl());
}

std::int64_t truncated(double v) {
  // A value beyond the 64-bit range (not in a V7 file, whose coordinates are
  // 32-bit) stays at the range's end.
  if (!(std::fabs(v) < 9.0e18)) return v < 0 ? INT64_MIN / 2 : INT64_MAX / 2;
  return std::int64_t(v);
}

/// The stored range, its corners put in order.
Dgn8::SIntRange3D convertRange(const CDispHeader& disp) {
  VN_VERTEX low, high;
  disp.GetRange(low, high);
  if (low.z > high.z) std::swap(low.z, high.z);
  // A V8 range has no negative size: x and y are ordered as well.
  if (low.x > high.x) std::swap(low.x, high.x);
  if (low.y > high.y) std::swap(low.y, high.y);
  Dgn8::SIntRange3D range;
  range.lowX = truncated(low.x);
  range.lowY = truncated(low.y);
  range.lowZ = truncated(low.z);
  range.extX = truncated(high.x - low.x);
  range.extY = truncated(high.y - low.y);
  range.extZ = truncated(high.z - low.z);
  return range;
}

void addFill(ZaDgElementImpl& record, unsigned color) {
  // A display attribute of type 8 (fill), not a gradient, then the colour.
  std::uint8_t payload[12] = {};
  payload[0] = 8;
  zadgStore32(payload + 4, color & 0xFF);
  record.addLinkage(kFillLinkage, payload, sizeof payload, true);
}
/// A database linkage keeps its stored form: the entity number, the low
/// word of the MSLINK and the word with its high byte and the type.
void addDatabaseLinkage(ZaDgElementImpl& record, const CIsffLinkage& linkage) {
  if (linkage.body.size() < 4) return;
  const std::uint8_t data[6] = {std::uint8_t(linkage.userId & 0xFF), std::uint8_t(linkage.userId >> 8),
                                linkage.body[0], linkage.body[1], linkage.body[2], linkage.body[3]};
  record.addLinkage(0, data, sizeof data, true);
}
/// The V8 line style the context registered for the linkage's number; a
/// number without one leaves the element's style as it is.
void convertCustomStyle(const DG7Context* context, const CBaseAttrib* attrib, ZaDgElement* element) {
  const auto* style = dynamic_cast<const CCustStyleAttrib*>(attrib);
  CDGElementGeneral* general = generalOf(element);
  if (!context || !style || !general) return;
  const std::uint32_t v8 = context->getLineStyleV8(style->GetCustLineStyleID() & kCustomStyleNumberMask);
  if (v8 != 0) general->setLineStyleEntryId(v8);
}
}  // namespace

void ConvertLevel(CRecHeader* record, ZaDgElement* element) {
  CDGElementGeneral* general = generalOf(element);
  if (!record || !general) return;
  const unsigned level = record->GetLevel();
  general->setLevelEntryId(level == 0 ? 64 : level, false);
}

bool ConvertDisplayHeaderInfo(DG7Context*, CRecHeader* record, ZaDgElement* element) {
  CDispHeader* disp = record ? record->GetDispHeader() : nullptr;
  CDGElementGeneral* general = generalOf(element);
  if (!disp || !general || !general->getElementHeader().displayData()) return false;
  CDGDispHeader& header = general->getElementHeader();
  const std::uint16_t s = disp->GetLineSymb();
  header.SetColor(s >> 8);
  header.SetLineStyle(s & 7);
  header.SetLineWeight(s >> 3 & 0x1F);
  header.SetGraphicsGroup(disp->GetGGroup());
  const std::uint16_t p = disp->GetProperties();
  unsigned cls = p & 0xF;
  // Rule classes belong to surfaces and solids, which are not converted
  // here: the primary and construction classes stand for them.
  if (cls == 4) cls = 0;
  if (cls == 6) cls = 2;
  std::uint16_t props = header.GetProperties();
  props = std::uint16_t((props & ~(Dgn8::kPropClassMask | Dgn8::kPropViewIndependent | Dgn8::kPropNonPlanar |
                                   Dgn8::kPropNotSnappable | Dgn8::kPropHBit)) |
                        cls | (p & (Dgn8::kPropViewIndependent | Dgn8::kPropNonPlanar | Dgn8::kPropNotSnappable |
                                    Dgn8::kPropHBit)));
  header.SetProperties(props);
  header.SetRange(convertRange(*disp), false);
  return false;
}

void ConvertAttributes(DG7Context* context, CRecHeader* record, ZaDgElement* element) {
  CDispHeader* disp = record ? record->GetDispHeader() : nullptr;
  if (!disp || !element) return;
  ZaDgElementImpl& target = *element->impl();
  const CAttribData& attributes = disp->getAttribData();
  for (std::size_t i = 0; i < attributes.linkages.size(); ++i) {
    const CIsffLinkage& linkage = attributes.linkages[i];
    if (!linkage.isUserData()) {
      addDatabaseLinkage(target, linkage);
      continue;
    }
    if (linkage.userId == 0) continue;
    switch (linkage.userId) {
      case kFillLinkage:
        if (generalOf(element) && disp->GetFillColor() >= 0) addFill(target, unsigned(disp->GetFillColor()));
        break;
      case kCustomStyleLinkage:
        convertCustomStyle(context, i < attributes.attribs.size() ? attributes.attribs[i].get() : nullptr, element);
        break;
      case kVertexLinkage:
      case kAssociationLinkage:
      case kTextLinkage:
      case kPatternLinkage:
        break;
      case kSkippedHeadLinkage:
        if (linkage.body.size() < 8) throw ZaError(eInvalidIndex);
        target.addLinkage(linkage.userId, linkage.body.data() + 8, std::uint32_t(linkage.body.size() - 8), true);
        break;
      default:
        target.addLinkage(linkage.userId, linkage.body.data(), std::uint32_t(linkage.body.size()), true);
        break;
    }
  }
}
}  // namespace Dgn7to8
