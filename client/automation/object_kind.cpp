/*
 * Translates between item types, automation kinds and the names that scripts use. The enumerator
 * values are also string ids, so LookUp can run through a stretch of ids and compare each string
 * with the start of the given name. GetKindOf and FitsKind go from an item to its kind without any
 * strings.
 */
#include "client/automation/object_kind.h"

#include "client/vosk/model/item.h"
#include "platform/core/string_table.h"
#include "platform/core/text.h"

namespace {

template <class Name>
constexpr uint16_t IdOf(Name name)
{
    return static_cast<uint16_t>(name);
}

// LookUp loads a string for each id between its bounds, so an enumerator added within them needs
// an entry here.
const CStringTable kStrings{
    {IdOf(ObjectKind::Application), "Application"},
    {IdOf(ObjectKind::Vosk), "Vosk"},
    {IdOf(ObjectKind::Section), "Section"},
    {IdOf(ObjectKind::Folder), "Folder"},
    {IdOf(ObjectKind::Document), "Document"},
    {IdOf(ObjectKind::Subject), "Subject"},
    {IdOf(ObjectKind::Message), "Message"},
    {IdOf(ObjectKind::File), "File"},
    {IdOf(ObjectKind::User), "User"},
    {IdOf(ObjectKind::Search), "Search"},
    {IdOf(UserProperty::Name), "Name"},
    {IdOf(UserProperty::Title), "Title"},
    {IdOf(UserProperty::Company), "Company"},
    {IdOf(UserProperty::Department), "Department"},
    {IdOf(UserProperty::Location), "Location"},
    {IdOf(UserProperty::Phone), "Phone"},
    {IdOf(UserProperty::Email), "Email"},
    {IdOf(UserProperty::Fax), "FAX"},
    {IdOf(UserProperty::Remarks), "Remarks"},
    {IdOf(UserProperty::Administrator), "Administrator"},
    {IdOf(UserProperty::OutsideUser), "Outside User"},
};

template <class Name>
std::optional<Name> LookUp(std::string_view name, Name first, Name last)
{
    // Without this, an empty name would match the first string tried. From two letters on, case
    // and the rest are ignored: "sections" is cut to "se" and finds Section.
    if (name.size() < kSignificantLetters)
        return std::nullopt;
    for (uint16_t id = IdOf(first); id <= IdOf(last); ++id) {
        if (StartsWithNoCase(LoadString(id), name.substr(0, kSignificantLetters)))
            return static_cast<Name>(id);
    }
    return std::nullopt;
}

} // namespace

std::optional<ObjectKind> LookupKindName(std::string_view name)
{
    return LookUp(name, ObjectKind::Vosk, ObjectKind::User);
}

std::optional<UserProperty> LookupPropertyName(std::string_view name)
{
    return LookUp(name, UserProperty::Name, UserProperty::OutsideUser);
}

std::optional<ObjectKind> GetKindOf(const CItem& item)
{
    switch (item.GetType()) {
    case ItemType::Section:
        return ObjectKind::Section;
    case ItemType::Folder:
        return ObjectKind::Folder;
    case ItemType::FileDocument:
        return ObjectKind::Document;
    case ItemType::Subject:
    case ItemType::Bulletin:
        return ObjectKind::Subject;
    case ItemType::Message:
        return ObjectKind::Message;
    case ItemType::Attachment:
    case ItemType::Revision:
        return ObjectKind::File;
    case ItemType::User:
        return ObjectKind::User;
    // Types without a kind of their own, such as a post box, give nothing, and callers must allow
    // for that.
    default:
        return std::nullopt;
    }
}

bool FitsKind(const CItem& item, ObjectKind kind)
{
    // The wider match goes one way: a subject fits Message and a section fits Vosk, but a message
    // does not fit Subject.
    const std::optional<ObjectKind> own = GetKindOf(item);
    return own == kind || (own == ObjectKind::Subject && kind == ObjectKind::Message) ||
           (own == ObjectKind::Section && kind == ObjectKind::Vosk);
}
