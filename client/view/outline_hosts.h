#pragma once

class CPrivateDiscussion;
class CSection;

// What a discussion outline asks of its parent window. It does without where the parent is neither of these.

/// The parent that decides which section the outline lists, and that its keys steer. Each move may wait.
class CSectionNavigator {
public:
    virtual CSection* GetCurrentSection() const = 0;

    virtual void GoBack() = 0;
    virtual void GoToParentSection() = 0;
    virtual void GoToFirstSubsection() = 0;
    virtual void GoToPrevSection() = 0;
    virtual void GoToNextSection() = 0;
    virtual void GoToPersonalLevel() = 0;
    virtual void GoToRootLevel() = 0;

protected:
    ~CSectionNavigator() = default;
};

/// The parent that names, above the outline, those who take part in the current private discussion.
class CParticipantHost {
public:
    virtual void ShowParticipants(const CPrivateDiscussion& discussion) = 0;
    /// `hasSelection` says that there is a current item all the same.
    virtual void ClearParticipants(bool hasSelection) = 0;

protected:
    ~CParticipantHost() = default;
};
