#pragma once

#include "client/vosk/model/item.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// How automation reads, walks and extends a Vosk's tree. What takes a Vosk waits for the server.

/// Empty for a reply.
std::string GetItemName(const CItem& item);

/// The text, description or comment, which is whole only in the full record.
bool HasItemText(const CItem& item);
std::string GetItemText(const CItem& item);

/// Asks, without waiting, for what is missing of the item's children; with `wholeDiscussion`, of all below it.
void PrefetchChildren(CVosk& vosk, CItem& item, FetchFlags depth, bool wholeDiscussion = false);

/// The first child of which `isWanted` is true. That may wait as well.
CNodeRef FindChild(CVosk& vosk, const CNodeRef& parent, const std::function<bool(CItem&)>& isWanted,
                   FetchFlags depth = FetchFlag::Summary);

/// Has `add` post something under `parent`, and gives the new item. Null when the server did not take it.
CNodeRef AddChild(CVosk& vosk, const CNodeRef& parent, const std::function<bool()>& add);
CNodeRef AddChild(CVosk& vosk, const CNodeRef& parent, std::unique_ptr<CItem> item, AddOptions options = {});

/// Adds a section without limits, in which everybody has all rights.
CNodeRef AddSubsection(CVosk& vosk, const CNodeRef& parent, std::string_view name);

/// The paths in the files argument of a new posting. A path ends at the first blank, or, when the rest holds no blank,
/// at the first comma; blanks and commas before a path are passed over. So "a,b c" names "a,b" and "c", while "a,b"
/// names "a" and "b".
std::vector<std::string> SplitAttachmentPaths(std::string_view files);
