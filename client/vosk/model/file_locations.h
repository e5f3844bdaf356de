#pragma once

#include <string>
#include <string_view>

class CItem;
class CVosk;

// The profile remembers, server by server, where the user last put the files of an item.

/// Empty when nothing is remembered. A folder without a place of its own has that of its parent.
std::string GetItemFileLocation(const CVosk& vosk, const CItem& item);
/// A place that the profile cannot hold, such as a path with a line break, is refused with a message, and the place
/// remembered before is forgotten.
bool SetItemFileLocation(const CVosk& vosk, const CItem& item, std::string_view location);
