// The colour table element (type 5, subtype 1) with the file's 256-entry
// palette, and the resolution of a DGN colour index of a database: slots
// 0-255 through the palette in force, 256 and above through the database's
// extended colours.
#pragma once

#include "dgn/colors/ZaDgCmColor.h"

#include <cstdint>
#include <string>

#include "dgn/elements/ZaDgElementGeneral.h"
#include "dgn/registry/ZaDgObjectWithImpl.h"
#include "runtime/base/ZaArray.h"
#include "runtime/color/ZaCmEntityColor.h"

class ZaDgHostAppServices;

/// A palette word holds red in bits 0-7, green in 8-15 and blue in 16-23.
using ZaDgPalette = std::uint32_t[256];

/// The record: the palette, the name (at most 64 bytes in the file) and a
/// leading word kept as stored. The bytes after the name in its 64-byte
/// field (files pad with spaces) are kept as read; a new name pads with
/// zeros.
class ZaDgColorTableImpl : public CDGElementGeneral {
 public:
  static constexpr std::uint32_t kNameSize = 64;
  static constexpr std::uint32_t kPaletteFileSize = 768;

  /// Type 5, level field 1, a palette of zeros, no name.
  ZaDgColorTableImpl();
  ZaResult dgnInFields(ZaDgRecordReader& in) override;
  void dgnOutFields(ZaDgRecordWriter& out) const override;
  virtual bool loadFromFile(const ZaString& path);
  virtual void saveToFile(const ZaString& path) const;

  const std::uint32_t* palette() const { return m_palette; }
  std::uint32_t* palette() { return m_palette; }
  /// The name in the system code page; its bytes are kept as stored.
  ZaString name() const;
  void setName(const ZaString& name);
  std::int16_t leadingWord() const { return m_leadingWord; }

  /// The process-wide palettes: the DGN default (which the host may
  /// replace) and the DWG-style default.
  static const std::uint32_t* defaultPalette();
  static const std::uint32_t* defaultZEvuPalette();
  /// Replaces the DGN default palette with the host's palette file
  /// ("MS_DEFCTBL"), or restores the built-in one when the setting is empty.
  static void setDefaultPalette(ZaDgHostAppServices* services);
  /// Reads a palette file of exactly 768 bytes (background first); false
  /// and `palette` unchanged otherwise.
  static bool readPaletteFile(const ZaString& path, std::uint32_t* palette);

 private:
  std::uint32_t m_palette[256] = {};
  std::string m_nameBytes;
  std::string m_namePadding;
  std::int16_t m_leadingWord = 0;
};

class ZaDgColorTable : public ZaDgElement {
 public:
  ZA_DG_DECLARE_ELEMENT_MEMBERS(ZaDgColorTable);
  explicit ZaDgColorTable(ZaDgElementImpl* record) : ZaDgElement(record) {}

  const std::uint32_t* palette() const { return rec().palette(); }
  /// Needs write access; eInvalidInput for fewer than 256 words.
  void setPalette(ZaArray<std::uint32_t> palette);
  /// The palette word of the slot; 0 above 255.
  std::uint32_t lookupRGB(std::uint32_t index) const { return index < 256 ? palette()[index] : 0; }
  static bool isCorrectIndex(std::uint32_t index) { return index <= 255; }
  /// Needs write access; true when a palette file replaced the palette.
  virtual bool loadFromFile(const ZaString& path);
  virtual void saveToFile(const ZaString& path) const { rec().saveToFile(path); }
  ZaString getName() const { return rec().name(); }

  // ----- The colours of a database (which may be null) -----
  static const std::uint32_t* defaultPalette() { return ZaDgColorTableImpl::defaultPalette(); }
  static const std::uint32_t* defaultZEvuPalette() { return ZaDgColorTableImpl::defaultZEvuPalette(); }
  /// The colour table element's palette, else the DWG-style default for
  /// original formats 3 and 4, else the DGN default.
  static const std::uint32_t* currentPalette(ZaRxObject* database);
  /// The colour of an index as a true colour (method by colour).
  static ZaCmEntityColor lookupTrueColor(ZaRxObject* database, std::uint32_t index);
  /// The same colour as a palette word.
  static std::uint32_t lookupRGB(ZaRxObject* database, std::uint32_t index);
  /// The first slot holding the word (the background slot included), else
  /// the first extended colour of the same red, green and blue; nothing is
  /// added.
  static bool hasRGBColor(ZaRxObject* database, std::uint32_t rgb, std::uint32_t& index);
  /// The first slot holding the word, else the extended colour of that
  /// RGB, added when the database has none; 0 without a database.
  static std::uint32_t getColorIndexByRGB(ZaRxObject* database, std::uint32_t rgb);
  /// Slots 0 to 255 always; larger indices name an extended colour.
  static bool isCorrectIndex(ZaRxObject* database, std::uint32_t index);
  // Extended colours: position p has the index (p + 1) << 8.
  static std::uint32_t getExtendedColorCount(ZaRxObject* database);
  /// 0 for a position past the end.
  static std::uint32_t getExtendedColorIndex(ZaRxObject* database, std::uint32_t position);
  static bool getExtendedColor(ZaRxObject* database, std::uint32_t index, ZaDgCmColor& color);
  /// False past the end or when the colour is held at another index.
  static bool setExtendedColor(ZaRxObject* database, std::uint32_t index, const ZaDgCmColor& color);
  /// The colour's index, added when new; 0 without a database.
  static std::uint32_t addExtendedColor(ZaRxObject* database, const ZaDgCmColor& color);
  /// With slot 255 white, every other white slot becomes black; true then.
  static bool correctPaletteForWhiteBackground(std::uint32_t* palette);

  /// Palette word and true colour of the same colour.
  static ZaCmEntityColor toTrueColor(std::uint32_t rgb);
  static std::uint32_t toPaletteWord(const ZaCmEntityColor& color);

 private:
  ZaDgColorTableImpl& rec() const { return *static_cast<ZaDgColorTableImpl*>(m_pImpl); }
};
using ZaDgColorTablePtr = ZaSmartPtr<ZaDgColorTable>;
