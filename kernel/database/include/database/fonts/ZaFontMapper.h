// The font mapper: maps font names to preferred font names according to the
// plain-text font-mapping file that the host names ("ROMANS;simplex").
#pragma once

#include <map>

#include "runtime/rx/RxObject.h"
#include "runtime/base/ZaMutex.h"
#include "runtime/text/ZaString.h"

class ZaStreamBuf;
class ZaDbBaseHostAppServices;

/// The process-wide font-name mapping, loaded once from the host's mapping
/// file. Each line of the file is a key, ';' and a value; CR and LF end a
/// line; lines without ';' are skipped; keys are upper-cased and the first
/// of two equal keys wins:
///
///   "ROMANS;simplex\r\nARIAL;arial.ttf" maps romans.shx to simplex and
///   Arial to arial.ttf.
class ZaFontMapper : public ZaRxObject, public std::map<ZaString, ZaString> {
 public:
  /// Loads the mapper from the host's file on first use (under the lock),
  /// then looks the name up; empty when no file is named, the file cannot
  /// be read or the name is not mapped.
  static ZaString getName(const ZaString& name, ZaDbBaseHostAppServices& host, bool nesting);
  /// The lookup on the current mapper without loading and without lock.
  static ZaString getName(const ZaString& name, bool nesting);
  /// Creates the process-wide mapper when there is none and adds the
  /// stream's lines to it. Errors of the stream pass to the caller.
  static void init(ZaStreamBuf* pStream);
  static bool isLoaded();
  /// Releases the process-wide mapper.
  static void uninit();

  void _init(ZaStreamBuf* pStream);
  /// The value of the upper-cased name; empty when unknown or not loaded.
  ZaString lookUp(const ZaString& name) const;
  /// Follows mappings through further entries; a chain that comes back to
  /// itself ends after a bounded number of steps.
  ZaString lookUpNesting(const ZaString& name) const;

  static ZaSmartPtr<ZaFontMapper> s_FontMapper;
  static ZaMutex s_mt;

 private:
  ZaString lookUpNesting(const ZaString& name, int depth) const;
  ZaString lookUpUnmapped(ZaString key, int depth) const;
  void addLine(const std::string& key, const std::string& value);

  bool m_loaded = false;
};
