/*
 * Pairs the numbers of TptMessage with their texts in one exported table, which holds data only.
 */
#include "libs/tptres/message_ids.h"
#include "platform/system/library.h"

using namespace TptMessage;

// The texts are format strings, so the order and kind of their placeholders must fit the arguments
// at the place of use: OpenIpxSocket gives kIpxOpenSocketFailed a role for %s and then a code for
// %X. The empty entry stays last; number 0 is a real message, so the number alone cannot tell the
// end.
VT_EXPORT const StringEntry ModuleStrings[] = {
    {kIncompatibleVersion, "Zarvo00: Zarvo App Ver. %x.%x incompatible with Zarvo DLL Ver. %x.%x"},
    {kUnknownProtocol, "Zarvo01: Unrecognized protocol request"},
    {kLoadFailed, "Zarvo08: LoadLib %s failed, rc=0x%X"},
    {kNoInitProc, "Zarvo09: Init proc not available from %s"},
    {kMakeProcInstFailed, "Zarvo0A: MakeProcInst failed"},
    {kIpxInitFailed, "Zarvo10: IPX init failed, rc=0x%X"},
    {kIpxOpenSocketFailed, "Zarvo11: IPX open %s socket failed, rc=0x%X"},
    {kServerNameInUse, "Zarvo12: Server '%s' is already in use on the network!"},
    {kCallingAddress, "Zarvo17: Calling server at %02X%02X%02X%02X:%02X%02X%02X%02X%02X%02X:%02X%02X"},
    {kHostNotResolved, "Zarvo18: Could not resolve host name %s from DOMAIN SERVER or local HOSTS file, rc=%d"},
    {kServiceNotResolved, "Zarvo19: Could not resolve service 'zarvo' from local SERVICES file"},
    {kNetBiosNotLoaded, "Zarvo20: NETBIOS not loaded"},
    {kAddGroupNameFailed, "Zarvo21: NETBIOS add server group name failed, rc=0x%X"},
    {kAddServerNameFailed, "Zarvo22: NETBIOS add server name failed, rc=0x%X"},
    {kAddClientNameFailed, "Zarvo23: NETBIOS add client name failed, rc=0x%X"},
    {kAdapterMalfunction, "Zarvo24: NETBIOS adapter number %d malfunction"},
    {kCallingServer, "Zarvo27: Calling server %s"},
    {kQueryForServer, "Zarvo28: Query for server %s"},
    {kFoundNearestServer, "Zarvo29: Found nearest server"},
    {kServerNotFound, "Zarvo2A: Server %s not found"},
    {},
};
