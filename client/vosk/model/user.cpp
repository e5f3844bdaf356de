/*
 * Gives users and groups their titles and icons, and looks after the password a user may briefly
 * hold. The password is wiped on request, before it is replaced and on destruction. Anonymous
 * postings share one user object.
 */
#include "client/vosk/model/user.h"

#include "platform/core/string_table.h"
#include "toolkit/security/digest.h"

namespace {

constexpr uint16_t kAnonymousAuthorName = 10;
constexpr uint16_t kUserTitlePrefix = 128;

const CStringTable kStrings{
    {kAnonymousAuthorName, "<anon>"},
    {kUserTitlePrefix, "User "},
};

UserRef MakeAnonymousUser()
{
    auto user = std::make_shared<CUser>(kAnonymousUserId);
    user->SetName({LoadString(kAnonymousAuthorName), {}});
    return user;
}

} // namespace

// The base is default-constructed, not copied, so a copy starts without the password, profile,
// login time and flags of the other.
CUser::CUser(const CUser& other) : CPostBox(), m_name(other.m_name)
{
    SetId(other.GetId());
    SetPostedTime(other.GetPostedTime());
}

CUser::~CUser()
{
    WipePassword();
}

std::string CUser::GetTitle() const
{
    return LoadString(kUserTitlePrefix) + m_name.Format(NameStyle::FirstAndLast);
}

ItemIcon CUser::GetIcon(const CVosk&) const
{
    return ItemIcons::kUser;
}

void CUser::SetPassword(std::string_view password)
{
    // Wiped first, since assigning a longer string may move to a new buffer and leave the old
    // characters in freed memory.
    WipePassword();
    m_password = password;
}

void CUser::WipePassword()
{
    WipeString(m_password);
}

CGroup::CGroup(ItemId id, std::string name) : m_name(std::move(name))
{
    SetId(id);
}

ItemIcon CGroup::GetIcon(const CVosk&) const
{
    return ItemIcons::kGroup;
}

std::string CGroup::GetName() const
{
    return GetId() == kEveryoneGroupId ? "Everyone" : m_name;
}

const UserRef& GetAnonymousUser()
{
    static const UserRef user = MakeAnonymousUser();
    return user;
}
