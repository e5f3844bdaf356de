#pragma once

#include "client/base/preferences.h"
#include "toolkit/3d/dialog_3d.h"

/// Shows what an item's row looks like with some preferences.
class CPreferenceSample : public CWnd {
public:
    explicit CPreferenceSample(const PrefSettings& settings) : m_settings(settings) {}

protected:
    void OnPaint() override;

private:
    const PrefSettings& m_settings;
};

/// Edits a copy of the preferences, which the caller applies after OK. Modal.
class CPreferencesDlg : public CDialog3D {
public:
    explicit CPreferencesDlg(CWnd* parent);

    const PrefSettings& GetSettings() const { return m_settings; }

protected:
    void DoDataExchange(CDataExchange& exchange) override;

private:
    void PickColor(COLORREF& color);
    void OnTextFont();
    void OnDefaults();

    PrefSettings m_settings = GetPreferences();
    CPreferenceSample m_sample{m_settings};
};
