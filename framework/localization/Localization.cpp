#include "framework/localization/Localization.h"

#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/ProcessState.h"
#include "engine/core/Log.h"
#include "framework/resources/UResources.h"

namespace framework {
namespace {

// The order follows POSIX precedence: LC_ALL overrides LC_MESSAGES, which overrides LANG. An empty
// variable counts as unset, so LC_ALL="" with LANG=fr_FR gives "fr_FR".
std::string LocaleOfProcess() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v && *v) return v;
    }
    return "";
}

struct LocalizationState {
    LanguageEnum language = LanguageEnum::unkonwn;
    std::vector<std::pair<int, Localization::LanguageChange>> handlers;
    int nextId = 1;
    Localization::SystemLanguageSource source;
};

LocalizationState& State() {
    static LocalizationState state;
    return state;
}

std::string DeviceLanguageName() {
    auto& src = State().source;
    // An empty std::function tests false, which is how a null source brings the locale reader
    // back. With no locale variable set the name comes out as "Unknown".
    return src ? src() : Localization::SystemLanguageFromLocale(LocaleOfProcess());
}

}  // namespace

LanguageEnum Localization::Language() {
    return State().language;
}

void Localization::SetLanguage(LanguageEnum lang) {
    engine::Log::Info("设置语言:" + LanguageName(lang));
    LanguageEnum old = State().language;
    // Stored before the handlers run, so a handler that calls Language() or CurrentPath() already
    // gets the new value. Setting the same language again still notifies, with old equal to new.
    State().language = lang;
    // A copy, so a handler may add or remove handlers.
    auto handlers = State().handlers;
    // A handler removed during this loop is still called in this round, and one added waits for
    // the next change.
    for (auto& [id, handler] : handlers) {
        if (handler) handler(old, lang);
    }
}

void Localization::Init(LanguageEnum lang) {
    SetLanguage(lang);
}

const std::map<LanguageEnum, std::string>& Localization::LanguagePath() {
    // Built once, on the first call, and never changed afterwards, so references into the map stay
    // valid for the rest of the run.
    static const std::map<LanguageEnum, std::string> paths = [] {
        std::map<LanguageEnum, std::string> m;
        for (LanguageEnum lang : AllLanguages()) {
            m[lang] = lang == LanguageEnum::unkonwn ? "" : LanguageName(lang) + "/";
        }
        return m;
    }();
    return paths;
}

const std::string& Localization::CurrentPath() {
    static const std::string none;
    auto it = LanguagePath().find(State().language);
    // A value outside AllLanguages() gets the empty prefix. It lives in a static because the
    // function returns a reference.
    return it == LanguagePath().end() ? none : it->second;
}

std::string Localization::ConvertAssetPath(std::string_view path) {
    return CurrentPath() + std::string(path);
}

int Localization::AddLanguageChanged(LanguageChange handler) {
    // Ids count up from 1 and are not reused until Reset starts the count again, so an id from
    // before a Reset must not be used after it.
    int id = State().nextId++;
    State().handlers.emplace_back(id, std::move(handler));
    return id;
}

void Localization::RemoveLanguageChanged(int id) {
    auto& h = State().handlers;
    std::erase_if(h, [id](const auto& p) { return p.first == id; });
}

LanguageEnum Localization::SystemLang() {
    // Read through UResources, without a language prefix, because the answer here is what later
    // decides the prefix.
    if (auto text = UResources::LoadStreamingAsset("language.txt")) {
        if (auto lang = ParseLanguage(*text, false)) {
            engine::Log::Info("使用StreamingAsset中的语言:" + *text + " => " + LanguageName(*lang));
            return *lang;
        }
        // A blank file asks for nothing; other text that names no language is worth a line.
        if (text->find_first_not_of(" \t\r\n\v\f") != std::string::npos) {
            engine::Log::Warning("language.txt names no language: \"" + *text + "\"");
        }
    }
    std::string device = DeviceLanguageName();
    LanguageEnum lang = FromSystemLanguage(device);
    engine::Log::Info("没有找到StreamingAsset中的语言,使用系统语言:" + device + " => " + LanguageName(lang));
    return lang;
}

void Localization::SetSystemLanguageSource(SystemLanguageSource source) {
    State().source = std::move(source);
}

// The comparison is exact, including letter case. Other names, "Unknown" among them, give unkonwn,
// which ChooseLaunchLanguage turns into en.
LanguageEnum Localization::FromSystemLanguage(std::string_view name) {
    if (name == "Chinese" || name == "ChineseSimplified") return LanguageEnum::zh;
    if (name == "ChineseTraditional") return LanguageEnum::zht;
    if (name == "English") return LanguageEnum::en;
    if (name == "French") return LanguageEnum::fr;
    if (name == "Vietnamese") return LanguageEnum::vi;
    return LanguageEnum::unkonwn;
}

std::string Localization::SystemLanguageFromLocale(std::string_view locale) {
    std::string lower;
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values, which bytes above 0x7F can be.
    for (char c : locale) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // A prefix counts only when no letter follows it: "en" and "en_us" match "en", but "eng" does
    // not.
    auto starts = [&](std::string_view p) {
        return lower.size() >= p.size() && lower.compare(0, p.size(), p) == 0 &&
               (lower.size() == p.size() || !std::isalpha(static_cast<unsigned char>(lower[p.size()])));
    };
    if (starts("zh")) {
        // A region or script mark anywhere in the text selects Traditional: "zh_HK.UTF-8" is
        // lowered to "zh_hk.utf-8" and contains "_hk". "zh_CN.UTF-8" has none of the marks and is
        // Simplified.
        for (std::string_view t : {"_tw", "_hk", "_mo", "hant"}) {
            if (lower.find(t) != std::string::npos) return "ChineseTraditional";
        }
        return "ChineseSimplified";
    }
    if (starts("en")) return "English";
    if (starts("fr")) return "French";
    if (starts("vi")) return "Vietnamese";
    return "Unknown";
}

LanguageEnum Localization::ChooseLaunchLanguage(const std::optional<std::string>& stored) {
    if (stored) {
        auto lang = ParseLanguage(*stored, true);
        // A stored name that parses to unkonwn is treated like no stored name, so the system
        // language decides.
        if (lang && *lang != LanguageEnum::unkonwn) return *lang;
    }
    LanguageEnum sys = SystemLang();
    // A French device, for example, yields fr from SystemLang but starts in en; fr can only come
    // from a stored name.
    if (sys == LanguageEnum::zh || sys == LanguageEnum::zht) return sys;
    return LanguageEnum::en;
}

void Localization::Reset() {
    State() = LocalizationState{};
}

namespace {
const engine::ProcessState::Registration g_processReset("framework::Localization", &Localization::Reset);
}

}  // namespace framework
