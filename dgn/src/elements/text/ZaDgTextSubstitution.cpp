// The keywords a plot style may put in place of a text: the time, the
// date, the file name (short or as the host finds it), the model name and
// the sheet name.
#include <ctime>
#include <cwchar>

#include "dgn/database/ZaDgDatabase.h"
#include "dgn/elements/text/ZaDgTextElements.h"
#include "dgn/host/ZaDgHostAppServices.h"
#include "dgn/models/ZaDgModel.h"

namespace {
/// The current local time in `format`; `fallback` when it cannot be had.
ZaString zadgNow(const wchar_t* format, const ZaString& fallback) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (now == std::time_t(-1) || !localtime_r(&now, &local)) return fallback;
  wchar_t buffer[16];
  if (std::wcsftime(buffer, 16, format, &local) == 0) return fallback;
  return ZaString(buffer);
}

/// The file name without folders or drive: after the last slash (either
/// kind), then after the last colon.
ZaString zadgShortFileName(const ZaString& path) {
  std::wstring name(path.c_str(), std::size_t(path.getLength()));
  for (wchar_t& c : name)
    if (c == L'\\') c = L'/';
  if (std::size_t slash = name.rfind(L'/'); slash != std::wstring::npos) name = name.substr(slash + 1);
  if (std::size_t colon = name.rfind(L':'); colon != std::wstring::npos) name = name.substr(colon + 1);
  return ZaString(name.c_str(), int(name.size()));
}

ZaString zadgModelName(const ZaDgElementId& modelId, const ZaString& fallback) {
  if (modelId.isNull()) return ZaString();
  ZaDgElementPtr element = modelId.openObject(ZaDg::kForRead, true);
  ZaDgModelPtr model = element.isNull() ? ZaDgModelPtr() : ZaDgModel::cast(element.get());
  return model.isNull() ? fallback : model->getName();
}
}  // namespace

ZaString convertTextSubstitution(const ZaString& text, ZaDgDatabase* database, const ZaDgElementId& modelId) {
  ZaString key = text;
  key.makeUpper();
  if (key == L"_TIME_") return zadgNow(L"%H:%M:%S %p", text);
  if (key == L"_DATE_") return zadgNow(L"%m/%d/%Y", text);
  if (key == L"_FILES_") return database ? zadgShortFileName(database->getFilename()) : text;
  if (key == L"_FILEL_") {
    ZaDgHostAppServices* host = database ? database->appServices() : nullptr;
    return host ? host->findFile(database->getFilename()) : text;
  }
  if (key == L"_MODELNAME_") return zadgModelName(modelId, text);
  // TODO-INTEGRATION: "_SHEETNAME_" waits for the database's paper name;
  // until then the text stays.
  return text;
}
