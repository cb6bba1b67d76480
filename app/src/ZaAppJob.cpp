#include "app/ZaAppJob.h"

#include "ZaAppJson.h"

#include <cmath>
#include <cstdint>
#include <unordered_set>
#include <vector>

#include "ZaAppJson.h"

namespace zaapp_job {

using Value = nlohmann::json;

const Value* member(const Value& object, const char* name) { return zaAppMember(object, name); }

bool readString(const Value& object, const char* name, std::string& out) {
  const Value* v = member(object, name);
  if (!v || !v->is_string()) return false;
  out = v->get_ref<const std::string&>();
  return true;
}

void readBool(const Value& object, const char* name, bool& out, bool* present = nullptr) {
  const Value* v = member(object, name);
  if (!v) return;
  out = v->is_boolean() && v->get<bool>();
  if (present) *present = true;
}

bool readDouble(const Value& object, const char* name, double& out) {
  const Value* v = member(object, name);
  if (!v || !v->is_number()) return false;
  out = v->get<double>();
  return true;
}

// The low 32 bits of an integer; a non-integer number is truncated toward
// zero when it fits in 64 bits, else it counts as absent.
bool readInt32(const Value& object, const char* name, std::int32_t& out) {
  const Value* v = member(object, name);
  if (!v || !v->is_number()) return false;
  std::uint64_t n = 0;
  if (v->is_number_unsigned()) {
    n = v->get<std::uint64_t>();
  } else if (v->is_number_integer()) {
    n = static_cast<std::uint64_t>(v->get<std::int64_t>());
  } else {
    const double d = v->get<double>();
    if (!(std::fabs(d) < 9.2e18)) return false;
    n = static_cast<std::uint64_t>(static_cast<std::int64_t>(d));
  }
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(n));
  return true;
}

void readStrings(const Value& object, const char* name, std::vector<std::string>& out) {
  const Value* v = member(object, name);
  if (!v || !v->is_array()) return;
  for (const Value& e : *v)
    if (e.is_string()) out.push_back(e.get<std::string>());
}

// Calls `use` with each character of the text outside strings until it
// returns false.
template <class Use>
void forEachOutsideStrings(std::string_view text, Use&& use) {
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (!use(c)) return;
  }
}

// Deepest bracket nesting outside strings; stops counting past `limit`.
int nestingDepth(std::string_view text, int limit) {
  int depth = 0, deepest = 0;
  forEachOutsideStrings(text, [&](char c) {
    if (c == '[' || c == '{') deepest = std::max(deepest, ++depth);
    else if (c == ']' || c == '}') --depth;
    return deepest <= limit;
  });
  return deepest;
}

// The work of keeping every object's members in document order, whose
// lookups walk the members: the sum of the squared member counts of the
// objects, counted outside strings by their name separators, stopping past
// `limit`.
std::uint64_t orderingWork(std::string_view text, std::uint64_t limit) {
  std::vector<std::uint64_t> members;  // per open bracket; arrays hold no count
  std::vector<bool> isObject;
  std::uint64_t work = 0;
  forEachOutsideStrings(text, [&](char c) {
    if (c == '[' || c == '{') {
      members.push_back(0), isObject.push_back(c == '{');
    } else if (c == ':' && !isObject.empty() && isObject.back()) {
      ++members.back();
    } else if ((c == ']' || c == '}') && !members.empty()) {
      work += members.back() * members.back();
      members.pop_back(), isObject.pop_back();
    }
    return work <= limit;
  });
  for (std::uint64_t n : members) work += n * n;
  return work;
}

void readInputOptions(const Value& in, ZaAppJob& job) {
  job.hasInputFile = readString(in, "Input-file", job.inputFile);
  job.hasOutputFile = readString(in, "Output-file", job.outputFile);
  std::string paper;
  job.customPaper = readString(in, "Paper", paper) && paper == "Custom";
  readInt32(in, "Export-flag", job.exportFlag);
  job.hasOutputJson = readString(in, "Output-json", job.outputJson);
  job.hasTempPath = readString(in, "Temp-path", job.tempPath);
  readString(in, "Temp-font-path", job.tempFontPath);
  readString(in, "Temp-prefix", job.tempPrefix);
  readStrings(in, "Paths", job.paths);
}

void readCustomPage(const Value& root, ZaAppJob& job) {
  double w = 0.0, h = 0.0;
  if (const Value* user = member(root, "User-options")) {
    readDouble(*user, "Page-width", w);
    readDouble(*user, "Page-height", h);
  }
  zaAppApplyCustomPage(w, h, job.page);
}

void readColor(const Value& user, ZaAppJob& job) {
  double d = 0.0;
  if (!readDouble(user, "Background-color", d) || !(std::fabs(d) < 9.2e18)) return;
  const std::int64_t v = static_cast<std::int64_t>(d);
  job.blue = static_cast<std::uint8_t>(v & 0xFF);
  job.green = static_cast<std::uint8_t>((v >> 8) & 0xFF);
  job.red = static_cast<std::uint8_t>((v >> 16) & 0xFF);
}

void readUserOptions(const Value& user, ZaAppJob& job) {
  readBool(user, "ZoomToExtents", job.zoomToExtents);
  readBool(user, "UseScaleFromDocument", job.useScaleFromDocument);
  readBool(user, "IncludeModel", job.includeModel);
  readBool(user, "Thin-lines", job.thinLines);
  readStrings(user, "XRefSearchPaths", job.xrefSearchPaths);
  readColor(user, job);
  std::string mode;
  if (readString(user, "ColorMode", mode)) job.colorPolicy = mode == "Mono" ? 1 : mode == "Gray" ? 2 : 0;
  std::int32_t order = 0;
  if (readInt32(user, "LayoutSortOrder", order)) job.layoutSortOrder = std::uint32_t(order) <= 2u ? order : 0;
  readBool(user, "Underline-text-data-fields", job.underlineTextDataFields);
  readBool(user, "Include-invisible-layers", job.includeInvisibleLayers, &job.hasIncludeInvisibleLayers);
  readBool(user, "Include-non-plottable-layers", job.includeNonPlottableLayers, &job.hasIncludeNonPlottableLayers);
}

}  // namespace zaapp_job

namespace zaapp_job {
template <class Json>
Json parseFirstOccurrence(std::string_view text) {
  if (text.find('\0') != std::string_view::npos) return Json::value_t::discarded;
  if (nestingDepth(text, kZaAppJobMaxDepth) > kZaAppJobMaxDepth) return Json::value_t::discarded;
  // Names seen in each open object: a repeated name and its value are dropped.
  std::vector<std::unordered_set<std::string>> seen;
  auto firstOccurrence = [&seen](int, typename Json::parse_event_t event, Json& parsed) {
    using Event = typename Json::parse_event_t;
    if (event == Event::object_start) seen.emplace_back();
    if (event == Event::object_end && !seen.empty()) seen.pop_back();
    if (event != Event::key || seen.empty()) return true;
    return seen.back().insert(parsed.template get_ref<const std::string&>()).second;
  };
  return Json::parse(text.begin(), text.end(), firstOccurrence, false);
}

template <class Json>
const Json* memberOf(const Json& object, const char* name) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(name);
  return it == object.end() ? nullptr : &*it;
}
}  // namespace zaapp_job

nlohmann::json zaAppParseJsonText(std::string_view text) {
  return zaapp_job::parseFirstOccurrence<nlohmann::json>(text);
}

nlohmann::ordered_json zaAppParseJsonTextInOrder(std::string_view text) {
  // Objects too large to keep in order at a bounded cost come in name order.
  if (zaapp_job::orderingWork(text, kZaAppMaxOrderingWork) > kZaAppMaxOrderingWork)
    return nlohmann::ordered_json(zaapp_job::parseFirstOccurrence<nlohmann::json>(text));
  return zaapp_job::parseFirstOccurrence<nlohmann::ordered_json>(text);
}

const nlohmann::json* zaAppMember(const nlohmann::json& object, const char* name) {
  return zaapp_job::memberOf(object, name);
}

const nlohmann::ordered_json* zaAppMember(const nlohmann::ordered_json& object, const char* name) {
  return zaapp_job::memberOf(object, name);
}

void zaAppApplyCustomPage(double width, double height, ZaGsPageParams& page) {
  if (width == -1.0 && height > 0.0) width = height * 210.0 / 297.0;
  else if (height == -1.0 && width > 0.0) height = width * 297.0 / 210.0;
  if (width > 0.0 && height > 0.0) page = ZaGsPageParams{width, height, 0.0, 0.0, 0.0, 0.0};  // no margins
}

bool zaAppParseJob(std::string_view text, ZaAppJob& job) {
  job = ZaAppJob();
  const nlohmann::json doc = zaAppParseJsonText(text);
  if (!doc.is_object()) return false;
  const nlohmann::json* in = zaapp_job::member(doc, "Input-options");
  if (!in || !in->is_object()) return true;
  job.hasInputOptions = true;
  zaapp_job::readInputOptions(*in, job);
  if (job.customPaper) zaapp_job::readCustomPage(doc, job);
  const nlohmann::json* user = zaapp_job::member(doc, "User-options");
  if (user && user->is_object()) zaapp_job::readUserOptions(*user, job);
  return true;
}
