#pragma once
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>

#include "engine/text/NumberFormat.h"

namespace framework {

// The merged dictionary of the text tables: key -> text, ordinal and case-sensitive. One
// instance for the run, made on first use; Reset() drops it for tests.
class LocalizedDict {
public:
    static LocalizedDict& Ins();
    static void Reset();

    std::map<std::string, std::string, std::less<>> Dict;

    // Adds the members of the text table at dictionaryPath (localized loader). A key already held
    // logs an error and takes the new text. A missing table logs "没有找到当前语言对应的资源" + path;
    // malformed text or a member that is not a string logs the error and stops there (members
    // before it stay).
    void Load(std::string_view dictionaryPath);
    // Empties Dict.
    void UnLoad();
    // The text of key, "{0}" placeholders filled from args when there are any, "$$$" as "\r\n".
    // A missing or empty result logs "没有找到相应的本地化字符串:" + key and gives the key.
    std::string Localized(std::string_view key, std::initializer_list<engine::FormatArg> args = {}) const;
};

}  // namespace framework
