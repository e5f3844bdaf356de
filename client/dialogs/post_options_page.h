#pragma once

#include "client/vosk/model/item_types.h"
#include "toolkit/poly/poly.h"

#include <optional>

class CComposeDlg;

inline constexpr UINT IDD_POST_OPTIONS_PAGE = 10000;

/// The compose dialog's page that offers what the section's policies allow.
class CPostOptionsPage : public CPolyChild {
public:
    explicit CPostOptionsPage(CComposeDlg& dialog);

    /// Both are false while the page has never been shown.
    bool IsAnonymous() const;
    bool PostsAsBulletin() const;

private:
    bool OnInitDialog() override;
    void OnBulletinClicked();

    CComposeDlg& m_dialog;
    /// A bulletin carries no mark; this is the one to go back to.
    std::optional<TrackLevel> m_savedLevel;
};
