#pragma once

#include "platform/window/window.h"

#include <optional>

class CMDIChildWnd;
class CMDIFrameWnd;

/// The parent of the MDI children: it knows which is active, and where each lies in each state. Only the active one
/// can be maximized. Owned by its frame.
class CMDIClient : public CWnd {
public:
    explicit CMDIClient(CMDIFrameWnd& frame) : m_frame(frame) {}

    static SizeType GetState(const CWnd& child);

    bool CreateClient();
    CMDIFrameWnd& GetFrame() const { return m_frame; }
    CMDIChildWnd* GetActive() const;
    /// The visible ones, oldest first.
    std::vector<CMDIChildWnd*> GetChildrenByAge() const;
    bool HasActiveCaption(const CMDIChildWnd& child) const;
    CRect GetPlaceForNewChild() const;

    void Show(CMDIChildWnd& child, ShowCommand command);
    /// Without a state, the child keeps its own or takes over being maximized.
    void Activate(CMDIChildWnd& child, std::optional<SizeType> state = {});
    /// Activates a child, and restores it if it is an icon.
    void Open(CMDIChildWnd& child);
    void ActivateNext();
    void ActivatePrevious();
    void FocusActiveChild();
    void RemoveChild(CMDIChildWnd& child);
    void OnChildRenamed(CMDIChildWnd& child);
    void SetFrameActive(bool active);

    void Cascade();
    void Tile();
    void ArrangeIcons();

protected:
    void OnDestroy() override;
    void OnSize(SizeType type, int width, int height) override;
    void OnSetFocus(HWND previous) override;

private:
    bool IsShown(HWND child) const;
    /// The visible ones, from the top down.
    std::vector<CMDIChildWnd*> GetChildrenByDepth() const;
    /// Restores a maximized child and returns those that are no icons, from the top down.
    std::vector<CMDIChildWnd*> PrepareArranging();
    /// The client area above the icons.
    CRect GetWorkArea() const;
    CRect GetIconPlace(int slot) const;
    CRect GetFreeIconPlace() const;
    void SetState(CMDIChildWnd& child, SizeType state);
    void Minimize(CMDIChildWnd& child);
    void Deactivate();

    CMDIFrameWnd& m_frame;
    std::vector<HWND> m_children; ///< The visible ones, oldest first.
    HWND m_active = kNoWindow;
    bool m_frameActive = true;
    bool m_closing = false;
};
