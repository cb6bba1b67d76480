// The built-in visual style kinds. Full kinds set every face, edge and
// display member from one table of settings; derived kinds start from the
// base configuration and change a few members and operations.
#include "runtime/gi/GiVisualStyle.h"

namespace {
using namespace ZaGiVisualStyleProperties;
using namespace ZaGiVisualStyleOperations;

constexpr std::uint32_t kColorIndex7 = 0xC3000007;
constexpr std::uint32_t kColorNone = 0xC8000000;
constexpr int kPropertyLast = kPropertyCount - 1;

ZaCmEntityColor packed(std::uint32_t word) {
  ZaCmEntityColor c;
  c.setColor(word);
  return c;
}
}  // namespace

/// Every member a full configuration sets, with the values of the base
/// configuration.
struct ZaGiVisualStyle::Settings {
  int lightingModel = 2, lightingQuality = 2;
  FaceColorMode faceColorMode = kNoColorMode;
  double faceOpacity = 0.6, specular = 30.0;
  std::uint32_t monoColor = 0xC2FFFFFF;
  unsigned long faceModifiers = 0;
  EdgeModel edgeModel = kIsolines;
  unsigned long edgeStyles = 4;
  std::uint32_t intersectionColor = kColorIndex7, obscuredColor = kColorNone;
  int obscuredLinetype = 1;
  double creaseAngle = 1.0;
  unsigned long edgeModifiers = 8;
  std::uint32_t edgeColor = kColorIndex7;
  double edgeOpacity = 1.0;
  int edgeWidth = 1, overhang = 6, jitter = 2, wiggle = 2;
  std::uint32_t silhouetteColor = kColorIndex7;
  short silhouetteWidth = 5;
  int haloGap = 0;
  unsigned short isolines = 0;
  bool hidePrecision = false;
  int edgeStyleApply = 0, intersectionLinetype = 1;
  unsigned long displaySettings = 1;
  double brightness = 0.0;
  int shadowType = 0;
};

void ZaGiVisualStyle::applySettings(const Settings& s, bool wireframe2d) {
  ZaGiFaceStyle& face = faceStyle();
  face.setLightingModel(ZaGiFaceStyle::LightingModel(s.lightingModel));
  face.setLightingQuality(ZaGiFaceStyle::LightingQuality(s.lightingQuality));
  face.setFaceColorMode(s.faceColorMode);
  face.setOpacityLevel(s.faceOpacity, false);
  face.setSpecularAmount(s.specular, false);
  face.monoColor() = packed(s.monoColor);
  face.setFaceModifiers(s.faceModifiers);

  ZaGiEdgeStyle& edge = edgeStyle();
  edge.setEdgeModel(s.edgeModel);
  edge.setEdgeStyles(s.edgeStyles);
  edge.intersectionColor() = packed(s.intersectionColor);
  edge.obscuredColor() = packed(s.obscuredColor);
  edge.setObscuredLinetype(ZaGiEdgeStyle::LineType(s.obscuredLinetype));
  edge.setCreaseAngle(s.creaseAngle);
  edge.setEdgeModifiers(s.edgeModifiers);
  edge.edgeColor() = packed(s.edgeColor);
  edge.setOpacityLevel(s.edgeOpacity, false);
  edge.setEdgeWidth(s.edgeWidth, false);
  edge.setOverhangAmount(s.overhang, false);
  edge.setJitterAmount(ZaGiEdgeStyle::JitterAmount(s.jitter), false);
  edge.setWiggleAmount(ZaGiEdgeStyle::WiggleAmount(s.wiggle), false);
  edge.silhouetteColor() = packed(s.silhouetteColor);
  edge.setSilhouetteWidth(s.silhouetteWidth);
  edge.setHaloGap(s.haloGap, false);
  edge.setIsolines(s.isolines);
  edge.setHidePrecision(s.hidePrecision);
  edge.setEdgeStyleApply(ZaGiEdgeStyle::EdgeStyleApply(s.edgeStyleApply));
  edge.setIntersectionLinetype(ZaGiEdgeStyle::LineType(s.intersectionLinetype));

  ZaGiDisplayStyle& display = displayStyle();
  display.setDisplaySettings(s.displaySettings);
  display.setBrightness(s.brightness);
  display.setShadowType(ZaGiDisplayStyle::ShadowType(s.shadowType));
  configureForAc27(wireframe2d);
}

void ZaGiVisualStyle::setOperations(int first, int last, Operation op) {
  for (int p = first; p <= last; ++p) setTrait(Property(p), op);
}

void ZaGiVisualStyle::setAllOperations(Operation op) { setOperations(0, kPropertyLast, op); }

void ZaGiVisualStyle::configureForAc27(bool flag) {
  setTrait(kPost2010Prop28, flag, kSet);
  setTrait(kPost2010Prop29, true, kSet);
  setTrait(kPost2010Prop30, !flag, kSet);
  for (int p = kPost2010Prop31; p <= kPost2010Prop36; ++p) setTrait(Property(p), false, kSet);
  setTrait(kPost2010Prop37, 50, kSet);
  setTrait(kPost2010Prop38, 0.0, kSet);
  setTrait(kPost2010Prop39, 1.0, kSet);
  setTrait(kPost2010Prop40, 0, kSet);
  setTrait(kPost2010Prop41, ZaCmEntityColor(0, 0, 0), kSet);
  setTrait(kPost2010Prop42, 50, kSet);
  setTrait(kPost2010Prop43, 3, kSet);
  setTrait(kPost2010Prop44, ZaCmEntityColor(0, 0, 255), kSet);
  setTrait(kPost2010Prop45, false, kSet);
  for (int p = kPost2010Prop46; p <= kPost2010Prop48; ++p) setTrait(Property(p), 50, kSet);
  setTrait(kPost2010Prop49, false, kSet);
  setTrait(kPost2010Prop50, 50, kSet);
  ZaCmEntityColor byLayer;
  byLayer.setColorIndex(256);
  setTrait(kPost2010Prop51, byLayer, kInherit);
  setTrait(kPost2010Prop52, 1.0, kInherit);
  setTrait(kPost2010Prop55, false, kSet);
  setTrait(kPost2010Prop56, 1.0, kSet);
  setTrait(kPost2010Prop57, 1.0, kSet);
  setOperations(0, kDisplayShadowType, kSet);
}

void ZaGiVisualStyle::configureForInit() { applySettings(Settings{}, false); }

void ZaGiVisualStyle::configureForFlat() {
  Settings s;
  s.lightingQuality = 1, s.faceColorMode = kObjectColor, s.faceModifiers = 2;
  s.edgeModel = kNoEdges, s.edgeStyles = 0, s.displaySettings = 13;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForFlatWithEdges() {
  Settings s;
  s.lightingQuality = 1, s.faceColorMode = kObjectColor, s.faceModifiers = 2;
  s.edgeStyles = 0, s.edgeModifiers = 0, s.edgeColor = kColorNone, s.displaySettings = 13;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForGouraud() {
  Settings s;
  s.faceColorMode = kObjectColor, s.faceModifiers = 2;
  s.edgeModel = kNoEdges, s.edgeStyles = 0, s.edgeModifiers = 0, s.displaySettings = 13;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForGouraudWithEdges() {
  Settings s;
  s.faceColorMode = kObjectColor, s.faceModifiers = 2;
  s.edgeStyles = 0, s.edgeModifiers = 0, s.edgeColor = kColorNone, s.displaySettings = 13;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForBasic() {
  Settings s;
  s.lightingModel = 1, s.lightingQuality = 0, s.faceColorMode = kObjectColor, s.edgeModel = kNoEdges;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureFor2DWireframe() {
  Settings s;
  s.lightingModel = 0, s.edgeModifiers = 0, s.edgeColor = kColorNone;
  applySettings(s, true);
}

void ZaGiVisualStyle::configureFor3DWireframe() {
  Settings s;
  s.lightingModel = 0, s.edgeModifiers = 0, s.edgeColor = kColorNone, s.silhouetteWidth = 3;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForHidden() {
  Settings s;
  s.lightingModel = 1, s.faceColorMode = kBackgroundColor, s.edgeModel = kFacetEdges;
  s.edgeStyles = 2, s.obscuredLinetype = 2, s.creaseAngle = 40.0, s.edgeModifiers = 0;
  s.edgeColor = kColorNone, s.silhouetteWidth = 3;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForRealistic() {
  Settings s;
  s.lightingQuality = 3, s.edgeModel = kNoEdges, s.edgeStyles = 0;
  s.edgeColor = kColorNone, s.silhouetteWidth = 3, s.displaySettings = 13;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForConceptual() {
  Settings s;
  s.lightingModel = 3, s.edgeModel = kFacetEdges, s.edgeStyles = 2, s.creaseAngle = 179.0;
  s.silhouetteWidth = 3;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForDim() {
  Settings s;
  s.brightness = -50.0;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForBrighten() {
  Settings s;
  s.brightness = 50.0;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForThicken() {
  Settings s;
  s.edgeModifiers = 12;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForLinePattern() {
  Settings s;
  s.obscuredLinetype = 7, s.intersectionLinetype = 7;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForFacePattern() { applySettings(Settings{}, false); }

void ZaGiVisualStyle::configureForColorChange() {
  Settings s;
  s.faceColorMode = kMono, s.monoColor = 0xC2808080, s.edgeColor = 0xC2808080;
  applySettings(s, false);
}

void ZaGiVisualStyle::configureForFaceOnly() {
  configureForInit();
  setAllOperations(kInherit);
  setOperations(0, kFaceMonoColor, kSet);
}

void ZaGiVisualStyle::configureForEdgeOnly() {
  configureForInit();
  setAllOperations(kInherit);
  setOperations(kEdgeModel, kEdgeHidePrecision, kSet);
  setTrait(kEdgeWiggleAmount, kSet);
}

void ZaGiVisualStyle::configureForDisplayOnly() {
  configureForInit();
  setAllOperations(kInherit);
  setOperations(kDisplayStyleSettings, kDisplayShadowType, kSet);
}

void ZaGiVisualStyle::configureForJitterOff() {
  configureForInit();
  edgeStyle().setEdgeModifiers(10);
  setAllOperations(kInherit);
  setTrait(kEdgeModifiers, kDisable);
}

void ZaGiVisualStyle::configureForOverhangOff() {
  configureForInit();
  edgeStyle().setEdgeModifiers(9);
  setAllOperations(kInherit);
  setTrait(kEdgeModifiers, kDisable);
}

void ZaGiVisualStyle::configureForEdgeColorOff() {
  configureForInit();
  setAllOperations(kInherit);
  setTrait(kEdgeModifiers, kDisable);
}

void ZaGiVisualStyle::configureForShadesOfGray() {
  configureForInit();
  ZaGiEdgeStyle& edge = edgeStyle();
  edge.setEdgeModel(kFacetEdges);
  edge.setEdgeStyles(2);
  edge.obscuredColor() = packed(kColorIndex7);
  edge.setCreaseAngle(40.0);
  edge.setSilhouetteWidth(3);
  faceStyle().setFaceColorMode(kMono);
}

void ZaGiVisualStyle::configureForSketchy() {
  configureForInit();
  ZaGiEdgeStyle& edge = edgeStyle();
  edge.setEdgeModel(kFacetEdges);
  edge.setEdgeStyles(2);
  edge.obscuredColor() = packed(kColorIndex7);
  edge.setCreaseAngle(40.0);
  edge.setEdgeModifiers(11);
  edge.setSilhouetteWidth(6);
  faceStyle().setLightingModel(ZaGiFaceStyle::LightingModel(1));
  faceStyle().setFaceColorMode(kBackgroundColor);
}

void ZaGiVisualStyle::configureForXRay() {
  configureForInit();
  displayStyle().setDisplaySettings(13);
  edgeStyle().setEdgeStyles(0);
  edgeStyle().setSilhouetteWidth(3);
  faceStyle().setFaceColorMode(kObjectColor);
  faceStyle().setFaceModifiers(1);
  faceStyle().setOpacityLevel(0.5, false);
}

void ZaGiVisualStyle::configureForShadedWithEdges() {
  configureForInit();
  displayStyle().setDisplaySettings(5);
  ZaGiEdgeStyle& edge = edgeStyle();
  edge.setEdgeStyles(10);
  edge.setObscuredLinetype(ZaGiEdgeStyle::LineType(2));
  edge.edgeColor() = packed(kColorNone);
  edge.setSilhouetteWidth(3);
  faceStyle().setFaceColorMode(kObjectColor);
  faceStyle().setFaceModifiers(2);
}

void ZaGiVisualStyle::configureForShaded() {
  configureForInit();
  displayStyle().setDisplaySettings(5);
  ZaGiEdgeStyle& edge = edgeStyle();
  edge.setEdgeModel(kNoEdges);
  edge.edgeColor() = packed(kColorNone);
  edge.silhouetteColor().setRGB(120, 120, 120);
  edge.setSilhouetteWidth(3);
  faceStyle().setFaceColorMode(kObjectColor);
  faceStyle().setFaceModifiers(2);
}

void ZaGiVisualStyle::configureForByViewport() {
  configureForInit();
  faceStyle().setLightingQuality(ZaGiFaceStyle::LightingQuality(3));
  faceStyle().setFaceModifiers(2);
  ZaGiEdgeStyle& edge = edgeStyle();
  edge.setEdgeModel(kNoEdges);
  edge.setEdgeStyles(0);
  edge.edgeColor().setColorMethod(ZaCmEntityColor::kNone);
  edge.setSilhouetteWidth(3);
  displayStyle().setDisplaySettings(13);
}

void ZaGiVisualStyle::configureForByLayer() { configureForByViewport(); }
void ZaGiVisualStyle::configureForByBlock() { configureForByViewport(); }
void ZaGiVisualStyle::configureForEmptyStyle() { setAllOperations(kInherit); }

void ZaGiVisualStyle::configureForType(Type type) {
  // kCustom and values outside the enumeration change nothing.
  switch (type) {
    case kFlat: return configureForFlat();
    case kFlatWithEdges: return configureForFlatWithEdges();
    case kGouraud: return configureForGouraud();
    case kGouraudWithEdges: return configureForGouraudWithEdges();
    case k2DWireframe: return configureFor2DWireframe();
    case k3DWireframe: return configureFor3DWireframe();
    case kHidden: return configureForHidden();
    case kBasic: return configureForBasic();
    case kRealistic: return configureForRealistic();
    case kConceptual: return configureForConceptual();
    case kDim: return configureForDim();
    case kBrighten: return configureForBrighten();
    case kThicken: return configureForThicken();
    case kLinePattern: return configureForLinePattern();
    case kFacePattern: return configureForFacePattern();
    case kColorChange: return configureForColorChange();
    case kFaceOnly: return configureForFaceOnly();
    case kEdgeOnly: return configureForEdgeOnly();
    case kDisplayOnly: return configureForDisplayOnly();
    case kJitterOff: return configureForJitterOff();
    case kOverhangOff: return configureForOverhangOff();
    case kEdgeColorOff: return configureForEdgeColorOff();
    case kShadesOfGray: return configureForShadesOfGray();
    case kSketchy: return configureForSketchy();
    case kXRay: return configureForXRay();
    case kShadedWithEdges: return configureForShadedWithEdges();
    case kShaded: return configureForShaded();
    case kByViewport:
    case kByLayer:
    case kByBlock: return configureForByViewport();
    case kEmptyStyle: return configureForEmptyStyle();
    default: return;
  }
}
