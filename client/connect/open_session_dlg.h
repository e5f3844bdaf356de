#pragma once

#include "client/connect/connect_def_list.h"
#include "client/connect/login.h"
#include "toolkit/3d/dialog_3d.h"

/// Where the user picks a server and logs in. It stays until a login is complete or the user gives up, and keeps the
/// connection of a refused login for the next try.
class COpenSessionDlg : public CDialog3D, private CLoginListener {
public:
    /// What DoModal gives once the Vosk's viewer is open.
    static constexpr int kLoggedIn = 0;

    static constexpr UINT kNameId = 2000;
    static constexpr UINT kPasswordId = 2001;
    static constexpr UINT kServerId = 2003;
    static constexpr UINT kStatusId = 2116;

    COpenSessionDlg(CWnd* parent, std::string userName, int serverIndex);

    const std::string& GetUserName() const { return m_userName; }
    int GetServerIndex() const { return m_serverIndex; }

    void OnOK() override;
    void OnCancel() override;

private:
    bool OnInitDialog() override;
    void DoDataExchange(CDataExchange& exchange) override;
    void OnTimer(UINT id) override;
    bool OnSetCursor(HWND window, int hitCode, UINT mouseMessage) override;
    void OnConnections();

    void OnCallEnded(bool connected) override;
    void ForgetSession() override;
    void OnLoginResult(ServerError code) override;
    void OnTooManyVosks() override;
    void OnLoginComplete(CVosk& vosk) override;

    bool IsAtWork() const { return m_opening || m_login.IsCalling() || m_login.IsPending(); }
    void FillServerList();
    bool Connect();
    void StartLogin();
    void CancelLogin();
    void BecomeIdle();
    void SetStatus(int stringId);

    std::string m_userName;
    int m_serverIndex;
    CConnectDefList m_defs;
    CLogin m_login{*this};
    /// The server that the connection leads to, while there is one.
    int m_connectedIndex = -1;
    bool m_opening = false;
};
