#pragma once

#include "platform/core/weak_ref.h"
#include "platform/window/handle.h"

#include <functional>
#include <string_view>
#include <type_traits>
#include <vector>

class CCmdTarget;

/// The menu item, button or pane whose state an update handler sets. This base only remembers whether it is enabled.
class CCmdUI {
public:
    explicit CCmdUI(UINT id) : m_id(id) {}
    virtual ~CCmdUI() = default;

    UINT GetID() const { return m_id; }
    bool IsEnabled() const { return m_enabled; }

    void Enable(bool on = true);
    /// 0 clear, 1 checked, 2 indeterminate.
    virtual void SetCheck(int /*check*/ = 1) {}
    virtual void SetRadio(bool on = true) { SetCheck(on); }
    virtual void SetText(std::string_view /*text*/) {}

    /// Routes the update to `target`. With `disableIfNoHandler`, unless a handler called Enable, the command is
    /// enabled exactly when somebody handles it.
    void DoUpdate(CCmdTarget& target, bool disableIfNoHandler);

protected:
    virtual void OnEnable(bool /*on*/) {}

private:
    UINT m_id;
    bool m_enabled = true;
    bool m_enableCalled = false;
};

/// What travels along the command route.
struct CommandMessage {
    enum Kind {
        Execute,
        Update,
        Query, ///< Only asks whether Execute would be handled.
    };

    Kind kind = Execute;
    UINT id = 0;
    int code = 0;         ///< A control's notification; 0 for a command, which a button's click is too.
    CCmdUI* ui = nullptr; ///< For Update.
};

/// Something that handles commands. Constructors fill its table with member functions or lambdas:
///
///     AddCommand(ID_FILE_PRINT, &COutlineView::OnFilePrint, &COutlineView::OnUpdateFilePrint);
///     AddNotification(IDC_NAME, EN_CHANGE, [this] { UpdateButtons(); });
///
/// The entry added last wins, so a derived class overrides its base. A handler may destroy the target.
class CCmdTarget : public CWeakTarget {
public:
    CCmdTarget();
    virtual ~CCmdTarget();
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;

    /// True when handled. Looks in the table; overridden to offer the command to others first or afterwards.
    virtual bool OnCmdMsg(const CommandMessage& command);

protected:
    /// `handler` takes nothing.
    template <class Handler>
    void AddCommand(UINT id, Handler handler)
    {
        AddNotification(id, 0, handler);
    }

    template <class Handler, class UpdateHandler>
    void AddCommand(UINT id, Handler handler, UpdateHandler update)
    {
        AddCommand(id, handler);
        AddUpdate(id, update);
    }

    /// `handler` takes the id.
    template <class Handler>
    void AddCommandRange(UINT first, UINT last, Handler handler)
    {
        AddEntry(CommandMessage::Execute, first, last, 0,
                 [this, handler](const CommandMessage& command) { Call(handler, command.id); });
    }

    /// `handler` takes nothing.
    template <class Handler>
    void AddNotification(UINT controlId, int code, Handler handler)
    {
        AddEntry(CommandMessage::Execute, controlId, controlId, code,
                 [this, handler](const CommandMessage&) { Call(handler); });
    }

    /// `handler` takes a CCmdUI&.
    template <class Handler>
    void AddUpdate(UINT id, Handler handler)
    {
        AddUpdateRange(id, id, handler);
    }

    template <class Handler>
    void AddUpdateRange(UINT first, UINT last, Handler handler)
    {
        AddEntry(CommandMessage::Update, first, last, 0,
                 [this, handler](const CommandMessage& command) { Call(handler, *command.ui); });
    }

private:
    struct Entry;

    void AddEntry(CommandMessage::Kind kind, UINT first, UINT last, int code,
                  std::function<void(const CommandMessage&)> handler);

    template <class Member, class Class>
    static Class* ClassOf(Member Class::*);

    template <class Handler, class... Arguments>
    void Call(const Handler& handler, Arguments&... arguments)
    {
        if constexpr (std::is_member_function_pointer_v<Handler>)
            (static_cast<decltype(ClassOf(handler))>(this)->*handler)(arguments...);
        else
            handler(arguments...);
    }

    std::vector<Entry> m_entries;
};
