// V7 texts and text nodes made into new V8 texts and text nodes: origin,
// rotation (an angle in 2D, a quaternion in 3D), characters, sizes (the
// stored sizes count 1/0.006 of a unit of resolution), font number,
// justification, enter-data fields and the text options. A node's texts
// are records of their own that the dispatch adds to it.
#include <cmath>

#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/v7/ZaDgV7Convert.h"
#include "geometry/basics/ZaGeQuaternion.h"
#include "runtime/rx/ZaError.h"

namespace Dgn7to8 {
namespace {
constexpr double kTextRadiansPerDegree = 3.14159265358979323846 / 180.0;
constexpr double kTextSizeFactor = 0.006;

/// The rotation of a 3D text or node: the quaternion of the transposed
/// matrix.
ZaGeQuaternion quaternionOf(const CMatrix33& rotation) {
  ZaGeQuaternion q;
  q.set(ConvertMatrix3D(rotation).transpose());
  return q;
}

CIsffText& textRecord(CRecHeader* record) {
  auto* text = dynamic_cast<CIsffText*>(record);
  if (!text) throw ZaError(eInvalidInput);
  return *text;
}

void convertSpacing(const DG_TEXT_OPTIONS& options, ZaDgTextExtendedProperties& text) {
  if (!(options.flags & 1)) return;
  if (options.flags & 2) text.setSpacing(options.fixedWidthSpacing, ZaDgTextExtendedProperties::kFixedWidth);
  else text.setSpacing(options.interCharSpacing, ZaDgTextExtendedProperties::kInterCharacter);
}

template <class Node>
void convertNodeFields(DG7Context* context, const CIsffTextNode& record, Node& node) {
  node.setFontEntryId(record.m_font);
  node.setTextNodeNumber(record.m_nodeNumber);
  // The line spacing goes into master units; a file without unit counts
  // has the model's default of 10 x 1000 units of resolution per master.
  const double scale = context ? context->GetScaleFactor() : 0.0;
  node.setLineSpacing(record.m_lineSpacing / (scale > 0.0 ? scale : 10000.0));
  node.setJustification(ZaDg::TextJustification(record.m_justification));
  node.setMaxLength(record.m_maxLength);
  node.setHeightMultiplier(record.m_heightMult * kTextSizeFactor);
  node.setLengthMultiplier(record.m_lengthMult * kTextSizeFactor);
}
/// The properties 2D and 3D texts share.
template <int Dim>
void ConvertText(const CIsffText& record, ZaDgTextBody<Dim>& text) {
  for (const auto& field : record.m_edFields) text.addTextEditField(ZaDgTextEditField{field[0], field[1], field[2]});
  text.setText(record.GetText());
  const double h = record.m_height * kTextSizeFactor, w = record.m_width * kTextSizeFactor;
  text.setHeight(h);
  text.setHeightMultiplier(h);
  text.setLengthMultiplier(w);
  text.setFontEntryId(record.m_font);
  text.setJustification(ZaDg::TextJustification(record.m_justification));
  text.setCrCount(1);
  const DG_TEXT_OPTIONS& options = record.GetTextOptions();
  text.setSlant(options.slant * kTextRadiansPerDegree);
  text.setUnderlineSpacing(options.underlineSpacing);
  text.setUnderlineFlag((options.flags & 4) != 0);
  text.setVerticalFlag((options.flags & 0x10) != 0);
  convertSpacing(options, text);
}
}  // namespace

ZaDgElementPtr ConvertText2D(CRecHeader* record) {
  const CIsffText& source = textRecord(record);
  ZaSmartPtr<ZaDgText2d> text = createObjectOf<ZaDgText2d>();
  const ZaGePoint2d origin = ConvertPoint2D(source.m_origin);
  text->setOrigin(ZaGePoint3d(origin.x, origin.y, 0.0));
  text->setRotation(RotationAngle(source.m_rotation));
  ConvertText<2>(source, *text);
  return ZaDgElementPtr(text.get());
}

ZaDgElementPtr ConvertText3D(CRecHeader* record) {
  const CIsffText& source = textRecord(record);
  ZaSmartPtr<ZaDgText3d> text = createObjectOf<ZaDgText3d>();
  text->setOrigin(ConvertPoint3D(source.m_origin));
  text->setRotation(quaternionOf(source.m_rotation));
  ConvertText<3>(source, *text);
  return ZaDgElementPtr(text.get());
}

ZaDgElementPtr ConvertTextNode2D(DG7Context* context, CRecHeader* record) {
  auto* source = dynamic_cast<CIsffTextNode*>(record);
  if (!source) return ZaDgElementPtr();
  ZaSmartPtr<ZaDgTextNode2d> node = createObjectOf<ZaDgTextNode2d>();
  convertNodeFields(context, *source, *node);
  const ZaGePoint2d origin = ConvertPoint2D(source->m_origin);
  node->setOrigin(ZaGePoint3d(origin.x, origin.y, 0.0));
  node->setRotation(RotationAngle(source->m_rotation));
  return ZaDgElementPtr(node.get());
}

ZaDgElementPtr ConvertTextNode3D(DG7Context* context, CRecHeader* record) {
  auto* source = dynamic_cast<CIsffTextNode*>(record);
  if (!source) return ZaDgElementPtr();
  ZaSmartPtr<ZaDgTextNode3d> node = createObjectOf<ZaDgTextNode3d>();
  convertNodeFields(context, *source, *node);
  node->setOrigin(ConvertPoint3D(source->m_origin));
  node->setRotation(quaternionOf(source->m_rotation));
  return ZaDgElementPtr(node.get());
}
}  // namespace Dgn7to8
