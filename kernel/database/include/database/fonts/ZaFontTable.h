// The process-wide cache of loaded fonts by font key, with the three
// built-in shape fonts that stand in when a font file cannot be found.
#pragma once

#include <map>

#include "runtime/gi/GiTextStyle.h"
#include "runtime/rx/RxObject.h"
#include "runtime/gi/ZaFont.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/text/ZaString.h"

/// A cached font with the path it came from.
struct ZaFontStore {
  ZaString path;
  ZaSmartPtr<ZaFont> font;
};

/// The font table. Keys are compared code point by code point, with case.
/// It owns the built-in default text font (flags 0x2), tolerance-symbol
/// font (0x42) and shape font (0x100), all with above 21 and below 6.
/// Opening a file (`getFont`) never fills the keyed cache: that is the
/// caller's (`addFontByKey`). TrueType files opened for a descriptor are
/// kept apart, by path and descriptor, so that every style naming the
/// same face shares one font and its glyph cache. The recursive lock
/// guards both maps and the defaults.
class ZaFontTable : public ZaRxObject, public ZaMutex {
 public:
  /// Builds the three built-in fonts. Throws ZaError(eNotInitializedYet)
  /// when the shape-font class is not registered.
  ZaFontTable();
  ~ZaFontTable() override;

  /// Creates the process-wide table on the first call (no lock); throws as
  /// the constructor does, leaving no table.
  static void init();
  static void uninit();
  /// The process-wide table without a reference; null before init.
  static ZaFontTable* fontTable();

  // Forwarders to the process-wide table; without a table they answer
  // null (or do nothing).
  static ZaSmartPtr<ZaFont> getFont(const ZaString& fileName);
  static ZaSmartPtr<ZaFont> getFont(const ZaTtfDescriptor& descriptor, const ZaString& fileName);
  static ZaString getFontKey(const ZaTtfDescriptor& descriptor);
  static ZaSmartPtr<ZaFont> getFontByKey(const ZaString& key, ZaString& path);
  static void addFontByKey(const ZaString& key, ZaFont* pFont, const ZaString& path);
  static ZaSmartPtr<ZaFont> getFontAt(unsigned i);
  static void removeFontAt(unsigned i);
  static void setDefaultShxFont(ZaFont* pFont);
  static void setDefaultGdtFont(ZaFont* pFont);

  /// The font under `key` with its stored path; null (path unchanged) when absent.
  ZaSmartPtr<ZaFont> lookUp(const ZaString& key, ZaString& path);
  /// Inserts only when the key is absent; an existing entry is kept.
  void addFont(const ZaString& key, ZaFont* pFont, const ZaString& path);
  /// Removes every entry and forgets the opened files; the built-in fonts stay.
  void clear();
  /// The i-th entry in key order; null out of range. Takes no lock.
  ZaSmartPtr<ZaFont> _getFontAt(unsigned i);
  /// Removes the i-th entry in key order; nothing out of range. No lock.
  void _removeFontAt(unsigned i);
  void _setDefaultShxFont(ZaFont* pFont);
  void _setDefaultGdtFont(ZaFont* pFont);
  ZaSmartPtr<ZaFont> defaultFont();
  ZaSmartPtr<ZaFont> defaultGdtFont();
  ZaSmartPtr<ZaFont> defaultShapeFont();

  /// A shape font for a ".SHX" name (any case), else a TrueType font; null
  /// when neither can be had. Never throws.
  ZaSmartPtr<ZaFont> _getFont(const ZaString& fileName);
  ZaSmartPtr<ZaFont> _getFont(const ZaTtfDescriptor& descriptor, const ZaString& fileName);
  /// The file's shape font; the default text font when the file cannot be
  /// read or reading fails; null for a readable file without a shape
  /// header.
  ZaSmartPtr<ZaFont> createShx(const ZaString& fileName);
  /// The engine's font; null without an engine. Throws
  /// ZaError_NotThatKindOfClass when the registered engine is of another class.
  ZaSmartPtr<ZaFont> createTtf(const ZaString& fileName, const ZaTtfDescriptor& descriptor);

  static ZaSmartPtr<ZaFontTable> s_FontTable;

 private:
  ZaSmartPtr<ZaFont> m_defaultShx;
  ZaSmartPtr<ZaFont> m_defaultGdt;
  ZaSmartPtr<ZaFont> m_defaultShape;
  std::map<ZaString, ZaFontStore> m_fonts;
  // TrueType fonts by descriptor and path (openedKey), hits only: a file
  // that is missing now may be added later.
  std::map<ZaString, ZaSmartPtr<ZaFont>> m_opened;
};

/// Empties the process-wide table under its lock (the built-in fonts stay).
void ZaClearFontTable();
