#pragma once

#include <string>

/// A dotted address in 127.0.0.0/8 that no other test gets while this process lives, so that servers can run side by
/// side on the one fixed port.
std::string UniqueLoopbackAddress();
