/*
 * Passes uploads through unchanged and sorts out downloads as they are written. `Write` first
 * gathers a header's worth of bytes in memory, `CollectHeader` then settles whether everything is
 * stored or the data fork alone, and `Close` settles it for a stream that ended earlier.
 * `FinishReceivedXferFile` comes last, since it needs the header and the byte count that the
 * writing left behind.
 */
#include "toolkit/misc/xfer_file.h"

#include "platform/core/diagnostics.h"
#include "toolkit/misc/file_operations.h"

#include <algorithm>

namespace {

bool CutFile(const std::string& path, int64_t length)
{
    CFile file;
    if (file.Open(path, {FileMode::Write, FileMode::Exclusive}) != FileError::None)
        return false;
    try {
        DebugTrace(Format("Length of '%s' before trunc=%lu", path, file.GetLength()));
        file.SetLength(length);
        DebugTrace(Format("Length of '%s' after trunc=%lu", path, file.GetLength()));
        file.Close();
        return true;
    } catch (const CFileException& exception) {
        DebugTrace(Format("Trunc failed: error=%u", exception.GetCause()));
        return false;
    }
}

} // namespace

FileError CXferFile::Open(const std::string& path, FileModes mode)
{
    const bool writing = mode.HasAny({FileMode::Write, FileMode::Create, FileMode::CreateNew, FileMode::Append});
    m_state = writing ? State::CollectingHeader : State::Reading;
    // What an earlier transfer left would otherwise make `GetHeader` report a header for this one.
    m_firstBytes.clear();
    m_header = {};
    m_dataForkBytes = 0;
    return CFile::Open(path, mode);
}

size_t CXferFile::Read(void* buffer, size_t count)
{
    return VT_ASSERT(m_state == State::Reading) ? CFile::Read(buffer, count) : 0;
}

void CXferFile::Write(const void* data, size_t count)
{
    if (!VT_ASSERT(m_state != State::Reading))
        return;

    std::span bytes(static_cast<const uint8_t*>(data), count);
    // `CollectHeader` may change the state, so the tests below look at it anew and store the rest
    // of the same piece.
    if (m_state == State::CollectingHeader)
        bytes = CollectHeader(bytes);

    if (m_state == State::WritingPlain) {
        CFile::Write(bytes.data(), bytes.size());
    } else if (m_state == State::Unwrapping) {
        // Only padding and the resource fork come after the data fork.
        const size_t wanted = std::min<size_t>(bytes.size(), m_header.GetDataForkLength() - m_dataForkBytes);
        // With a fork of 1000 bytes and 900 stored, a piece of 512 adds 100, and later pieces add
        // none.
        CFile::Write(bytes.data(), wanted);
        m_dataForkBytes += static_cast<uint32_t>(wanted);
    }
}

/// Gives the bytes that lie beyond the header's block. Only their coming shows that the block is not the whole file.
std::span<const uint8_t> CXferFile::CollectHeader(std::span<const uint8_t> bytes)
{
    const size_t taken = std::min(bytes.size(), CMacBinHeader::kSize - m_firstBytes.size());
    m_firstBytes.insert(m_firstBytes.end(), bytes.begin(), bytes.begin() + taken);
    // MacBinary's header takes 128 bytes: after pieces of 100 and 28 nothing is decided yet, and
    // the next byte brings the decision.
    if (taken < bytes.size()) {
        if (m_header.Parse(m_firstBytes))
            m_state = State::Unwrapping;
        else
            BeginPlain();
    }
    return bytes.subspan(taken);
}

void CXferFile::BeginPlain()
{
    m_state = State::WritingPlain;
    CFile::Write(m_firstBytes.data(), m_firstBytes.size());
}

void CXferFile::Close()
{
    // `Open` sets the state before it knows of success, so after a failed one nothing may be
    // written here.
    if (IsOpen() && m_state == State::CollectingHeader)
        BeginPlain();
    CFile::Close();
}

std::optional<FileStatus> GetXferFileStatus(const std::string& path)
{
    return GetFileStatus(path);
}

bool FinishReceivedXferFile(CXferFile& file, int64_t time, const std::string& path)
{
    try {
        file.Close();
    } catch (const CFileException&) {
        return false;
    }

    if (const CMacBinHeader* header = file.GetHeader()) {
        const uint32_t received = file.GetDataForkBytesReceived();
        // Cutting comes first, so that even an incomplete download gives back its unused room.
        if (!CutFile(path, received) || received < header->GetDataForkLength())
            return false;
    }
    // The time is set last, because cutting the file would change it.
    return SetFileTimes(path, time);
}
