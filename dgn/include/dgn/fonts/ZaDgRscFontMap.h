// The process-wide register of resource (RSC) fonts: the fonts numbered 0
// to 255 read from the resource files the DGN host services name, each
// registered by name in the process font table, and the built-in fast font
// under the host's fast-font name when no file gives a font of that name.
#pragma once

#include <set>
#include <vector>

#include "dgn/fonts/ZaRscFontDescriptor.h"
#include "runtime/rx/RxObject.h"

class ZaDgHostAppServices;

/// The map of the process is held by `s_pRscFontMap` (null while there is
/// none). It takes no lock: building, rebuilding or dropping it must not
/// overlap lookups from another thread.
class ZaDgRscFontMap : public ZaRxObject {
 public:
  /// Builds the map from the host's lists unless it is initialised.
  static void init(ZaDgHostAppServices* host);
  static void uninit();
  /// A map exists and one of its files was read.
  static bool isInitialized();
  static bool isEmpty();
  /// True without a map or host, or when one of the host's files has not
  /// been tried since the last full read.
  static bool needToInitialize(ZaDgHostAppServices* host);
  /// The name of resource font `number`; empty when there is none.
  static ZaString getRscFontName(std::uint32_t number);
  /// The descriptor of resource font `number`; null when there is none.
  static const ZaRscFontDescriptor* getRscFont(std::uint32_t number);
  /// Reads one more file into the map (created when needed); true when it
  /// was read.
  static bool readRscFont(const ZaString& fileName, ZaDgHostAppServices* host);
  /// A new map holding the fast font only, when there is none; then the
  /// fast font under the host's fast-font name unless one is there.
  static void initDefaultFont(ZaDgHostAppServices* host);

  /// Renames slot `number` of the process's map; nothing out of range.
  void setRscFont(std::uint32_t number, const ZaString& name);
  /// The full read: the main resource file, then the symbol resource files
  /// (later files replace fonts of the same number), then the fast font.
  void readRscFonts(ZaDgHostAppServices* host);
  /// Reads the files in order (each recorded as tried); true when one was.
  bool readRscFonts(const std::vector<ZaString>& files, ZaDgHostAppServices* host);
  void readDefaultFont(ZaDgHostAppServices* host);

  static ZaSmartPtr<ZaDgRscFontMap> s_pRscFontMap;

 private:
  static ZaDgRscFontMap* map();
  static std::vector<ZaString> hostFiles(ZaDgHostAppServices* host);
  void resetSlots();
  void growSlots();
  void publish(std::uint32_t number);
  void addDefaultAfterRead(const ZaString& fastFont);

  bool m_nothingLoaded = true;
  std::vector<ZaString> m_names;
  std::vector<ZaRscFontDescriptor> m_descriptors;
  std::set<std::wstring> m_filesRead;
};
