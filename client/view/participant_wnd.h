#pragma once

#include "client/view/outline_hosts.h"
#include "client/view/participant_list.h"

/// The control id of the outline in a `CParticipantWnd`.
inline constexpr UINT kClientOutlineId = 10;

/// Keeps an outline below the participant band, which is shown for private discussions only.
class CParticipantWnd : public CWnd, public CParticipantHost {
public:
    explicit CParticipantWnd(int bandTop = 0);

    /// The client stays the caller's, who also creates it as a child of this window.
    void SetClient(CWnd& client) { m_client = &client; }
    CParticipantList& GetParticipantList() { return m_participants; }
    const CParticipantList& GetParticipantList() const { return m_participants; }

    /// Shows or hides the band, and gives the client what is left.
    void ShowBand(bool show);

    void ShowParticipants(const CPrivateDiscussion& discussion) override;
    void ClearParticipants(bool hasSelection) override;

protected:
    /// Arranges the window's parts for that client size.
    virtual void LayoutClient(CSize size);
    /// Gives the client the whole width from `top` down.
    void PlaceClient(CSize size, int top);

    bool PreCreateWindow(CREATESTRUCT& create) override;
    int OnCreate(const CREATESTRUCT& create) override;
    void OnSize(SizeType type, int width, int height) override;
    void OnPaint() override;
    void OnSetFocus(HWND previous) override;

private:
    void OnAddParticipants();

    const int m_bandTop;
    WeakRef<CWnd> m_client;
    CParticipantList m_participants;
    int m_clientWidth = 0;
};
