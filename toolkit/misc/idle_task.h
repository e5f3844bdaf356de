#pragma once

/// Work that is done in turns with other such work while no message waits. Enrolled for as long as it lives.
class CIdleTask {
public:
    CIdleTask();
    virtual ~CIdleTask();
    CIdleTask(const CIdleTask&) = delete;
    CIdleTask& operator=(const CIdleTask&) = delete;

    virtual void DoIdleWork() = 0;

private:
    friend bool RunIdleTasks();

    CIdleTask* GetNextInTurn() const;

    CIdleTask* m_older;
};

/// Serves the task whose turn it is. False when there is none.
bool RunIdleTasks();
