/*
 * Turns a failed status code into words for the user. A constant table maps codes to text ids, and
 * a string table holds the words for each id. ReportServerError searches the first table in order:
 * a code with a row goes out as a notice by its text id alone, and a code without one gets a box
 * that names its number. A code for which the server sends its own text shows nothing here.
 */
#include "client/vosk/protocol/server_error.h"

#include "client/vosk/model/vosk_host.h"
#include "platform/core/diagnostics.h"
#include "platform/core/string_table.h"
#include "platform/system/file_error.h"
#include "toolkit/misc/error_box.h"

namespace {

// These ids link the rows of kMessages to the words in kStrings, so an id used there needs an
// entry here and in kStrings.
constexpr uint16_t kWrongPasswordText = 1025;
constexpr uint16_t kUserNotFoundText = 1040;
constexpr uint16_t kInvalidUserIdText = 1041;
constexpr uint16_t kClientTooOldText = 1042;
constexpr uint16_t kUpdateFailedText = 1043;
constexpr uint16_t kNoResponseText = 1050;
constexpr uint16_t kClientTooNewText = 1059;
constexpr uint16_t kUnknownErrorText = 1062;
constexpr uint16_t kNotAuthorizedText = 1063;
constexpr uint16_t kLoginsDisabledText = 1064;
constexpr uint16_t kFileUnavailableText = 1072;
constexpr uint16_t kAlreadyLockedText = 1074;
constexpr uint16_t kOutOfDiskSpaceText = 1075;
constexpr uint16_t kDirectoryFullText = 1076;
constexpr uint16_t kAmbiguousUserText = 1105;
constexpr uint16_t kPasswordLimitText = 1106;
constexpr uint16_t kAlreadyLoggedOnText = 1143;

// PostNotice gets nothing but the id, so a text used through kMessages has to be complete as it
// stands. Only kUnknownErrorText has a placeholder, for the code.
const CStringTable kStrings{
    {kWrongPasswordText, "Password is incorrect.  Reenter password and press OK. "},
    {kUserNotFoundText, "User name not found.  Reenter name and press OK."},
    {kInvalidUserIdText, "Userid is invalid.  Reenter name and press OK."},
    {kClientTooOldText, "The Vantrell server has been updated. Please install a newer version of the client software."},
    {kUpdateFailedText, "Vantrell internal error: update item failed"},
    {kNoResponseText, "The server failed to respond to a client request.  The session has been closed."},
    {kClientTooNewText,
     "The Vantrell client is a newer version than the server.  Try an older client or update the server."},
    {kUnknownErrorText, "Server returned error code %u."},
    {kNotAuthorizedText, "You do not have authorization to perform the selected action."},
    {kLoginsDisabledText, "Cannot connect because the Vantrell server has disabled logins.  Please try again later."},
    {kFileUnavailableText, "The server could not locate and open the file."},
    {kAlreadyLockedText, "Document cannot be locked.  It was just locked by someone else."},
    {kOutOfDiskSpaceText, "The server is out of disk space.  The operation could not be completed."},
    {kDirectoryFullText, "Server directory is full."},
    {kAmbiguousUserText, "Ambiguous user name, please qualify and try again."},
    {kPasswordLimitText, "Failed password limit exceeded.  Security violation reported."},
    {kAlreadyLoggedOnText, "This userid is already logged on elsewhere"},
};

// The server numbers its file errors as FileError does, so the cast changes the type and not the
// value.
constexpr ServerError OnServer(FileError cause)
{
    return static_cast<ServerError>(cause);
}

// Codes may share a text: a bad path and a sharing violation both say that the file could not be
// opened. FileError::DiskFull and ServerError::OutOfDiskSpace are different numbers for the same
// text.
constexpr struct {
    ServerError code;
    uint16_t textId;
} kMessages[] = {
    {OnServer(FileError::FileNotFound), kFileUnavailableText},
    {OnServer(FileError::BadPath), kFileUnavailableText},
    {OnServer(FileError::AccessDenied), kFileUnavailableText},
    {OnServer(FileError::InvalidFile), kFileUnavailableText},
    {OnServer(FileError::RemoveCurrentDir), kFileUnavailableText},
    {OnServer(FileError::DirectoryFull), kDirectoryFullText},
    {OnServer(FileError::BadSeek), kFileUnavailableText},
    {OnServer(FileError::HardIO), kFileUnavailableText},
    {OnServer(FileError::SharingViolation), kFileUnavailableText},
    {OnServer(FileError::LockViolation), kFileUnavailableText},
    {OnServer(FileError::DiskFull), kOutOfDiskSpaceText},
    {OnServer(FileError::EndOfFile), kFileUnavailableText},
    {ServerError::NotAuthorized, kNotAuthorizedText},
    {ServerError::InvalidUserId, kInvalidUserIdText},
    {ServerError::UserNotFound, kUserNotFoundText},
    {ServerError::WrongPassword, kWrongPasswordText},
    {ServerError::ClientTooNew, kClientTooNewText},
    {ServerError::ClientTooOld, kClientTooOldText},
    {ServerError::LoginsDisabled, kLoginsDisabledText},
    {ServerError::AlreadyLocked, kAlreadyLockedText},
    {ServerError::UpdateFailed, kUpdateFailedText},
    {ServerError::OutOfDiskSpace, kOutOfDiskSpaceText},
    {ServerError::AlreadyLoggedOn, kAlreadyLoggedOnText},
    {ServerError::AmbiguousUser, kAmbiguousUserText},
    {ServerError::PasswordLimit, kPasswordLimitText},
    {ServerError::NoResponse, kNoResponseText},
};

} // namespace

void ReportServerError(ServerError code, CWnd* owner)
{
    // None has no row, so it would come out as a box about error code 0. Callers have to rule out
    // success first.
    VT_ASSERT(code != ServerError::None);
    if (code == ServerError::Notice)
        return;

    for (const auto& message : kMessages) {
        if (message.code == code)
            return PostNotice(message.textId);
    }
    // Only this path uses the owner. A code such as 200, which has no row, ends here and is shown
    // by its number.
    ShowErrorBox(FormatString(kUnknownErrorText, code), IDS_PRODUCT_NAME, owner);
}
