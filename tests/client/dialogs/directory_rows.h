#pragma once

#include "client/dialogs/user_list.h"
#include "tests/support/ui_driver.h"
#include "toolkit/utilw/virtual_list_box.h"

#include <functional>
#include <gtest/gtest.h>

/// Acts once a dialog's directory shows its rows. Acting as soon as the dialog does could happen inside the list's
/// first wait, which could then not end.
class CDirectoryRowsWatcher : public CWnd {
public:
    void Watch(UiWindow dialog, std::function<void(UiWindow)> action)
    {
        m_dialog = dialog;
        m_action = std::move(action);
        CreateEx(0, "", "", WS_POPUP, {});
        SetTimer(1, 1);
    }

private:
    void OnTimer(UINT id) override
    {
        if (m_dialog.Item(IDC_USER_LIST).Item(kVListInnerId).Items().empty())
            return;
        KillTimer(id);
        m_action(m_dialog);
        if (testing::Test::HasFailure() && m_dialog.IsVisible())
            m_dialog.Close();
    }

    UiWindow m_dialog;
    std::function<void(UiWindow)> m_action;
};
