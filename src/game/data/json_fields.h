#pragma once
// Reading the fields of plain records out of parsed JSON without exceptions. A field is either
// missing (the record keeps its default), read, or present with a value of the wrong kind or out
// of the 32-bit range (the caller decides whether that spoils the record or only the field).

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace game::json_fields {

enum class Field { Missing, Read, Bad };

// Parses `text` as one JSON object; empty, with the reason in `why`, when it is not one.
inline std::optional<nlohmann::json> ParseObject(std::string_view text, std::string& why) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        why = "not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    return j;
}

inline Field ReadInt(const nlohmann::json& object, const char* key, int& out) {
    auto it = object.find(key);
    if (it == object.end()) return Field::Missing;
    if (it->is_number_unsigned()) {
        const auto v = it->get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) return Field::Bad;
        out = static_cast<int>(v);
        return Field::Read;
    }
    if (it->is_number_integer()) {
        const auto v = it->get<std::int64_t>();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return Field::Bad;
        out = static_cast<int>(v);
        return Field::Read;
    }
    return Field::Bad;
}

inline Field ReadBool(const nlohmann::json& object, const char* key, bool& out) {
    auto it = object.find(key);
    if (it == object.end()) return Field::Missing;
    if (!it->is_boolean()) return Field::Bad;
    out = it->get<bool>();
    return Field::Read;
}

inline Field ReadString(const nlohmann::json& object, const char* key, std::string& out) {
    auto it = object.find(key);
    if (it == object.end()) return Field::Missing;
    if (!it->is_string()) return Field::Bad;
    out = it->get<std::string>();
    return Field::Read;
}

}  // namespace game::json_fields
