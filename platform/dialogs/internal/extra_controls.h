#pragma once

#include "platform/window/handle.h"

#include <QWidget>

#include <vector>

/// Shows the statics, edits and check boxes of a hidden dialog of ours inside a dialog of Qt's, where our own windows
/// cannot live.
class CExtraControls : public QWidget {
public:
    explicit CExtraControls(HWND dialog);

    /// Gives the hidden controls what the user changed.
    void CopyBack() const;

private:
    struct Twin {
        HWND control;
        QWidget* widget;
    };

    std::vector<Twin> m_twins;
};
