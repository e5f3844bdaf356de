#pragma once

#include <optional>
#include <string>
#include <string_view>

/// What the desktop has to say for a key that the system profile lacks.
std::optional<std::string> FindSystemDefault(std::string_view section, std::string_view key);
