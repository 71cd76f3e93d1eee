#pragma once
#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace backend {

// An account form's fields by name; of a repeated name the first counts.
using AccountForm = std::map<std::string, std::string, std::less<>>;

// The longest name or value and the most fields an account form may have.
inline constexpr std::size_t kAccountFieldMax = 256;
inline constexpr std::size_t kAccountFieldsMax = 32;

// Reads an application/x-www-form-urlencoded body ("+" is a space, a malformed "%" escape stays as
// it is); null and the reason when it has too many fields or a name or value is too long.
std::optional<AccountForm> ParseAccountForm(std::string_view body, std::string& error);
// The game's own checks, made again by the service: a user name is 6 to 16 of a-z A-Z 0-9 _.
bool IsAccountName(const std::string& name);
// A password is 6 to 16 of the game's password set.
bool IsAccountPassword(const std::string& password);
// A real name is 2 to 20 Chinese ideographs (or compatibility ideographs), middle dots or the
// letter s, in valid UTF-8.
bool IsCardName(std::string_view name);
// An identity-card number as the game checks it: 18 digits (birth year 18xx to 23xx, the last may
// be X) or a short form of 14 digits.
bool IsCardNumber(const std::string& id);

}  // namespace backend
