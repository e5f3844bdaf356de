#pragma once

#include "tests/server/store/store.h"

/// Fills a store with a past: each item is dated a little after the one before, and is read by its author.
class CVoskBuilder {
public:
    /// The ids of the users and groups, who are there from the start.
    struct People {
        Id ann, ben, carla, david, eva, jan, priya, marcus;
        /// The administrator.
        Id grace;
        Id engineers, managers;
    };

    CVoskBuilder(CStore& store, std::string_view password);

    const People& GetPeople() const { return m_people; }

    /// What follows was written from the morning of the calendar day so many days ago.
    void SetAge(int days);
    /// What was written so far is read by everybody.
    void CatchUp();

    /// kNoId puts it at the root level, open to everyone.
    Id Section(Id parent, std::string name, uint16_t icon = 0);
    /// A section stands for its post box. Line feeds in the text become CR LF.
    Id Post(Kind kind, Id parent, Id author, std::string title, std::string_view text,
            std::vector<StoredItem> files = {});
    Id Reply(Id parent, Id author, std::string_view text) { return Post(Kind::Reply, parent, author, "", text); }
    Id PrivateSubject(std::vector<Id> participants, std::string title, std::string_view text);
    Id Revise(Id document, Id author, std::string comment, std::string_view contents);
    StoredItem File(Kind kind, std::string title, std::string_view contents) const;
    /// `level` is 1 for high to 3 for low.
    void Mark(Id user, Id target, int level);
    void Fyi(Id author, Id recipient, Id target, std::string comment);

private:
    Id Add(Draft draft, Id parent, Id author);
    Id AddUser(UserData user, std::string_view password);
    Id AddGroup(std::string name, std::vector<Id> members);

    CStore& m_store;
    People m_people{};
    int64_t m_time = 0;
};
