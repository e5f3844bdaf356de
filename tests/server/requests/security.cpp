/*
 * Shows and replaces the rights granted on a section, and lists the groups of a user. Both
 * handlers for rights go through CheckManager, so they work only for a user with Right::Manage on
 * an existing section. New grants are gathered aside and put in place after every check has
 * passed.
 */
#include "tests/server/peer.h"

namespace {

Status CheckManager(Request& request, Id id)
{
    const StoredItem* section = request.store.Find(id, Kind::Section);
    if (!section)
        return Status::NotFound;
    return request.GetView().GetRights(*section).Has(Right::Manage) ? Status::Ok : Status::NotAuthorized;
}

/// False when one of them is not of that kind.
bool ReadGrants(Request& request, int count, Kind kind, std::map<Id, Rights>& grants)
{
    bool known = true;
    // Goes on past an unknown holder, because the entries behind it still have to be read. A
    // failed body ends the loop early, whatever count the client sent. A holder named twice keeps
    // the later rights.
    for (; count > 0 && !request.body.HasFailed(); --count) {
        const Id holder = request.body.ReadU32();
        grants[holder] = Rights::FromBits(request.body.ReadU16());
        known = known && request.store.Find(holder, kind);
    }
    return known;
}

void OnSetSecurity(Request& request)
{
    const Id id = request.body.ReadU32();
    const auto inherited = Rights::FromBits(request.body.ReadU16());
    const int userCount = request.body.ReadU16();
    const int groupCount = request.body.ReadU16();
    std::map<Id, Rights> grants;
    const bool usersKnown = ReadGrants(request, userCount, Kind::User, grants);
    // Read in a statement of its own: joined to the first by &&, it would be skipped after an
    // unknown user, and the rest of the body left unread.
    const bool groupsKnown = ReadGrants(request, groupCount, Kind::Group, grants);
    if (request.IsMalformed())
        return;
    if (const Status status = CheckManager(request, id); status != Status::Ok)
        return request.Reply(status);
    if (!usersKnown || !groupsKnown)
        return request.Reply(Status::UpdateFailed);

    SectionData& section = request.store.Get(id).As<SectionData>();
    section.grants = std::move(grants);
    section.inherited = inherited;
    request.Reply(Status::Ok);
}

void OnGetSecurity(Request& request)
{
    const Id id = request.body.ReadU32();
    if (request.IsMalformed())
        return;
    if (const Status status = CheckManager(request, id); status != Status::Ok)
        return request.End(status);

    const SectionData& section = request.store.Get(id).As<SectionData>();
    // The count goes before the entries but is known only after holders missing from the store are
    // skipped, so the entries are written aside.
    CFlat entries;
    uint16_t count = 0;
    for (const auto& [holderId, rights] : section.grants) {
        if (const StoredItem* holder = request.store.Find(holderId)) {
            WriteRecord(entries, request.GetView(), *holder, RecordBit::Summary);
            entries.WriteU16(rights.GetBits());
            ++count;
        }
    }
    request.Reply(CFlat().WriteU16(section.inherited.GetBits()).WriteU16(count).AppendFlat(entries));
}

void OnListGroupsOfUser(Request& request)
{
    const Id user = request.body.ReadU32();
    if (request.IsMalformed())
        return;
    if (!request.store.Find(user, Kind::User))
        return request.Reply(Status::NotFound);

    std::vector<Id> groups;
    for (const auto& [id, item] : request.store.GetItems()) {
        // The everyone group is left out, so a user in no other group gets a count of 0.
        if (item.kind == Kind::Group && id != kEveryoneId && request.store.IsMember(user, id))
            groups.push_back(id);
    }
    CFlat reply;
    reply.WriteU8(static_cast<uint8_t>(Status::Ok)).WriteU16(static_cast<uint16_t>(groups.size()));
    WriteIds(reply, groups);
    request.Reply(reply);
}

const CRequestTable kRequests{
    {Code::SetSecurity, OnSetSecurity},
    {Code::GetSecurity, OnGetSecurity, RefuseWithEnd},
    {Code::ListGroupsOfUser, OnListGroupsOfUser},
};

} // namespace
