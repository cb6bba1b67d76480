// Fuzz target of the job file reader: any bytes give a job or an empty job,
// never a crash, a hang or an unbounded allocation.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/ZaAppJob.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ZaAppJob job;
  zaAppParseJob(std::string_view(reinterpret_cast<const char*>(data), size), job);
  return 0;
}
