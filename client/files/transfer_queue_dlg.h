#pragma once

#include "client/files/upload_job.h"
#include "toolkit/3d/dialog_3d.h"

/// The "Files in Transit" window: a row for each file that is moving or waiting to. There is at most one, which belongs
/// to its window. The jobs feed it, and take their rows away before they go.
class CTransferQueueDlg : public CDialog3D {
public:
    /// Null while it is closed.
    static CTransferQueueDlg* Get();

    CTransferQueueDlg();

    void UpdateReceive(CTransferJob& job, int64_t bytesReceived, uint32_t sizeInHundreds, std::string_view name);
    /// `index` is that of the block just acknowledged, from 0.
    void UpdateSend(const CUploadJob::Queue& queue, uint32_t index, uint32_t blockCount, CUploadJob& job);
    void RemoveJob(const CTransferJob& job);
    void RemoveFile(const CUploadJob& job, ItemId contentId);

    /// Cancels the selected transfer; the window stays.
    void OnCancel() override;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnClose() override;

private:
    /// One for each row, in the same order.
    struct Entry {
        CTransferJob* job;
        /// kNoItemId for a file that is being received.
        ItemId fileKey;
        int percent;
    };

    int FindRow(const CTransferJob& job, ItemId fileKey) const;
    void ShowRow(const Entry& entry, std::string_view direction, std::string_view name, uint32_t size);
    void RemoveAt(int row);
    void Select(int row);

    CListBox m_list;
    std::vector<Entry> m_entries;
};
