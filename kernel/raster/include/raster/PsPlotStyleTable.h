// Plot style tables: pen settings (colour, screening, linetype, lineweight,
// fill, line ends and joins) by colour index (".ctb") or by name (".stb").
#pragma once

#include <cstdint>
#include <map>

#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/base/ZaArray.h"
#include "runtime/text/ZaString.h"

/// The settings of a style made anew: no colour of its own (by colour,
/// white), policy 0, screening 100, pens -1, linetype 31, fill 73, end 4,
/// join 5, pattern size 0, lineweight -1.
ZaPsPlotStyleData zapsNewStyleData();

/// One plot style: names, description and its settings.
class ZaPsPlotStyleImpl : public ZaPsPlotStyle {
 public:
  ZaPsPlotStyleImpl() : m_data(zapsNewStyleData()) {}
  virtual ZaString name() const { return m_name; }
  virtual ZaString description() const { return m_description; }
  virtual void getData(ZaPsPlotStyleData& data) const { data = m_data; }
  virtual ZaString localizedName() const { return m_localizedName; }
  virtual void setData(const ZaPsPlotStyleData& data) { m_data = data; }
  virtual void setDescription(const ZaString& text) { m_description = text; }
  virtual void setName(const ZaString& text) { m_name = text; }
  virtual void setLocalizedName(const ZaString& text) { m_localizedName = text; }

  /// A new style with a count of 1.
  static ZaSmartPtr<ZaPsPlotStyleImpl> createObject();

 private:
  ZaString m_description, m_name, m_localizedName;
  ZaPsPlotStyleData m_data;
};

using ZaPsPlotStylePtr = ZaSmartPtr<ZaPsPlotStyleImpl>;
using ZaPsPlotStyleMap = std::map<ZaString, ZaPsPlotStylePtr, ZaString::lessnocase>;

/// A plot style table. While one exists it holds the plot style services
/// module.
class ZaPsPlotStyleTableImpl : public ZaPsPlotStyleTable {
 public:
  ZaPsPlotStyleTableImpl();
  ~ZaPsPlotStyleTableImpl() override;
  ZaPsPlotStyleTableImpl(const ZaPsPlotStyleTableImpl&) = delete;
  ZaPsPlotStyleTableImpl& operator=(const ZaPsPlotStyleTableImpl&) = delete;

  /// A new table with a count of 1.
  static ZaSmartPtr<ZaPsPlotStyleTableImpl> createObject();

  ZaRxObjectPtr clone() const override;
  void copyFrom(const ZaRxObject* source) override;

  virtual bool isApplyScaleFactor() const { return (m_flags & 1) != 0; }
  virtual ZaString description() const { return m_description; }
  virtual double scaleFactor() const { return m_scale; }
  virtual bool isDisplayCustomLineweightUnits() const { return (m_flags & 2) != 0; }
  /// Throws ZaError_InvalidIndex past the end.
  virtual double getLineweightAt(std::uint32_t index) const;
  /// Null when no style has the name (compared without regard to case).
  virtual ZaPsPlotStylePtr plotStyleAt(const ZaString& name) const;
  /// Throws ZaError_InvalidIndex past the end of the indexed list.
  virtual ZaPsPlotStylePtr plotStyleAt(int index) const;
  virtual std::uint32_t plotStyleSize() const { return m_indexed.length(); }
  virtual std::uint32_t lineweightSize() const { return m_lineweights.length(); }
  virtual bool isAciTableAvailable() const { return (m_flags & 4) != 0; }
  /// An empty name becomes "Style <count>".
  virtual ZaPsPlotStylePtr addNewPlotStyle(const ZaString& name);
  /// Removes the style indexed under the style's localized name; returns
  /// the style before it in the indexed list, or the first, or null.
  virtual ZaPsPlotStylePtr delPlotStyle(ZaPsPlotStylePtr style);
  virtual void setDescription(const ZaString& text) { m_description = text; }
  virtual void setScaleFactor(double value) { m_scale = value; }
  virtual void setApplyScaleFactor(bool on) { setFlag(1, on); }
  virtual void setDisplayCustomLineweightUnits(bool on) { setFlag(2, on); }
  /// The list never grows: an index not below the size throws.
  virtual void setLineweightAt(double value, std::uint32_t index);
  virtual void setLineweights(const ZaArray<double>& values) { m_lineweights = values; }
  virtual void setAciTableAvailable(bool on) { setFlag(4, on); }
  virtual void setPlotStylesIndexed(const ZaArray<ZaPsPlotStylePtr>& styles) { m_indexed = styles; }
  virtual void setPlotStyles(const ZaPsPlotStyleMap& styles) { m_byName = styles; }
  virtual void addPlotStyle(ZaPsPlotStyleImpl* style);
  /// The indexed list in the order of `names` when all are known, else
  /// the order the styles were added.
  virtual void setOrdering(const ZaArray<ZaString>& names);
  virtual ZaPsPlotStyleMap plotStyles() const { return m_byName; }
  virtual ZaArray<ZaPsPlotStylePtr> plotStylesIndexed() const { return m_indexed; }
  ZaArray<double> lineweights() const { return m_lineweights; }

 private:
  void setFlag(std::uint8_t bit, bool on) { m_flags = std::uint8_t(on ? (m_flags | bit) : (m_flags & ~bit)); }
  void copyTable(const ZaPsPlotStyleTableImpl& source);

  ZaString m_description;
  double m_scale = 0.0;
  std::uint8_t m_flags = 0;
  ZaArray<double> m_lineweights;
  ZaPsPlotStyleMap m_byName;
  ZaArray<ZaPsPlotStylePtr> m_indexed;
  ZaArray<ZaPsPlotStylePtr> m_inserted;
  ZaRxModulePtr m_module;
};

using ZaPsPlotStyleTablePtr = ZaSmartPtr<ZaPsPlotStyleTableImpl>;
