// The hatch pattern manager: pattern names to pattern lines in definition
// form, cached, read from ".pat" files the host finds, with built-in
// definitions standing in for the standard files "acad.pat" and
// "acadiso.pat" when the host finds neither.
#pragma once

#include <cstdint>
#include <vector>

#include <functional>
#include <map>
#include <mutex>
#include <string>

#include "runtime/gi/GiFill.h"
#include "runtime/rx/RxObject.h"
#include "runtime/text/ZaString.h"

class ZaDbHostAppServices;

class ZaHatchPatternManager : public ZaRxObject {
 public:
  ZA_DECLARE_MEMBERS(ZaHatchPatternManager);

  virtual void setApplicationService(ZaDbHostAppServices* host) = 0;
  /// The lines of the pattern (type 1 predefined, 2 custom; measurement 0
  /// English, else metric). `lines` changes only on eOk.
  virtual ZaResult retrievePattern(int type, const ZaString& name, int measurement,
                                   ZaArray<ZaHatchPatternLine>& lines) = 0;
  /// Adds a pattern unless its key is cached; eInvalidInput (thrown) for
  /// user-defined.
  virtual void appendPattern(int type, const ZaString& name, const ZaArray<ZaHatchPatternLine>& lines,
                             int measurement) = 0;
  virtual ZaResult retrievePatternList(int type, int measurement, ZaArray<ZaString>& names) = 0;
  virtual void reset() = 0;
};

class ZaHatchPatternManagerImpl : public ZaHatchPatternManager {
 public:
  void setApplicationService(ZaDbHostAppServices* host) override { m_host = host; }
  ZaResult retrievePattern(int type, const ZaString& name, int measurement,
                           ZaArray<ZaHatchPatternLine>& lines) override;
  void appendPattern(int type, const ZaString& name, const ZaArray<ZaHatchPatternLine>& lines,
                     int measurement) override;
  ZaResult retrievePatternList(int type, int measurement, ZaArray<ZaString>& names) override;
  void reset() override;

  /// Reads the patterns of the file whose names match `wildcard` ("*" for
  /// all) into the cache under name + `suffix`.
  ZaResult loadPattern(const ZaString& fileName, const ZaString& wildcard, const ZaString& suffix);
  /// As loadPattern over ".pat" text in memory.
  ZaResult loadText(const std::string& text, const ZaString& wildcard, const ZaString& suffix);
  /// As loadPattern over a built-in set in its binary table form (the
  /// table starts with its byte length field).
  ZaResult loadInternalPat(const std::vector<std::uint8_t>& table, const ZaString& wildcard, const ZaString& suffix);

  /// The one manager of the process, made on first use; it serves
  /// databases whose services are not drawing host services.
  static ZaHatchPatternManagerImpl& instance();
  /// A new manager for `host` (its application services), kept alive by
  /// `holder`: what the hatch library puts in the host services' pattern
  /// manager slot while its module runs.
  static ZaHatchPatternManager* makeForHost(ZaDbHostAppServices* host, ZaRxObjectPtr& holder);

 private:
  struct CaseLess {
    bool operator()(const ZaString& a, const ZaString& b) const { return a.iCompare(b) < 0; }
  };
  std::map<ZaString, ZaArray<ZaHatchPatternLine>, CaseLess> m_cache;
  ZaDbHostAppServices* m_host = nullptr;
  bool m_englishLoaded = false;
  bool m_metricLoaded = false;
  std::recursive_mutex m_lock;
};

/// Reads ".pat" text: for each pattern, its name (after "*", up to the
/// first ",") and its lines (angle in degrees, base x, y, offset x, y,
/// dashes). Comments run from ";"; lines without "," or "*" are skipped;
/// a data line of fewer than five numbers ends the pattern, and a
/// following line that is not a header ends the reading.
void zaDbHatchReadPatText(const std::string& text,
                          const std::function<void(const ZaString&, const ZaArray<ZaHatchPatternLine>&)>& take);
