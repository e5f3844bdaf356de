#pragma once

#include "platform/core/flags.h"
#include "platform/system/file_error.h"

#include <aio.h>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class FileMode : uint8_t {
    Read = 0x01,
    Write = 0x02,
    Create = 0x04,    ///< Creates the file, or empties one that exists.
    CreateNew = 0x08, ///< Creates the file; refused when anything has the name, a link included.
    Append = 0x10,    ///< Creates the file when it is missing, and writes at its end.
    // The two sharing modes bind only those who ask for one too.
    DenyWrite = 0x20,
    Exclusive = 0x40,
};
using FileModes = Flags<FileMode>;

/// A file, unbuffered unless BufferWrites says otherwise. Open returns its failure; every other operation throws
/// CFileException.
class CFile {
public:
    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    [[nodiscard]] virtual FileError Open(const std::string& path, FileModes mode);

    /// Gives fewer bytes than asked for only at the end of the file.
    virtual size_t Read(void* buffer, size_t count);
    virtual void Write(const void* bytes, size_t count);
    virtual void Close();

    /// Closes without reporting a failure.
    void Abort();

    void Seek(int64_t position);
    int64_t GetPosition() const;
    int64_t GetLength() const;

    /// Growing the file reserves the space on the disk.
    void SetLength(int64_t length);

    /// Returns once the bytes are on the disk.
    void Flush();

    /// For a file that is written in many small pieces: they gather in memory up to `size` bytes before they go to
    /// the file. Any other use of the file, closing too, writes them first.
    void BufferWrites(size_t size) { m_bufferSize = size; }

    /// For a long file that is made safe on the disk at its end: each `size` bytes written start a flush of their own,
    /// which runs beside the writing, so that the last Flush finds most of the file on the disk already. Such a flush
    /// that fails makes the next Write, Flush or Close fail.
    void FlushBehind(size_t size) { m_flushBehindSize = size; }

    bool IsOpen() const { return m_descriptor >= 0; }
    const std::string& GetFilePath() const { return m_path; }

protected:
    int GetDescriptor() const { return m_descriptor; }

private:
    FileError Prepare(FileModes mode);
    void WriteThrough(const void* bytes, size_t count);
    void WritePending();
    void StartFlushBehind();
    /// Waits for the flush that runs beside the writing, if one does, and throws what it met.
    void FinishFlushBehind();

    int m_descriptor = -1;
    std::string m_path;
    size_t m_bufferSize = 0;
    std::vector<uint8_t> m_pending;
    size_t m_flushBehindSize = 0;
    size_t m_writtenSinceFlush = 0;
    /// At most one at a time.
    std::optional<aiocb> m_flushing;
};

/// Creates an empty file in the directory, under a name that nothing had, and gives its path.
[[nodiscard]] FileError CreateTemporaryFile(const std::string& directory, std::string& path);

/// Puts a finished file in the place of `target`, in one step. An existing target keeps its permissions, without the
/// set-id bits.
[[nodiscard]] FileError CommitReplacement(const std::string& finished, const std::string& target);

/// Written beside its target, which stays untouched until Commit. Removed again when that never comes; one that a
/// killed run left behind is removed by the first replacement in its directory of a later run.
class CReplacementFile : public CFile {
public:
    ~CReplacementFile() override;

    [[nodiscard]] FileError Begin(const std::string& target);
    [[nodiscard]] FileError Commit();

private:
    std::string m_target;
    std::string m_temporary;
};

[[nodiscard]] FileError ReadWholeFile(const std::string& path, std::string& contents);

/// Leaves the file either as it was or with the whole new contents.
[[nodiscard]] FileError WriteWholeFile(const std::string& path, std::string_view contents);

FileError AppendToFile(const std::string& path, std::string_view text);
