#pragma once
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "framework/localization/LanguageEnum.h"

namespace framework {

// The one language setting: which text table answers and which folder localized resources come
// from. Main thread only; Reset() returns it to the start of a run.
class Localization {
public:
    // Called after the language changed, with the old and the new language.
    using LanguageChange = std::function<void(LanguageEnum old, LanguageEnum newer)>;
    // Gives the device's language by name ("ChineseTraditional", "French", "Unknown" ...).
    using SystemLanguageSource = std::function<std::string()>;

    // The current language (unkonwn until set).
    static LanguageEnum Language();
    // Logs "设置语言:" + name, stores the language, then fires the change handlers.
    static void SetLanguage(LanguageEnum lang);
    // Sets the language at start-up or at a switch (same as SetLanguage).
    static void Init(LanguageEnum lang);

    // Folder prefix of each language: its name and "/", "" for unkonwn.
    static const std::map<LanguageEnum, std::string>& LanguagePath();
    // The prefix of the current language.
    static const std::string& CurrentPath();
    // CurrentPath() followed by path.
    static std::string ConvertAssetPath(std::string_view path);

    // Adds a language-change handler; returns its id.
    static int AddLanguageChanged(LanguageChange handler);
    static void RemoveLanguageChanged(int id);

    // The language the package ("language.txt" streaming asset) or else the device asks for.
    static LanguageEnum SystemLang();
    // Replaces the device-language source (tests, hosts); null restores the locale reader.
    static void SetSystemLanguageSource(SystemLanguageSource source);
    // Maps a device language name to a language: Chinese kinds, English, French, Vietnamese.
    static LanguageEnum FromSystemLanguage(std::string_view name);
    // Device language name of a POSIX locale text ("zh_TW.UTF-8" -> "ChineseTraditional").
    static std::string SystemLanguageFromLocale(std::string_view locale);

    // The launch rule: a stored name (any letter case) that names a language wins; otherwise the
    // system language, where zh and zht stay and everything else becomes en.
    static LanguageEnum ChooseLaunchLanguage(const std::optional<std::string>& stored);

    // Back to unkonwn, no handlers, the locale reader as device source.
    static void Reset();
};

}  // namespace framework
