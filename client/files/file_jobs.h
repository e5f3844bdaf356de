#pragma once

#include "client/vosk/protocol/client_job.h"
#include "platform/window/message.h"
#include "toolkit/misc/xfer_file.h"

inline constexpr uint16_t kChunkSize = 4096;
/// The chunks of a file are counted in 16 bits.
inline constexpr int64_t kMaxUploadSize = int64_t{kChunkSize} * 65534;

/// Moves files in chunks, and counts as a transfer in progress for as long as it lives.
class CTransferJob : public CClientJob {
public:
    CTransferJob(CClientConnection& connection, JobId id, RequestType type);
    ~CTransferJob() override;

    /// Takes effect at the next message from the server.
    void RequestCancel() { m_cancelRequested = true; }

protected:
    /// Each message of the transfer from the server calls this first.
    void NoteReply();

    /// False when the message was refused, or the job is gone for any other reason.
    [[nodiscard]] bool Send(const CFlat& message);
    /// Tells the server to give up the file; `None` is a cancel.
    [[nodiscard]] bool SendEnd(FileError cause);

    /// Deletes the job, and tells the user that the server or the loss of the link has ended it.
    void DeleteAndReportEnd(CFlat* end);

    bool TakeCancelRequest();

    /// Replies come before input and painting, so an unbroken stream of them is held back now and then.
    void LetOtherMessagesThrough();

private:
    void CheckSilence();

    bool m_cancelRequested = false;
    int64_t m_lastPause;
    CTimer m_pause;
    int64_t m_lastReplyTick;
    CTimer m_silenceCheck;
};

/// Writes each chunk that the server sends to a file, and acknowledges it.
class CRecvFileJob : public CTransferJob {
public:
    CRecvFileJob(CClientConnection& connection, JobId id, std::unique_ptr<CXferFile> file);

    void OnReply(CFlat& chunk) override;

protected:
    int64_t GetBytesReceived() const { return m_bytesReceived; }

    /// The file holds what was received and no more. Closes it and puts it in its place, or throws CFileException.
    virtual void StoreFile(CXferFile& file) = 0;
    /// The stored file has been acknowledged. Deletes the job.
    virtual void OnComplete() = 0;

private:
    void WriteChunk(CFlat& chunk, uint16_t length);

    std::unique_ptr<CXferFile> m_file;
    uint16_t m_chunkCount = 0;
    int64_t m_bytesReceived = 0;
};

/// Sends one file at a time, with two chunks in flight.
class CSendFileJob : public CTransferJob {
public:
    CSendFileJob(CClientConnection& connection, JobId id);

    void OnReply(CFlat& acknowledgement) override;

protected:
    /// The job may be gone afterwards.
    void SendFile(std::unique_ptr<CXferFile> file);

    /// Counts from 1.
    virtual void OnChunkAcknowledged(uint16_t number) = 0;
    // One of these three ends each file. The server knows of it by then.
    virtual void OnFileSent() = 0;
    virtual void OnFileCancelled() = 0;
    virtual void OnFileFailed(FileError cause) = 0;

private:
    bool SendChunk();
    void Fail(FileError cause);

    /// Null once its end chunk has gone.
    std::unique_ptr<CXferFile> m_file;
};

/// A transfer's line in the status bar.
class CTransferProgress {
public:
    /// Every transfer of one kind has the same `lastRepaint`, which limits how often the bar is painted.
    explicit CTransferProgress(int64_t& lastRepaint) : m_lastRepaint(lastRepaint) {}

    void Show(std::string_view name, int percent, bool force);
    /// The next one is shown whenever it comes.
    void Restart() { m_lastPercent = -1; }

    static void ShowIdle();

private:
    int64_t& m_lastRepaint;
    int m_lastPercent = -1;
};

/// At most 100, and 100 of nothing.
int GetPercent(int64_t part, int64_t whole);
