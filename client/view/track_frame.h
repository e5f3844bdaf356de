#pragma once

#include "client/view/hit_frame.h"
#include "client/vosk/model/track_list.h"
#include "platform/frames/dialog_bar.h"

/// Chooses what the Track window lists, and how.
class CTrackBar : public CDialogBar {
public:
    static constexpr UINT kShowId = 2009;
    static constexpr UINT kBySectionId = 113;
    static constexpr UINT kByDateId = 114;

    bool Create(CFrameWnd& frame);

    /// Both as of the last `UpdateData`.
    TrackFilters GetMask() const;
    TrackGrouping GetGrouping() const { return static_cast<TrackGrouping>(m_grouping); }

private:
    void DoDataExchange(CDataExchange& exchange) override;

    int m_grouping = 0;
    int m_show = 0;
};

/// The Track window: the user's marks and FYIs.
class CTrackFrame : public CHitWindow<CVoskWindow> {
public:
    /// Makes the window, still hidden, in the main frame. Null when that fails.
    static CTrackFrame* Open(CVosk& vosk);

    explicit CTrackFrame(CVosk& vosk);
    ~CTrackFrame() override;

    CTrackBar& GetBar() { return m_bar; }

private:
    bool CreateBar() override { return m_bar.Create(*this); }
    std::unique_ptr<CHits> CreateHitList(CHeaderWnd& header) override;
    bool PreCreateWindow(CREATESTRUCT& create) override;
    void OnSetFocus(HWND previous) override;

    void ApplySettings();

    CTrackBar m_bar;
};
