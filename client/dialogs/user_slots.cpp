#include "client/dialogs/user_slots.h"

#include <algorithm>
#include <map>

namespace {

bool IsLetter(char character)
{
    return character >= 'A' && character <= 'Z';
}

} // namespace

int CUserSlots::SlotOfPrefix(std::string_view prefix)
{
    if (prefix.empty() || !IsLetter(prefix[0]))
        return 0;
    return (prefix[0] - 'A') * kLetters + (prefix.size() > 1 && IsLetter(prefix[1]) ? prefix[1] - 'A' : 0);
}

int CUserSlots::SlotOf(const CUser& user)
{
    std::string letters = MakeNameFilter(user.GetName().GetLast());
    std::erase(letters, ',');
    return SlotOfPrefix(letters);
}

std::string CUserSlots::PrefixOf(int slot)
{
    return {static_cast<char>('A' + slot / kLetters), static_cast<char>('A' + slot % kLetters)};
}

const std::vector<UserRef>& CUserSlots::GetUsers(int slot) const
{
    static const std::vector<UserRef> none;
    return slot >= 0 && slot < kCount && m_slots[slot] ? *m_slots[slot] : none;
}

UserRef CUserSlots::GetUser(int slot, int index) const
{
    const std::vector<UserRef>& users = GetUsers(slot);
    return index >= 0 && index < std::ssize(users) ? users[index] : nullptr;
}

void CUserSlots::Store(int start, SlotDirection direction, const std::vector<UserRef>& users, bool ranOut)
{
    const int step = direction == SlotDirection::Forward ? 1 : -1;
    std::map<int, std::vector<UserRef>> received;
    int furthest = start;
    for (const UserRef& user : users) {
        const int slot = SlotOf(*user);
        received[slot].push_back(user);
        furthest = step > 0 ? std::max(furthest, slot) : std::min(furthest, slot);
    }

    for (auto& [slot, members] : received) {
        if (step < 0)
            std::ranges::reverse(members);
        // The list box names its rows by their places, so a slot that it may be showing stays as it is.
        if (GetUsers(slot).empty())
            m_slots[slot] = std::move(members);
    }
    for (int slot = start; slot != furthest + step; slot += step) {
        if (!IsLoaded(slot))
            m_slots[slot].emplace();
    }
    for (int slot = furthest + step; ranOut && slot >= 0 && slot < kCount && !IsLoaded(slot); slot += step)
        m_slots[slot].emplace();
}

std::string MakeNameFilter(std::string_view text)
{
    std::string filter;
    for (const char character : text) {
        const char upper = character >= 'a' && character <= 'z' ? static_cast<char>(character - 'a' + 'A') : character;
        if (IsLetter(upper) || upper == ',')
            filter += upper;
    }
    return filter;
}

bool MatchesNameFilter(const CUser& user, std::string_view filter)
{
    const std::string name = MakeNameFilter(user.GetName().Format(NameStyle::LastCommaFirst));
    const size_t comma = std::min(filter.find(','), filter.size());
    return name.starts_with(filter.substr(0, comma)) && name.find(filter.substr(comma)) != std::string::npos;
}
