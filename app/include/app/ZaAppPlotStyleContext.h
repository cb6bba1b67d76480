// The drawing context of the exported pages when a plot style table is in
// use: it tells the vectorizer the kind of table and the style of a colour.
#pragma once

#include <string>

#include "raster/PsPlotStyleTable.h"
#include "database/gicontext/ZaGiContextForDbDatabase.h"

class ZaAppPlotStyleContext : public ZaGiContextForDbDatabase {
 public:
  /// The table of the pages; null plots without styles. A named table
  /// answers by style name, a colour-dependent one by colour index.
  void setPlotStyleTable(const ZaPsPlotStyleTablePtr& table, bool named);
  /// Reads the table through the module "PlotStyleServices"; a stream it
  /// cannot read leaves the context without a table.
  void loadPlotStyleTable(ZaStreamBuf* stream) override;
  /// 0 without a table, 1 colour-dependent, 2 named.
  std::uint32_t plotStyleType() const override;
  /// The style of colour index `penNumber` (1..255) of a colour-dependent
  /// table, its lineweight in millimetres (-1: the object's own); other
  /// numbers leave `plotStyleData` untouched.
  void plotStyle(std::int32_t penNumber, ZaPsPlotStyleData& plotStyleData) const override;
  /// The style of a named table whose name the drawing's plot style name
  /// dictionary gives the entry `psNameId`; unknown entries and names leave
  /// `plotStyleData` untouched.
  void plotStyle(ZaDbStub* psNameId, ZaPsPlotStyleData& plotStyleData) const override;

 private:
  void convert(const ZaPsPlotStylePtr& style, ZaPsPlotStyleData& plotStyleData) const;

  ZaPsPlotStyleTablePtr m_table;
  bool m_named = false;
};

/// The table file at `path` read through the module "PlotStyleServices";
/// null when the module or the file cannot be used.
ZaPsPlotStyleTablePtr zaAppLoadPlotStyleTable(const std::string& path);

/// While it lives, the pages of the export whose layout plots with a
/// style sheet draw with a context that takes the table the export loads
/// for the layout (found through the host services); other pages keep
/// the export's own context.
class ZaAppPlotStylePages {
 public:
  ZaAppPlotStylePages();
  ~ZaAppPlotStylePages();
  ZaAppPlotStylePages(const ZaAppPlotStylePages&) = delete;
  ZaAppPlotStylePages& operator=(const ZaAppPlotStylePages&) = delete;

 private:
  ZaRxObjectPtr m_extension;
};
