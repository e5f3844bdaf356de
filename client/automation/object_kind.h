#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

class CItem;

/// What an automation object stands for. Each is also the id of the string that names it.
enum class ObjectKind : uint16_t {
    Application = 1200,
    Vosk,
    Section,
    Folder,
    Document,
    Subject,
    Message,
    File,
    User,
    Search,
};

/// Likewise the ids of their names.
enum class UserProperty : uint16_t {
    Name = 1250,
    Title,
    Company,
    Department,
    Location,
    Phone,
    Email,
    Fax,
    Remarks,
    Administrator,
    OutsideUser,
};

/// Only so many letters of a name count.
inline constexpr size_t kSignificantLetters = 2;

/// Among the kinds that can be counted and found.
std::optional<ObjectKind> LookupKindName(std::string_view name);
std::optional<UserProperty> LookupPropertyName(std::string_view name);

/// The narrowest kind that the item fits. Never Vosk.
std::optional<ObjectKind> GetKindOf(const CItem& item);
bool FitsKind(const CItem& item, ObjectKind kind);
