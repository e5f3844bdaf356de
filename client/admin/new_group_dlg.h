#pragma once

#include "client/vosk/model/item_types.h"
#include "client/vosk/model/vosk_dialog.h"

#include <optional>

inline constexpr int IDS_GROUP_NAME_MISSING = 1132;

/// Asks for the name of a new group, and for the group of another server that it is to be a copy of. Creates nothing.
class CNewGroupDlg : public CVoskDialog {
public:
    struct Source {
        uint32_t serverId = 0;
        ItemId groupId = 0;
        std::string origin; ///< "SERVER:Group"
    };

    CNewGroupDlg(CWnd* parent, CVosk& vosk);

    const std::string& GetName() const { return m_name; }
    /// Empty for a local group.
    const std::optional<Source>& GetSource() const { return m_source; }

    void OnOK() override;

private:
    bool OnInitDialog() override;

    void OnOriginChanged();
    void LoadServers();
    void LoadGroups();

    std::string m_name;
    std::optional<Source> m_source;
    /// Counts the lists asked for, so that only the latest is shown.
    int m_requestCount = 0;
};
