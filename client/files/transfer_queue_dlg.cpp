/*
 * Shows one list row per moving or waiting file and keeps m_entries in step with the list box, so
 * that a row number serves for both. Jobs push progress in through UpdateReceive and UpdateSend,
 * which meet in ShowRow; RemoveJob and RemoveFile meet in RemoveAt. Entries hold plain job
 * pointers, so a job has to take its rows out before it is destroyed. Cancelling goes the other
 * way, from the selected row to the job.
 */
#include "client/files/transfer_queue_dlg.h"

#include "client/base/main_window.h"
#include "client/files/file_services.h"
#include "platform/core/code_page.h"
#include "platform/core/text.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/frames/mdi_frame_wnd.h"
#include "toolkit/misc/window_helpers.h"

#include <algorithm>

namespace {

constexpr UINT IDD_TRANSFER_QUEUE = 1073;
constexpr UINT IDC_TRANSFERS = 6;
constexpr UINT IDC_CLOSE = 2115;
constexpr UINT IDC_CANCEL_TRANSFER = 2138;

// clang-format off
const CDialogTemplate kTransferQueueDialog{IDD_TRANSFER_QUEUE, "Files in Transit", {304, 112}, {
    ListBox(IDC_TRANSFERS, 7, 7, 290, 80).With(LBS_USETABSTOPS),
    DefPushButton(IDC_CLOSE, "&Close", 177, 91),
    PushButton(IDC_CANCEL_TRANSFER, "Cancel &transfer", 231, 91, 66).Disabled(),
}};
// clang-format on

constexpr char kPlacementKey[] = "FTQPos";
constexpr size_t kNameColumnEnd = 40;
constexpr size_t kMaxPadding = 20;
constexpr int kWaiting = -1;

WeakRef<CTransferQueueDlg> g_window;

// Evens out the text before the size column. From 40 characters on it is cut to 40; shorter text
// is padded towards 39, by at most 20 spaces. A text of 30 gets 9 spaces, one of 15 gets 20 and
// ends at 35. The early return keeps the unsigned subtraction from going below zero.
std::string PadName(std::string text)
{
    if (text.size() >= kNameColumnEnd)
        return text.substr(0, kNameColumnEnd);
    return text.append(std::min(kNameColumnEnd - 1 - text.size(), kMaxPadding), ' ');
}

} // namespace

void ShowTransferStatus()
{
    if (CTransferQueueDlg* const window = CTransferQueueDlg::Get()) {
        window->ShowWindow(SW_SHOW);
        return window->BringWindowToTop();
    }
    g_window = CWnd::MakeSelfOwned<CTransferQueueDlg>();
    if (g_window->Create(IDD_TRANSFER_QUEUE, GetMainFrame()))
        RestoreWindowPlacement(*g_window, SW_SHOWNORMAL, kPlacementKey);
}

CTransferQueueDlg* CTransferQueueDlg::Get()
{
    // The object can exist without a window, for instance when Create has failed, so both are
    // tested.
    return g_window && IsWindow(g_window->GetSafeHwnd()) ? g_window.Get() : nullptr;
}

CTransferQueueDlg::CTransferQueueDlg()
{
    AddCommand(IDC_CLOSE, &CTransferQueueDlg::OnClose);
    AddCommand(IDC_CANCEL_TRANSFER, &CTransferQueueDlg::OnCancel);
    // A list box sends this only for the user's own selections. Changes made by the code go
    // through Select, so that the Cancel button follows them too.
    AddNotification(IDC_TRANSFERS, LBN_SELCHANGE, [this] { Select(m_list.GetCurSel()); });
}

bool CTransferQueueDlg::OnInitDialog()
{
    CDialog3D::OnInitDialog();
    // A row is direction, name, size and state with a tab between each, so the three stops place
    // the name, the size and the state.
    m_list.SetTabStops({30, 200, 245});
    return true;
}

void CTransferQueueDlg::DoDataExchange(CDataExchange& exchange)
{
    DDX_Control(exchange, IDC_TRANSFERS, m_list);
}

void CTransferQueueDlg::OnClose()
{
    // The placement is read from the window, so it must be saved before the window is destroyed.
    SaveWindowPlacement(*this, kPlacementKey);
    DestroyWindow();
}

void CTransferQueueDlg::OnCancel()
{
    const int row = m_list.GetCurSel();
    if (row == LB_ERR)
        return;

    // A copy, because cancelling a waiting file comes back through RemoveFile and erases this
    // entry during the call.
    const Entry entry = m_entries[row];
    Select(LB_ERR);
    // An upload job may have several rows, so only the chosen file is cancelled. Any other job is
    // cancelled as a whole.
    if (auto* const upload = dynamic_cast<CUploadJob*>(entry.job))
        upload->CancelFile(entry.fileKey);
    else
        entry.job->RequestCancel();
}

void CTransferQueueDlg::UpdateReceive(CTransferJob& job, int64_t bytesReceived, uint32_t sizeInHundreds,
                                      std::string_view name)
{
    const uint32_t size = sizeInHundreds * 100;
    ShowRow({&job, kNoItemId, GetPercent(bytesReceived, size)}, "Recv", AnsiUpper(name), size);
}

void CTransferQueueDlg::UpdateSend(const CUploadJob::Queue& queue, uint32_t index, uint32_t blockCount, CUploadJob& job)
{
    for (const CUploadJob::QueuedFile& file : queue) {
        // Compares addresses, not contents: just the element at the front of the queue is being
        // sent. The loop variable must therefore stay a reference.
        const int percent = &file == &queue.front() ? GetSentPercent(index, blockCount) : kWaiting;
        ShowRow({&job, file.contentId, percent}, "Send", file.name, file.size);
    }
}

void CTransferQueueDlg::RemoveJob(const CTransferJob& job)
{
    // Runs backwards, since each removal moves the later rows up by one.
    for (int row = static_cast<int>(m_entries.size()) - 1; row >= 0; --row) {
        if (m_entries[row].job == &job)
            RemoveAt(row);
    }
}

void CTransferQueueDlg::RemoveFile(const CUploadJob& job, ItemId contentId)
{
    if (const int row = FindRow(job, contentId); row != LB_ERR)
        RemoveAt(row);
}

int CTransferQueueDlg::FindRow(const CTransferJob& job, ItemId fileKey) const
{
    const auto found = std::ranges::find_if(
        m_entries, [&](const Entry& entry) { return entry.job == &job && entry.fileKey == fileKey; });
    return found == m_entries.end() ? LB_ERR : static_cast<int>(found - m_entries.begin());
}

void CTransferQueueDlg::ShowRow(const Entry& entry, std::string_view direction, std::string_view name, uint32_t size)
{
    int row = FindRow(*entry.job, entry.fileKey);
    // Only the percentage is compared, which spares the list a redraw for each block that does not
    // change it.
    if (row != LB_ERR && m_entries[row].percent == entry.percent)
        return;

    // Replacing a row deletes its string and may lose the selection and scroll position. Both are
    // read first and put back afterwards, the top row last because SetCurSel can scroll the list.
    const int selected = m_list.GetCurSel();
    const int top = m_list.GetTopIndex();
    if (row == LB_ERR) {
        row = static_cast<int>(m_entries.size());
        m_entries.push_back(entry);
    } else {
        m_entries[row] = entry;
        m_list.DeleteString(row);
    }
    const std::string state = entry.percent == kWaiting ? "waiting" : Format("%d%%", entry.percent);
    m_list.InsertString(row, PadName(Format("%s\t%s", direction, name)) + Format("\t%lu\t", size) + state);
    m_list.SetCurSel(selected);
    m_list.SetTopIndex(top);
}

void CTransferQueueDlg::RemoveAt(int row)
{
    const int selected = m_list.GetCurSel();
    m_entries.erase(m_entries.begin() + row);
    m_list.DeleteString(row);
    // With row 3 selected, removing row 1 selects row 2, and removing row 3 clears the selection
    // and disables the button. No selection is LB_ERR, which is below every row and is passed on
    // unchanged.
    if (selected == row)
        Select(LB_ERR);
    else
        Select(selected > row ? selected - 1 : selected);
}

void CTransferQueueDlg::Select(int row)
{
    m_list.SetCurSel(row);
    EnableDlgControl(*this, IDC_CANCEL_TRANSFER, row != LB_ERR);
}
