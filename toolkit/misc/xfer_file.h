#pragma once

#include "platform/system/file.h"
#include "platform/system/file_system.h"
#include "toolkit/misc/mac_bin_header.h"

#include <vector>

/// The file behind a download or an upload. A download that turns out to be MacBinary II is stored as its data fork
/// alone. An upload is read as it is, since a local file has no resource fork to wrap with it.
class CXferFile : public CFile {
public:
    [[nodiscard]] FileError Open(const std::string& path, FileModes mode) override;
    size_t Read(void* buffer, size_t count) override;
    void Write(const void* bytes, size_t count) override;
    /// Also stores a download that was too short to be told from a header.
    void Close() override;
    /// The stream and the stored file need not be equally long.
    int64_t GetLength() const = delete;

    /// The header of a download that is being unwrapped, or null.
    const CMacBinHeader* GetHeader() const { return m_header.IsValid() ? &m_header : nullptr; }
    uint32_t GetDataForkBytesReceived() const { return m_dataForkBytes; }

private:
    enum class State { Reading, CollectingHeader, WritingPlain, Unwrapping };

    std::span<const uint8_t> CollectHeader(std::span<const uint8_t> bytes);
    void BeginPlain();

    State m_state = State::Reading;
    std::vector<uint8_t> m_firstBytes;
    CMacBinHeader m_header;
    uint32_t m_dataForkBytes = 0;
};

/// The status of a file as its upload will be.
std::optional<FileStatus> GetXferFileStatus(const std::string& path);

/// Closes a download, gives back the room that was reserved for its wrapping, and sets its time. False when that
/// fails or the data fork is incomplete.
bool FinishReceivedXferFile(CXferFile& file, int64_t time, const std::string& path);
