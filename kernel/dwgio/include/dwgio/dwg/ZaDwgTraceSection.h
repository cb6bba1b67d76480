// The trace section of paged drawings, kept by the drawing's trace storage.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

class ZaDbDatabase;

/// Hands the section's bytes to `db`'s trace storage, made when the
/// drawing has none; the storage counts as unchanged.
void zadwgReadTraceSection(ZaDbDatabase* db, std::span<const std::uint8_t> bytes);

/// The section a save of `version` writes: the storage's bytes for files
/// after AC1021 (codes above 28) whose storage holds any; false otherwise.
bool zadwgTraceSection(ZaDbDatabase* db, int version, std::vector<std::uint8_t>& out);
