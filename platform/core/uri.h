#pragma once

#include <string>
#include <string_view>

/// The program's text as part of a URI: in UTF-8, with every byte but letters, digits, "-._" and `alsoPlain` escaped.
std::string EscapeForUri(std::string_view text, std::string_view alsoPlain = {});
