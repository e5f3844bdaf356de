#pragma once

#include "platform/frames/menu.h"
#include "platform/window/message.h"

class CFrameWnd;

/// Shows a frame's menu above its client area, and posts to the frame the commands and prompts of its items. Owned by
/// the frame.
class CMenuBar {
public:
    explicit CMenuBar(CFrameWnd& frame);
    ~CMenuBar();

    /// Takes the frame's shown menu again.
    void Refresh();
    /// Puts the system menu and the buttons of a maximized child at its ends; null takes them away.
    void ShowChildButtons(const CWnd* child);

    void OpenByMnemonic(char character);
    void OpenSystemMenu();

    /// While a title is highlighted, the keyboard belongs to the bar.
    void ToggleHighlight();
    void EndHighlight();
    bool PreTranslateMessage(const MSG& message);

private:
    struct Widgets;

    bool IsAlive() const;
    void OnHighlightKey(UINT key);

    CFrameWnd& m_frame;
    std::unique_ptr<Widgets> m_widgets;
};
