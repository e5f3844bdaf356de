/*
 * Builds the program's FileVersion from what VANTRELL_VERSION puts between the braces.
 */
#include "platform/core/version.h"

FileVersion GetProgramVersion()
{
    return {VANTRELL_VERSION};
}
