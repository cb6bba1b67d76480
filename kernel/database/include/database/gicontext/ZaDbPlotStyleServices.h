// What the drawing context asks of the plot style module
// ("PlotStyleServices"), which it reaches by name: reading a plot style
// table and the styles and lineweights it holds. The tables are the
// module's objects; the drawing library only keeps them.
#pragma once

#include <cstdint>

#include "runtime/rx/RxObject.h"
#include "runtime/gi/RxRootInterfaces.h"
#include "runtime/text/ZaString.h"

class ZaStreamBuf;

/// The services the plot style module object offers beside being a module.
class ZaDbPlotStyleServices {
 public:
  virtual ~ZaDbPlotStyleServices() = default;
  /// A table read from the start of the stream; null when it cannot be
  /// read. A stream shorter than the file promises throws its error.
  virtual ZaRxObjectPtr readPlotStyleTable(ZaStreamBuf* stream) = 0;
  /// Whether the table gives styles by colour index (a ".ctb" table).
  virtual bool isColorDependentTable(const ZaRxObject* table) const = 0;
  /// The data of the style at a zero-based index, or of the named style,
  /// its lineweight the one-based place in the table's lineweight list;
  /// false when the table has no such style.
  virtual bool plotStyleData(const ZaRxObject* table, int index, ZaPsPlotStyleData& data) const = 0;
  virtual bool plotStyleData(const ZaRxObject* table, const ZaString& name, ZaPsPlotStyleData& data) const = 0;
  /// The table's lineweight at a zero-based index; false outside its list.
  virtual bool lineweightAt(const ZaRxObject* table, std::uint32_t index, double& lineweight) const = 0;
};

/// The services of "PlotStyleServices", loaded silently when needed; null
/// when the module does not load or offers none.
ZaDbPlotStyleServices* zadbPlotStyleServices();
