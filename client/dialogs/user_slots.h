#pragma once

#include "client/vosk/model/user.h"

/// The values are those of the request.
enum class SlotDirection : uint8_t { Forward = 1, Backward = 2 };

/// What has been loaded of a user directory: one slot for each pair of letters that a last name can begin with. A slot
/// is loaded whole or not at all.
class CUserSlots {
public:
    static constexpr int kLetters = 26;
    static constexpr int kCount = kLetters * kLetters;

    static int SlotOfPrefix(std::string_view prefix);
    static int SlotOf(const CUser& user);
    static std::string PrefixOf(int slot);

    bool IsLoaded(int slot) const { return m_slots[slot].has_value(); }
    /// In the server's order; none in a slot that is not loaded.
    const std::vector<UserRef>& GetUsers(int slot) const;
    /// Null when there is no such row.
    UserRef GetUser(int slot, int index) const;

    /// Takes what the server sent when asked for the users from `start` on. The slots that it passed over are empty,
    /// and so are, when it `ranOut` of users, the next ones that are not loaded.
    void Store(int start, SlotDirection direction, const std::vector<UserRef>& users, bool ranOut);
    void Forget(int slot) { m_slots[slot].reset(); }
    void ForgetAll() { m_slots.assign(kCount, std::nullopt); }

private:
    std::vector<std::optional<std::vector<UserRef>>> m_slots{kCount};
};

/// The text in upper case, without all but its letters and commas.
std::string MakeNameFilter(std::string_view text);
/// "SMI" admits every name that begins so, and "SMI,J" those of them whose first name begins with J.
bool MatchesNameFilter(const CUser& user, std::string_view filter);
