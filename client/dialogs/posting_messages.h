/*
 * Numbers the message texts that the posting dialogs share.
 */
#pragma once

inline constexpr int IDS_SUBJECT_MISSING = 1037;
inline constexpr int IDS_TEXT_MISSING = 1038;
inline constexpr int IDS_ATTACHMENT = 1109;
