#pragma once

#include <optional>

class CWnd;

enum class PrintRange {
    All,
    Branch, ///< The top-level node above the current one, with everything below it.
    Selection,
};

/// The standard range dialog, and the one that speaks of sections, discussions and items.
inline constexpr int IDD_PRINT_OUTLINE = 9548;
inline constexpr int IDD_PRINT_DISCUSSIONS = 10010;

/// Nothing when the user cancels. Without a current node only the whole outline is offered.
std::optional<PrintRange> AskPrintRange(int templateId, bool hasCurrentNode, CWnd* owner);
