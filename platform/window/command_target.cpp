#include "platform/window/command_target.h"

struct CCmdTarget::Entry {
    CommandMessage::Kind kind;
    UINT first;
    UINT last;
    int code;
    std::function<void(const CommandMessage&)> handler;
};

void CCmdUI::Enable(bool on)
{
    m_enabled = on;
    m_enableCalled = true;
    OnEnable(on);
}

void CCmdUI::DoUpdate(CCmdTarget& target, bool disableIfNoHandler)
{
    const WeakRef<CCmdTarget> alive = &target;
    m_enableCalled = false;
    target.OnCmdMsg({CommandMessage::Update, m_id, 0, this});
    if (disableIfNoHandler && !m_enableCalled && alive)
        Enable(target.OnCmdMsg({CommandMessage::Query, m_id}));
}

CCmdTarget::CCmdTarget() = default;
CCmdTarget::~CCmdTarget() = default;

bool CCmdTarget::OnCmdMsg(const CommandMessage& command)
{
    const bool query = command.kind == CommandMessage::Query;
    const CommandMessage::Kind kind = query ? CommandMessage::Execute : command.kind;
    for (auto entry = m_entries.rbegin(); entry != m_entries.rend(); ++entry) {
        if (entry->kind != kind || entry->code != command.code || command.id < entry->first || command.id > entry->last)
            continue;
        if (!query) {
            // A copy, as the handler may destroy the table.
            const auto handler = entry->handler;
            handler(command);
        }
        return true;
    }
    return false;
}

void CCmdTarget::AddEntry(CommandMessage::Kind kind, UINT first, UINT last, int code,
                          std::function<void(const CommandMessage&)> handler)
{
    m_entries.push_back({kind, first, last, code, std::move(handler)});
}
