#pragma once

#include "client/view/participant_wnd.h"
#include "client/view/vosk_frame.h"
#include "client/vosk/model/vosk_views.h"
#include "platform/frames/splitter_wnd.h"
#include "toolkit/misc/header_wnd.h"

class CHitContext;
class CHits;

/// What the Track and Search windows share: below a bar of their own, a hit list over the context of its current hit.
class CHitFrame : public CVoskFrame {
public:
    ~CHitFrame() override;

    CHits& GetHitList() const { return *m_hitList; }
    CHitContext& GetContextPane() const { return *m_context; }

    bool OnCmdMsg(const CommandMessage& command) override;

protected:
    CHitFrame(CVosk& vosk, UINT ownCommand, UINT helpContext);

    virtual bool CreateBar() = 0;
    virtual std::unique_ptr<CHitContext> CreateContextPane(CParticipantWnd& host);
    virtual std::unique_ptr<CHits> CreateHitList(CHeaderWnd& header) = 0;

    void TellPanes(CItem* item, ItemChanges changes);
    void ShowAndActivate();
    bool IsContextPane(const CWnd& window) const;

    bool OnCreateClient(const CREATESTRUCT& create) override;

private:
    CSplitterWnd m_splitter;
    CParticipantWnd m_participants;
    std::unique_ptr<CHitContext> m_context;
    CHeaderWnd m_header;
    /// The header's body.
    CHits* m_hitList = nullptr;
};

/// A hit frame as its Vosk knows it, through `CVoskWindow` or an interface derived from that.
template <class VoskWindow>
class CHitWindow : public CHitFrame, public VoskWindow {
public:
    void OnItemChanged(CItem* item, ItemChanges changes) override { TellPanes(item, changes); }
    void BringUp() override { ShowAndActivate(); }
    void PostClose() override { PostMessage(WM_CLOSE); }
    bool IsDiscussionPane(const CWnd& window) const override { return IsContextPane(window); }

protected:
    CHitWindow(CVosk& vosk, UINT ownCommand, UINT helpContext) : CHitFrame(vosk, ownCommand, helpContext) {}
};
