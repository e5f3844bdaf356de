/*
 * Supplies texts keyed by number: prompts that describe commands, short labels for some of the
 * same commands, and sample texts that set the widths of status bar panes. The tables sit in an
 * unnamed namespace, so no other source file can refer to them by name; what makes the texts
 * available is the construction of each CStringTable, and a text is then found by its number.
 * Prompts and labels are tied together by arithmetic: a command's own number leads to its prompt
 * and that number plus one to its label. Adding, removing or renumbering a command therefore
 * concerns both tables.
 */
#include "client/base/command_ids.h"
#include "platform/core/string_table.h"

using namespace Command;

namespace {

// The key is the command's own number. Go by the text rather than the constant, since a standard
// number can carry a meaning particular to this program: ID_FILE_OPEN is described as logging in
// to a server. Two commands may have the same sentence, as kMark and kMarkInList do, but each
// needs its own entry because the lookup goes by number. A number used here must not equal the
// number plus one of a command that has a label below, or a prompt and a label would claim the
// same key.
const CStringTable kPrompts{
    {ID_FILE_OPEN, "Log in to a Vantrell server"},
    {ID_FILE_SAVE_AS, "Save this file under a name of your choice"},
    {ID_FILE_PRINT, "Print the selected item"},
    {ID_EDIT_COPY, "Copy the selection and put it on the Clipboard"},
    {ID_EDIT_PASTE, "Insert Clipboard contents"},
    {ID_APP_ABOUT, "Display the program's version"},

    {kHelpContents, "List the help topics"},
    {kHelpSearch, "Search the help topics by keyword"},
    {kHelpOnHelp, "Display instructions on how to use help"},
    {kPreferences, "Configure display options and other settings"},
    {kTutorial, "Take a short tour of Vantrell"},
    {kCloseSession, "Log out and close the windows of this session"},
    {kQuickReference, "Display a summary of the keys, buttons and symbols"},
    {kSupportInformation, "Find out what to do when something goes wrong"},
    {kHelpOnWindow, "Display help for the active window"},
    {kUserInfo, "Display or change your personal information"},
    {kUserDirectory, "Look up the users of this server"},
    {kStandardToolbar, "The standard toolbar"},
    {kLabelledButtons, "Switch between small buttons and large ones with labels"},

    {kTrack, "Review new activity in the items and sections that you have marked"},
    {kSearch, "Search for items by their text, author or date"},
    {kExplore, "Browse the sections and their discussions"},
    {kNewSearch, "Start a new search"},
    {kGoTo, "Show the selected item in the Explore window"},
    {kTransferStatus, "Show the status of file transfers between the client and the server"},

    {kPermissions, "Display your access permissions for the current section."},
    {kMarkSection, "Mark this section for review in Track window"},
    {kClearJewels, "Mark everything in this section as read"},
    {kNewSubsection, "Create a section below this one"},
    {kManageSection, "Change the properties of this section"},
    {kMap, "Show a map of all sections"},
    {kLargeTiles, "Switch between small and large section tiles"},
    {kDeleteSection, "Delete this section"},

    {kManageUsers, "Add, change and remove the users of this server"},
    {kManageGroups, "Add, change and remove groups of users"},
    {kManageServers, "Set up the exchange of sections with other servers"},

    {kDrop, "Drop the selected item from your view.  It is still available to others."},
    {kMarkHigh, "Mark this item as high priority for review in Track window"},
    {kMark, "Mark this item for review in Track window"},
    {kMarkLow, "Mark this item as low priority for review in Track window"},
    {kMarkNone, "Remove mark from item"},
    {kSendAsMail, "Send the selected item via an external mail program"},
    {kMarkButton, "Marks the selected item for future tracking in the Track window."},
    {kReply, "Reply to the selected message"},
    {kNewSubject, "Start a new discussion"},
    {kInfo, "Display summary information about the selected message"},
    {kFyi, "Notify others about the selected posting"},
    {kDelete, "Delete the selected item"},
    {kMarkInList, "Mark this item for review in Track window"},
    {kNewFolder, "Create a container for revisable files"},
    {kNewSubjectInFolder, "Start a new discussion under the selected folder."},
    {kNewSubjectInDocument, "Start a new discussion under the selected document"},

    {kAddFile, "Add a file to the selected folder item"},
    {kUpdate, "Update the selected file which you have locked"},
    {kLock, "Locking a file indicates that you plan to make changes and prevents others from making changes"},
    {kView, "View the selected file"},
    {kLaunch, "Launch the application associated with the selected file"},
    {kSaveAs, "Save the selected item to a local file"},
    {kPrint, "Print the selected file"},
    {kUnlock, "Unlock the file and abandon the changes you have made"},

    {kShowSummaries, "Display a summarized version of all messages below the current selection"},
    {kShowAll, "Display full content of all messages below the current selection"},
    {kPreviousMessage, "Go to the previous message"},
    {kNextMessage, "Go to the next message"},
    {kNextNewMessage, "Go to the next new message"},
    {kNewOnly, "Show only discussions containing new items"},
    {kCollapseThread, "Close (collapse) this entire thread of conversation"},
    {kExpandAllUnder, "Expand the hierarchy of messages under the selected item"},
};

// The key is the command's number plus one. If kReply were 200, its prompt would be found at 200
// and "Reply..." at 201, so 201 could not be given to another command with a prompt. Each command
// labelled here also has a prompt above, but not the reverse: kMarkButton has a prompt and no
// label. A label does not identify its command, as "Mark" stands for kMarkSection, kMark and
// kMarkInList, and "Delete" for kDeleteSection and kDelete.
const CStringTable kContextLabels{
    {kLabelledButtons + 1, "Labelled Buttons"},
    {kGoTo + 1, "Go to"},

    {kMarkSection + 1, "Mark"},
    {kClearJewels + 1, "Clear Jewels"},
    {kNewSubsection + 1, "New Subsection..."},
    {kManageSection + 1, "Manage..."},
    {kMap + 1, "Map"},
    {kLargeTiles + 1, "Large Tiles"},
    {kDeleteSection + 1, "Delete"},

    {kDrop + 1, "Drop"},
    {kMarkHigh + 1, "High"},
    {kMark + 1, "Mark"},
    {kMarkLow + 1, "Low"},
    {kMarkNone + 1, "None"},
    {kReply + 1, "Reply..."},
    {kNewSubject + 1, "New Subject..."},
    {kInfo + 1, "Info..."},
    {kFyi + 1, "FYI..."},
    {kDelete + 1, "Delete"},
    {kMarkInList + 1, "Mark"},
    {kNewFolder + 1, "New Folder..."},
    {kNewSubjectInFolder + 1, "New Subject in Folder"},
    {kNewSubjectInDocument + 1, "New Subject in Document"},
    {kExpandAllUnder + 1, "Expand All Under"},

    {kAddFile + 1, "Add File..."},
    {kUpdate + 1, "Update..."},
    {kLock + 1, "Lock"},
    {kView + 1, "View"},
    {kLaunch + 1, "Launch"},
    {kSaveAs + 1, "Save As..."},
    {kPrint + 1, "Print"},
    {kUnlock + 1, "Unlock..."},
};

/// The status bar makes each pane as wide as these.
const CStringTable kPaneSamples{
    {ID_INDICATOR_DATE, "12/31/9912:37PM"},
    {ID_INDICATOR_SIZE, "1777k"},
};

} // namespace
