// The display style record: its accessors, how it sets a view's flags and
// how it configures a visual style for drawing.
#include "dgn/views/ZaDgDisplayStyleTableRecord.h"

#include "dgn/colors/ZaDgColorTable.h"
#include "dgn/views/ZaDgView.h"
#include "runtime/color/ZaCmEntityColor.h"
#include "runtime/gi/GiVariant.h"
#include "runtime/gi/GiVisualStyle.h"

// Holds one display style and turns it into settings for drawing. Most override values have a flag
// that says whether they are in use, and setting such a value turns its flag on. A style takes
// effect in two ways: applyToView writes it into a view's flag words, while subSetAttributes fills
// a visual style, first display settings, then faces, then edges, and passes it to the drawing
// traits. Colours are stored as indices and become RGB only at that moment, through the colour
// table of the record's database.
ZA_DG_DEFINE_ELEMENT_MEMBERS(ZaDgDisplayStyleTableRecord, ZaDgElement, 107, 3,
                             (&zadgNewObjectWithImpl<ZaDgDisplayStyleTableRecord, ZaDgDisplayStyleTableRecordImpl>))

namespace {
using Record = ZaDgDisplayStyleTableRecord;
using Impl = ZaDgDisplayStyleTableRecordImpl;

// The two overloads carry constness over from the record to its implementation, so a const getter
// cannot change a field.
const Impl& dsRec(const Record* r) { return *static_cast<const Impl*>(r->impl()); }
Impl& dsRec(Record* r) { return *static_cast<Impl*>(r->impl()); }

// Red sits in the lowest byte: 0x332211 becomes red 0x11, green 0x22 and blue 0x33.
ZaCmEntityColor dsColor(std::uint32_t rgb) {
  ZaCmEntityColor color;
  color.setRGB(std::uint8_t(rgb & 0xFF), std::uint8_t((rgb >> 8) & 0xFF), std::uint8_t((rgb >> 16) & 0xFF));
  return color;
}

// The view display modes of the record's modes: smooth shade, hidden line,
// filled hidden line; anything else draws as wireframe.
ZaDgView::ZaDgDisplayMode dsViewMode(Record::ZaDgDisplayMode mode) {
  switch (mode) {
    case Record::kShaded: return ZaDgView::ZaDgDisplayMode(6);
    case Record::kVisibleEdges: return ZaDgView::ZaDgDisplayMode(3);
    case Record::kFilledVisibleEdges: return ZaDgView::ZaDgDisplayMode(4);
    default: return ZaDgView::ZaDgDisplayMode(0);
  }
}

// The obscured line type drawn for a hidden edge line style.
int dsObscuredLinetype(Record::ZaDgDisplayStyleLineType style) {
  // Three styles share the value 10, so they look alike once drawn as obscured edges. A style
  // without a case of its own gets 3.
  switch (style) {
    case Record::kDashed: return 2;
    case Record::kLongDash: return 6;
    case Record::kShortDash: return 4;
    case Record::kDashDot:
    case Record::kDashDotDot:
    case Record::kShortLongDash: return 10;
    default: return 3;
  }
}
}  // namespace

ZaDgDisplayStyleTableRecord::ZaDgDisplayStyleTableRecord() : ZaDgElement(new ZaDgDisplayStyleTableRecordImpl()) {}

// A flag's place in the ZA_DG_DISPLAY_STYLE_FLAGS list is its index in m_flags, so an entry put
// into the middle of the list shifts the index of those after it.
ZaDgDisplayStyleTableRecordImpl::ZaDgDisplayStyleTableRecordImpl() {
  std::size_t i = 0;
#define ZA_DG_FLAG_INIT(stem, init) m_flags[i++] = init;
  ZA_DG_DISPLAY_STYLE_FLAGS(ZA_DG_FLAG_INIT)
#undef ZA_DG_FLAG_INIT
}

// The database of the record's element id is preferred, provided the id also has a handle; until
// then the owning database supplies the colour table. The same index can give different colours in
// different databases.
std::uint32_t ZaDgDisplayStyleTableRecordImpl::rgbOf(std::uint32_t colorIndex) const {
  ZaRxObject* database = ownDatabase();
  if (!elementId().isNull() && elementId().database() && !elementId().getHandle().isNull())
    database = elementId().database();
  return ZaDgColorTable::lookupRGB(database, colorIndex);
}

// ----- Public accessors -----

#define ZA_DG_DS_VALUE(Type, stem, member)                                   \
  Type Record::get##stem() const { return dsRec(this).member; }             \
  void Record::set##stem(Type value) {                                      \
    assertWriteEnabled(true, true);                                         \
    dsRec(this).member = value;                                             \
  }
// For values that count only while their flag is on. The setter turns the flag on as well: after
// setElementColor(3), getUseElementColorOverrideFlag() is true. To store a value without using it,
// clear the flag afterwards. The getter returns the stored value whatever the flag says.
#define ZA_DG_DS_USED_VALUE(Type, Param, stem, member, use)                  \
  Type Record::get##stem() const { return dsRec(this).member; }             \
  void Record::set##stem(Param value) {                                     \
    assertWriteEnabled(true, true);                                         \
    dsRec(this).setFlag(k##use, true);                                      \
    dsRec(this).member = value;                                             \
  }

// There is no setter beside it, because the table's add assigns the entry id and may change the
// one the record came with.
std::uint32_t Record::getEntryId() const { return dsRec(this).m_entryId; }
ZaString Record::getName() const { return dsRec(this).m_name; }
// Stores the name as given. Empty and duplicate names are tested by the table's add, when checking
// is on.
void Record::setName(const ZaString& name) {
  assertWriteEnabled(true, true);
  dsRec(this).m_name = name;
}
ZaString Record::getEnvironmentName() const { return dsRec(this).m_environmentName; }
void Record::setEnvironmentName(const ZaString& name) {
  assertWriteEnabled(true, true);
  dsRec(this).m_environmentName = name;
}
ZaDoubleColor Record::getGroundPlaneColor() const { return dsRec(this).m_groundPlaneColor; }
void Record::setGroundPlaneColor(const ZaDoubleColor& color) {
  assertWriteEnabled(true, true);
  dsRec(this).m_groundPlaneColor = color;
}
// The plain rows store a value and nothing else. In the others the last argument names the flag to
// turn on; it is spelled out because the flag names follow no single pattern, as
// UseVisibleEdgeColor and UseElementColorOverride show.
ZA_DG_DS_VALUE(Record::ZaDgEnvironmentTypeDisplayed, EnvironmentTypeDisplayed, m_environmentTypeDisplayed)
ZA_DG_DS_VALUE(double, GroundPlaneHeight, m_groundPlaneHeight)
ZA_DG_DS_VALUE(double, GroundPlaneTransparency, m_groundPlaneTransparency)
ZA_DG_DS_VALUE(Record::ZaDgDisplayMode, DisplayMode, m_displayMode)
ZA_DG_DS_VALUE(Record::ZaDgDisplayStyleDisplayHeader, DisplayHeader, m_displayHeader)
ZA_DG_DS_USED_VALUE(std::uint32_t, std::uint32_t, VisibleEdgeColor, m_visibleEdgeColor, UseVisibleEdgeColor)
ZA_DG_DS_USED_VALUE(std::uint32_t, std::uint32_t, VisibleEdgeWeight, m_visibleEdgeWeight, UseVisibleEdgeWeight)
ZA_DG_DS_USED_VALUE(std::uint32_t, std::uint32_t, BackgroundColor, m_backgroundColor, UseBackgroundColorOverride)
ZA_DG_DS_USED_VALUE(std::uint32_t, std::uint32_t, ElementColor, m_elementColor, UseElementColorOverride)
ZA_DG_DS_USED_VALUE(Record::ZaDgDisplayStyleLineType, const Record::ZaDgDisplayStyleLineType&, ElementLineStyle,
                    m_elementLineStyle, UseElementLineStyleOverride)
ZA_DG_DS_USED_VALUE(Record::ZaDgDisplayStyleLineType, const Record::ZaDgDisplayStyleLineType&, HiddenEdgeLineStyle,
                    m_hiddenEdgeLineStyle, UseHiddenEdgeLineStyle)
ZA_DG_DS_USED_VALUE(std::uint32_t, std::uint32_t, ElementLineWeight, m_elementLineWeight, UseElementLineWeightOverride)
ZA_DG_DS_USED_VALUE(double, double, ElementTransparency, m_elementTransparency, UseElementTransparencyOverride)
ZA_DG_DS_USED_VALUE(double, double, TransparencyThreshold, m_transparencyThreshold, UseTransparencyThreshold)
ZA_DG_DS_USED_VALUE(std::uint64_t, std::uint64_t, MaterialHandle, m_materialHandle, UseMaterialOverride)
#undef ZA_DG_DS_VALUE
#undef ZA_DG_DS_USED_VALUE

#define ZA_DG_FLAG_DEFINE(stem, init)                                   \
  bool Record::get##stem##Flag() const { return dsRec(this).flag(k##stem); } \
  void Record::set##stem##Flag(bool on) {                              \
    assertWriteEnabled(true, true);                                    \
    dsRec(this).setFlag(k##stem, on);                                  \
  }
ZA_DG_DISPLAY_STYLE_FLAGS(ZA_DG_FLAG_DEFINE)
#undef ZA_DG_FLAG_DEFINE

// ----- Views and visual styles -----

void ZaDgDisplayStyleTableRecordImpl::applyToView(CDGView* view) const {
  // Without a view there is nothing to set, and the call ends quietly.
  if (!view) return;
  // These bit positions are the ones the view flag accessors read for edges, hidden edges,
  // shadows, texture maps and background override, so both places must change together.
  view->setFlag2(1u << 13, flag(Record::kDisplayVisibleEdges));
  view->setFlag2(1u << 14, flag(Record::kDisplayHiddenEdges));
  view->setFlag2(1u << 3, flag(Record::kDisplayShadows));
  // Negated because the style says "ignore" where the view's bit says "show".
  view->setFlag2(1u << 4, !flag(Record::kIgnorePatternMaps));
  view->setFlag2(1u << 17, flag(Record::kUseBackgroundColorOverride));
  // With the override off, bit 17 has just been cleared and the colour already in the view is left
  // as it is.
  if (flag(Record::kUseBackgroundColorOverride)) view->data().overridedBackgroundColor = rgbOf(m_backgroundColor);
  std::uint32_t& flags = view->data().viewFlags;
  // Replaces only the six mode bits, 23 to 28. The filled hidden line mode, 4, goes in as 4 << 23,
  // which is 0x2000000; without the clearing, bits of the old mode would mix with it.
  flags = (flags & ~(0x3Fu << 23)) | (std::uint32_t(dsViewMode(m_displayMode)) & 0x3Fu) << 23;
}

// Fills the container from the record's present values. The face step comes before the edge step
// and already chooses the edge model; the edge step then adds colour, width and the obscured
// edges.
void ZaDgDisplayStyleTableRecordImpl::configureVisualStyle(ZaGiVisualStyleDataContainer& style) const {
  style.setType(ZaGiVisualStyle::kCustom);
  ZaGiDisplayStyle& display = style.displayStyle();
  display.setBrightness(0.0);
  display.setShadowType(ZaGiDisplayStyle::ShadowType(flag(Record::kDisplayShadows) ? 2 : 0));
  // Each setting is written for both outcomes, on and off, so a container that was configured
  // before does not keep a setting the style has since dropped.
  display.setDisplaySettingsFlag(ZaGiDisplayStyle::DisplaySettings(1), flag(Record::kUseBackgroundColorOverride));
  display.setDisplaySettingsFlag(ZaGiDisplayStyle::DisplaySettings(4), m_displayMode == Record::kShaded);
  // Stored the other way round in the record: ignoring lights means this setting is off.
  // configureFaces tests the same flag when it picks the lighting of a shaded style.
  display.setDisplaySettingsFlag(ZaGiDisplayStyle::DisplaySettings(2), !flag(Record::kSmoothIgnoreLights));
  display.setDisplaySettingsFlag(ZaGiDisplayStyle::DisplaySettings(8), !flag(Record::kIgnorePatternMaps));
  configureFaces(style);
  configureEdges(style);
}

// The face and edge models of the display mode (a mode the record does not
// name leaves them as they were), then the transparency override.
void ZaDgDisplayStyleTableRecordImpl::configureFaces(ZaGiVisualStyleDataContainer& style) const {
  using Face = ZaGiFaceStyle;
  // References into the container, so the calls below change the style itself.
  Face& face = style.faceStyle();
  ZaGiEdgeStyle& edge = style.edgeStyle();
  const bool mono = flag(Record::kUseElementColorOverride);
  // The element colour override beats the mode's own choice. The filled hidden line mode asks for
  // 1 and gets it without the override; with it, the face colour mode becomes 3 and the element
  // colour is set as the single colour.
  auto faceColor = [&](int otherwise) {
    face.setFaceColorMode(Face::FaceColorMode(mono ? 3 : otherwise));
    if (mono) face.setMonoColor(dsColor(rgbOf(m_elementColor)), true);
  };
  switch (m_displayMode) {
    case Record::kWireframe:
      face.setLightingModel(Face::LightingModel(0));
      // No faceColor call here: in wireframe the element colour override shows only through the
      // edge colour set in configureEdges.
      face.setFaceColorMode(Face::FaceColorMode(0));
      face.setLightingQuality(Face::LightingQuality(0));
      edge.setEdgeModel(ZaGiEdgeStyle::EdgeModel(1));
      // Written in wireframe mode alone; the other modes leave this trait untouched.
      style.setTrait(ZaGiVisualStyle::Property(28), flag(Record::kUseFileOrderForDisplay),
                     ZaGiVisualStyle::Operation(1));
      break;
    case Record::kVisibleEdges:
      face.setLightingModel(Face::LightingModel(1));
      // A fixed face colour mode, so the element colour override does not tint the faces in this
      // mode. It can still colour the edges.
      face.setFaceColorMode(Face::FaceColorMode(2));
      face.setLightingQuality(Face::LightingQuality(0));
      edge.setEdgeModel(ZaGiEdgeStyle::EdgeModel(1));
      break;
    case Record::kFilledVisibleEdges:
      face.setLightingModel(Face::LightingModel(1));
      face.setLightingQuality(Face::LightingQuality(0));
      faceColor(1);
      edge.setEdgeModel(ZaGiEdgeStyle::EdgeModel(1));
      break;
    case Record::kShaded:
      face.setLightingModel(Face::LightingModel(2));
      faceColor(0);
      // Ignoring lights replaces the lighting model 2 set just above with 1 and lowers the quality
      // from 2 to 0, the same pair the hidden line modes use.
      if (flag(Record::kSmoothIgnoreLights)) {
        face.setLightingModel(Face::LightingModel(1));
        face.setLightingQuality(Face::LightingQuality(0));
      } else {
        face.setLightingQuality(Face::LightingQuality(2));
      }
      // Only a shaded style lets kDisplayVisibleEdges decide about edges; the other three modes
      // always use edge model 1, since they would show little without edges.
      edge.setEdgeModel(ZaGiEdgeStyle::EdgeModel(flag(Record::kDisplayVisibleEdges) ? 1 : 0));
      break;
  }
  if (flag(Record::kUseElementTransparencyOverride)) {
    face.setFaceModifierFlag(Face::kOpacity, true);
    // The record stores transparency, the face style wants opacity: 0.25 becomes 0.75, and 1.0
    // becomes 0.
    face.setOpacityLevel(1.0 - m_elementTransparency, true);
  }
}

// Edge colour and width from the edge override, else the element override,
// else switched off; the hidden edge line type; obscured edges shown.
void ZaDgDisplayStyleTableRecordImpl::configureEdges(ZaGiVisualStyleDataContainer& style) const {
  using Edge = ZaGiEdgeStyle;
  Edge& edge = style.edgeStyle();
  // With both overrides on, the visible edge colour wins. The last branch clears the modifier, so
  // a colour from an earlier configuration stops counting.
  if (flag(Record::kUseVisibleEdgeColor))
    edge.setEdgeColor(dsColor(rgbOf(m_visibleEdgeColor)), true);
  else if (flag(Record::kUseElementColorOverride))
    edge.setEdgeColor(dsColor(rgbOf(m_elementColor)), true);
  else
    edge.setEdgeModifierFlag(Edge::kEdgeColor, false);
  // Same order of precedence as for the colour, decided separately: an edge may take its colour
  // from one override and its width from the other. The weight is used as the width without
  // scaling.
  if (flag(Record::kUseVisibleEdgeWeight))
    edge.setEdgeWidth(int(m_visibleEdgeWeight), true);
  else if (flag(Record::kUseElementLineWeightOverride))
    edge.setEdgeWidth(int(m_elementLineWeight), true);
  else
    edge.setEdgeModifierFlag(Edge::kEdgeWidth, false);
  // Sets only the line type. Whether obscured edges appear at all depends on the flag below, so a
  // line type may be set and yet not be seen.
  if (flag(Record::kUseHiddenEdgeLineStyle))
    edge.setObscuredLinetype(Edge::LineType(dsObscuredLinetype(m_hiddenEdgeLineStyle)));
  edge.setEdgeStyleFlag(Edge::kObscured, flag(Record::kDisplayHiddenEdges));
}

// The base class runs first and its result is returned unchanged in all cases; the style itself
// travels only through the traits. Traits that are null or do not support visual styles end the
// call early.
std::uint32_t Record::subSetAttributes(ZaGiDrawableTraits* traits) const {
  const std::uint32_t result = ZaDgElement::subSetAttributes(traits);
  ZaGiVisualStyleTraits* styleTraits =
      traits ? static_cast<ZaGiVisualStyleTraits*>(traits->queryX(ZaGiVisualStyleTraits::desc())) : nullptr;
  if (!styleTraits) return result;
  const Impl& record = dsRec(this);
  // Configured anew on each call, so changed fields or colour table entries are picked up. It must
  // come before the hand-over, which passes on the same visual style.
  record.configureVisualStyle(record.visualStyle());
  styleTraits->setZaGiVisualStyle(record.visualStyle());
  // Gives back the reference obtained from queryX; the early return above needs no release because
  // there is none to give back.
  styleTraits->release();
  return result;
}

void zadgInitDisplayStyleRecordClass() { ZaDgDisplayStyleTableRecord::rxInit(); }

void zadgUninitDisplayStyleRecordClass() { ZaDgDisplayStyleTableRecord::rxUninit(); }
