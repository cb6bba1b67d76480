// The drawing context of the exported pages when a plot style table is in
// use: it tells the vectorizer the kind of table and the style of a colour.
#pragma once

#include <string>

#include "PsPlotStyleTable.h"
#include "ZaGiContextForDbDatabase.h"

class ZaAppPlotStyleContext : public ZaGiContextForDbDatabase {
 public:
  /// The table of the pages; null plots without styles. A named table
  /// answers by style name, a colour-dependent one by colour index.
  void setPlotStyleTable(const ZaPsPlotStyleTablePtr& table, bool named);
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

/// While it lives, the pages of the export draw with the style table that
/// their layout names (found in `folder`), when the layout plots with
/// styles and the table is colour-dependent; other pages keep the
/// export's own context.
class ZaAppPlotStylePages {
 public:
  explicit ZaAppPlotStylePages(const std::string& folder);
  ~ZaAppPlotStylePages();
  ZaAppPlotStylePages(const ZaAppPlotStylePages&) = delete;
  ZaAppPlotStylePages& operator=(const ZaAppPlotStylePages&) = delete;

 private:
  ZaRxObjectPtr m_extension;
};
