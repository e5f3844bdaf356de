#pragma once

#include <string>

/// "(1 reply)", "(12 replies)" and so on; nothing for 0.
std::string ReplyCountText(int count);
