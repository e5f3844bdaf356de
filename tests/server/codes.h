/*
 * Fixes the numbers by which client and test server recognise messages, reply statuses and jobs;
 * they are part of the protocol, so the gaps must stay and no value may be reused.
 */
#pragma once

#include <cstdint>

/// What opens a request or a notification.
enum class Code : int16_t {
    FetchItems = 2,
    AddItem = 3,
    DeleteItem = 4,
    StoreItem = 5,
    Search = 7,
    GetChildren = 9,
    GetSiblings = 10,
    FetchFile = 12,
    UploadFile = 13,
    EndJob = 18,
    ServerMessage = 30,
    // One request can get many replies: each later event in the section is sent under this code
    // with the job of the subscription.
    Subscribe = 31,
    Unsubscribe = 32,
    Locate = 33,
    ListDirectory = 34,
    TagUpdate = 35,
    RemoveMark = 36,
    SetSecurity = 37,
    GetSecurity = 38,
    InBoxUpdate = 39,
    GetChildrenRecursive = 41,
    MoveOrCopy = 43,
    VersionOffer = 44,
    Lock = 45,
    Unlock = 46,
    ListGroupsOfUser = 47,
    DropItem = 51,
    // Carries the same events as a Subscribe reply, for a personal section that the client has not
    // subscribed to.
    PersonalUpdate = 52,
    Administration = 54,
    NewInSection = 57,
    NewInSubsection = 58,
    MarkAllRead = 59,
    ReadMarks = 60,
    ReadState = 61,
    GetReadList = 62,
    NoNewBelow = 63,
    SetTrackLevel = 65,
    PutReadList = 66,
    Login = 67,
    ChangePassword = 68,
    AddUser = 70,
    StoreUser = 71,
};

/// The status byte of a reply.
enum class Status : uint8_t {
    Ok = 0,
    NotFound = 2,
    NotAuthorized = 99,
    UnknownUser = 103,
    WrongPassword = 104,
    ClientTooNew = 106,
    ClientTooOld = 107,
    LockedByOther = 109,
    UpdateFailed = 111,
    SeeNotice = 113,
    AmbiguousName = 118,
    TooManyAttempts = 119,
};

/// Negative. The client chooses it, and every reply repeats it.
using Job = int16_t;
// Cannot clash with a client's job, since those are negative.
constexpr Job kNoJob = 0;
