#pragma once

#include "client/vosk/model/user.h"
#include "platform/window/handle.h"

// The fields of a user's record, in Personal Information and in Manage Users alike.
inline constexpr UINT IDC_PROFILE_NAME = 185;
inline constexpr UINT IDC_PROFILE_TITLE = 186;
inline constexpr UINT IDC_PROFILE_COMPANY = 187;
inline constexpr UINT IDC_PROFILE_DEPARTMENT = 188;
inline constexpr UINT IDC_PROFILE_LOCATION = 189;
inline constexpr UINT IDC_PROFILE_PHONE = 190;
inline constexpr UINT IDC_PROFILE_EMAIL = 191;
inline constexpr UINT IDC_PROFILE_FAX = 192;
inline constexpr UINT IDC_PROFILE_COMMENTS = 193;

/// A text of the profile, its edit and the longest text that the server keeps for it.
struct ProfileControl {
    UINT id;
    std::string UserProfile::*text;
    int limit;
};

inline constexpr ProfileControl kProfileControls[] = {
    {IDC_PROFILE_TITLE, &UserProfile::title, 32},
    {IDC_PROFILE_COMPANY, &UserProfile::company, 64},
    {IDC_PROFILE_DEPARTMENT, &UserProfile::department, 32},
    {IDC_PROFILE_LOCATION, &UserProfile::location, 64},
    {IDC_PROFILE_PHONE, &UserProfile::phone, 32},
    {IDC_PROFILE_EMAIL, &UserProfile::email, 128},
    {IDC_PROFILE_FAX, &UserProfile::fax, 32},
    {IDC_PROFILE_COMMENTS, &UserProfile::comments, 256},
};

inline constexpr int kMaxUserNameLength = 64;
