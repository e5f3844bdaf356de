#pragma once

#include <cstdint>
#include <string>

class CVosk;
class CVoskSearchWindow;
class CVoskWindow;
class CWnd;

/// What the Vosks need of the main frame. While there is none, they do without.
class CVoskHost {
public:
    virtual CWnd& GetHostWindow() = 0;

    /// Has the main loop show an error box with the text, or with the string if the text is empty.
    virtual void PostNotice(uint16_t stringId, std::string text) = 0;
    /// Brings the toolbar up to date, as the idle time would that a wait does not allow.
    virtual void UpdateCommandStates() = 0;
    /// Whether the Track button shows that something tracked has new activity.
    virtual void ShowTrackActivity(bool active) = 0;

    virtual void OpenViewer(CVosk& vosk) = 0;
    /// Both give null when the window cannot be made.
    virtual CVoskWindow* CreateTrackWindow(CVosk& vosk) = 0;
    virtual CVoskSearchWindow* CreateSearchWindow(CVosk& vosk) = 0;

protected:
    ~CVoskHost() = default;
};

/// Null takes the host away.
void SetVoskHost(CVoskHost* host);
CVoskHost* GetVoskHost();

/// The main frame's window, or null.
CWnd* GetHostWindow();

/// Reports an error from code that must not open a box itself. Without a host it is logged.
void PostNotice(uint16_t stringId, std::string text = {});

/// An upload was cut short. The user is warned when the next Vosk has closed.
void NoteUploadsCancelled();
void ReportCancelledUploads();
