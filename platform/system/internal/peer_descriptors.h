#pragma once

// The layer notes every descriptor that leads to a peer (a TCP socket, a network driver's link, a serial line) while
// it is open, so that DropPeerConnections can end them all.

/// A descriptor for which there is no room is closed by the system as the program ends, later than the others.
void NotePeerDescriptor(int descriptor);
/// Before the descriptor is closed.
void ForgetPeerDescriptor(int descriptor);
