/*
 * Writes a made-up history into a store, along a clock of its own in m_time. SetAge puts the clock
 * on a past morning, and Add, through which all but the marks go, moves it on and dates the item
 * by it. The constructor creates the users and groups first, since later items need their ids as
 * authors, participants and members. Calls therefore belong in the order in which the story
 * happened, with ages going down.
 */
#include "tests/server/store/vosk_builder.h"

#include "platform/core/clock.h"
#include "platform/core/code_page.h"
#include "platform/core/text.h"
#include "toolkit/security/password.h"

#include <algorithm>

namespace {

constexpr int64_t kSecondsBetweenItems = 17 * 60;
constexpr int kFoundingAge = 90;
// A day's story begins in the morning, so that it lies on the calendar day it was written for, at whatever hour the
// server starts: "a day ago" counted in seconds would be today late in the evening.
constexpr int kMorningHour = 9;

std::string ToCrLf(std::string_view text)
{
    return ReplaceAll(text, "\n", "\r\n");
}

// `first` and `last` are copied into the user rather than moved, as the mail address is made from
// them at the end.
UserData Employee(std::string first, std::string last, std::string jobTitle, std::string department, int extension)
{
    UserData user{.lastName = last, .firstName = first, .department = std::move(department)};
    user.jobTitle = std::move(jobTitle);
    user.company = "Tidewater Instruments";
    user.location = "Harbor Street";
    user.phone = Format("555-01%02d", extension);
    user.fax = "555-0199";
    user.email = AnsiLower(first + "." + last) + "@tidewater.example";
    return user;
}

} // namespace

CVoskBuilder::CVoskBuilder(CStore& store, std::string_view password) : m_store(store)
{
    // Has to come before the first AddUser: m_time is still 0, and the users would be dated by it.
    SetAge(kFoundingAge);
    People& p = m_people;

    UserData grace = Employee("Grace", "Holt", "Systems administrator", "Operations", 10);
    grace.isAdministrator = true;
    p.grace = AddUser(grace, password);
    p.ann = AddUser(Employee("Ann", "Lee", "Project lead", "Engineering", 11), password);
    p.ben = AddUser(Employee("Ben", "Okafor", "Firmware engineer", "Engineering", 12), password);
    p.carla = AddUser(Employee("Carla", "Mendez", "Sales manager", "Sales", 13), password);
    p.david = AddUser(Employee("David", "Lindqvist", "Managing director", "Management", 14), password);
    p.eva = AddUser(Employee("Eva", "Novak", "Hardware engineer", "Engineering", 15), password);
    p.jan = AddUser(Employee("Jan", "Novak", "Field technician", "Support", 16), password);
    p.priya = AddUser(Employee("Priya", "Raman", "Technical writer", "Support", 17), password);
    p.marcus = AddUser({.lastName = "Webb",
                        .firstName = "Marcus",
                        .company = "Port Alder Harbor Office",
                        .jobTitle = "Harbor master",
                        .isOutsider = true},
                       password);

    // Groups take ids, so their members must have been added by now.
    p.engineers = AddGroup("Engineers", {p.ann, p.ben, p.eva});
    p.managers = AddGroup("Managers", {p.carla, p.david});
}

void CVoskBuilder::SetAge(int days)
{
    const LocalTime today = ToLocalTime(GetClockTime());
    // The day may come out as zero or less: 90 days before the 10th is day -80. This relies on
    // FromLocalTime to carry it into earlier months.
    m_time = FromLocalTime({.year = today.year, .month = today.month, .day = today.day - days, .hour = kMorningHour});
    m_store.BeginDay();
}

void CVoskBuilder::CatchUp()
{
    // Covers the items that exist at this moment. Those added later are again unread for everybody
    // but their author.
    for (const Id user : m_store.ExpandGroups({kEveryoneId})) {
        for (const auto& [id, item] : m_store.GetItems())
            m_store.FindAccount(user)->SetRead(id);
    }
}

Id CVoskBuilder::Section(Id parent, std::string name, uint16_t icon)
{
    StoredItem section = StoredItem::Make(Kind::Section, std::move(name));
    section.As<SectionData>().icon = icon;
    // A root section has no parent to inherit rights from, so without this entry only
    // administrators would get in. Subsections need none, as they inherit.
    if (parent == kNoId)
        section.As<SectionData>().grants[kEveryoneId] = kMemberRights;
    return Add({std::move(section)}, parent, m_people.grace);
}

Id CVoskBuilder::Post(Kind kind, Id parent, Id author, std::string title, std::string_view text,
                      std::vector<StoredItem> files)
{
    return Add({StoredItem::Make(kind, std::move(title), ToCrLf(text)), std::move(files)},
               m_store.Get(parent).kind == Kind::Section ? PostBoxOf(parent) : parent, author);
}

Id CVoskBuilder::PrivateSubject(std::vector<Id> participants, std::string title, std::string_view text)
{
    // The first participant is the author, so the list must not be empty. It is read before the
    // list is moved away. The subject is stored with the author alone; CUserView::GetParent shows
    // it to the other participants in their own Personal sections.
    const Id author = participants.front();
    StoredItem subject = StoredItem::Make(Kind::Subject, std::move(title), ToCrLf(text));
    subject.As<MessageData>().participants = std::move(participants);
    return Add({std::move(subject)}, PostBoxOf(m_store.FindAccount(author)->personalSection), author);
}

Id CVoskBuilder::Revise(Id document, Id author, std::string comment, std::string_view contents)
{
    // The comment becomes the revision's title. The file is made before Add moves the clock, so
    // its time is that of the previous item and not of its own posting.
    return Add({File(Kind::Revision, std::move(comment), contents)}, document, author);
}

StoredItem CVoskBuilder::File(Kind kind, std::string title, std::string_view contents) const
{
    // Converted before MakeFile counts the size: "a\nb" is stored with 4 bytes, not 3.
    return MakeFile(kind, std::move(title), ToCrLf(contents), m_time);
}

void CVoskBuilder::Mark(Id user, Id target, int level)
{
    // Levels 1 to 3 become 0x04 to 0x0C, which fits kTrackLevelBits; 4 would fall outside them. A
    // mark goes straight to the account and leaves the clock where it is.
    m_store.FindAccount(user)->SetMark(target, static_cast<uint8_t>(level << kTrackLevelShift), m_store.NewIds(),
                                       m_time);
}

void CVoskBuilder::Fyi(Id author, Id recipient, Id target, std::string comment)
{
    StoredItem fyi = StoredItem::Make(Kind::Fyi, "", std::move(comment));
    // The recipients, not a parent, decide who sees an FYI, hence kNoId below.
    fyi.data = FyiData{target, {recipient}};
    Add({std::move(fyi)}, kNoId, author);
}

Id CVoskBuilder::Add(Draft draft, Id parent, Id author)
{
    // Never later than now: at 8:00, SetAge(0) has set the clock to 9:00, and the item is dated
    // 8:00. Items that reach this limit can share a time.
    m_time = std::min(m_time + kSecondsBetweenItems, GetClockTime());
    draft.item.parent = parent;
    draft.item.author = author;
    draft.item.posted = m_time;
    const Id id = m_store.Add(std::move(draft)).id;
    // The check allows for authors without an account.
    if (Account* account = m_store.FindAccount(author))
        account->SetRead(id);
    return id;
}

Id CVoskBuilder::AddUser(UserData user, std::string_view password)
{
    const Id id = Add({{.kind = Kind::User, .data = std::move(user)}}, kNoId, kAnonymousId);
    // The account is looked up by the new id, so this can only follow Add.
    m_store.FindAccount(id)->passwordHash = HashPassword(password);
    return id;
}

Id CVoskBuilder::AddGroup(std::string name, std::vector<Id> members)
{
    return Add({{.kind = Kind::Group, .title = std::move(name), .data = GroupData{std::move(members)}}}, kNoId,
               m_people.grace);
}
