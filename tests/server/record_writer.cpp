/*
 * Writes stored items as one user sees them. WriteRecord completes the flags word from the item
 * and the view, then CRecordWriter writes a common head and the body that suits the item's data.
 * The summary and detail bits choose the fields of most bodies, so the flags have to be final
 * before the first byte is written. Attachments are written by a nested writer inside their
 * message's record.
 */
#include "tests/server/records.h"

#include <algorithm>

namespace {

constexpr uint8_t kHasNews = 0x01;
constexpr uint8_t kSubsectionHasNews = 0x02;

// For a mark, these share one byte with the flags stored in it.
constexpr uint8_t kMarkTargetDeleted = 0x10;
constexpr uint8_t kMarkDiscussionHasNews = 0x20;
constexpr uint8_t kMarkSectionHasNews = 0x40;

// Caps the count instead of letting it wrap: 40000 is sent as 32767, and 65536 would otherwise
// become 0.
uint16_t ToCount(size_t count)
{
    return static_cast<uint16_t>(std::min<size_t>(count, INT16_MAX));
}

/// Writes one item for one user, with the parts that its flags word names.
class CRecordWriter {
public:
    CRecordWriter(CFlat& out, const CUserView& view, const StoredItem& item, RecordBits bits)
        : m_out(out), m_view(view), m_store(view.GetStore()), m_item(item), m_bits(bits),
          m_summary(bits.Has(RecordBit::Summary)), m_detail(bits.Has(RecordBit::Detail))
    {
    }

    void Write()
    {
        m_out.WriteU16(m_bits.GetBits()).WriteU8(static_cast<uint8_t>(m_item.kind));
        if (m_item.kind == Kind::Section || m_item.IsDiscussion())
            WriteCountAndNews(m_out, m_view, m_item);

        const StoredItem* parent = m_view.GetParent(m_item);
        m_out.WriteU32(m_item.id).WriteU32(parent ? parent->id : kNoId).WriteTime(m_item.posted);
        m_out.WriteU32(m_item.author);
        // The overload is chosen by the type of the data, so each type that an item can hold needs
        // a WriteBody.
        std::visit([this](const auto& data) { WriteBody(data); }, m_item.data);
    }

private:
    void WriteBody(std::monostate) {}

    void WriteBody(const SectionData& section)
    {
        if (m_summary) {
            m_out.WriteU16(section.icon).WriteString(m_item.title).WriteU16(section.policies.GetBits());
            m_out.WriteCompact(section.sizeLimit).WriteU16(m_view.GetRights(m_item).GetBits());
            WriteIds(m_out, section.keptValues);
        }
        if (m_detail) {
            m_out.WriteCompact(section.bulletinPurgeAge).WriteCompact(section.inactivePurgeAge);
            m_out.WriteCompact(section.spareLimit);
        }
        // Sent whatever parts were asked for. The number is that of the children in the user's
        // view of the post box.
        m_out.WriteU16(ToCount(m_view.GetChildren(&m_store.Get(PostBoxOf(m_item.id))).size()));
    }

    // Of a text of 500 bytes, a summary alone has the title and the first 200 bytes, a detail
    // alone the other 300, and both together the title and all 500.
    void WriteBody(const MessageData& message)
    {
        const std::string_view text = m_item.text;
        if (m_summary) {
            m_out.WriteU8(m_view.GetTrackBits(m_item)).WriteU8(static_cast<uint8_t>(message.attachments.size()));
            m_out.WriteString(m_item.title).WriteString(m_detail ? text : text.substr(0, kSummaryTextLength));
        } else {
            // The minimum keeps substr from throwing on a short text: with 120 bytes the rest is
            // empty.
            m_out.WriteString(text.substr(std::min(text.size(), kSummaryTextLength)));
        }
        if (m_detail) {
            // The mask leaves only the summary and detail bits, as the message's place in the
            // stream and its own flags do not apply to an attachment.
            for (const Id attachment : message.attachments)
                CRecordWriter(m_out, m_view, m_store.Get(attachment), m_bits & kWholeRecord).Write();
        }
        if (m_item.IsPrivate())
            WriteParticipants(message.participants);
    }

    void WriteParticipants(const std::vector<Id>& participants)
    {
        // The count is sent even without the detail; the ids and names follow only with it.
        m_out.WriteU16(ToCount(participants.size()));
        if (!m_detail)
            return;
        std::string names;
        for (const Id id : participants) {
            const UserData& user = m_store.Get(id).As<UserData>();
            // One line for each participant: Ann Lee becomes "A. Lee", and without a first name
            // only the last name is written.
            names += (user.firstName.empty() ? "" : user.firstName.substr(0, 1) + ". ") + user.lastName + "\n";
        }
        WriteIds(m_out, participants);
        m_out.WriteString(names);
    }

    void WriteBody(const FolderData& folder)
    {
        m_out.WriteU8(folder.folderKind).WriteString(m_item.title).WriteString(m_item.text);
    }

    void WriteBody(const DocumentData& document)
    {
        // The result is dereferenced unchecked, so a document must have at least one revision by
        // the time it is written.
        const StoredItem& current = *m_store.FindLastRevision(m_item);
        const FileData& file = current.As<FileData>();
        if (m_summary) {
            m_out.WriteU32(current.id).WriteTime(current.posted).WriteU32(document.lockOwner);
            m_out.WriteU16(file.revision).WriteU16(document.revisionsKept).WriteString(m_item.title);
        }
        // The text lies between two groups of summary fields, which is why the summary is tested
        // twice. Joining the two would change the order on the wire.
        if (m_detail)
            m_out.WriteString(m_item.text);
        if (m_summary)
            m_out.WriteU32(file.size).WriteTime(file.time).WriteU32(current.author);
    }

    void WriteBody(const FileData& file)
    {
        m_out.WriteU32(file.size).WriteTime(file.time).WriteU16(file.revision).WriteString(m_item.title);
        if (m_item.kind == Kind::Revision)
            m_out.WriteU16(file.revision);
    }

    void WriteBody(const MarkData& mark)
    {
        // Null when the view does not find the target. The mark is still written, with the deleted
        // bit, an empty title and no section.
        const StoredItem* target = m_view.Find(mark.target);
        m_out.WriteU32(mark.target).WriteU8(mark.flags | GetMarkNews(target, target)).WriteU8(mark.value);
        m_out.WriteString(target ? target->title : "");
        WritePlaceOf(target);
    }

    void WriteBody(const FyiData& fyi)
    {
        const StoredItem* target = m_view.Find(fyi.target);
        const StoredItem* discussion = target ? m_view.GetDiscussion(*target) : nullptr;
        // A target outside any discussion stands in for it, so `discussion` is null only if the
        // target is.
        if (!discussion)
            discussion = target;

        m_out.WriteU32(fyi.target).WriteU16(ToCount(fyi.recipients.size())).WriteString(m_item.text);
        if (m_detail)
            WriteIds(m_out, fyi.recipients);
        WritePlaceOf(target);
        m_out.WriteU32(discussion ? discussion->id : fyi.target).WriteString(discussion ? discussion->title : "");
        m_out.WriteU8(GetMarkNews(target, discussion));
    }

    /// The path and the id of the section, and the kind of what is referred to.
    void WritePlaceOf(const StoredItem* target)
    {
        const StoredItem* section = target ? m_view.GetSection(*target) : nullptr;
        m_out.WriteString(section ? m_view.GetPath(*section) : "").WriteU32(section ? section->id : kNoId);
        m_out.WriteU8(static_cast<uint8_t>(target ? target->kind : Kind::Subject));
    }

    // `discussion` may be null only together with `target`, since it is dereferenced once the
    // target is known to exist. News in both the discussion and the section gives 0x60.
    uint8_t GetMarkNews(const StoredItem* target, const StoredItem* discussion) const
    {
        if (!target)
            return kMarkTargetDeleted;
        const StoredItem* section = m_view.GetSection(*target);
        return (m_view.HasNews(*discussion) ? kMarkDiscussionHasNews : 0) |
               (section && m_view.HasNews(*section) ? kMarkSectionHasNews : 0);
    }

    void WriteBody(const UserData& user)
    {
        if (m_summary)
            m_out.WriteString(user.lastName).WriteString(user.firstName).WriteString(user.middleName);
        if (m_detail) {
            for (const std::string* field : {&user.department, &user.phone, &user.company, &user.jobTitle,
                                             &user.location, &user.email, &user.fax, &user.comments, &user.homeServer})
                m_out.WriteString(*field);
            // Not WriteTime, as 0 stands for never.
            m_out.WriteU32(static_cast<uint32_t>(user.lastLogin));
        }
    }

    void WriteBody(const GroupData& group)
    {
        // The members of this group are worked out from the store at each write; its own list is
        // not used.
        const std::vector<Id> members = m_item.id == kEveryoneId ? m_store.ExpandGroups({kEveryoneId}) : group.members;
        if (m_summary)
            m_out.WriteU16(ToCount(members.size())).WriteString(m_item.title);
        if (m_detail) {
            WriteIds(m_out, members);
            m_out.WriteString(m_item.text);
        }
    }

    CFlat& m_out;
    const CUserView& m_view;
    const CStore& m_store;
    const StoredItem& m_item;
    RecordBits m_bits;
    bool m_summary;
    bool m_detail;
};

bool IsShortPosting(const StoredItem& item)
{
    // A summary gives only the number of attachments, so a message that has some is not complete
    // without its detail.
    if (item.IsMessage() && !item.As<MessageData>().attachments.empty())
        return false;
    const bool isPosting = item.IsMessage() || item.IsDiscussion() || item.kind == Kind::Revision;
    return isPosting && item.text.size() <= kSummaryTextLength;
}

RecordBits GetOwnBits(const CUserView& view, const StoredItem& item)
{
    RecordBits bits = RecordBits::FromBits(view.GetTrackBits(item));
    // Users return early because the bits below describe children, which they are not asked for.
    if (item.kind == Kind::User) {
        bits.Set(RecordBit::Administrator, item.As<UserData>().isAdministrator);
        bits.Set(RecordBit::Outsider, item.As<UserData>().isOutsider);
        return bits;
    }

    const ItemList children = view.GetChildren(&item);
    bits.Set(RecordBit::HasChildren, !children.empty());
    if (item.kind == Kind::Section) {
        bits.Set(RecordBit::WithPostBox);
        // Relies on the view listing a section's post box first, and on it being there, as front()
        // needs an element. Any further child is a subsection, so a post box and two sections give
        // a size of 3 and set HasSubsections.
        bits.Set(RecordBit::PostBoxHasChildren, !view.GetChildren(children.front()).empty());
        bits.Set(RecordBit::HasSubsections, children.size() > 1);
    }
    return bits;
}

} // namespace

RecordBits WriteRecord(CFlat& out, const CUserView& view, const StoredItem& item, RecordBits bits)
{
    bits.Set(GetOwnBits(view, item));
    // A posting of up to 200 bytes gains the detail bit here, before the writer copies the bits.
    // The returned word tells the caller that the detail has already gone out.
    if (bits.Has(RecordBit::Summary) && IsShortPosting(item))
        bits.Set(RecordBit::Detail);
    CRecordWriter(out, view, item, bits).Write();
    return bits;
}

void WriteCountAndNews(CFlat& out, const CUserView& view, const StoredItem& item)
{
    const bool inSubsections = item.kind == Kind::Section && view.HasUnreadInSubsections(item);
    // The count comes from the store and the news from the view, so only the news depends on the
    // user.
    out.WriteU16(ToCount(view.GetStore().CountItemsBelow(item)));
    out.WriteU8((view.HasUnreadBelow(item) ? kHasNews : 0) | (inSubsections ? kSubsectionHasNews : 0));
}

// Writes no count; a reader has to know the number from elsewhere in the record.
void WriteIds(CFlat& out, std::span<const Id> ids)
{
    for (const Id id : ids)
        out.WriteU32(id);
}
