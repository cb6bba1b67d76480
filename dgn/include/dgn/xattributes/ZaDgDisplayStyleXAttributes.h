// The XAttributes of display styles: a display style's XML record, the
// number a view gives its display style, and three zipped kinds kept beside
// a display style (element type filter, value legend, azimuth and
// altitude). Each zipped kind has the XAttribute id of the display style it
// belongs to.
//
// An azimuth-altitude payload of 315 and 45 degrees unzips to the 16 bytes
// 00 00 00 00 00 B0 73 40 | 00 00 00 00 00 80 46 40.
#pragma once

#include <cstdint>
#include <vector>

#include "dgn/xattributes/ZaDgXmlXAttributes.h"

inline constexpr std::uint32_t kZaDgDisplayStyleExtHandlerId = 0x58660000u;
inline constexpr std::uint32_t kZaDgDisplayStyleNumberHandlerId = 0x586A0000u;
inline constexpr std::uint32_t kZaDgDisplayStyleTypeFilterHandlerId = 0x58EA1000u;
inline constexpr std::uint32_t kZaDgDisplayStyleLegendHandlerId = 0x58EA1001u;
inline constexpr std::uint32_t kZaDgDisplayStyleAzimuthAltitudeHandlerId = 0x58EA1003u;
/// The marker the display style table element carries (XAttr id 1).
inline constexpr std::uint32_t kZaDgDisplayStyleMarkerHandlerId = 0x56EC0000u;

/// One display style record as processed XML.
class ZaDgDisplayStyleExtXAttribute : public ZaDgProcessedXmlXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDisplayStyleExtXAttribute);
  std::uint32_t getHandlerId() const override { return kZaDgDisplayStyleExtHandlerId; }
};
using ZaDgDisplayStyleExtXAttributePtr = ZaSmartPtr<ZaDgDisplayStyleExtXAttribute>;

/// The entry id of the display style a view uses: four bytes.
class ZaDgDisplayStyleNumberXAttribute : public ZaDgXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDisplayStyleNumberXAttribute);
  virtual std::uint32_t getDisplayStyleEntryId() const = 0;
  virtual void setDisplayStyleEntryId(std::uint32_t entryId) = 0;
};

class ZaDgDisplayStyleNumberXAttributeImpl : public ZaDgDisplayStyleNumberXAttribute {
 public:
  std::uint32_t getHandlerId() const override { return kZaDgDisplayStyleNumberHandlerId; }
  std::uint32_t getXAttrId() const override { return m_xAttrId; }
  void setXAttrId(std::uint32_t id) override { m_xAttrId = id; }
  /// Fewer than four bytes throw ZaError(eEndOfFile); more are ignored.
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  std::uint32_t getDisplayStyleEntryId() const override { return m_entryId; }
  void setDisplayStyleEntryId(std::uint32_t entryId) override { m_entryId = entryId; }

 private:
  std::uint32_t m_xAttrId = 0;
  std::uint32_t m_entryId = 0;
};

/// The element kinds a display style applies to, stored by handler name.
/// A new object, and one changed since its last read or write, writes its
/// fields; otherwise the bytes read are written back unchanged.
class ZaDgDisplayStyleTypeFilterXAttribute : public ZaDgZippedXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDisplayStyleTypeFilterXAttribute);
  using ZaDgFilterApplyToType = std::int32_t;
  /// Codes 0 to 47 have stored names; -1 is no kind.
  using ZaDgFilterElementType = std::int32_t;
  virtual std::uint16_t getFlags() const = 0;
  virtual void setFlags(std::uint16_t flags) = 0;
  virtual ZaDgFilterApplyToType getApplyToMode() const = 0;
  virtual void setApplyToMode(const ZaDgFilterApplyToType& mode) = 0;
  virtual std::uint32_t getSelectedElementTypeCount() const = 0;
  /// 0xFFFFFFFF for an index not below the count.
  virtual std::uint32_t getSelectedElementType(std::uint32_t index) const = 0;
  /// Does nothing for an index out of range or a code held at another index.
  virtual void setSelectedElementType(std::uint32_t index, const ZaDgFilterElementType& type) = 0;
  /// Does nothing for a code already in the list.
  virtual void addSelectedElementType(const ZaDgFilterElementType& type) = 0;
  virtual void deleteSelectedElementType(std::uint32_t index) = 0;
  virtual bool getModificationFlag() const = 0;
  virtual void setModificationFlag(bool on) = 0;

  /// The code of a stored name (exact comparison), else -1.
  static ZaDgFilterElementType getElementTypeFromString(const ZaString& name);
  /// The stored name of a code; empty for codes without one.
  static ZaString getStringFromElementType(ZaDgFilterElementType type);
};

class ZaDgDisplayStyleTypeFilterXAttributeImpl : public ZaDgDisplayStyleTypeFilterXAttribute {
 public:
  std::uint32_t getHandlerId() const override { return kZaDgDisplayStyleTypeFilterHandlerId; }
  /// Appends the stored kinds; a record cut short throws
  /// ZaError(eEndOfFile).
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  std::uint16_t getFlags() const override { return m_flags; }
  void setFlags(std::uint16_t flags) override;
  ZaDgFilterApplyToType getApplyToMode() const override { return m_applyTo; }
  void setApplyToMode(const ZaDgFilterApplyToType& mode) override;
  std::uint32_t getSelectedElementTypeCount() const override { return std::uint32_t(m_types.size()); }
  std::uint32_t getSelectedElementType(std::uint32_t index) const override;
  void setSelectedElementType(std::uint32_t index, const ZaDgFilterElementType& type) override;
  void addSelectedElementType(const ZaDgFilterElementType& type) override;
  void deleteSelectedElementType(std::uint32_t index) override;
  bool getModificationFlag() const override { return m_modified; }
  void setModificationFlag(bool on) override { m_modified = on; }

 private:
  std::uint16_t m_flags = 0x0808;
  // Cleared by the (const) write that rebuilds the bytes.
  mutable bool m_modified = true;
  ZaDgFilterApplyToType m_applyTo = 0;
  std::vector<ZaDgFilterElementType> m_types;
};

/// A value-to-colour legend: colour scheme, steps, fixed limits, margins.
/// Like the type filter it writes back the bytes read until changed.
class ZaDgDisplayStyleLegendXAttribute : public ZaDgZippedXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDisplayStyleLegendXAttribute);
  struct ZaDgLegendItem {
    double value = 0.0;
    std::uint32_t color = 0;
    bool flag = true;
    bool operator==(const ZaDgLegendItem&) const = default;
  };
  using ZaDgLegendCoordinateAxis = std::int32_t;
  using ZaDgSlopeDisplayMode = std::int32_t;
  using ZaDgLegendColorScheme = std::int32_t;
  using ZaDgSteppedDisplayMethod = std::int32_t;

  virtual ZaDgLegendCoordinateAxis getCoordinateAxis() const = 0;
  virtual void setCoordinateAxis(ZaDgLegendCoordinateAxis axis) = 0;
  virtual ZaDgSlopeDisplayMode getSlopeDisplayMode() const = 0;
  virtual void setSlopeDisplayMode(ZaDgSlopeDisplayMode mode) = 0;
  virtual ZaDgLegendColorScheme getLegendColorScheme() const = 0;
  /// Schemes 0 to 4 also replace the colour scheme items by their preset;
  /// 5 and above are stored as -1.
  virtual void setLegendColorScheme(ZaDgLegendColorScheme scheme) = 0;
  virtual bool getUseFixedDisplayMinFlag() const = 0;
  virtual void setUseFixedDisplayMinFlag(bool on) = 0;
  virtual bool getUseFixedDisplayMaxFlag() const = 0;
  virtual void setUseFixedDisplayMaxFlag(bool on) = 0;
  /// 1 or 2 for the marker set, else 0.
  virtual std::uint32_t getEdgeOverride() const = 0;
  virtual void setEdgeOverride(std::uint32_t value) = 0;
  virtual std::uint32_t getValuesCalcMethod() const = 0;
  virtual void setValuesCalcMethod(std::uint32_t method) = 0;
  virtual bool getDisplayLegendFlag() const = 0;
  virtual void setDisplayLegendFlag(bool on) = 0;
  virtual ZaDgSteppedDisplayMethod getSteppedDisplayMethod() const = 0;
  virtual void setSteppedDisplayMethod(ZaDgSteppedDisplayMethod method) = 0;
  virtual bool getTransparentMarginsFlag() const = 0;
  virtual void setTransparentMarginsFlag(bool on) = 0;
  virtual bool getDescendingLegendOrderFlag() const = 0;
  virtual void setDescendingLegendOrderFlag(bool on) = 0;
  virtual double getFixedDisplayMinValue() const = 0;
  virtual void setFixedDisplayMinValue(double value) = 0;
  virtual double getFixedDisplayMaxValue() const = 0;
  virtual void setFixedDisplayMaxValue(double value) = 0;
  virtual double getLegendStepValue() const = 0;
  virtual void setLegendStepValue(double value) = 0;
  virtual std::uint32_t getMarginColor() const = 0;
  virtual void setMarginColor(const std::uint32_t& color) = 0;
  virtual std::uint16_t getLegendTransparency() const = 0;
  virtual void setLegendTransparency(std::uint16_t transparency) = 0;
  virtual std::uint32_t getColorSchemeItemCount() const = 0;
  /// A default item for an index not below the count.
  virtual ZaDgLegendItem getColorSchemeItem(std::uint32_t index) const = 0;
  virtual void setColorSchemeItem(std::uint32_t index, const ZaDgLegendItem& item) = 0;
  virtual void addColorSchemeItem(const ZaDgLegendItem& item) = 0;
  virtual void deleteColorSchemeItem(std::uint32_t index) = 0;
  virtual std::uint32_t getLegendItemCount() const = 0;
  virtual ZaDgLegendItem getLegendItem(std::uint32_t index) const = 0;
  virtual void setLegendItem(std::uint32_t index, const ZaDgLegendItem& item) = 0;
  virtual void addLegendItem(const ZaDgLegendItem& item) = 0;
  virtual void deleteLegendItem(std::uint32_t index) = 0;
  virtual bool getModificationFlag() const = 0;
  virtual void setModificationFlag(bool on) = 0;
};

class ZaDgDisplayStyleLegendXAttributeImpl : public ZaDgDisplayStyleLegendXAttribute {
 public:
  std::uint32_t getHandlerId() const override { return kZaDgDisplayStyleLegendHandlerId; }
  /// A field or record cut short throws ZaError(eEndOfFile).
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  ZaDgLegendCoordinateAxis getCoordinateAxis() const override;
  void setCoordinateAxis(ZaDgLegendCoordinateAxis axis) override;
  ZaDgSlopeDisplayMode getSlopeDisplayMode() const override { return m_axisCode == 1 ? 1 : 0; }
  void setSlopeDisplayMode(ZaDgSlopeDisplayMode mode) override;
  ZaDgLegendColorScheme getLegendColorScheme() const override { return m_colorScheme; }
  void setLegendColorScheme(ZaDgLegendColorScheme scheme) override;
  bool getUseFixedDisplayMinFlag() const override { return m_useFixedMin; }
  void setUseFixedDisplayMinFlag(bool on) override;
  bool getUseFixedDisplayMaxFlag() const override { return m_useFixedMax; }
  void setUseFixedDisplayMaxFlag(bool on) override;
  std::uint32_t getEdgeOverride() const override { return m_edge1 ? 1 : m_edge2 ? 2 : 0; }
  void setEdgeOverride(std::uint32_t value) override;
  std::uint32_t getValuesCalcMethod() const override { return m_calcMethod; }
  void setValuesCalcMethod(std::uint32_t method) override;
  bool getDisplayLegendFlag() const override { return !m_hidden; }
  void setDisplayLegendFlag(bool on) override { store(m_hidden, !on); }
  ZaDgSteppedDisplayMethod getSteppedDisplayMethod() const override { return m_stepped; }
  void setSteppedDisplayMethod(ZaDgSteppedDisplayMethod method) override { store(m_stepped, method); }
  bool getTransparentMarginsFlag() const override { return m_transparentMargins; }
  void setTransparentMarginsFlag(bool on) override { store(m_transparentMargins, on); }
  bool getDescendingLegendOrderFlag() const override { return m_descending; }
  void setDescendingLegendOrderFlag(bool on) override { store(m_descending, on); }
  double getFixedDisplayMinValue() const override { return m_fixedMin; }
  void setFixedDisplayMinValue(double value) override { store(m_fixedMin, value); }
  double getFixedDisplayMaxValue() const override { return m_fixedMax; }
  void setFixedDisplayMaxValue(double value) override { store(m_fixedMax, value); }
  double getLegendStepValue() const override { return m_stepValue; }
  void setLegendStepValue(double value) override { store(m_stepValue, value); }
  std::uint32_t getMarginColor() const override { return m_marginColor; }
  void setMarginColor(const std::uint32_t& color) override { store(m_marginColor, color); }
  std::uint16_t getLegendTransparency() const override { return m_transparency; }
  void setLegendTransparency(std::uint16_t transparency) override { store(m_transparency, transparency); }
  std::uint32_t getColorSchemeItemCount() const override { return std::uint32_t(m_schemeItems.size()); }
  ZaDgLegendItem getColorSchemeItem(std::uint32_t index) const override { return itemAt(m_schemeItems, index); }
  void setColorSchemeItem(std::uint32_t index, const ZaDgLegendItem& item) override;
  void addColorSchemeItem(const ZaDgLegendItem& item) override;
  void deleteColorSchemeItem(std::uint32_t index) override;
  std::uint32_t getLegendItemCount() const override { return std::uint32_t(m_legendItems.size()); }
  ZaDgLegendItem getLegendItem(std::uint32_t index) const override { return itemAt(m_legendItems, index); }
  void setLegendItem(std::uint32_t index, const ZaDgLegendItem& item) override;
  void addLegendItem(const ZaDgLegendItem& item) override;
  void deleteLegendItem(std::uint32_t index) override;
  bool getModificationFlag() const override { return m_modified; }
  void setModificationFlag(bool on) override { m_modified = on; }

 private:
  template <class T>
  void store(T& field, const T& value) {
    field = value;
    m_modified = true;
  }
  static ZaDgLegendItem itemAt(const std::vector<ZaDgLegendItem>& items, std::uint32_t index) {
    return index < items.size() ? items[index] : ZaDgLegendItem();
  }
  void readWords(ZaDgRecordReader& in);
  void readRecords(ZaDgRecordReader& in);
  ZaBinaryData buildBytes() const;

  std::uint32_t m_word1 = 0, m_word2 = 0, m_wordB = 0, m_wordC = 0, m_word5 = 0;
  std::uint16_t m_keptWord = 0;
  std::uint32_t m_axisCode = 0;
  std::int16_t m_colorScheme = 0;
  bool m_useFixedMin = false, m_useFixedMax = false, m_edge1 = false, m_edge2 = false;
  std::uint32_t m_calcMethod = 0;
  bool m_hidden = false, m_descending = false, m_transparentMargins = false;
  std::int32_t m_stepped = 0;
  double m_fixedMin = 0.0, m_fixedMax = 0.0;
  std::vector<ZaDgLegendItem> m_schemeItems, m_legendItems;
  std::uint32_t m_marginColor = 0x3F3F3F;
  std::uint16_t m_transparency = 0;
  double m_stepValue = 0.0;
  mutable bool m_modified = true;
};

/// The azimuth and altitude of a display style's light, in degrees.
class ZaDgDisplayStyleAzimuthAltitudeXAttribute : public ZaDgZippedXAttribute {
 public:
  ZA_DECLARE_MEMBERS(ZaDgDisplayStyleAzimuthAltitudeXAttribute);
  virtual double getAzimuth() const = 0;
  virtual void setAzimuth(double azimuth) = 0;
  virtual double getAltitude() const = 0;
  virtual void setAltitude(double altitude) = 0;
};

class ZaDgDisplayStyleAzimuthAltitudeXAttributeImpl : public ZaDgDisplayStyleAzimuthAltitudeXAttribute {
 public:
  std::uint32_t getHandlerId() const override { return kZaDgDisplayStyleAzimuthAltitudeHandlerId; }
  /// Fewer than 16 unzipped bytes throw ZaError(eEndOfFile).
  void readData(const ZaBinaryData& payload, ZaRxObject* database) override;
  void writeData(ZaBinaryData& payload) const override;
  double getAzimuth() const override { return m_azimuth; }
  void setAzimuth(double azimuth) override { m_azimuth = azimuth; }
  double getAltitude() const override { return m_altitude; }
  void setAltitude(double altitude) override { m_altitude = altitude; }

 private:
  double m_azimuth = 315.0;
  double m_altitude = 45.0;
};

/// Registers the display style XAttribute classes and their handlers in
/// the XAttribute factory, and takes them away.
void zadgInitDisplayStyleXAttributeClasses();
void zadgUninitDisplayStyleXAttributeClasses();
