/*
 * Keeps the living tasks in a linked list, newest first, together with a pointer to the one due
 * next, which moves towards older tasks and then wraps to the newest.
 */
#include "toolkit/misc/idle_task.h"

#include <utility>

namespace {

CIdleTask* newestTask = nullptr;
CIdleTask* dueTask = nullptr;

} // namespace

CIdleTask::CIdleTask() : m_older(std::exchange(newestTask, this))
{
    if (!dueTask)
        dueTask = this;
}

CIdleTask::~CIdleTask()
{
    CIdleTask** link = &newestTask;
    while (*link != this)
        link = &(*link)->m_older;
    *link = m_older;
    // This task is unlinked by now, so when it was the last one the wrap yields null.
    if (dueTask == this)
        dueTask = GetNextInTurn();
}

CIdleTask* CIdleTask::GetNextInTurn() const
{
    return m_older ? m_older : newestTask;
}

bool RunIdleTasks()
{
    if (!dueTask)
        return false;
    // The turn passes on before the work starts, so a task that deletes itself while working
    // leaves no dangling pointer here.
    std::exchange(dueTask, dueTask->GetNextInTurn())->DoIdleWork();
    return true;
}
