#pragma once

/// Thrown inside the library when a dictionary cannot be used. The export that catches it shows the message.
struct SpellError {
    const char* message;
};
