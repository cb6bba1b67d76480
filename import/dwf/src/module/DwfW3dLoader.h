// The 3D model loader: one W3D stream into the database, its segments as
// blocks with references, its curves as entities placed by their
// segment's colour, visibility and cumulative transform.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "database/database/ZaDbDatabase.h"
#include "DwfW3dMaterials.h"
#include "dwf/w3d/DwfW3dReader.h"

namespace KV_DWF_IMPORT {

/// What a model gave the database.
struct DwfModelStats {
  std::uint64_t entities = 0;
  std::uint64_t blocks = 0;
  std::uint64_t shells = 0;         // placed as polyface meshes
  std::uint64_t subDStandIns = 0;   // of them, shells that ask for a sub-division mesh
  std::uint64_t shellsLeftOut = 0;  // faces read, no mesh of them possible
  std::uint64_t materials = 0;      // materials made
  std::uint64_t refused = 0;        // opcodes whose numbers the drawing refused (left out)
  W3dStats stream;
};

/// Loads `data` into model space. `units` is the section's units text (it
/// sets INSUNITS by its first letters), `transform` the resource's 16
/// numbers. Throws W3dError when the stream cannot be walked; what was
/// filled before stays. `materials` carries the materials found and made
/// from one model to the next of an import (the model's own when null).
DwfModelStats loadW3dIntoModel(ZaDbDatabase* db, const std::uint8_t* data, std::size_t size,
                               const std::string& units, const std::array<double, 16>& transform,
                               DwfW3dMaterials* materials = nullptr);

}  // namespace KV_DWF_IMPORT
