// What a drawing's underlay definition asks of the module that opens its
// file: the host protocol extension that loads a file, the loaded file with
// its items, and the display settings a reference hands to its item.
#pragma once

#include <cstdint>

#include "database/root/ZaDbHyperlink.h"

class ZaDbDatabase;

/// The display settings of an underlay reference: contrast (0 to 100) and
/// fade (0 to 80) in percent, the monochrome and adjust-for-background
/// flags, and the reference's layers with their on/off states. Copies share
/// the layer list.
class ZaDbUnderlayDrawContext {
 public:
  std::uint8_t contrast = 75;
  std::uint8_t fade = 25;
  bool monochrome = false;
  bool adjustColorForBackground = false;
  ZaArray<ZaUnderlayLayer> layers;
};

/// A loaded underlay file: its items (pages of a PDF, models of a DGN).
class ZaDbUnderlayFile : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUnderlayFile);
  virtual int getItemCount() const = 0;
  /// Throws ZaError_InvalidIndex for an index out of range.
  virtual ZaSmartPtr<ZaDbUnderlayItem> getItem(int index) const = 0;
  /// The first item of that exact name; null when none has it.
  virtual ZaSmartPtr<ZaDbUnderlayItem> getItem(const ZaString& name) const = 0;
  /// Opens the file; the items are replaced only when it succeeds.
  virtual ZaResult loadFile(const ZaString& path, const ZaString& password) = 0;
};

/// The extension an underlay module attaches to its definition class.
class ZaDbUnderlayHostPE : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaDbUnderlayHostPE);
  /// Loads the file into `file`; on failure `file` is left as it was. The
  /// database is the definition's, null when it has none.
  virtual ZaResult load(ZaDbDatabase* database, const ZaString& path, const ZaString& password,
                        ZaSmartPtr<ZaDbUnderlayFile>& file) const = 0;
};
