#pragma once

#include "toolkit/poly/poly.h"

class CComposeDlg;

inline constexpr UINT IDD_ORIGINAL_MESSAGE_PAGE = 1013;

/// The reply dialog's page that shows what is being answered.
class COriginalMessagePage : public CPolyChild {
public:
    explicit COriginalMessagePage(CComposeDlg& dialog);

private:
    bool OnInitDialog() override;
    void OnInfo();

    CComposeDlg& m_dialog;
};
