// The converter's one way of parsing JSON text (job file, substitution file).
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

/// Parses `text` as one standard JSON document; within an object the first
/// occurrence of a name counts. Text that is not JSON, holds a zero byte or
/// nests deeper than kZaAppJobMaxDepth gives a discarded value.
nlohmann::json zaAppParseJsonText(std::string_view text);
/// The member `name` of an object, or null when absent or not an object.
const nlohmann::json* zaAppMember(const nlohmann::json& object, const char* name);
