/*
 * Names the causes of file failures by fixed numbers and carries one of them in an exception.
 */
#pragma once

#include <exception>

/// Why a file operation failed. The numbers travel on the wire.
enum class FileError {
    None = 0,
    Generic = 1,
    FileNotFound = 2,
    BadPath = 3,
    TooManyOpenFiles = 4,
    AccessDenied = 5,
    InvalidFile = 6,
    RemoveCurrentDir = 7,
    DirectoryFull = 8,
    BadSeek = 9,
    HardIO = 10,
    SharingViolation = 11,
    LockViolation = 12,
    DiskFull = 13,
    EndOfFile = 14,
};

class CFileException : public std::exception {
public:
    explicit CFileException(FileError cause) : m_cause(cause) {}

    FileError GetCause() const { return m_cause; }
    // The text is the same for each cause, so a handler that must tell them apart asks GetCause.
    const char* what() const noexcept override { return "file operation failed"; }

private:
    FileError m_cause;
};
