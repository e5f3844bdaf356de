/*
 * Builds items whose data variant holds the alternative that fits their kind, so that a later
 * As<Data>() finds it instead of throwing; MakeFile puts contents into such an item.
 */
#include "tests/server/store/stored_item.h"

StoredItem StoredItem::Make(Kind kind, std::string title, std::string text)
{
    StoredItem item{.kind = kind, .title = std::move(title), .text = std::move(text)};
    switch (kind) {
    // A post box has no data of its own: the variant stays at std::monostate, and
    // As<SectionData>() on it throws.
    case Kind::PostBox:
        break;
    case Kind::Section:
        item.data.emplace<SectionData>();
        break;
    case Kind::Subject:
    case Kind::Bulletin:
    case Kind::Reply:
        item.data.emplace<MessageData>();
        break;
    case Kind::Folder:
        item.data.emplace<FolderData>();
        break;
    case Kind::Document:
        item.data.emplace<DocumentData>();
        break;
    case Kind::Attachment:
    case Kind::Revision:
        item.data.emplace<FileData>();
        break;
    case Kind::Mark:
        item.data.emplace<MarkData>();
        break;
    case Kind::Fyi:
        item.data.emplace<FyiData>();
        break;
    case Kind::User:
        item.data.emplace<UserData>();
        break;
    case Kind::Group:
        item.data.emplace<GroupData>();
        break;
    }
    return item;
}

StoredItem MakeFile(Kind kind, std::string title, std::string contents, int64_t time)
{
    StoredItem item = StoredItem::Make(kind, std::move(title));
    FileData& file = item.As<FileData>();
    // The size is taken before the move below, which may leave `contents` empty.
    file.size = static_cast<uint32_t>(contents.size());
    file.time = time;
    file.contents = std::move(contents);
    return item;
}
