#pragma once

#include "platform/frames/command_ids.h"

/// The program's own commands; the ones that every program has are the ID_ constants. A command's prompt is the string
/// with its id, and its label in a context menu the string after that.
namespace Command {

// The application and the main frame.
inline constexpr UINT kHelpContents = 32770;
inline constexpr UINT kHelpSearch = 32771;
inline constexpr UINT kHelpOnHelp = 32772;
inline constexpr UINT kPreferences = 32775;
inline constexpr UINT kTutorial = 32798;
inline constexpr UINT kCloseSession = 32806;
inline constexpr UINT kQuickReference = 32807;
inline constexpr UINT kSupportInformation = 32808;
inline constexpr UINT kHelpOnWindow = 32809;
inline constexpr UINT kUserInfo = 32810;
inline constexpr UINT kUserDirectory = 32811;
inline constexpr UINT kStandardToolbar = 61168;
inline constexpr UINT kLabelledButtons = 61170;

// The windows of a Vosk.
inline constexpr UINT kTrack = 32800;
inline constexpr UINT kSearch = 32801;
inline constexpr UINT kExplore = 32803;
inline constexpr UINT kNewSearch = 32781;
inline constexpr UINT kGoTo = 61280;
inline constexpr UINT kTransferStatus = 32846;

// Sections.
inline constexpr UINT kPermissions = 32812;
inline constexpr UINT kMarkSection = 32833;
inline constexpr UINT kClearJewels = 32842;
inline constexpr UINT kNewSubsection = 61252;
inline constexpr UINT kManageSection = 61254;
inline constexpr UINT kMap = 61256;
inline constexpr UINT kLargeTiles = 61258;
inline constexpr UINT kDeleteSection = 61260;

// Administration.
inline constexpr UINT kManageUsers = 13;
inline constexpr UINT kManageGroups = 14;
inline constexpr UINT kManageServers = 29;

// Items.
inline constexpr UINT kDrop = 32813;
inline constexpr UINT kRoute = 32815;
inline constexpr UINT kMarkHigh = 32817;
inline constexpr UINT kMark = 32819;
inline constexpr UINT kMarkLow = 32821;
inline constexpr UINT kMarkNone = 32823;
inline constexpr UINT kSendAsMail = 32827;
inline constexpr UINT kMarkButton = 32839;
inline constexpr UINT kReply = 61216;
inline constexpr UINT kNewSubject = 61218;
inline constexpr UINT kInfo = 61224;
inline constexpr UINT kFyi = 61226;
inline constexpr UINT kDelete = 61228;
inline constexpr UINT kMarkInList = 61230;
inline constexpr UINT kNewFolder = 61244;
inline constexpr UINT kNewSubjectInFolder = 61314;
inline constexpr UINT kNewSubjectInDocument = 61316;

// Files.
inline constexpr UINT kAddFile = 32786;
inline constexpr UINT kUpdate = 32804;
inline constexpr UINT kLock = 32840;
inline constexpr UINT kView = 61220;
inline constexpr UINT kLaunch = 61222;
inline constexpr UINT kSaveAs = 61266;
inline constexpr UINT kPrint = 61268;
inline constexpr UINT kUnlock = 61312;

// Moving about in an outline.
inline constexpr UINT kShowSummaries = 61232;
inline constexpr UINT kShowAll = 61234;
inline constexpr UINT kPreviousMessage = 61236;
inline constexpr UINT kNextMessage = 61238;
inline constexpr UINT kNextNewMessage = 61240;
inline constexpr UINT kNewOnly = 61241;
inline constexpr UINT kCollapseThread = 61242;
inline constexpr UINT kExpandAllUnder = 61264;

// Ctrl+F11 and Ctrl+F12, which are kept free.
inline constexpr UINT kReservedF11 = 32828;
inline constexpr UINT kReservedF12 = 32844;

} // namespace Command

/// The status bar's panes, which update handlers fill.
inline constexpr UINT ID_INDICATOR_DATE = 59142;
inline constexpr UINT ID_INDICATOR_SIZE = 59143;
