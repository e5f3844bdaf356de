/*
 * Swaps in the wait cursor and later undoes it, releasing the mouse only if the window still has
 * it.
 */
#include "client/base/busy_cursor.h"

#include "platform/window/window.h"

CBusyCursor::CBusyCursor(CWnd* capture) : m_previous(SetCursor(IDC_WAIT)), m_capture(capture)
{
    if (capture)
        capture->SetCapture();
}

CBusyCursor::~CBusyCursor()
{
    SetCursor(m_previous);
    if (m_capture && CWnd::GetCapture() == m_capture.Get())
        ReleaseCapture();
}
