#pragma once

#include "platform/window/drag_drop.h"

class CItem;
class CVosk;

// Moving items with the mouse, and posting dragged text. A view needs only the first three functions.

/// Call it while the left button is down, as DoDragDrop. Other programs see only `text`.
void DragItem(CWnd& source, CVosk& vosk, CItem& item, const CRect& startRect, std::optional<std::string> text = {});

/// The rule for an item, or else for text, whichever the data is.
DROPEFFECT GetDropEffect(CVosk& vosk, const COleDataObject& data, CItem& target, UINT keyState);

/// Moves the item, or opens a reply or a new subject with the text. It pumps messages.
bool DropOnItem(CWnd& parent, CVosk& vosk, const COleDataObject& data, CItem& target);

/// Null unless the data is that of the drag that this program is running.
CItem* GetDraggedItem(const COleDataObject& data);
/// If that item is being dragged, the drag goes on without it.
void ReleaseDraggedItem(const CItem& item);

/// Such an item may be moved or deleted without the right to delete.
bool IsOwnChildlessItem(const CVosk& vosk, const CItem& item);

/// Move or none. Both items are the Vosk's.
DROPEFFECT GetItemDropEffect(CVosk& vosk, CItem& item, CItem& target);
/// Copy or none.
DROPEFFECT GetTextDropEffect(CVosk& vosk, CItem& target);

/// Asks the user, and sends the request without waiting for the answer.
void MoveDroppedItem(CWnd& parent, CVosk& vosk, CItem& item, CItem& target);
