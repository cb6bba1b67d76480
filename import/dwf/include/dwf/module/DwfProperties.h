// The importer's nineteen properties as a dictionary of run-time values:
// names, value kinds and defaults are fixed, the order of keys is that of
// registration, and each read makes a fresh value object.
#pragma once

#include <cstdint>

#include "runtime/base/ZaArray.h"
#include "runtime/io/ZaStreamBuf.h"
#include "runtime/rx/RxDictionary.h"
#include "runtime/rx/RxVariant.h"

class ZaDbDatabase;

namespace KV_DWF_IMPORT {

/// The values, with their defaults.
struct DwfPropertyValues {
  ZaString password;
  ZaString dwfPath;
  double paperWidth = 297.0;
  double paperHeight = 210.0;
  ZaRxObjectPtr database;  // a ZaDbDatabase
  std::uint32_t background = 0xFFFFFFFF;
  bool preserveColorIndices = false;
  std::int32_t layoutNumber = -1;
  bool importW3d = true;
  ZaRxObjectPtr stream;  // a ZaStreamBuf
  bool useStableImageNames = true;
  bool processGradients = true;
  bool modelToLayout = false;
  bool markupFrozen = true;
  bool skipGlobalScale = false;
  std::intptr_t dwgPalette = 0;
  ZaString embeddedFontsTempPath;
  ZaStringArray embeddedFontsFileList;
  bool hasInvalidEmbeddedFonts = false;
};

/// The property dictionary. `getAt` and `putAt` by name answer through the
/// descriptor of the name; an unknown name throws ZaError(eInvalidInput)
/// and changes nothing; a value of the wrong kind (or null for a scalar
/// or list property) throws ZaError_NotThatKindOfClass and stores nothing.
/// Entries cannot be added, removed or renamed: those operations throw
/// ZaError(eNotApplicable).
class DwfProperties : public ZaRxDictionary, public DwfPropertyValues {
 public:
  ZaRxObjectPtr getAt(const ZaString& key) const override;
  ZaRxObjectPtr getAt(std::uint32_t id) const override;
  ZaRxObjectPtr putAt(const ZaString& key, ZaRxObject* object, std::uint32_t* retId = nullptr) override;
  ZaRxObjectPtr putAt(std::uint32_t id, ZaRxObject* object) override;
  bool resetKey(std::uint32_t id, const ZaString& newKey) override;
  ZaRxObjectPtr remove(const ZaString& key) override;
  ZaRxObjectPtr remove(std::uint32_t id) override;
  bool has(const ZaString& key) const override;
  bool has(std::uint32_t id) const override;
  std::uint32_t idAt(const ZaString& key) const override;
  ZaString keyAt(std::uint32_t id) const override;
  std::uint32_t numEntries() const override;
  ZaRxDictionaryIteratorPtr newIterator(ZaRx::DictIterType type = ZaRx::kDictKeyOrder) override;
  bool isCaseSensitive() const override { return true; }

  /// Typed access for the importer.
  ZaDbDatabase* databaseObject() const;
  ZaStreamBuf* streamObject() const;
};

/// A new property object with the defaults, one reference.
ZaSmartPtr<DwfProperties> newDwfProperties();

}  // namespace KV_DWF_IMPORT
