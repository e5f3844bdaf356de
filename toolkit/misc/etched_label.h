#pragma once

#include "platform/controls/static.h"

/// A heading in bold on an etched line, which starts 8 pixels to its left and runs on to where the template puts the
/// label's right edge. Subclasses a text of a template.
class CEtchedLabel : public CStatic {
protected:
    void OnPaint() override;

private:
    void ExtendLeft();

    bool m_extended = false;
};
