#pragma once

#include <cstdint>

class CWnd;

/// The status byte of a reply. The values from 2 to 14 are the server's own file errors, numbered as FileError.
enum class ServerError : uint8_t {
    None = 0,
    Closed = 1, ///< The client's own: the session ended, and the user has been told why if there was a reason.
    NotAuthorized = 99,
    InvalidUserId = 102,
    UserNotFound = 103,
    WrongPassword = 104,
    ClientTooNew = 106,
    ClientTooOld = 107,
    LoginsDisabled = 108,
    AlreadyLocked = 109,
    UpdateFailed = 111,
    OutOfDiskSpace = 112,
    Notice = 113, ///< The server's own text follows.
    AlreadyLoggedOn = 117,
    AmbiguousUser = 118,
    PasswordLimit = 119,
    NoResponse = 253, ///< The client's own: a wait gave up.
    Failed = 255,     ///< The client's own: the request was refused, or ended without a readable answer.
};

/// A known code is posted to the main frame. Any other is shown at once, so messages may be pumped meanwhile.
void ReportServerError(ServerError code, CWnd* owner = nullptr);
