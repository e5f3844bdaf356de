/*
 * Moves paths between dialog edits and strings, converting between the UTF-8 of paths and the ANSI
 * text of the controls, and can fill an edit from a file browser.
 */
#include "client/files/path_field.h"

#include "client/files/file_messages.h"
#include "platform/core/code_page.h"
#include "platform/core/string_table.h"

void DDX_Path(CDataExchange& exchange, UINT id, std::string& path)
{
    const std::string shown = Utf8ToAnsi(path);
    std::string text = shown;
    DDX_Text(exchange, id, text);
    if (text != shown)
        path = AnsiToUtf8(Trim(text));
}

void BrowseForPath(CDialog& dialog, UINT id, std::string& path, std::string filter)
{
    FileDialogOptions options;
    options.title = LoadString(IDS_BROWSE);
    options.filter = std::move(filter);
    CFileDialog browser(std::move(options), &dialog);
    // Cancelling leaves both the string and the edit as they were.
    if (browser.DoModal() != IDOK)
        return;
    path = browser.GetPathName();
    dialog.SetDlgItemText(id, Utf8ToAnsi(path));
}
