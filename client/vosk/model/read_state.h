#pragma once

class CItem;
class CSection;
class CVosk;

// Each of these keeps the jewels, the read list, the Track list and the server in step. Finding out whether a section
// is the last with new items can wait for its siblings.

/// The user has read one item.
void MarkItemRead(CVosk& vosk, CItem& item);

/// The user dismisses everything below an item, loaded or not.
void MarkTreeRead(CVosk& vosk, CItem& item);

/// Nothing below the item is new any more: takes its jewel away, and those above that it accounted for.
void UpdateAfterRead(CVosk& vosk, CItem& item, bool tellServer);

/// Takes a container's jewel away if all of its items are loaded and none is new.
void RefreshNewState(CVosk& vosk, CItem& container);

/// Re-examines the sections above one that has lost its jewel.
void PropagateNoNewSubsections(CVosk& vosk, CItem& section);
