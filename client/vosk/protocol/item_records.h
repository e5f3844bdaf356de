#pragma once

#include "client/vosk/model/item.h"
#include "client/vosk/protocol/record_flags.h"

class CClientConnection;
class CFlat;
class CMessage;
class CUserCache;

// Items as the server sends them and as the client does. The two forms differ.
//
// The readers that take a connection fetch the users that a record names, and wait for them: the caller's job may be
// gone when they return. That does not happen inside CRecordJob::OnRecord.

/// Builds the item whose record, type byte first, is next in the flat. Null with the flat failed when the record is
/// cut short, gives the item no id, or is of no known type, which closes the Vosk. Null without a failure when it went
/// to the user cache.
std::unique_ptr<CItem> UnfoldItem(CFlat& flat, ItemId& parentId, RecordFlags flags, CClientConnection& connection);

/// Reads a record, type byte first, into an item that exists already. False, with nothing changed, when the record is
/// cut short or describes another item.
bool ReadRecordInto(CItem& item, CFlat& flat, RecordFlags flags, CClientConnection& connection);

/// Reads the fields behind the type byte and gives the parent's id. Never waits: an author who is not among `users` is
/// left out. For an item that is thrown away if the flat has failed afterwards.
ItemId Unflatten(CItem& item, CFlat& flat, RecordFlags flags, CUserCache* users);

/// Checks the record that is next in the flat without consuming it, and gives a user whom it names and who has yet to
/// be fetched. The flat fails, and the Vosk closes, as with UnfoldItem; except that the length of a record without its
/// summary cannot be judged apart from the item that it completes.
std::optional<ItemId> FindUnknownUser(CFlat& flat, RecordFlags flags, CClientConnection& connection);

/// Stops at the end of the flat, which has then failed.
std::vector<ItemId> ReadItemIds(CFlat& flat, size_t count);

/// The client's form of anything but a message.
void Flatten(const CItem& item, CFlat& flat);

/// How a message went into its request.
enum class MessageForm {
    /// Nothing was written: a reply whose discussion is not known could only name none.
    Refused,
    Written,
    /// The recipients went into it, as a private discussion's participants.
    WithParticipants,
};

/// The client's form of a message. `replyTo` is the discussion that a reply is added to.
MessageForm FlattenUnder(CMessage& message, CFlat& flat, const CItem* replyTo, const RecipientList& recipients,
                         ItemId ownUserId);
