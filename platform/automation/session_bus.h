#pragma once

#include <string>

/// The address of the session bus: the environment's, or else the one in the user's runtime directory, where the
/// session starts it. Empty when neither is known.
std::string GetSessionBusAddress();

/// Gives the environment that address when it has none, so that nothing in the program, Qt's accessibility among
/// them, launches a bus of its own on which nobody else is.
void SettleSessionBusAddress();
