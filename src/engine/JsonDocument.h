#pragma once
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

// Reading JSON documents from packaged files, with the JSON pointer of whatever is wrong in them.
namespace JsonDocument {
struct Error {
  std::string pointer;  // "" for the whole document
  std::string message;
};

// The document, or nothing with `error` naming where reading stopped (a syntax error, a number
// beyond a double's range).
std::optional<nlohmann::json> parse(std::string_view text, Error& error);

// The pointer of the first number a float cannot hold (beyond ±3.4e38), or nothing.
std::optional<std::string> firstNumberBeyondFloat(const nlohmann::json& document);
}  // namespace JsonDocument
