#pragma once

#include "client/view/close_wait.h"
#include "client/vosk/model/qb_mdi_child.h"

/// The viewer's title and icon, and the menu and accelerators of every `CVoskFrame`.
inline constexpr UINT IDR_VIEWER = 3;

/// What the Explore, Track and Search windows have in common: their menu and accelerators, the commands that lead from
/// one to another, their help, and the way they close. Made with `MakeSelfOwned`.
///
/// Each counts as a view of its Vosk, and lets go of it only when the members of the derived class have gone.
class CVoskFrame : public CQBMDIChild {
public:
    ~CVoskFrame() override;

    CVosk* GetVosk() const override { return m_vosk.Get(); }

    /// Keeps the accelerators for Copy and Paste away from an edit.
    bool PreTranslateMessage(MSG& message) override;

protected:
    /// `ownCommand` is the one of the Window menu that leads to this frame. `helpContext` is also the id of the string
    /// that the first item of the Help menu bears.
    CVoskFrame(CVosk& vosk, UINT ownCommand, UINT helpContext);

    /// An override calls this one.
    bool PreCreateWindow(CREATESTRUCT& create) override;
    /// An override calls this one.
    bool OnCreateClient(const CREATESTRUCT& create) override;
    void OnClose() override;
    void OnTimer(UINT id) override;
    bool OnSetCursor(HWND window, int hitCode, UINT mouseMessage) override;
    bool OnCommandHelp(UINT context) override;

private:
    void AddWindowCommand(UINT command, void (*show)(CVosk&));

    WeakRef<CVosk> m_vosk;
    const UINT m_helpContext;
    CCloseWait m_closeWait;
};
