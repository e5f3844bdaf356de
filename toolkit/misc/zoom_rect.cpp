/*
 * Draws each frame twice with `DrawFocusRect`, whose XOR drawing makes the second call erase the
 * first.
 */
#include "toolkit/misc/zoom_rect.h"

#include "platform/core/clock.h"
#include "platform/drawing/dc.h"
#include "platform/window/message_loop.h"

namespace {

constexpr int kSteps = 10;
constexpr int kStepMilliseconds = 10;

/// Yielding is what brings the frame to the screen.
void ShowForOneStep()
{
    const int64_t end = GetTickCount() + kStepMilliseconds;
    // Yields once even under the test clock, which the wait does not rely on.
    do
        Yield();
    while (GetTickCount() < end && !IsTestClockActive());
}

} // namespace

void DrawZoomRect(CDC& dc, CRect rect, CPoint target)
{
    // From 0 to 100 the frames stand at 0, 10 and so on to 90, one step short of the target.
    const CPoint step{(target.x - rect.left) / kSteps, (target.y - rect.top) / kSteps};
    for (int i = 0; i < kSteps; ++i, rect = rect + step) {
        dc.DrawFocusRect(rect);
        ShowForOneStep();
        dc.DrawFocusRect(rect);
    }
}
