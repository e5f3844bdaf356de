#pragma once

#include <cstdint>

/// The code that opens every request of the client and every notification of the server.
enum class RequestType : int16_t {
    None = 0,
    FetchItems = 2,
    AddItem = 3,
    DeleteItem = 4,
    StoreItem = 5,
    Search = 7,
    GetChildren = 9,
    GetSiblings = 10,
    FetchFile = 12,
    UploadFile = 13,
    EndJob = 18,        ///< Either way.
    ServerMessage = 30, ///< From the server; from the client, the button that answered it.
    Subscribe = 31,
    Unsubscribe = 32,
    HitList = 33,
    ListUsers = 34,
    TagUpdate = 35, ///< From the server.
    RemoveMark = 36,
    SetSecurity = 37,
    GetSecurity = 38,
    InBoxUpdate = 39, ///< From the server.
    GetChildrenRecursive = 41,
    MoveCopy = 43,
    VersionOffer = 44, ///< From the server.
    LockFile = 45,
    UnlockFile = 46,
    ListGroupsOfUser = 47,
    DropItem = 51,
    PersonalUpdate = 52, ///< From the server.
    Administer = 54,
    NewInSection = 57,    ///< From the server.
    NewInSubsection = 58, ///< From the server.
    MarkAllRead = 59,
    ReadMarks = 60,
    ReadState = 61,
    GetReadList = 62,
    NoNewBelow = 63,
    SetTrackLevel = 65,
    SendReadList = 66,
    Login = 67,
    ChangePassword = 68,
    AddUser = 70,
    StoreUser = 71,
};
