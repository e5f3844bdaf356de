#pragma once

#include "platform/controls/button.h"

/// A push button whose corner pixels are black, so that it looks square. Subclasses a button of a template.
class CCornerButton : public CButton {
protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void FixCorners();
};
