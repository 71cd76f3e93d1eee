#include "backend/Settings.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "backend/Log.h"

namespace backend {

using framework::JObject;

std::optional<Settings> Settings::Parse(std::string_view text, std::string& error) {
    framework::JObjectPtr top;
    try {
        top = JObject::Parse(text);
    } catch (const std::exception& e) {
        error = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!top) {
        error = "the top is not an object";
        return std::nullopt;
    }
    Settings out;
    auto hb = (*top)["hbTime"];
    if (hb->IsValid()) {
        auto n = hb->GetLong();
        if (!hb->IsNumber() || !n || *n < 0 || *n > 86400) {
            error = "\"hbTime\" is a whole number of seconds from 0 to 86400";
            return std::nullopt;
        }
        out.hbTime = static_cast<int>(*n);
    }
    auto config = (*top)["config"];
    if (config->IsValid()) {
        if (!config->IsObject()) {
            error = "\"config\" is an object";
            return std::nullopt;
        }
        out.config = config->AsObject();
    }
    auto red = (*top)["redPoint"];
    if (red->IsValid()) {
        if (!red->IsBool()) {
            error = "\"redPoint\" is true or false";
            return std::nullopt;
        }
        out.redPoint = red->AsBool();
    }
    auto products = (*top)["products"];
    if (products->IsValid()) {
        if (!products->IsArray()) {
            error = "\"products\" is an array of order objects";
            return std::nullopt;
        }
        for (const auto& p : products->AsArray()->Items()) {
            if (!p->IsObject() || !(*p)["id"]->GetInt()) {
                error = "every product is an object with an integer \"id\"";
                return std::nullopt;
            }
        }
        out.products = products->AsArray();
    }
    // A whole number in [low, high], or the default when absent.
    auto whole = [&](const char* name, std::int64_t low, std::int64_t high, std::int64_t& into) {
        auto v = (*top)[name];
        if (!v->IsValid()) return true;
        auto n = v->GetLong();
        auto d = v->GetDouble();
        if (!v->IsNumber() || !n || !d || *d != static_cast<double>(*n) || *n < low || *n > high) {
            error = "\"" + std::string(name) + "\" is a whole number from " + std::to_string(low) + " to " +
                    std::to_string(high);
            return false;
        }
        into = *n;
        return true;
    };
    std::int64_t iterations = out.passwordIterations;
    if (!whole("passwordIterations", 1, kMaxPasswordIterations, iterations) ||
        !whole("tokenSeconds", 1, 366LL * 86400, out.tokenSeconds))
        return std::nullopt;
    out.passwordIterations = static_cast<int>(iterations);
    auto faults = (*top)["faults"];
    if (faults->IsValid()) {
        if (!faults->IsObject()) {
            error = "\"faults\" is an object of request paths";
            return std::nullopt;
        }
        if (faults->Count() > static_cast<int>(FaultTable::kMaxPaths)) {
            error = "\"faults\" names more than " + std::to_string(FaultTable::kMaxPaths) + " paths";
            return std::nullopt;
        }
        for (const auto& [path, value] : *faults->AsObject()) {
            auto rule = FaultRule::FromJson(value, error);
            if (!rule) {
                error = "faults \"" + path + "\": " + error;
                return std::nullopt;
            }
            out.faults[path] = *rule;
        }
    }
    return out;
}

std::string Settings::DefaultText() {
    return "{\n  \"hbTime\": 60,\n  \"config\": {},\n  \"redPoint\": false,\n  \"faults\": {}\n}\n";
}

bool SettingsFile::Load(const std::filesystem::path& file, std::string& error) {
    std::lock_guard lock(_mutex);
    _file = file;
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << Settings::DefaultText();
        out.close();
        if (!out) {
            error = "cannot write " + file.string();
            return false;
        }
    }
    if (!ReadLocked(error)) {
        error = file.string() + ": " + error;
        return false;
    }
    return true;
}

bool SettingsFile::ReadLocked(std::string& error) {
    std::error_code ec;
    Stamp stamp{std::filesystem::last_write_time(_file, ec), std::filesystem::file_size(_file, ec)};
    if (ec) {
        error = "cannot read the file";
        return false;
    }
    std::ifstream in(_file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    if (!in) {
        error = "cannot read the file";
        return false;
    }
    _stamp = stamp;
    auto parsed = Settings::Parse(text.str(), error);
    if (!parsed) return false;
    _settings = std::move(*parsed);
    _faultsPending = true;
    return true;
}

Settings SettingsFile::Current(FaultTable& faults, std::int64_t now) {
    std::lock_guard lock(_mutex);
    if (!_file.empty() && now != _checked) {
        _checked = now;
        std::error_code ec;
        Stamp stamp{std::filesystem::last_write_time(_file, ec), std::filesystem::file_size(_file, ec)};
        if (!ec && !(stamp == _stamp)) {
            std::string error;
            if (ReadLocked(error))
                Log::Info("settings reread from " + _file.string());
            else
                Log::Error(_file.string() + ": " + error + "; the last good settings stay in force");
        }
    }
    if (_faultsPending) {
        _faultsPending = false;
        for (const auto& [path, rule] : _settings.faults) faults.Set(path, rule);
    }
    return _settings;
}

}  // namespace backend
