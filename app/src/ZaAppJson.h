// The converter's one way of parsing JSON text (job file, substitution file,
// plot styles in document order).
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

/// Parses `text` as one standard JSON document; within an object the first
/// occurrence of a name counts. Text that is not JSON, holds a zero byte or
/// nests deeper than kZaAppJobMaxDepth gives a discarded value.
nlohmann::json zaAppParseJsonText(std::string_view text);
/// Most work of keeping members in order (the squared member counts of the
/// objects, added up).
inline constexpr std::uint64_t kZaAppMaxOrderingWork = std::uint64_t(1) << 24;
/// The same, the members of each object kept in document order; a text
/// whose objects hold more than that work comes in name order.
nlohmann::ordered_json zaAppParseJsonTextInOrder(std::string_view text);
/// The member `name` of an object, or null when absent or not an object.
const nlohmann::json* zaAppMember(const nlohmann::json& object, const char* name);
const nlohmann::ordered_json* zaAppMember(const nlohmann::ordered_json& object, const char* name);
