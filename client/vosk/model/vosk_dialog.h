#pragma once

#include "client/vosk/model/vosk_listener.h"
#include "toolkit/3d/dialog_3d.h"

/// A modal dialog that works on one Vosk, and ends with IDCANCEL when that closes.
class CVoskDialog : public CDialog3D, public CVoskListener {
public:
    CVoskDialog(UINT templateId, CWnd* parent, CVosk& vosk);

    /// Does not open at all when the Vosk has closed already.
    int DoModal() override;

    /// Null once the Vosk is closing, so ask again after every wait.
    CVosk* GetVosk() const { return GetListenedVosk(); }

    void OnVoskClosing(CloseReason reason) override;
};
