#pragma once

#include <string>

/// Tells the listener of SetFileChangeListener, if there is one, of a change that is about to be made to the path.
void NotifyFileChange(const std::string& path);
