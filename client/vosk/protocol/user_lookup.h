#pragma once

#include "client/vosk/model/item_types.h"

#include <functional>

class CClientConnection;

// Both ask the server for a user whom a record names. Afterwards the user is in the connection's cache, or counts as
// missing. The connection must have a Vosk.

/// `onDone` is called however the lookup ends, before this returns if the request cannot be sent.
void LookUpUser(CClientConnection& connection, ItemId userId, std::function<void()> onDone);

/// Waits for the answer, or until the Vosk closes.
void FetchUser(CClientConnection& connection, ItemId userId);
