/*
 * Gives each object a serial number and counts those alive, which decides whether the program can
 * exit.
 */
#include "platform/automation/dispatch.h"

namespace {

uint64_t g_lastSerialNumber = 0;
int g_objectCount = 0;

} // namespace

CDispatchObject::CDispatchObject() : m_serialNumber(++g_lastSerialNumber)
{
    ++g_objectCount;
}

CDispatchObject::~CDispatchObject()
{
    --g_objectCount;
}

bool AfxOleCanExitApp()
{
    return g_objectCount == 0;
}
