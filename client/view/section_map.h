#pragma once

#include "client/view/close_wait.h"
#include "client/vosk/model/vosk_views.h"
#include "toolkit/toolbar/mini_border.h"

class CMessageList;
class CSectionList;

/// The floating window that shows all sections of a Vosk as a tree. The Vosk owns it.
class CSectionMapWnd : public CMiniBorderWnd, public CItemObserver {
public:
    /// Opens the Vosk's map unless it has one, and leaves the active window as it is.
    static void Show(CVosk& vosk);

    explicit CSectionMapWnd(CVosk& vosk);
    ~CSectionMapWnd() override;

    CMessageList& GetList() const;
    /// A section has been added or renamed.
    void Refresh();

    void OnItemChanged(CItem* item, ItemChanges changes) override;
    /// Esc and Ctrl+F4 close the map; the keys of the active view go on to the main frame.
    bool PreTranslateMessage(MSG& message) override;

protected:
    int OnCreate(const CREATESTRUCT& create) override;
    void OnSize(SizeType type, int width, int height) override;
    void OnSetFocus(HWND previous) override;
    void OnClose() override;
    void OnTimer(UINT id) override;
    bool OnCommandHelp(UINT context) override;
    void OnDestroy() override;
    void PostNcDestroy() override;

private:
    bool Create();

    CVosk& m_vosk;
    std::unique_ptr<CSectionList> m_list;
    CCloseWait m_closeWait;
};
