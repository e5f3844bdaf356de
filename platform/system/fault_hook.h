#pragma once

/// Runs inside a signal handler, wherever the program happened to be, so it must neither allocate nor wait.
using FaultRoutine = void (*)();

/// After a stack overflow the program is started anew with this one argument, only to tell the user: the process that
/// overflowed can no longer show anything.
inline constexpr char kStackOverflowArgument[] = "--report-stack-overflow";

/// From now on a processor fault or a stack overflow of the calling thread runs `routine` once, on a stack of its own,
/// and then ends the program as it would have. Breakpoints are left alone, and under a sanitizer so is everything, as
/// its report is worth more.
bool InterruptRegister(FaultRoutine routine);
void InterruptUnRegister();

/// For a fault routine: ends every connection that the layer holds to a peer, TCP sockets, the network drivers' links
/// and serial lines, at the level of its descriptor, which each peer sees at once; a modem sees DTR drop. It neither
/// allocates nor waits. The owners of the connections are not told, so the program must end afterwards.
void DropPeerConnections();
