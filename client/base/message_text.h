#pragma once

#include <string>

/// Removes white space from the end and empty lines from the start. The first line keeps its indentation.
void TrimMessageText(std::string& text);
