#pragma once

#include "platform/dialogs/file_dialog.h"

/// An edit that holds a path. One that the user has not changed keeps the characters that the edit cannot show.
void DDX_Path(CDataExchange& exchange, UINT id, std::string& path);

/// Lets the user pick an existing file for that edit of the dialog. Pumps messages.
void BrowseForPath(CDialog& dialog, UINT id, std::string& path, std::string filter = {});
