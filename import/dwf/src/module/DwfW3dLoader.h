// The 3D model loader: one W3D stream into the database, its segments as
// blocks with references, its curves as entities placed by their
// segment's colour, visibility and cumulative transform.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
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

/// What the models of one import share: their materials and textures, and
/// the segments met so far, so that a later model may include a segment of
/// an earlier one by its name (each model's walk starts outside every
/// segment).
class DwfW3dSession {
 public:
  DwfW3dSession();
  ~DwfW3dSession();
  DwfW3dMaterials materials;
  struct Segments;
  std::unique_ptr<Segments> segments;
};

/// Loads `data` into model space. `units` is the section's units text (it
/// sets INSUNITS by its first letters), `transform` the resource's 16
/// numbers. Throws W3dError when the stream cannot be walked; what was
/// filled before stays. `session` carries materials and segments from one
/// model to the next of an import (the model's own when null).
DwfModelStats loadW3dIntoModel(ZaDbDatabase* db, const std::uint8_t* data, std::size_t size,
                               const std::string& units, const std::array<double, 16>& transform,
                               DwfW3dSession* session = nullptr);

}  // namespace KV_DWF_IMPORT
