#pragma once

#include <string>

// The help window shows the Markdown pages of the folder "help" beside the program. A page names the contexts that
// lead to it in a comment, <!-- contexts: 80 1083 -->, and its first heading is its title. The contents are index.md
// followed by every page's title.

enum HelpCommand {
    HELP_CONTEXT,    ///< The page of a context; the contents when there is none.
    HELP_INDEX,      ///< The contents.
    HELP_PARTIALKEY, ///< The search.
    HELP_HELPONHELP,
    HELP_QUIT,
};

/// False when there are no pages.
bool WinHelp(HelpCommand command, unsigned context = 0);

/// The text that the help window shows; empty while it is closed. For tests.
std::string GetShownHelpText();
/// Whether the help window wears the program's icon. For tests.
bool HasHelpWindowIcon();
