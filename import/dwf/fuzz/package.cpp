// Fuzz target of the package layer: the archive, its manifest and every
// section's descriptor, entries and DWFx page extensions, read under the
// package bounds; only a DwfToolkitError may stop it.
#include <cstddef>
#include <cstdint>

#include "dwf/package/DwfPackage.h"
#include "dwf/package/DwfToolkitError.h"
#include "dwf/package/DwfXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Inputs starting with '<' go to the XML reader alone, so its bounds
  // are reached without a valid archive around them.
  if (size && data[0] == '<') {
    try {
      KV_DWF_IMPORT::parseDwfXml(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const KV_DWF_IMPORT::DwfToolkitError&) {
    }
    return 0;
  }
  try {
    KV_DWF_IMPORT::DwfPackageReader reader(std::vector<std::uint8_t>(data, data + size), "");
    for (KV_DWF_IMPORT::DwfSection& s : reader.sections()) {
      try {
        reader.readDescriptor(s);
        for (const auto& r : s.resources) {
          reader.extract(r.href);
          reader.graphicsExtensionOf(s, r);
        }
      } catch (const KV_DWF_IMPORT::DwfToolkitError&) {
      }
    }
  } catch (const KV_DWF_IMPORT::DwfToolkitError&) {
  }
  return 0;
}
