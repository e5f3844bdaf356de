#pragma once

#include "client/vosk/model/person_name.h"
#include "client/vosk/model/post_box.h"

/// What the Personal Information dialog shows of a user.
struct UserProfile {
    std::string title;
    std::string company;
    std::string department;
    std::string location;
    std::string phone;
    std::string fax;
    std::string email;
    std::string comments;
    std::string serverName;
};

/// A user of the server. Never in a node cache: shared, through `UserRef`, by the items that name the user.
class CUser : public CPostBox {
public:
    CUser() = default;
    explicit CUser(ItemId id) { SetId(id); }
    /// Takes only the id, the time and the name.
    CUser(const CUser& other);
    ~CUser() override;

    ItemType GetType() const override { return ItemType::User; }
    bool HasAuthor() const override { return false; }
    std::string GetTitle() const override;
    ItemIcon GetIcon(const CVosk& vosk) const override;

    const CPName& GetName() const { return m_name; }
    void SetName(CPName name) { m_name = std::move(name); }

    const UserProfile& GetProfile() const { return m_profile; }
    void SetProfile(UserProfile profile) { m_profile = std::move(profile); }

    /// Held only until the request that needs it has been built.
    const std::string& GetPassword() const { return m_password; }
    void SetPassword(std::string_view password);
    void WipePassword();

    /// 0 for a user who never logged in.
    int64_t GetLastLoginTime() const { return m_lastLoginTime; }
    void SetLastLoginTime(int64_t time) { m_lastLoginTime = time; }

    bool IsAdministrator() const { return m_administrator; }
    void SetAdministrator(bool administrator) { m_administrator = administrator; }
    bool IsOutsideUser() const { return m_outsideUser; }
    void SetOutsideUser(bool outside) { m_outsideUser = outside; }

private:
    CPName m_name;
    UserProfile m_profile;
    std::string m_password;
    int64_t m_lastLoginTime = 0;
    bool m_administrator = false;
    bool m_outsideUser = false;
};

/// A group of users.
class CGroup : public CPostBox {
public:
    CGroup() = default;
    CGroup(ItemId id, std::string name);

    ItemType GetType() const override { return ItemType::Group; }
    bool HasAuthor() const override { return false; }
    std::string GetTitle() const override { return GetName(); }
    ItemIcon GetIcon(const CVosk& vosk) const override;

    /// The built-in group is "Everyone", whatever name it was given.
    std::string GetName() const;
    void SetName(std::string name) { m_name = std::move(name); }

    /// Where a group obtained from another server came from.
    const std::string& GetOrigin() const { return m_origin; }
    void SetOrigin(std::string origin) { m_origin = std::move(origin); }

    /// After a summary record only their number is known, and the ids are 0.
    const std::vector<ItemId>& GetMembers() const { return m_members; }
    void SetMembers(std::vector<ItemId> members) { m_members = std::move(members); }

private:
    std::string m_name;
    std::string m_origin;
    std::vector<ItemId> m_members;
};

/// The author of every anonymous posting, on any server.
const UserRef& GetAnonymousUser();
