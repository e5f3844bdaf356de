#pragma once

#include <string>

/// Replaces the target only with a complete copy. False when the user has been told why there is none.
bool CopyFileChecked(const std::string& source, const std::string& target);
