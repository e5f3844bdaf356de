/*
 * Works out default settings from the time locale of the user's environment. FindSystemDefault
 * answers one fixed mail key itself; for the Intl section it has ReadIntlSettings build a new map
 * on each call and looks the key up there. When the locale cannot be loaded the map stays empty
 * and nothing is found.
 */
#include "platform/system/internal/system_defaults.h"

#include "platform/core/code_page.h"
#include "platform/core/text.h"

#include <clocale>
#include <map>

#include <langinfo.h>

namespace {

using Settings = std::map<std::string, std::string>;

/// Turns strftime's form of a date into a picture such as "dd.MM.yyyy". Empty when it is not three plain numbers.
std::string ToDatePicture(std::string form)
{
    const std::pair<const char*, const char*> fields[] = {
        {"%F", "yyyy-MM-dd"}, {"%D", "MM/dd/yy"}, {"%d", "dd"}, {"%-d", "d"},   {"%e", "d"},
        {"%m", "MM"},         {"%-m", "M"},       {"%y", "yy"}, {"%Y", "yyyy"},
    };
    for (const auto& [field, picture] : fields)
        form = ReplaceAll(form, field, picture);
    // A field that the table lacks leaves its '%' behind, which is not among these characters. So
    // "%d.%m.%Y" becomes "dd.MM.yyyy", while "%d %b %Y" is given up.
    return form.find_first_not_of("dMy./- ") == std::string::npos ? form : "";
}

Settings ReadIntlSettings()
{
    Settings settings;
    // A separate locale object, so the program's global locale stays as it is.
    const locale_t locale = newlocale(LC_TIME_MASK, "", nullptr);
    if (!locale)
        return settings;

    const std::string date = ToDatePicture(nl_langinfo_l(D_FMT, locale));
    if (const size_t separator = date.find_first_not_of("dMy"); separator != std::string::npos) {
        // The names are in lower case because the lookup lowers the caller's key.
        settings["sshortdate"] = date;
        settings["sdate"] = date.substr(separator, 1);
    }

    const std::string time = nl_langinfo_l(T_FMT, locale);
    const bool twelveHours = time.find_first_of("rIl") != std::string::npos;
    settings["itime"] = settings["itlzero"] = twelveHours ? "0" : "1";
    settings["s1159"] = twelveHours ? Utf8ToAnsi(nl_langinfo_l(AM_STR, locale)) : "";
    settings["s2359"] = twelveHours ? Utf8ToAnsi(nl_langinfo_l(PM_STR, locale)) : "";
    // For other forms the key stays absent, and the caller's own fallback applies.
    if (time.starts_with("%H."))
        settings["stime"] = ".";

    freelocale(locale);
    return settings;
}

} // namespace

std::optional<std::string> FindSystemDefault(std::string_view section, std::string_view key)
{
    if (EqualsNoCase(section, "Mail") && EqualsNoCase(key, "MAPI"))
        return "1";
    if (!EqualsNoCase(section, "Intl"))
        return std::nullopt;
    const Settings settings = ReadIntlSettings();
    const auto found = settings.find(AnsiLower(key));
    return found == settings.end() ? std::nullopt : std::optional(found->second);
}
