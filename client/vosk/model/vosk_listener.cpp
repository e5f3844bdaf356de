#include "client/vosk/model/vosk_listener.h"

#include "client/vosk/model/vosk.h"

CVoskListener::CVoskListener(CVosk& vosk) : m_listenedVosk(&vosk)
{
    vosk.AddListener(*this);
}

CVoskListener::~CVoskListener()
{
    if (m_listenedVosk)
        m_listenedVosk->RemoveListener(*this);
}
