#pragma once

#include "platform/frames/app.h"

/// An application whose dialogs all get the 3-D look. A derived class calls InitInstance first and ExitInstance last.
class CWinApp3D : public CWinApp {
public:
    bool InitInstance() override;
    int ExitInstance() override;
};
