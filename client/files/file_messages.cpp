/*
 * Puts the English text of each shared message id into one static table, so that callers of
 * PostNotice or ShowErrorBoxID need only pass the number.
 */
#include "client/files/file_messages.h"

#include "platform/core/string_table.h"

namespace {

const CStringTable kStrings{
    {IDS_BROWSE, "Browse"},
    {IDS_FILE_TOO_BIG_FOR_SECTION, "File %s is too big for this section."},
    {IDS_LOCAL_FILE_NOT_CREATED, "Local file could not be created."},
    {IDS_FILE_TOO_LARGE, "File cannot be added.  File is too large."},
    {IDS_NO_DISK_SPACE, "Not enough free disk space to complete file request."},
    {IDS_FILE_NOT_READ, "Unable to read specified file."},
    {IDS_FILE_NOT_WRITTEN, "Unable to write to file."},
    {IDS_FILE_NOT_OPENED, "Unable to open specified file."},
    {IDS_TRANSFER_FAILED, "File transfer failed."},
};

} // namespace
