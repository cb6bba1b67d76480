// Fuzz target of the job file reader: any bytes give a job or an empty job,
// and their plot styles read in document order give overrides or none,
// never a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "app/ZaAppJob.h"
#include "app/ZaAppPlotStyles.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  ZaAppJob job;
  zaAppParseJob(text, job);
  const nlohmann::ordered_json styles = zaAppReadPlotStyleDocument(text);
  for (const bool dgn : {false, true}) {
    PlotStyleDirectOverrides overrides;
    overrides.dgnInput = dgn;
    load_plotstyles_direct_overrides_from_settings(styles, overrides);
  }
  return 0;
}
