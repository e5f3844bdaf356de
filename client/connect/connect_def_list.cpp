/*
 * Reads connection definitions from consecutive profile keys and writes them back without gaps.
 * Loading counts the keys it went through in m_keysInUse, and sets values with the skipped letter
 * aside with the number of definitions before them. Save merges both kinds in that order, hands
 * out the keys anew and deletes the old keys left over.
 */
#include "client/connect/connect_def_list.h"

#include "platform/core/string_table.h"
#include "platform/core/version.h"
#include "platform/system/profile.h"
#include "toolkit/misc/error_box.h"

#include <utility>

namespace {

constexpr int kCorruptProfileText = 1046;

const CStringTable kStrings{
    {kCorruptProfileText, "Warning: the Vantrell configuration file (VANTRELL.INI) contains invalid information and is "
                          "at least partially corrupt."},
};

constexpr int kKeyCount = 'Z' - 'A' + 1;
constexpr char kSkippedLetter = 'l';

std::string GetKeyAt(int place)
{
    return Format("Connect%c", 'A' + place);
}

void WarnOfCorruptProfile()
{
    static bool warned = false;
    if (!std::exchange(warned, true))
        ShowErrorBoxID(kCorruptProfileText);
}

// A definition that moves to another key counts as modified, since its text must be written there
// even if nothing in it changed.
bool SaveAs(CConnectDef& def, std::string key)
{
    if (def.GetKey() != key) {
        def.SetKey(std::move(key));
        def.SetModified();
    }
    return !def.IsModified() || def.WriteProfile();
}

} // namespace

CConnectDefList LoadConnectionDefs()
{
    CConnectDefList list;
    for (; list.m_keysInUse < kKeyCount; ++list.m_keysInUse) {
        const std::string key = GetKeyAt(list.m_keysInUse);
        const std::string value = CProfile().GetString(kProductName, key);
        if (value.size() < CConnectDef::kShortestValue)
            break;

        if (value.front() == kSkippedLetter) {
            list.m_skipped.push_back({list.GetCount(), value});
        } else if (std::unique_ptr<CConnectDef> def = CConnectDef::Parse(value)) {
            def->SetKey(key);
            list.Add(std::move(def));
        } else {
            // The key of a dropped value still counts as in use, so Save overwrites or deletes it.
            WarnOfCorruptProfile();
            if (!CConnectDef::IsTransportLetter(value.front()))
                break;
        }
    }
    return list;
}

bool CConnectDefList::IsFull() const
{
    return m_defs.size() + m_skipped.size() >= kKeyCount;
}

void CConnectDefList::Remove(int index)
{
    m_defs.erase(m_defs.begin() + index);
    // A value with two definitions before it drops to one when index 0 or 1 goes, and stays at two
    // when index 2 goes.
    for (SkippedValue& skipped : m_skipped) {
        if (skipped.defsBefore > index)
            --skipped.defsBefore;
    }
}

bool CConnectDefList::Save()
{
    const CProfile profile;
    int place = 0;
    auto skipped = m_skipped.begin();
    // Runs one step past the last definition, for the skipped values that follow it. With two
    // definitions and a value whose defsBefore is 1, ConnectA and ConnectC get the definitions and
    // ConnectB the value.
    for (int index = 0; index <= GetCount(); ++index) {
        for (; skipped != m_skipped.end() && skipped->defsBefore == index; ++skipped) {
            if (!profile.WriteString(kProductName, GetKeyAt(place++), skipped->value))
                return false;
        }
        if (index < GetCount() && !SaveAs((*this)[index], GetKeyAt(place++)))
            return false;
    }

    // Deletes from the end, so a failure part way leaves no gap in the keys.
    for (; m_keysInUse > place; --m_keysInUse) {
        if (!profile.DeleteKey(kProductName, GetKeyAt(m_keysInUse - 1)))
            return false;
    }
    m_keysInUse = place;
    return true;
}
