#include "client/vosk/model/message.h"

namespace {

/// What a message is charged to the cache besides its text.
constexpr int kMessageOverhead = 89;

} // namespace

int CMessage::GetSize() const
{
    return static_cast<int>(m_text.size()) + kMessageOverhead;
}

bool CMessage::CanBeChildOf(const CItem& parent) const
{
    // Among the discussions a reply would belong to none, and a reply to it could not name one.
    return parent.IsMessage() || parent.IsDiscussionTop();
}

ItemIcon CMessage::GetIcon(const CVosk&) const
{
    if (GetReplyLevel() % 2 != 0)
        return HasAttachments() ? ItemIcons::kOddReplyWithFiles : ItemIcons::kOddReply;
    return HasAttachments() ? ItemIcons::kPostingWithFiles : ItemIcons::kPosting;
}

int CMessage::GetReplyLevel() const
{
    int level = 0;
    for (const CItem* item = this; item && item->GetType() == ItemType::Message; item = item->GetParentItem())
        ++level;
    return level;
}

void CMessage::SetText(std::string text)
{
    m_text = std::move(text);
    m_startLength.reset();
}

void CMessage::SetTextStart(std::string start)
{
    m_text = std::move(start);
    m_startLength = m_text.size();
}

void CMessage::SetTextRest(std::string_view rest)
{
    // A text that came whole does not say where its beginning ends, but shows it by ending in the rest.
    if (!m_startLength)
        m_startLength = m_text.size() - (m_text.ends_with(rest) ? rest.size() : 0);
    m_text.resize(*m_startLength);
    m_text += rest;
}

CAttachment* CMessage::GetAttachment(size_t index) const
{
    return index < m_attachments.size() ? m_attachments[index].get() : nullptr;
}

void CMessage::SetAttachments(AttachmentList attachments)
{
    m_attachments = std::move(attachments);
    m_attachmentCount = m_attachments.size();
}

void CMessage::AnnounceAttachments(size_t count)
{
    m_attachments.clear();
    m_attachmentCount = count;
}

bool CSubject::CanBeChildOf(const CItem& parent) const
{
    return parent.IsPostBox() || (parent.IsDiscussionTop() && parent.GetType() != ItemType::Subject);
}

ItemIcon CSubject::GetIcon(const CVosk&) const
{
    if (m_replyCount != 0)
        return HasAttachments() ? ItemIcons::kDiscussionWithFiles : ItemIcons::kDiscussion;
    return HasAttachments() ? ItemIcons::kPostingWithFiles : ItemIcons::kPosting;
}

ItemIcon CPrivateDiscussion::GetIcon(const CVosk& vosk) const
{
    return HasSingleParticipant() ? ItemIcons::kPrivateNote : CSubject::GetIcon(vosk);
}

void CPrivateDiscussion::SetParticipants(std::vector<ItemId> participants, std::string names)
{
    m_participants = std::move(participants);
    m_participantNames = std::move(names);
}

bool CBulletin::CanBeChildOf(const CItem& parent) const
{
    return parent.IsPostBox();
}

ItemIcon CBulletin::GetIcon(const CVosk&) const
{
    return ItemIcons::kBulletin;
}
