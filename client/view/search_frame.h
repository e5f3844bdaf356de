#pragma once

#include "client/view/hit_frame.h"
#include "client/view/search_bar.h"

class CSearchHits;

/// The Search window: the search bar, and the results of the last search.
class CSearchFrame : public CHitWindow<CVoskSearchWindow> {
public:
    /// Makes the window, still hidden, in the main frame. Null when that fails.
    static CSearchFrame* Open(CVosk& vosk);

    explicit CSearchFrame(CVosk& vosk);
    ~CSearchFrame() override;

    CSearchBar& GetBar() { return m_bar; }
    CSearchHits& GetResults() const;

    /// Also stops a search that is still running.
    void ClearResults() override;
    void SetSearchJob(CJob& job) override;
    bool OnSearchReply(CFlat& reply) override;
    void StopSearch();
    bool IsSearching() const;

    bool OnCmdMsg(const CommandMessage& command) override;

private:
    bool CreateBar() override { return m_bar.Create(); }
    std::unique_ptr<CHitContext> CreateContextPane(CParticipantWnd& host) override;
    std::unique_ptr<CHits> CreateHitList(CHeaderWnd& header) override;
    bool PreCreateWindow(CREATESTRUCT& create) override;
    void OnSetFocus(HWND previous) override;
    void OnDestroy() override;

    CSearchBar m_bar;
};
