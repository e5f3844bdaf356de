#pragma once

#include "platform/controls/control.h"
#include "platform/window/internal/hosting.h"
#include "platform/window/owner_draw.h"

// Each kind of control is a class derived from its public one, of which the window class makes an object for every
// window. That object holds the state; the public class finds it through the handle.

template <class Control>
Control* FindControl(HWND window)
{
    return dynamic_cast<Control*>(GetClassObject(window));
}

template <class Control>
bool RegisterControlClass(std::string_view name, CursorId cursor = IDC_ARROW)
{
    return RegisterClass({.name = std::string(name),
                          .style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW,
                          .cursor = cursor,
                          .makeObject = []() -> std::unique_ptr<CWnd> { return std::make_unique<Control>(); }});
}

/// The parent's handlers may destroy the control.
LRESULT SendToParent(HWND control, UINT message, WPARAM wParam, LPARAM lParam);
void NotifyParent(HWND control, int code);

/// Selects the control's font and the colours that its parent wants, and returns the background.
CBrush PrepareControlDC(const CWnd& control, CDC& dc, ControlKind kind);

/// Embossed while the control is disabled.
void DrawLabel(CDC& dc, const CWnd& control, const CRect& rect, unsigned format);

/// Lets what lies beneath show inside a frame `thickness` wide, apart from `caption`.
void SetFrameShape(const CWnd& control, const CRect& frame, int thickness, const CRect& caption = {});

/// A control whose text may not fit.
class CLabelled {
public:
    virtual bool IsLabelClipped() const = 0;

protected:
    ~CLabelled() = default;
};

/// A control whose WS_BORDER the 3-D look turns into a sunken edge.
class CBordered {
public:
    void SetSunken() { m_sunken = true; }

protected:
    ~CBordered() = default;

    /// Call these before the default calculation and after the default painting, which see to a plain line.
    void ReserveEdge(const CWnd& control, CRect& rect) const;
    void PaintEdge(const CWnd& control) const;

private:
    bool HasEdge(const CWnd& control) const { return m_sunken && (control.GetStyle() & WS_BORDER); }

    bool m_sunken = false;
};

/// For a new dialog: gives its controls the 3-D look if that is automatic and the dialog does not refuse.
void ApplyAutomatic3dLook(HWND dialog);
