// The text and text node elements: properties, the justification point,
// extents, members and registration. Drawing is in ZaDgTextDrawing.cpp.
#include "dgn/elements/text/ZaDgTextElements.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "dgn/elements/ZaDgElementIterator.h"
#include "dgn/elements/ZaDgRecordHead.h"
#include "dgn/elements/curves/ZaDgCurveElements.h"
#include "dgn/elements/text/ZaDgTextResources.h"
#include "dgn/views/ZaDgView.h"
#include "geometry/basics/ZaGeMatrix3d.h"
#include "geometry/basics/ZaGeExtents3d.h"
#include "runtime/gi/GiCommonDraw.h"
#include "runtime/gi/GiGeometry.h"

namespace {
// Changes and measures texts and text nodes, with each body written once as a template for 2D and
// 3D. Most setters check for write access, change the record behind the element and, where a flag
// exists for the value, mark it as overridden. A text's record holds the origin of its characters,
// while its position is the justification point; the two are converted through justificationFrame
// and zadgJustificationOffset. A node reaches its texts through the ids of its children and has
// its record lay them out again when indentation, tabs, symbols or children change. This tolerance
// decides what counts as zero throughout.
constexpr double kZero = 1e-10;
}

// An unknown font number gives an empty name, which the drawing style takes as having no font to
// set.
ZaDgTextFont zadgTextFontForDrawing(ZaRxObject* database, std::uint32_t fontId) {
  ZaDgFontTableRecordPtr record = zadgTextFontRecord(database, fontId);
  ZaDgTextFont font;
  if (record.isNull()) return font;
  font.name = record->getName();
  font.trueType = record->getType() == kFontTypeTrueType;
  return font;
}

// Gives the vector from the origin of the characters to the justification point: getPosition adds
// it and setPosition subtracts it. The axes come in already mirrored, so the offset follows a
// backwards or upside-down text without a case of its own.
ZaGeVector3d zadgJustificationOffset(ZaDg::TextJustification justification, const ZaDgTextFrame& f) {
  const ZaGeVector3d& x = f.x;
  const ZaGeVector3d& y = f.y;
  double w = f.width, h = f.height, d = f.descender;
  // Along x: 0 for the left group, ½W centre, W right; along y the
  // horizontal and vertical layouts differ.
  auto at = [&](double ax, double hy, double vy) { return x * (ax * w) + y * (f.vertical ? vy : hy); };
  using namespace ZaDg;
  // A horizontal box stands on the origin and a vertical one hangs down from it, hence the two
  // values along y. With width 10 and height 2, centre-centre is 5 along x and 1 up when
  // horizontal, but 1 down when vertical.
  switch (justification) {
    case kLeftTop: case kLeftMarginTop: return at(0, h, 0);
    case kLeftCenter: case kLeftMarginCenter: return at(0, 0.5 * h, -0.5 * h);
    case kLeftBottom: case kLeftMarginBottom: return at(0, 0, -h);
    case kCenterTop: return at(0.5, h, 0);
    case kCenterCenter: return at(0.5, 0.5 * h, -0.5 * h);
    case kCenterBottom: return at(0.5, 0, -h);
    case kRightMarginTop: case kRightTop: return at(1, h, 0);
    case kRightMarginCenter: case kRightCenter: return at(1, 0.5 * h, -0.5 * h);
    case kRightMarginBottom: case kRightBottom: return at(1, 0, -h);
    // The descender cases go below the box: with height 2 and descender 0.6 the point lies 0.6
    // under the origin, or 2.6 under it for a vertical text.
    case kLeftDescender: return at(0, -d, -(h + d));
    case kCenterDescender: return at(0.5, -d, -(h + d));
    case kRightDescender: return at(1, -d, -(h + d));
    // An unknown justification gives no offset, so position and origin coincide.
    default: return ZaGeVector3d(0, 0, 0);
  }
}

// ----- Texts -----
template <int Dim>
void ZaDgTextBody<Dim>::setText(const ZaString& s) {
  assertWriteEnabled(true, true);
  text()->SetText(s);
}

template <int Dim>
void ZaDgTextBody<Dim>::setHeightMultiplier(double h) {
  assertWriteEnabled(true, true);
  text()->SetCharHeight(h);
  // Marks the height as the text's own, apart from any text style it names.
  setHeightOverrideFlag(true);
}

template <int Dim>
void ZaDgTextBody<Dim>::setLengthMultiplier(double w) {
  assertWriteEnabled(true, true);
  text()->SetCharWidth(w);
  setWidthOverrideFlag(true);
}

template <int Dim>
void ZaDgTextBody<Dim>::setFontEntryId(std::uint32_t id) {
  assertWriteEnabled(true, true);
  // A refused font number leaves both the font and its override flag as they were, and the caller
  // is not told.
  if (!zadgFontNumberAccepted(database(), id, true)) return;
  text()->m_fontId = id;
  setFontNumberOverrideFlag(true);
}

// Only the justification changes here. The origin stays, so the characters keep their place and
// the point getPosition reports moves instead.
template <int Dim>
void ZaDgTextBody<Dim>::setJustification(ZaDg::TextJustification justification) {
  assertWriteEnabled(true, true);
  text()->m_justification = justification;
  setJustificationOverrideFlag(true);
}

template <int Dim>
void ZaDgTextBody<Dim>::setOrigin(const ZaGePoint3d& origin) {
  assertWriteEnabled(true, true);
  // A 2D text is kept in the plane: a z passed in is dropped.
  text()->m_origin = Dim == 2 ? ZaGePoint3d(origin.x, origin.y, 0.0) : origin;
}

// Gives the frame the justification is measured in. In 2D the mirroring is applied here from flags
// and signs; in 3D it is already part of the stored rotation.
template <int Dim>
void ZaDgTextBody<Dim>::getAxes(ZaGeVector3d& x, ZaGeVector3d& y, ZaGeVector3d& normal) const {
  const Record* r = text();
  if constexpr (Dim == 2) {
    x.set(std::cos(r->m_angle), std::sin(r->m_angle), 0);
    y.set(-std::sin(r->m_angle), std::cos(r->m_angle), 0);
    normal.set(0, 0, 1);
    // Flag and negative multiplier describe the same mirroring and mirrorInPlace sets both, so
    // they are joined by "or": turning the axis once for each would cancel out.
    if (r->m_features.backwards || r->m_lengthMult < 0) x = -x;
    if (r->m_features.upsideDown || r->m_heightMult < 0) y = -y;
  } else {
    ZaGeVector3d r1;
    ZaDgCurveFiling::quaternionRows(r->m_quaternion, x, r1, normal);
    // The stored quaternion need not be of unit length.
    if (x.length() > kZero) x = x / x.length();
    if (normal.length() > kZero) normal = normal / normal.length();
    // The middle row is not used. Building y from the other two keeps the frame right-handed and
    // gives y unit length when they are perpendicular unit vectors.
    y = normal.crossProduct(x);
  }
}

// Prefers a measured box and falls back on the stored length and height when the sizes are zero or
// measureBox fails. Callers get a usable frame either way and are not told which one it is.
template <int Dim>
ZaDgTextFrame ZaDgTextBody<Dim>::justificationFrame() const {
  const Record* r = text();
  ZaDgTextFrame frame;
  getAxes(frame.x, frame.y, frame.normal);
  frame.vertical = r->m_features.vertical;
  double h = std::fabs(r->GetCharHeight());
  const auto j = ZaDg::TextJustification(r->m_justification);
  // The descender is asked for only where zadgJustificationOffset reads it, in the three descender
  // cases.
  const bool descender = j == ZaDg::kLeftDescender || j == ZaDg::kCenterDescender || j == ZaDg::kRightDescender;
  if (h > kZero && std::fabs(r->GetCharWidth()) > kZero && measureBox(frame, descender)) return frame;
  frame.width = std::fabs(r->m_length);
  frame.height = h;
  // Without a measurement the descender is taken as 0.3 of the height: 0.6 for characters 2 high.
  frame.descender = 0.3 * h;
  return frame;
}

template <int Dim>
ZaGePoint3d ZaDgTextBody<Dim>::getPosition() const {
  const Record* r = text();
  // With no height or width there is no box to justify within, so the origin itself is the
  // position.
  if (std::fabs(r->GetCharHeight()) <= kZero || std::fabs(r->GetCharWidth()) <= kZero) return r->m_origin;
  return r->m_origin + zadgJustificationOffset(ZaDg::TextJustification(r->m_justification), justificationFrame());
}

// Finds the origin that puts the justification point at the given place. The frame comes from the
// record as it stands, so text, font, sizes, rotation and justification have to be set before the
// position. For a horizontal unrotated text 10 wide and 2 high, justified right-top, position (10,
// 2) gives origin (0, 0).
template <int Dim>
void ZaDgTextBody<Dim>::setPosition(const ZaGePoint3d& position) {
  assertWriteEnabled(true, true);
  Record* r = text();
  r->m_origin = position - zadgJustificationOffset(ZaDg::TextJustification(r->m_justification), justificationFrame());
  if (Dim == 2) r->m_origin.z = 0.0;
}

template <int Dim>
void ZaDgTextBody<Dim>::setMirrorFlag(bool on, bool backwards) {
  assertWriteEnabled(true, true);
  mirrorInPlace(on, backwards);
}

// Mirrors the text about its justification point: that point stays and the origin moves. It is
// const and does not check for write access itself; setMirrorFlag does so before calling it.
template <int Dim>
void ZaDgTextBody<Dim>::mirrorInPlace(bool on, bool backwards) const {
  Record* r = text();
  TextExtendedFeatures& f = r->m_features;
  bool& flag = backwards ? f.backwards : f.upsideDown;
  // Has to be read before any flag, sign or rotation changes, since it depends on all of them.
  ZaGePoint3d p = getPosition();
  if constexpr (Dim == 2) {
    double& m = backwards ? r->m_lengthMult : r->m_heightMult;
    // Brings the sign in line with the flag instead of flipping it, so a repeated call changes
    // nothing: 4 becomes -4 when switched on, and -4 stays -4.
    if ((on && m > 0) || (!on && m < 0)) m = -m;
  } else if (on != flag) {
    // A half turn about the up axis (backwards) or the baseline.
    ZaGeVector3d r0, r1, r2;
    ZaDgCurveFiling::quaternionRows(r->m_quaternion, r0, r1, r2);
    // Two rows are negated together because that is still a rotation; negating a single row would
    // be a reflection, which a quaternion cannot hold. The turn is done only when the flag
    // changes, as a second one would undo the first.
    r->m_quaternion = backwards ? ZaDgCurveFiling::quaternionFromRows(-r0, r1, -r2)
                                : ZaDgCurveFiling::quaternionFromRows(r0, -r1, -r2);
  }
  flag = on;
  // The override is set for switching off as well: an unmirrored text is then its own choice too.
  zadgSetOverride(f.overrides1, f.overrides2, f.styleOverrides, 2, backwards ? 9 : 10, true);
  // The frame is taken again with the new mirroring. In 2D, a right-justified text 10 wide with
  // its origin at x = 0 has its point at 10; once backwards, its x axis points left and the origin
  // becomes 20.
  r->m_origin = p - zadgJustificationOffset(ZaDg::TextJustification(r->m_justification), justificationFrame());
  if (Dim == 2) r->m_origin.z = 0.0;
}

template <int Dim>
void ZaDgTextBody<Dim>::setBackwardsFlag(bool on) {
  setMirrorFlag(on, true);
}

template <int Dim>
void ZaDgTextBody<Dim>::setUpsidedownFlag(bool on) {
  setMirrorFlag(on, false);
}

// Returns whether the text is slanted and gives the angle through the argument. The two are
// settled separately, so one may come from the text and the other from its style.
template <int Dim>
bool ZaDgTextBody<Dim>::getSlantAngle(double& angle) const {
  const TextExtendedFeatures& f = text()->m_features;
  angle = f.slantAngle;
  bool slanted = f.slant;
  // Overrides of both values make the style irrelevant. The style number is then tested as signed,
  // so that 0 and 0xFFFFFFFF both mean no style.
  const bool ownItalics = getItalicsOverrideFlag(), ownSlant = getSlantOverrideFlag();
  // The text style speaks only for a text that names one and keeps
  // overrides; each of the two values it does not override comes from it.
  if (!f.styleOverrides || (ownItalics && ownSlant) || !f.textStyleFlag || std::int32_t(f.textStyle) < 1)
    return slanted;
  ZaDgTextStyleTableRecordPtr style = zadgTextStyleOf(database(), f, true);
  // A style number without a record leaves the text's own values in force.
  if (style.isNull()) return slanted;
  if (!ownItalics) slanted = style->getItalicsFlag();
  if (!ownSlant) angle = style->getSlant();
  return slanted;
}

// Measures through getDrawing without a context, so the width is the stored length or, if that is
// zero, one character width per character, not a measurement of the font. A text of zero size
// returns eInvalidExtents and leaves the box inverted.
template <int Dim>
ZaResult ZaDgTextBody<Dim>::getGeomExtents(ZaGeExtents3d& extents) const {
  // Inverted limits let the first added point define the box.
  extents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  ZaDgTextDrawing d;
  if (!getDrawing(d, nullptr)) return eInvalidExtents;
  // The size is negative for an upside-down 2D text, and d.up already carries that turn, so only
  // the magnitude is wanted.
  double h = std::fabs(d.size);
  ZaGePoint3d o = d.origin;
  for (const ZaGePoint3d& p : {o, o + d.direction * d.width, o + d.up * h, o + d.direction * d.width + d.up * h})
    extents.addPoint(p);
  // Background and lines can reach beyond the characters, as with a border or an underline offset,
  // so they widen the box too.
  for (const auto* list : {&d.background, &d.underline, &d.overline, &d.fractionBar})
    for (const ZaGePoint3d& p : *list) extents.addPoint(p);
  return eOk;
}

template <int Dim>
std::uint32_t ZaDgTextBody<Dim>::subSetAttributes(ZaGiDrawableTraits* traits) const {
  return zadgSetCurveAttributes(*static_cast<const CDGElementGeneral*>(m_pImpl), traits);
}

template <int Dim>
bool ZaDgTextBody<Dim>::overrideBit(int word, int bit) const {
  const TextExtendedFeatures& f = text()->m_features;
  return zadgOverrideBit(f.overrides1, f.overrides2, word, bit);
}

template <int Dim>
void ZaDgTextBody<Dim>::setOverrideBit(int word, int bit, bool on) {
  assertWriteEnabled(true, true);
  TextExtendedFeatures& f = text()->m_features;
  // styleOverrides is passed along with the two words because getSlantAngle tests it before it
  // looks at single override bits.
  zadgSetOverride(f.overrides1, f.overrides2, f.styleOverrides, word, bit, on);
}

// Stores the length without rescaling the characters. It serves as the width wherever no
// measurement is to be had: in justificationFrame, in getBoundingPoints without a database and in
// drawing without a context.
template <int Dim>
void ZaDgTextBody<Dim>::setLength(double length) {
  assertWriteEnabled(true, true);
  text()->m_length = length;
}

template <int Dim>
void ZaDgTextBody<Dim>::setHeight(double height) {
  assertWriteEnabled(true, true);
  text()->m_height = height;
}

template <int Dim>
ZaDgTextEditField ZaDgTextBody<Dim>::getTextEditFieldAt(std::int16_t index) const {
  const auto& fields = text()->m_edFields;
  // An index out of range gives a default field, so callers that must tell the difference have to
  // check the index first.
  if (index < 0 || std::size_t(index) >= fields.size()) return ZaDgTextEditField();
  const auto& f = fields[std::size_t(index)];
  return ZaDgTextEditField{f[0], f[1], f[2]};
}

template <int Dim>
void ZaDgTextBody<Dim>::setTextEditFieldAt(std::int16_t index, const ZaDgTextEditField& field) {
  assertWriteEnabled(true, true);
  auto& fields = text()->m_edFields;
  // An index out of range is ignored; this replaces an existing field, and only addTextEditField
  // makes the list longer.
  if (index < 0 || std::size_t(index) >= fields.size()) return;
  fields[std::size_t(index)] = {field.StartPosition, field.Length, field.Justification};
}

template <int Dim>
void ZaDgTextBody<Dim>::addTextEditField(const ZaDgTextEditField& field) {
  assertWriteEnabled(true, true);
  text()->m_edFields.push_back({field.StartPosition, field.Length, field.Justification});
}

template <int Dim>
void ZaDgTextBody<Dim>::removeTextEditFieldAt(std::int16_t index) {
  assertWriteEnabled(true, true);
  auto& fields = text()->m_edFields;
  if (index < 0 || std::size_t(index) >= fields.size()) return;
  // Later fields move down by one index, so several fields are best removed from the highest index
  // to the lowest.
  fields.erase(fields.begin() + index);
}

// A non-zero angle also switches slanting on. A zero angle leaves that flag alone: a text still
// flagged as slanted with angle 0 is drawn with the italic form of a TrueType font instead of an
// oblique angle.
template <int Dim>
void ZaDgTextBody<Dim>::setSlant(double angle) {
  TextExtendedFeatures& f = featuresForWrite();
  f.slantAngle = angle;
  if (std::fabs(angle) > kZero) {
    f.slant = true;
    setItalicsOverrideFlag(true);
  }
  setSlantOverrideFlag(true);
}

template <int Dim>
void ZaDgTextBody<Dim>::setFirstLineIndentationOverride(double indentation) {
  assertWriteEnabled(true, true);
  text()->m_firstLineIndentation = indentation;
  // One flag covers first line, paragraph and tabs together. Once it is set, a node that uses this
  // text's indentation takes all three values from it, including those not set here.
  text()->m_indentationOverride = true;
}

template <int Dim>
void ZaDgTextBody<Dim>::setParagraphIndentationOverride(double indentation) {
  assertWriteEnabled(true, true);
  text()->m_paragraphIndentation = indentation;
  text()->m_indentationOverride = true;
}

template <int Dim>
void ZaDgTextBody<Dim>::setTabStopArrayOverride(const std::vector<double>& tabs) {
  assertWriteEnabled(true, true);
  // The stops are kept in the order given; takeIndentations sorts its own copy.
  text()->m_tabStops = tabs;
  text()->m_indentationOverride = true;
}

template <int Dim>
void ZaDgTextBody<Dim>::setTextIndentationOverrideFlag(bool on) {
  assertWriteEnabled(true, true);
  // Clearing the flag keeps the stored values; the node's getIndentations merely passes over this
  // text.
  text()->m_indentationOverride = on;
}

template <int Dim>
void ZaDgTextBody<Dim>::setSpecialSymbolsAfterText(const std::vector<std::uint32_t>& symbols) {
  assertWriteEnabled(true, true);
  // hasParagraphBreak searches these symbols for a paragraph mark when the node works out its
  // indentation.
  text()->m_specialSymbols = symbols;
}

template <int Dim>
double ZaDgTextBody<Dim>::getAnnotationScale() const {
  double scale = text()->m_annotationScale;
  // A stored zero counts as 1, because drawScaled divides by this scale.
  return std::fabs(scale) <= kZero ? 1.0 : scale;
}

template <int Dim>
void ZaDgTextBody<Dim>::setColorIndex(std::uint32_t color, bool) {
  assertWriteEnabled(true, true);
  TextExtendedFeatures& f = text()->m_features;
  // The characters get a colour of their own only if they already had one or the text names a
  // style; 0 and 0xFFFFFFFF name none. The overrides then keep the style's colour from taking its
  // place. The element's colour is set in either case.
  if (f.colorFlag || (f.textStyle != 0 && f.textStyle != 0xFFFFFFFFu)) {
    f.color = color;
    f.colorFlag = true;
    setColorOverrideFlag(true);
    setColorFlagOverrideFlag(true);
  }
  setElementColor(color, false);
}

template <int Dim>
void ZaDgTextBody<Dim>::copyFrom(const ZaRxObject* other) {
  zadgCopyElementRecord(*this, other);
}

// Appends four corners to the list without clearing it, going round the box from its low corner. A
// text of zero size, or one whose font cannot be found, adds its origin four times, so the count
// holds for each text.
template <int Dim>
void ZaDgTextBody<Dim>::getBoundingPoints(std::vector<ZaGePoint3d>& points) const {
  const Record* r = text();
  ZaGePoint3d o = r->m_origin;
  double h = r->GetCharHeight(), w = r->GetCharWidth();
  if (std::fabs(h) <= kZero || std::fabs(w) <= kZero) {
    points.insert(points.end(), 4, o);
    return;
  }
  ZaGeVector3d x, y, normal;
  getAxes(x, y, normal);
  if constexpr (Dim == 2) {
    // Replaces the mirrored axes from getAxes with the plain rotation, because the line offset
    // below is measured in the unmirrored frame, as it is in getDrawing.
    x.set(std::cos(r->m_angle), std::sin(r->m_angle), 0);
    y.set(-x.y, x.x, 0);
  }
  if (r->m_features.lineOffset) o = o + x * r->m_features.offset.x + y * r->m_features.offset.y;
  if constexpr (Dim == 2) {
    // The frame's x runs backwards when exactly one mirroring applies; the
    // box itself is not mirrored.
    bool backward = r->m_features.backwards || w < 0, upsideDown = r->m_features.upsideDown || h < 0;
    if (backward != upsideDown) x = -x;
  }
  ZaGePoint3d lo, hi;
  switch (measureCorners(lo, hi)) {
    case MeasuredCorners::kNoFont: points.insert(points.end(), 4, r->m_origin); return;
    case MeasuredCorners::kMeasured: break;
    case MeasuredCorners::kNoDatabase: {
      // Four characters 2 wide give 8 when no length is stored. A stored length may be negative:
      // -5 gives a box from -5 to 0, which is why the limits go through min and max.
      double len = std::fabs(r->m_length) > kZero ? r->m_length : r->GetText().getLength() * std::fabs(w);
      lo.set(std::min(0.0, len), 0.0, 0.0);
      hi.set(std::max(0.0, len), std::fabs(h), 0.0);
      break;
    }
  }
  for (const auto& c : {std::pair{lo.x, lo.y}, std::pair{lo.x, hi.y}, std::pair{hi.x, hi.y}, std::pair{hi.x, lo.y}})
    points.push_back(o + x * c.first + y * c.second);
}

// The write check comes before the reference is handed out, so callers such as setSlant can change
// the features directly.
template <int Dim>
TextExtendedFeatures& ZaDgTextBody<Dim>::featuresForWrite() {
  assertWriteEnabled(true, true);
  return text()->m_features;
}

template <int Dim>
std::uint32_t ZaDgTextBody<Dim>::elementColor() const {
  return text()->getElementHeader().GetColor();
}

template <int Dim>
void ZaDgTextBody<Dim>::setElementColor(std::uint32_t color, bool) {
  assertWriteEnabled(true, true);
  text()->getElementHeader().SetColor(color);
}

// Each member where it is defined: the drawing, measuring and style files
// instantiate their own.
#define ZA_DG_TEXT_BODY_MEMBERS(D) \
  template void ZaDgTextBody<D>::setText(const ZaString& s); \
  template void ZaDgTextBody<D>::setHeightMultiplier(double h); \
  template void ZaDgTextBody<D>::setLengthMultiplier(double w); \
  template void ZaDgTextBody<D>::setFontEntryId(std::uint32_t id); \
  template void ZaDgTextBody<D>::setJustification(ZaDg::TextJustification justification); \
  template void ZaDgTextBody<D>::setOrigin(const ZaGePoint3d& origin); \
  template void ZaDgTextBody<D>::getAxes(ZaGeVector3d& x, ZaGeVector3d& y, ZaGeVector3d& normal) const; \
  template ZaDgTextFrame ZaDgTextBody<D>::justificationFrame() const; \
  template ZaGePoint3d ZaDgTextBody<D>::getPosition() const; \
  template void ZaDgTextBody<D>::setPosition(const ZaGePoint3d& position); \
  template void ZaDgTextBody<D>::setMirrorFlag(bool on, bool backwards); \
  template void ZaDgTextBody<D>::mirrorInPlace(bool on, bool backwards) const; \
  template void ZaDgTextBody<D>::setBackwardsFlag(bool on); \
  template void ZaDgTextBody<D>::setUpsidedownFlag(bool on); \
  template bool ZaDgTextBody<D>::getSlantAngle(double& angle) const; \
  template ZaResult ZaDgTextBody<D>::getGeomExtents(ZaGeExtents3d& extents) const; \
  template std::uint32_t ZaDgTextBody<D>::subSetAttributes(ZaGiDrawableTraits* traits) const; \
  template bool ZaDgTextBody<D>::overrideBit(int word, int bit) const; \
  template void ZaDgTextBody<D>::setOverrideBit(int word, int bit, bool on); \
  template void ZaDgTextBody<D>::setLength(double length); \
  template void ZaDgTextBody<D>::setHeight(double height); \
  template ZaDgTextEditField ZaDgTextBody<D>::getTextEditFieldAt(std::int16_t index) const; \
  template void ZaDgTextBody<D>::setTextEditFieldAt(std::int16_t index, const ZaDgTextEditField& field); \
  template void ZaDgTextBody<D>::addTextEditField(const ZaDgTextEditField& field); \
  template void ZaDgTextBody<D>::removeTextEditFieldAt(std::int16_t index); \
  template void ZaDgTextBody<D>::setSlant(double angle); \
  template void ZaDgTextBody<D>::setFirstLineIndentationOverride(double indentation); \
  template void ZaDgTextBody<D>::setParagraphIndentationOverride(double indentation); \
  template void ZaDgTextBody<D>::setTabStopArrayOverride(const std::vector<double>& tabs); \
  template void ZaDgTextBody<D>::setTextIndentationOverrideFlag(bool on); \
  template void ZaDgTextBody<D>::setSpecialSymbolsAfterText(const std::vector<std::uint32_t>& symbols); \
  template double ZaDgTextBody<D>::getAnnotationScale() const; \
  template void ZaDgTextBody<D>::setColorIndex(std::uint32_t color, bool); \
  template void ZaDgTextBody<D>::copyFrom(const ZaRxObject* other); \
  template void ZaDgTextBody<D>::getBoundingPoints(std::vector<ZaGePoint3d>& points) const; \
  template TextExtendedFeatures& ZaDgTextBody<D>::featuresForWrite(); \
  template std::uint32_t ZaDgTextBody<D>::elementColor() const; \
  template void ZaDgTextBody<D>::setElementColor(std::uint32_t color, bool); \
  static_assert(true)
// A member defined in this file has to be named in the list above, or other files that call it
// will not link.
ZA_DG_TEXT_BODY_MEMBERS(2);
ZA_DG_TEXT_BODY_MEMBERS(3);
#undef ZA_DG_TEXT_BODY_MEMBERS

ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgText2d, ZaDgGraphicsElement, 17, 0, (&zadgNewObjectWithImpl<ZaDgText2d, EText2D>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgText3d, ZaDgGraphicsElement, 17, 1, (&zadgNewObjectWithImpl<ZaDgText3d, EText3D>))
ZaDgText2d::ZaDgText2d() : ZaDgTextBody(new EText2D()) {}
ZaDgText3d::ZaDgText3d() : ZaDgTextBody(new EText3D()) {}

// Turns the text about the origin of its characters, so the justification point moves. To turn it
// about that point, read getPosition before and call setPosition afterwards.
void ZaDgText2d::setRotation(double angle) {
  assertWriteEnabled(true, true);
  text()->m_angle = angle;
}

void ZaDgText3d::setRotation(const ZaGeQuaternion& rotation) {
  assertWriteEnabled(true, true);
  // The rotation is stored as given, of unit length or not; getAxes normalizes the axes when it
  // reads them.
  text()->m_quaternion = rotation;
}

// ----- Text nodes -----
const ZaDgTextLayoutData* zadgTextLayoutOf(const ZaDgElement* element) {
  // The 2D and 3D texts come from different instantiations of the body, so each has to be tried. A
  // null element or one of another class gives null, which openTexts uses to pick the texts among
  // the children.
  if (auto* t2 = dynamic_cast<const ZaDgText2d*>(element)) return t2->text();
  if (auto* t3 = dynamic_cast<const ZaDgText3d*>(element)) return t3->text();
  return nullptr;
}

// Puts the child into the node's record, then attaches the reactor to it and has the node lay out
// its texts again.
template <int Dim>
void ZaDgTextNodeBody<Dim>::add(ZaDgElement* child) {
  assertWriteEnabled(false, true);
  node()->add(child);
  // A null child or one without an id ends here: there is no id to attach the reactor to, and no
  // new layout is made.
  if (!child || child->elementId().isNull()) return;
  ZaDgTextNodeItemReactor::attach(child->elementId());
  node()->recalculateTextNodeAfterItemUpdate();
}

template <int Dim>
ZaDgElementIteratorPtr ZaDgTextNodeBody<Dim>::createIterator(bool, bool) const {
  // The arguments have no effect: iteration runs forward from the start.
  return m_pImpl->createIterator(true, true);
}

// Collects the ids first, so callers open the children while walking a list of their own and not
// the node's iterator.
template <int Dim>
std::vector<ZaDgElementId> ZaDgTextNodeBody<Dim>::children() const {
  std::vector<ZaDgElementId> out;
  ZaDgElementIteratorPtr it = createIterator(true, true);
  for (; !it.isNull() && !it->done(); it->step(true, true)) out.push_back(it->item());
  return out;
}

// These are the plain axes of the rotation. Unlike a text's getAxes, they take no account of
// mirroring, and in 3D they are not normalized.
template <int Dim>
void ZaDgTextNodeBody<Dim>::getMarkerAxes(ZaGeVector3d& x, ZaGeVector3d& y) const {
  const Record* r = node();
  if constexpr (Dim == 2) {
    x.set(std::cos(r->m_angle), std::sin(r->m_angle), 0);
    y.set(-std::sin(r->m_angle), std::cos(r->m_angle), 0);
  } else {
    ZaGeVector3d normal;
    ZaDgCurveFiling::quaternionRows(r->m_quaternion, x, y, normal);
  }
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::addMarkerBox(ZaGeExtents3d& extents, const ZaGeVector3d& x, const ZaGeVector3d& y) const {
  const Record* r = node();
  double l = r->GetCharWidth(), h = r->GetCharHeight();
  const ZaGePoint3d& o = r->m_origin;
  // The box of the node's marker: its cross in 2D; in 3D the width of the
  // number on either side along x and the height along y.
  double along = 0.5 * l, up = 0.5 * h;
  // Node number 125 with characters 2 wide and 4 high reaches 6 to either side and 4 up and down
  // in 3D; in 2D it reaches 1 and 2.
  if constexpr (Dim == 3) {
    along = double(std::to_string(r->m_nodeNumber).size()) * l;
    up = h;
  }
  // The ends of the two axes are added, not the corners, so for a rotated marker the box encloses
  // the cross and not a full rectangle.
  for (const ZaGePoint3d& p : {o - x * along, o + x * along, o - y * up, o + y * up}) extents.addPoint(p);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::addTextExtents(ZaGeExtents3d& extents, const ZaDgElementId& viewId,
                                           std::uint32_t flags) const {
  // The texts measured where the annotation scale of the database puts
  // them.
  double modelScale = 1.0;
  const bool scaled =
      zadgDrawAnnotationScale(*this, getAnnotationScaleFlag(), getAnnotationScale(), nullptr, modelScale);
  // Rescales the node itself for the time of the measurement. The loop below skips with continue
  // and does not return, because leaving early would miss removeAnnotationScale and keep the node
  // scaled.
  if (scaled) applyAnnotationScale(modelScale);
  for (const ZaDgElementId& id : children()) {
    ZaDgElementPtr child = id.openObject(ZaDg::kForRead, false);
    auto* text = dynamic_cast<const ZaDgTextBody<Dim>*>(child.get());
    ZaGeExtents3d e;
    if (!text) continue;
    // The call with a view goes through the base class, since the text's own getGeomExtents would
    // hide that overload.
    const ZaDgGraphicsElement* graphic = text;
    const ZaResult r = viewId.isNull() ? text->getGeomExtents(e) : graphic->getGeomExtents(viewId, e, flags);
    // A text that cannot be measured, such as one of zero size, is left out so that its inverted
    // box does not spoil the node's.
    if (r != eOk || !e.isValidExtents()) continue;
    extents.addPoint(e.minPoint());
    extents.addPoint(e.maxPoint());
  }
  if (scaled) removeAnnotationScale(modelScale);
}

// Without a view there is no setting that could hide the marker, so it is counted along with the
// texts.
template <int Dim>
ZaResult ZaDgTextNodeBody<Dim>::getGeomExtents(ZaGeExtents3d& extents) const {
  extents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  ZaGeVector3d x, y;
  getMarkerAxes(x, y);
  addMarkerBox(extents, x, y);
  addTextExtents(extents, ZaDgElementId(), 0);
  return eOk;
}

template <int Dim>
ZaResult ZaDgTextNodeBody<Dim>::subGetGeomExtents(const ZaDgElementId& viewId, std::uint32_t flags,
                                                  ZaGeExtents3d& extents) const {
  ZaDgElementPtr opened = viewId.isNull() ? ZaDgElementPtr() : viewId.openObject(ZaDg::kForRead, false);
  // A null view id, or one that does not open, falls back on the extents without a view.
  if (opened.isNull()) return getGeomExtents(extents);
  ZaDgViewPtr view = ZaDgView::cast(opened.get());
  if (view.isNull()) throw ZaError_NotThatKindOfClass(opened->isA(), ZaDgView::desc());
  ZaGeVector3d x, y;
  getMarkerAxes(x, y);
  if constexpr (Dim == 2) {
    // A 2D node measures afresh; a 3D one widens what it is given.
    extents.set(ZaGePoint3d(1e20, 1e20, 1e20), ZaGePoint3d(-1e20, -1e20, -1e20));
  } else if (getViewIndependentFlag()) {
    // The marker of a view-independent node turns with the view.
    ZaGeMatrix3d rotation;
    if (view->getUseCameraFlag())
      view->getCameraRotation(rotation);
    else
      view->getOrthographyRotation(rotation);
    // The transpose of a rotation is its inverse, so this turns the marker's axes the opposite way
    // to the view's own rotation.
    rotation.transposeIt();
    x.transformBy(rotation);
    y.transformBy(rotation);
  }
  // The marker counts only where the view shows text nodes; the texts count regardless.
  if (view->getShowTextNodesFlag()) addMarkerBox(extents, x, y);
  addTextExtents(extents, viewId, flags);
  return eOk;
}

// Appends copies of the graphic children to the list and leaves the node and its children as they
// are. Children that do not open, are not graphic or cannot be read back are skipped, and the
// result is still eOk.
template <int Dim>
ZaResult ZaDgTextNodeBody<Dim>::explode(ZaArray<ZaRxObjectPtr>& out) const {
  for (const ZaDgElementId& id : children()) {
    ZaDgElementPtr child = id.openObject(ZaDg::kForRead, false);
    if (child.isNull() || !dynamic_cast<const ZaDgGraphicsElement*>(child.get())) continue;
    // A copy through the copy filer: the child's record read into a new
    // element of its class.
    ZaDgRecordWriter w(ZaDg::kCopyFiler);
    // Writing and reading must use the same filer kind, so that the record is read back in the
    // form it was written.
    child->dgnOut(w);
    ZaDgElementPtr copy = zadgElementFromRecord(w.data().getPtr(), w.data().length(), ZaDg::kCopyFiler);
    if (copy.isNull()) continue;
    // Copied texts of the node's own dimension take the node's level; other children keep theirs.
    if (copy->isA() == (Dim == 2 ? ZaDgText2d::desc() : ZaDgText3d::desc()))
      copy->impl()->setLevelEntryId(m_pImpl->getLevelEntryId(), false);
    out.append(ZaRxObjectPtr(copy.get()));
  }
  return eOk;
}

template <int Dim>
bool ZaDgTextNodeBody<Dim>::overrideBit(int word, int bit) const {
  const TextExtendedFeatures& f = node()->m_features;
  return zadgOverrideBit(f.overrides1, f.overrides2, word, bit);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setOverrideBit(int word, int bit, bool on) {
  assertWriteEnabled(true, true);
  TextExtendedFeatures& f = node()->m_features;
  zadgSetOverride(f.overrides1, f.overrides2, f.styleOverrides, word, bit, on);
}

// The returned pointers keep the texts open for reading, so hold the list no longer than needed.
template <int Dim>
std::vector<ZaDgElementPtr> ZaDgTextNodeBody<Dim>::openTexts() const {
  std::vector<ZaDgElementPtr> texts;
  for (const ZaDgElementId& id : children()) {
    ZaDgElementPtr child = id.openObject(ZaDg::kForRead, false);
    if (zadgTextLayoutOf(child.get())) texts.push_back(child);
  }
  return texts;
}

// The node's own indentation comes first, then that of the first text flagged with an override. If
// neither exists, only defaultStep is written, so callers must give the other arguments their
// starting values.
template <int Dim>
void ZaDgTextNodeBody<Dim>::getIndentations(double& defaultStep, double& firstLine, double& paragraphIndent,
                                            std::vector<double>& tabs, bool& paragraph) const {
  const Record* r = node();
  // The default tab step is four character heights: 10 for characters 2.5 high.
  defaultStep = 4.0 * r->GetCharHeight();
  if (std::fabs(r->m_paragraphIndentation) > kZero || std::fabs(r->m_firstLineIndentation) > kZero ||
      !r->m_tabStops.empty()) {
    getTextNodeIndentations(firstLine, paragraphIndent, tabs, paragraph);
    return;
  }
  for (const ZaDgElementPtr& t : openTexts()) {
    if (!zadgTextLayoutOf(t.get())->m_indentationOverride) continue;
    getTextIndentations(t.get(), firstLine, paragraphIndent, tabs, paragraph);
    return;
  }
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::getTextNodeIndentations(double& firstLine, double& paragraphIndent,
                                                    std::vector<double>& tabs, bool& paragraph) const {
  takeIndentations(*node(), firstLine, paragraphIndent, tabs, paragraph);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::getTextIndentations(const ZaDgElement* text, double& firstLine, double& paragraphIndent,
                                                std::vector<double>& tabs, bool& paragraph) const {
  // Cleared up front because an element that is not a text leaves the remaining arguments
  // untouched.
  paragraph = false;
  if (const ZaDgTextLayoutData* from = zadgTextLayoutOf(text))
    takeIndentations(*from, firstLine, paragraphIndent, tabs, paragraph);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::takeIndentations(const ZaDgTextLayoutData& from, double& firstLine,
                                             double& paragraphIndent, std::vector<double>& tabs,
                                             bool& paragraph) const {
  firstLine = from.m_firstLineIndentation;
  paragraphIndent = from.m_paragraphIndentation;
  tabs = from.m_tabStops;
  // Ascending; equal stops keep their order. The source keeps its own.
  std::stable_sort(tabs.begin(), tabs.end());
  // The answer is for the whole node, whichever source the indentation came from.
  paragraph = hasParagraphBreak();
}

// Looks at the node's starting symbols first, which needs no child to be opened, and then at the
// symbols after each text.
template <int Dim>
bool ZaDgTextNodeBody<Dim>::hasParagraphBreak() const {
  auto hasParagraph = [](const std::vector<std::uint32_t>& symbols) {
    return std::find(symbols.begin(), symbols.end(), std::uint32_t(ZaDgTextExtendedProperties::kParagraph)) !=
           symbols.end();
  };
  if (hasParagraph(node()->m_specialSymbols)) return true;
  for (const ZaDgElementPtr& t : openTexts())
    if (hasParagraph(zadgTextLayoutOf(t.get())->m_specialSymbols)) return true;
  return false;
}

// Gives the first stop strictly beyond the position, or the next multiple of the step once the
// stops are used up. The stops must be ascending, as takeIndentations leaves them, because the
// last one is taken as the largest. With stops 3 and 6, position 3 gives 6.
template <int Dim>
double ZaDgTextNodeBody<Dim>::getTabStopOffset(double position, double step, const std::vector<double>& tabs) {
  if (!tabs.empty() && tabs.back() > position)
    for (double t : tabs)
      if (t > position) return t;
  // A zero step has no next multiple: the position of no step is 0.
  if (std::fabs(step) <= kZero) return 0.0;
  // With step 4, position 7 gives 8, and position 8 gives 12 because a position on a multiple
  // moves on to the next.
  return (std::trunc(position / step) + 1.0) * step;
}


template <int Dim>
TextExtendedFeatures& ZaDgTextNodeBody<Dim>::featuresForWrite() {
  assertWriteEnabled(true, true);
  return node()->m_features;
}

template <int Dim>
std::uint32_t ZaDgTextNodeBody<Dim>::elementColor() const {
  return node()->getElementHeader().GetColor();
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setElementColor(std::uint32_t color, bool) {
  assertWriteEnabled(true, true);
  node()->getElementHeader().SetColor(color);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setLineSpacing(double spacing) {
  assertWriteEnabled(true, true);
  node()->SetLineSpacing(spacing);
  setLineSpacingOverrideFlag(true);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setFirstLineIndentation(double indentation) {
  assertWriteEnabled(true, true);
  node()->m_firstLineIndentation = indentation;
  // The layout is worked out from the record, so the new value has to be stored before this call;
  // the same order holds in the setters below that recalculate.
  node()->recalculateTextNodeAfterItemUpdate();
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setParagraphIndentation(double indentation) {
  assertWriteEnabled(true, true);
  node()->m_paragraphIndentation = indentation;
  node()->recalculateTextNodeAfterItemUpdate();
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setTabStopArray(const std::vector<double>& tabs) {
  assertWriteEnabled(true, true);
  node()->m_tabStops = tabs;
  node()->recalculateTextNodeAfterItemUpdate();
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setTextNodeStartSpecialSymbols(const std::vector<std::uint32_t>& symbols) {
  assertWriteEnabled(true, true);
  node()->m_specialSymbols = symbols;
  node()->recalculateTextNodeAfterItemUpdate();
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setFontEntryId(std::uint32_t id) {
  assertWriteEnabled(true, true);
  // As for texts, a refused number changes neither the font nor its override flag.
  if (!zadgFontNumberAccepted(database(), id, true)) return;
  node()->m_fontId = id;
  setFontNumberOverrideFlag(true);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setMaxLength(std::uint16_t length) {
  assertWriteEnabled(true, true);
  node()->SetMaxLength(length);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setJustification(ZaDg::TextJustification justification) {
  assertWriteEnabled(true, true);
  node()->SetJustification(justification);
  setJustificationOverrideFlag(true);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setTextNodeNumber(std::uint32_t number) {
  assertWriteEnabled(true, true);
  node()->m_nodeNumber = number;
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setLengthMultiplier(double w) {
  assertWriteEnabled(true, true);
  // The argument is a character width, while the record keeps a multiplier of 0.006: width 0.3 is
  // stored as 50.
  node()->m_lengthMult = w / 0.006;
  setWidthOverrideFlag(true);
}

template <int Dim>
void ZaDgTextNodeBody<Dim>::setHeightMultiplier(double h) {
  assertWriteEnabled(true, true);
  node()->SetHeightMultiplier(h);
  setHeightOverrideFlag(true);
}

// Sets the node's origin alone; the texts have origins of their own, which are not touched here.
template <int Dim>
void ZaDgTextNodeBody<Dim>::setOrigin(const ZaGePoint3d& origin) {
  assertWriteEnabled(true, true);
  node()->m_origin = Dim == 2 ? ZaGePoint3d(origin.x, origin.y, 0.0) : origin;
}

template <int Dim>
double ZaDgTextNodeBody<Dim>::getAnnotationScale() const {
  double scale = node()->getAnnotationScale();
  // A stored zero counts as 1 here too, so the scale handed to zadgDrawAnnotationScale is not
  // zero.
  return std::fabs(scale) <= kZero ? 1.0 : scale;
}

// Instantiates the members defined above, so a new member template belongs before this point.
template class ZaDgTextNodeBody<2>;
template class ZaDgTextNodeBody<3>;

void ZaDgTextNode2d::setRotation(double angle) {
  assertWriteEnabled(true, true);
  node()->m_angle = angle;
}

// The marker follows this rotation through getMarkerAxes, which uses its rows without normalizing
// them, so pass a unit quaternion.
void ZaDgTextNode3d::setRotation(const ZaGeQuaternion& rotation) {
  assertWriteEnabled(true, true);
  node()->m_quaternion = rotation;
}

ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgTextNode2d, ZaDgGraphicsElement, 7, 0,
                             (&zadgNewObjectWithImpl<ZaDgTextNode2d, ETextNode2D>))
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgTextNode3d, ZaDgGraphicsElement, 7, 1,
                             (&zadgNewObjectWithImpl<ZaDgTextNode3d, ETextNode3D>))
ZaDgTextNode2d::ZaDgTextNode2d() : ZaDgTextNodeBody(new ETextNode2D()) {}
ZaDgTextNode3d::ZaDgTextNode3d() : ZaDgTextNodeBody(new ETextNode3D()) {}

// ----- Registration -----
void zadgInitTextNodeClasses() {
  ZaDgTextNode2d::rxInit();
  ZaDgTextNode3d::rxInit();
}

void zadgInitTextClasses() {
  ZaDgText2d::rxInit();
  ZaDgText3d::rxInit();
}

// Undoes zadgInitTextClasses in reverse order; a class added to one must be added to the other.
void zadgUninitTextClasses() {
  ZaDgText3d::rxUninit();
  ZaDgText2d::rxUninit();
}

void zadgUninitTextNodeClasses() {
  ZaDgTextNode3d::rxUninit();
  ZaDgTextNode2d::rxUninit();
}
