#include "app/ProgressFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>

#include "engine/crypto/Crypto.h"
#include "framework/json/JToken.h"
#include "framework/json/JsonWriter.h"

#ifndef HM_VERSION
#define HM_VERSION "0.0.0"
#endif

namespace app {

namespace {

using engine::PlayerPrefs;
using framework::JTokenPtr;

bool IsUtf8(std::string_view s) {
    static constexpr uint32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        size_t n = 0;
        uint32_t cp = c;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            n = 1, cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            n = 2, cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            n = 3, cp = c & 0x07;
        } else {
            return false;
        }
        if (i + n >= s.size()) return false;
        for (size_t k = 1; k <= n; ++k) {
            const auto d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (d & 0x3F);
        }
        if (cp < SMALLEST[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        i += n + 1;
    }
    return true;
}

std::string FloatText(float f) {
    if (std::isnan(f)) return "\"nan\"";
    if (std::isinf(f)) return f > 0 ? "\"inf\"" : "\"-inf\"";
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    std::string text(buf, end);
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return text;
}

bool WriteWhole(const std::filesystem::path& file, const std::string& text, std::string& error) {
    std::filesystem::path tmp = file;
    tmp += ".tmp";
    int fd = open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write " + tmp.string() + ": " + std::strerror(errno);
        return false;
    }
    size_t done = 0;
    while (done < text.size()) {
        ssize_t n = write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bool ok = done == text.size() && fsync(fd) == 0;
    const int err = errno;
    ok = close(fd) == 0 && ok;
    if (!ok || std::rename(tmp.c_str(), file.c_str()) != 0) {
        error = "cannot write " + file.string() + ": " + std::strerror(ok ? errno : err);
        unlink(tmp.c_str());
        return false;
    }
    return true;
}

// One checked entry of "keys"; false with error naming the entry.
bool ReadItem(const JTokenPtr& entry, int index, PlayerPrefs::Item& out, std::string& error) {
    const std::string where = "key entry " + std::to_string(index + 1);
    if (!entry->IsObject()) {
        error = where + " is not an object";
        return false;
    }
    JTokenPtr key = (*entry)["key"], kind = (*entry)["kind"], value = (*entry)["value"];
    if (!key->IsString() || key->AsString().empty()) {
        error = where + " has no key name";
        return false;
    }
    out.key = key->AsString();
    const std::string named = where + " (\"" + out.key + "\")";
    if (!kind->IsString()) {
        error = named + " has no kind";
        return false;
    }
    const std::string k = kind->AsString();
    if (k == "int") {
        std::optional<framework::JPlainValue> v = value->GetValue();
        std::int64_t wide = 0;
        if (v && std::holds_alternative<std::int32_t>(*v))
            wide = std::get<std::int32_t>(*v);
        else if (v && std::holds_alternative<std::int64_t>(*v))
            wide = std::get<std::int64_t>(*v);
        else {
            error = named + ": an int needs a whole number";
            return false;
        }
        if (wide < std::numeric_limits<std::int32_t>::min() ||
            wide > std::numeric_limits<std::int32_t>::max()) {
            error = named + ": " + std::to_string(wide) + " is outside the 32-bit range";
            return false;
        }
        out.value = static_cast<std::int32_t>(wide);
    } else if (k == "float") {
        if (value->IsString()) {
            const std::string t = value->AsString();
            if (t == "nan")
                out.value = std::numeric_limits<float>::quiet_NaN();
            else if (t == "inf")
                out.value = std::numeric_limits<float>::infinity();
            else if (t == "-inf")
                out.value = -std::numeric_limits<float>::infinity();
            else {
                error = named + ": \"" + t + "\" is not a float";
                return false;
            }
        } else if (value->IsNumber()) {
            const double d = value->AsDouble();
            if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                error = named + ": the number is outside the float range";
                return false;
            }
            out.value = static_cast<float>(d);
        } else {
            error = named + ": a float needs a number";
            return false;
        }
    } else if (k == "string") {
        if (!value->IsString()) {
            error = named + ": a string needs a text";
            return false;
        }
        JTokenPtr encoding = (*entry)["encoding"];
        if (!encoding->IsValid()) {
            out.value = value->AsString();
        } else if (encoding->IsString() && encoding->AsString() == "base64") {
            std::optional<std::string> bytes = engine::Base64::Decode(value->AsString());
            if (!bytes) {
                error = named + ": the text is not Base64";
                return false;
            }
            out.value = std::move(*bytes);
        } else {
            error = named + ": unknown encoding";
            return false;
        }
    } else {
        error = named + ": unknown kind \"" + k + "\" (int, float, string)";
        return false;
    }
    return true;
}

// A reason as one line of bounded length: it quotes key names and the parser's view of the text.
std::string OneLine(std::string text) {
    constexpr size_t MAX = 300;
    for (char& c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (text.size() > MAX) {
        size_t cut = MAX;
        while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
        text = text.substr(0, cut) + "...";
    }
    return text;
}

}  // namespace

std::string ProgressFile::Write(const std::vector<PlayerPrefs::Item>& items) {
    std::string out = "{\n  \"format\": \"" + std::string(FORMAT) +
                      "\",\n  \"version\": " + std::to_string(VERSION) +
                      ",\n  \"game\": \"" HM_VERSION "\",\n  \"keys\": [";
    bool first = true;
    for (const PlayerPrefs::Item& item : items) {
        out += first ? "\n    {\"key\": " : ",\n    {\"key\": ";
        first = false;
        framework::JsonWriter::AppendQuoted(out, item.key);
        if (const auto* i = std::get_if<std::int32_t>(&item.value)) {
            out += ", \"kind\": \"int\", \"value\": " + std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&item.value)) {
            out += ", \"kind\": \"float\", \"value\": " + FloatText(*f);
        } else {
            const std::string& text = std::get<std::string>(item.value);
            out += ", \"kind\": \"string\", ";
            if (IsUtf8(text)) {
                out += "\"value\": ";
                framework::JsonWriter::AppendQuoted(out, text);
            } else {
                out += "\"encoding\": \"base64\", \"value\": \"" + engine::Base64::Encode(text) + "\"";
            }
        }
        out += "}";
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::optional<std::vector<PlayerPrefs::Item>> ProgressFile::Read(std::string_view text, std::string& error) {
    auto items = ReadChecked(text, error);
    if (!items) error = OneLine(error);
    return items;
}

std::optional<std::vector<PlayerPrefs::Item>> ProgressFile::ReadChecked(std::string_view text,
                                                                        std::string& error) {
    framework::JObjectPtr top;
    try {
        top = framework::JObject::Parse(text);
    } catch (const framework::JsonException& e) {
        error = std::string("not JSON: ") + e.what();
        return std::nullopt;
    }
    if (!top) {
        error = "not a Hangar Merge progress file (its top is not an object)";
        return std::nullopt;
    }
    JTokenPtr format = (*top)["format"];
    if (!format->IsString() || format->AsString() != FORMAT) {
        error = "not a Hangar Merge progress file (no \"format\": \"" + std::string(FORMAT) + "\")";
        return std::nullopt;
    }
    std::optional<framework::JPlainValue> version = (*top)["version"]->GetValue();
    if (!version || !std::holds_alternative<std::int32_t>(*version) || std::get<std::int32_t>(*version) < 1) {
        error = "the file has no valid format version";
        return std::nullopt;
    }
    if (const int v = std::get<std::int32_t>(*version); v > VERSION) {
        error = "the file was written by a newer version of the game (format " + std::to_string(v) +
                "; this one reads format " + std::to_string(VERSION) + ")";
        return std::nullopt;
    }
    JTokenPtr keys = (*top)["keys"];
    if (!keys->IsArray()) {
        error = "the file has no \"keys\" list";
        return std::nullopt;
    }
    std::vector<PlayerPrefs::Item> items;
    std::set<std::string> seen;
    for (int i = 0; i < keys->Count(); ++i) {
        PlayerPrefs::Item item;
        if (!ReadItem((*keys)[i], i, item, error)) return std::nullopt;
        if (!seen.insert(item.key).second) {
            error = "key \"" + item.key + "\" appears twice";
            return std::nullopt;
        }
        items.push_back(std::move(item));
    }
    return items;
}

bool ProgressFile::Export(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                          std::string& message) {
    const bool open = PlayerPrefs::Open(dataDir);
    const std::string problem = open ? "" : PlayerPrefs::Problem();
    const std::vector<PlayerPrefs::Item> items = PlayerPrefs::All();
    PlayerPrefs::Close();
    if (!open && items.empty()) {
        message = "the progress cannot be read: " + problem;
        return false;
    }
    if (!WriteWhole(file, Write(items), message)) return false;
    message = "exported " + std::to_string(items.size()) + " key(s) to " + file.string();
    if (!open) message += " (read only: " + problem + ")";
    return true;
}

bool ProgressFile::Import(const std::filesystem::path& dataDir, const std::filesystem::path& file,
                          std::string& message) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) {
        message = "cannot read " + file.string() + ": " + ec.message() + "; nothing changed";
        return false;
    }
    if (size > MAX_BYTES) {
        message = file.string() + " is too large for a progress file (" + std::to_string(size) +
                  " bytes); nothing changed";
        return false;
    }
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    if (!in.good() && !in.eof()) {
        message = "cannot read " + file.string() + "; nothing changed";
        return false;
    }
    std::string why;
    std::optional<std::vector<PlayerPrefs::Item>> items = Read(text, why);
    if (!items) {
        message = file.string() + ": " + why + "; nothing changed";
        return false;
    }
    if (!PlayerPrefs::Open(dataDir)) {
        message = "the progress cannot be written: " + PlayerPrefs::Problem() + "; nothing changed";
        PlayerPrefs::Close();
        return false;
    }
    // The progress replaced stays as the newest backup.
    const bool backedUp = PlayerPrefs::Backup();
    if (!PlayerPrefs::ReplaceAll(*items)) {
        message = "the progress cannot be written: " + PlayerPrefs::Problem() + "; nothing changed";
        PlayerPrefs::Close();
        return false;
    }
    const std::vector<std::filesystem::path> backups = PlayerPrefs::Backups(dataDir);
    PlayerPrefs::Close();
    message = "imported " + std::to_string(items->size()) + " key(s) from " + file.string();
    if (backedUp && !backups.empty())
        message += "; the progress before is kept as backup " + backups.front().filename().string();
    return true;
}

}  // namespace app
