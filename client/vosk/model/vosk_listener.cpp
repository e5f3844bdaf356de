#include "client/vosk/model/vosk_listener.h"

#include "client/vosk/model/vosk.h"

namespace {

uint64_t g_lastSerial = 0;

} // namespace

CVoskListener::CVoskListener(CVosk& vosk) : m_listenedVosk(&vosk), m_serial(++g_lastSerial)
{
    vosk.AddListener(*this);
}

CVoskListener::~CVoskListener()
{
    if (m_listenedVosk)
        m_listenedVosk->RemoveListener(*this);
}
