#pragma once

#include "platform/system/file.h"

#include <exception>

/// The archive ended before the object did, or held something else.
class CArchiveException : public std::exception {
public:
    const char* what() const noexcept override { return "unexpected end of archive"; }
};

/// A file on which objects serialise themselves, in one direction. The file must outlive it.
class CArchive {
public:
    enum class Mode { Load, Store };

    CArchive(CFile& file, Mode mode) : m_file(file), m_mode(mode) {}

    bool IsStoring() const { return m_mode == Mode::Store; }
    size_t Read(void* buffer, size_t count) { return m_file.Read(buffer, count); }
    void Write(const void* bytes, size_t count) { m_file.Write(bytes, count); }

private:
    CFile& m_file;
    Mode m_mode;
};
