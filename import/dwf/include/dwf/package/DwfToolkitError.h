// The error of the package layer (reading the ZIP container and its XML),
// whose message the importer passes on after "DWFToolkit: ".
#pragma once

#include <stdexcept>
#include <string>

namespace KV_DWF_IMPORT {

class DwfToolkitError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace KV_DWF_IMPORT
