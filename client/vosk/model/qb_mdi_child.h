#pragma once

#include "platform/frames/mdi_child_wnd.h"

class CVosk;

/// The frame of one of a Vosk's windows. The main frame's session commands act on the Vosk of the active one.
class CQBMDIChild : public CMDIChildWnd {
public:
    /// Null once the window has let go of it.
    virtual CVosk* GetVosk() const = 0;
};
