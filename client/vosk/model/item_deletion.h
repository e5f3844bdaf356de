#pragma once

class CItem;
class CVosk;

/// As `CVosk::DeleteItem`, for a user too, but true only once the server has agreed.
bool DeleteItemAndWait(CVosk& vosk, CItem& item);
