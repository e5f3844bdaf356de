#include "client/view/message_list.h"
#include "client/vosk/model/file_items.h"

void CMessageList::AddFileCommands() {}

CFileData* CMessageList::GetSelectedFile() const
{
    return GetSelectedChip() ? GetSelectedChip() : m_currentNode.As<CFileData>();
}
