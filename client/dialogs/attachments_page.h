#pragma once

#include "toolkit/misc/bmp_list_box.h"
#include "toolkit/poly/poly.h"

class CComposeDlg;
class CMessage;

inline constexpr UINT IDD_ATTACHMENTS_PAGE = 121;
inline constexpr UINT IDC_ATTACHMENT_LIST = 121;

/// The compose dialog's list of the local files that are to be posted with the message.
class CAttachmentsPage : public CPolyChild {
public:
    explicit CAttachmentsPage(CComposeDlg& dialog);

    size_t GetFileCount() const { return m_paths.size(); }

    /// False when a file can no longer be read. That has then been reported, and the page may be gone.
    bool AttachToItem(CMessage& message) const;

private:
    bool OnInitDialog() override;

    void OnAttach();
    void OnView();
    void OnRemove();
    void AddFile(const std::string& path);
    void UpdateButtons();

    CComposeDlg& m_dialog;
    CBmpListBox m_list;
    /// One for each row.
    std::vector<std::string> m_paths;
};
