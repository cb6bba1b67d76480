// The module "PlotStyleServices": makes plot style tables and reads and
// writes their files (".ctb", ".stb").
#pragma once

#include "raster/PsPlotStyleTable.h"
#include "database/gicontext/ZaDbPlotStyleServices.h"

class ZaStreamBuf;

class ZaPsPlotStyleServicesImpl : public ZaPsPlotStyleServices, public ZaDbPlotStyleServices {
 public:
  void initApp() override { g_pModule = this; }
  void uninitApp() override { g_pModule = nullptr; }

  /// A new table: no styles, the 27 default lineweights.
  virtual ZaPsPlotStyleTablePtr createPlotStyleTable();
  /// Reads a table file from the start of `stream`; null when its data
  /// cannot be decompressed. A stream shorter than its header promises
  /// throws the stream's end-of-file error.
  virtual ZaPsPlotStyleTablePtr loadPlotStyleTable(ZaStreamBuf* stream);
  /// Writes `table` as a file into the empty `stream`.
  virtual void savePlotStyleTable(ZaStreamBuf* stream, ZaPsPlotStyleTablePtr table);

  // What the drawing context asks of the module, over these tables.
  ZaRxObjectPtr readPlotStyleTable(ZaStreamBuf* stream) override;
  bool isColorDependentTable(const ZaRxObject* table) const override;
  bool plotStyleData(const ZaRxObject* table, int index, ZaPsPlotStyleData& data) const override;
  bool plotStyleData(const ZaRxObject* table, const ZaString& name, ZaPsPlotStyleData& data) const override;
  bool lineweightAt(const ZaRxObject* table, std::uint32_t index, double& lineweight) const override;

  /// The module object while it is initialised.
  static ZaPsPlotStyleServicesImpl* g_pModule;
};

/// The entry function of the static module map.
ZaRxModule* zarxCreateModuleObject_For_ZaPsPlotStyleServicesImpl(const ZaString& moduleName);

/// Sets the record's colour and colour-policy bit 4 from a file colour
/// word; a colour equal to a palette entry becomes that colour index.
void zapsReadColor(ZaPsPlotStyleData& data, std::uint32_t word);
/// The file colour word of a colour: 0xC3 and the RGB value.
std::uint32_t zapsWriteColor(const ZaCmEntityColor& color);
