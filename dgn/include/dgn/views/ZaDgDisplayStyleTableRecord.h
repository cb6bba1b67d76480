// A display style: the named display settings a view, an element or a
// volume clip names by entry id (display mode, shadows, ground plane,
// environment, edge and element symbology overrides, usage), applied to a
// view's flags or to a visual style for drawing.
//
// A style "Shaded" with DisplayMode kShaded, DisplayShadows and an element
// colour override 5 applied to a view sets the view's show-shadows flag and
// display mode 6 (smooth shade); asked for its attributes it configures a
// custom visual style whose faces are lit, mono-coloured with the RGB of
// colour 5, and shadowed.
#pragma once

#include <array>
#include <cstdint>

#include "database/root/ZaDbFileLiterals.h"
#include "dgn/elements/ZaDgElement.h"
#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "dgn/xattributes/ZaDgXMLNode.h"
#include "runtime/gi/GiVisualStyleData.h"

class CDGView;
class ZaDgDisplayStyleExtXAttribute;
class ZaDgFiler;

/// Red, green and blue, each from 0 to 1.
struct ZaDoubleColor {
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  bool operator==(const ZaDoubleColor&) const = default;
};

// The flags of a display style, in their stored order: X(stem, default).
#define ZA_DG_DISPLAY_STYLE_FLAGS(X)                                                                    \
  X(ShowGroundFromBelow, false) X(UseFileOrderForDisplay, false) X(IgnoreGeometryMaps, false)         \
  X(IgnorePatternMaps, false) X(DisplayShadows, false) X(SmoothIgnoreLights, false)                   \
  X(UseTransparencyThreshold, false) X(UseColorFromMaterial, false) X(DisplayGroundPlane, false)      \
  X(UseElementColorOverride, false) X(UseElementTransparencyOverride, false)                          \
  X(UseElementLineStyleOverride, false) X(UseElementLineWeightOverride, false)                        \
  X(UseMaterialOverride, false) X(UseBackgroundColorOverride, false) X(InvisibleToCamera, false)      \
  X(UseDisplayHandler, false) X(DisplayVisibleEdges, false) X(DisplayHiddenEdges, false)              \
  X(UseVisibleEdgeColor, false) X(UseVisibleEdgeSolidLine, true) X(UseVisibleEdgeWeight, true)        \
  X(UseHiddenEdgeLineStyle, false) X(UseHiddenEdgeZeroWeight, false) X(ApplyEdgeStyleToLine, false)   \
  X(HideInPicker, false) X(UsableForViews, true) X(UsableForClipVolumes, false)

class ZaDgDisplayStyleTableRecord : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgDisplayStyleTableRecord);
  ZaDgDisplayStyleTableRecord();
  explicit ZaDgDisplayStyleTableRecord(ZaDgElementImpl* record) : ZaDgElement(record) {}

  enum ZaDgDisplayMode : std::uint32_t {
    kWireframe = 0,
    kVisibleEdges = 3,
    kFilledVisibleEdges = 4,
    kShaded = 6,
  };
  enum ZaDgEnvironmentTypeDisplayed : std::uint32_t { kBackgroundColor = 0, kEnvironment = 1 };
  enum ZaDgDisplayStyleLineType : std::uint32_t {
    kDefault = 0,
    kDotted = 1,
    kDashed = 2,
    kLongDash = 3,
    kDashDot = 4,
    kShortDash = 5,
    kDashDotDot = 6,
    kShortLongDash = 7,
  };
  /// The non-zero values carry 0x58EA, the display style handler major, in
  /// their upper half.
  enum ZaDgDisplayStyleDisplayHeader : std::uint32_t {
    kNoHeader = 0,
    kHeight = 0x58EA0002,
    kSlope = 0x58EA0004,
    kAspectAngle = 0x58EA0006,
    kElementRange = 0x58EA000D,
    kHillShade = 0x58EA0012,
  };
  enum Flag : std::uint32_t {
#define ZA_DG_FLAG_ENUM(stem, init) k##stem,
    ZA_DG_DISPLAY_STYLE_FLAGS(ZA_DG_FLAG_ENUM)
#undef ZA_DG_FLAG_ENUM
        kFlagCount
  };

  // Setters need write access (they throw through assertWriteEnabled);
  // those of a value with a use flag switch the flag on too.
  std::uint32_t getEntryId() const;
  ZaString getName() const;
  void setName(const ZaString& name);
  ZaString getEnvironmentName() const;
  void setEnvironmentName(const ZaString& name);
  ZaDgEnvironmentTypeDisplayed getEnvironmentTypeDisplayed() const;
  void setEnvironmentTypeDisplayed(ZaDgEnvironmentTypeDisplayed type);
  ZaDoubleColor getGroundPlaneColor() const;
  void setGroundPlaneColor(const ZaDoubleColor& color);
  double getGroundPlaneHeight() const;
  void setGroundPlaneHeight(double height);
  double getGroundPlaneTransparency() const;
  void setGroundPlaneTransparency(double transparency);
#define ZA_DG_FLAG_ACCESSORS(stem, init) \
  bool get##stem##Flag() const;          \
  void set##stem##Flag(bool on);
  ZA_DG_DISPLAY_STYLE_FLAGS(ZA_DG_FLAG_ACCESSORS)
#undef ZA_DG_FLAG_ACCESSORS
  ZaDgDisplayMode getDisplayMode() const;
  void setDisplayMode(ZaDgDisplayMode mode);
  std::uint32_t getVisibleEdgeColor() const;
  void setVisibleEdgeColor(std::uint32_t color);
  std::uint32_t getVisibleEdgeWeight() const;
  void setVisibleEdgeWeight(std::uint32_t weight);
  std::uint32_t getBackgroundColor() const;
  void setBackgroundColor(std::uint32_t color);
  std::uint32_t getElementColor() const;
  void setElementColor(std::uint32_t color);
  ZaDgDisplayStyleLineType getElementLineStyle() const;
  void setElementLineStyle(const ZaDgDisplayStyleLineType& style);
  ZaDgDisplayStyleLineType getHiddenEdgeLineStyle() const;
  void setHiddenEdgeLineStyle(const ZaDgDisplayStyleLineType& style);
  std::uint32_t getElementLineWeight() const;
  void setElementLineWeight(std::uint32_t weight);
  double getElementTransparency() const;
  void setElementTransparency(double transparency);
  double getTransparencyThreshold() const;
  void setTransparencyThreshold(double threshold);
  std::uint64_t getMaterialHandle() const;
  void setMaterialHandle(std::uint64_t handle);
  ZaDgDisplayStyleDisplayHeader getDisplayHeader() const;
  void setDisplayHeader(ZaDgDisplayStyleDisplayHeader header);
  // The stored XML keys the record has no field for, kept from read to
  // write.
  std::uint32_t getExtendedPropertyCount() const;
  /// Throws ZaError(eInvalidIndex) for an index at or past the count.
  ZaDgXMLProperty getExtendedProperty(std::uint32_t index) const;
  /// False, and nothing changed, for an index at or past the count.
  bool setExtendedProperty(std::uint32_t index, const ZaDgXMLProperty& property);
  void addExtendedProperty(const ZaDgXMLProperty& property);
  bool deleteExtendedProperty(std::uint32_t index);

 protected:
  /// The base traits, then, for traits that take a visual style, a custom
  /// visual style configured from the record.
  std::uint32_t subSetAttributes(ZaGiDrawableTraits* traits) const override;
};
using ZaDgDisplayStyleTableRecordPtr = ZaSmartPtr<ZaDgDisplayStyleTableRecord>;

/// The record's fields. Its accessors read and write a field alone: no
/// write check, no use flag (the table and the record's XML use them).
class ZaDgDisplayStyleTableRecordImpl : public CDGElementGeneral {
 public:
  using Record = ZaDgDisplayStyleTableRecord;
  ZaDgDisplayStyleTableRecordImpl();

  /// True once a table has given the record an element id.
  bool isDBROEmulation() const { return !elementId().isNull(); }
  // The record has no payload of its own: the element's field hooks read
  // and write nothing.

  /// Sets the view's edge, hidden edge, shadow, texture and background
  /// override flags and its display mode from the record (and its
  /// overridden background colour when the record overrides it); a null
  /// view is left alone.
  void applyToView(CDGView* view) const;
  /// Configures `style` as the record's custom visual style.
  void configureVisualStyle(ZaGiVisualStyleDataContainer& style) const;
  ZaGiVisualStyleDataContainer& visualStyle() const { return m_visualStyle; }

  bool flag(Record::Flag f) const { return m_flags[f]; }
  void setFlag(Record::Flag f, bool on) { m_flags[f] = on; }
  /// The RGB of a colour index in the record's database (0 without one).
  std::uint32_t rgbOf(std::uint32_t colorIndex) const;

  std::uint32_t m_entryId = 0;
  Record::ZaDgEnvironmentTypeDisplayed m_environmentTypeDisplayed = Record::kBackgroundColor;
  ZaString m_environmentName;
  ZaString m_name;
  ZaDoubleColor m_groundPlaneColor{0.6, 0.74, 0.56};
  double m_groundPlaneHeight = 0.0;
  double m_groundPlaneTransparency = 0.0;
  std::array<bool, Record::kFlagCount> m_flags{};
  Record::ZaDgDisplayMode m_displayMode = Record::kWireframe;
  std::uint32_t m_visibleEdgeColor = 0;
  std::uint32_t m_visibleEdgeWeight = 0;
  std::uint32_t m_backgroundColor = 0;
  std::uint32_t m_elementColor = 0;
  Record::ZaDgDisplayStyleLineType m_elementLineStyle = Record::kDefault;
  Record::ZaDgDisplayStyleLineType m_hiddenEdgeLineStyle = Record::kDefault;
  std::uint32_t m_elementLineWeight = 0;
  double m_elementTransparency = 0.0;
  double m_transparencyThreshold = 0.3;
  std::uint64_t m_materialHandle = 0;
  Record::ZaDgDisplayStyleDisplayHeader m_displayHeader = Record::kNoHeader;
  /// Named as the stored root of a record this system makes.
  ZaDgXMLNode m_extended{ZaString(ZaDbFileLiterals::DgnDisplayStyle::kRoot)};

  // Stored form: one processed-XML XAttribute (ZaDgDisplayStyleXml.cpp).
  /// Fills the fields and the extended properties from the XAttribute's
  /// tree (fields directly, no use flags) and takes `index` as entry id.
  void loadFromXData(const ZaSmartPtr<ZaDgDisplayStyleExtXAttribute>& xAttribute, std::uint32_t index);
  /// Gives the XAttribute the record's tree and the entry id as XAttr id.
  void saveToXData(const ZaSmartPtr<ZaDgDisplayStyleExtXAttribute>& xAttribute) const;
  /// Reads the first display style XAttribute of the element, if any; one
  /// of another class throws ZaError_NotThatKindOfClass.
  ZaResult dgnInXAttributes(ZaDgFiler* filer);
  /// Replaces the element's display style XAttributes by one built from
  /// the record; ZaError(eNotInitializedYet) without the class.
  ZaResult dgnOutXAttributes(ZaDgFiler* filer) const;

 private:
  void configureFaces(ZaGiVisualStyleDataContainer& style) const;
  void configureEdges(ZaGiVisualStyleDataContainer& style) const;
  /// Scratch state of subSetAttributes, never stored.
  mutable ZaGiVisualStyleDataContainer m_visualStyle;
};

void zadgInitDisplayStyleRecordClass();
void zadgUninitDisplayStyleRecordClass();
