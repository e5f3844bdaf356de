#include "platform/system/library.h"

VT_EXPORT const StringEntry ModuleStrings[] = {{1, "56"}, {}};
