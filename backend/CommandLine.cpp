#include "backend/CommandLine.h"

#include <charconv>
#include <cstdlib>

namespace backend {
namespace {

bool ParseInt(const std::string& text, int low, int high, int& out) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return false;
    out = value;
    return true;
}

std::filesystem::path DefaultDataDir() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && *xdg) return std::filesystem::path(xdg) / "hangar-merge-backend";
    const char* home = std::getenv("HOME");
    return std::filesystem::path(home && *home ? home : ".") / ".local" / "share" / "hangar-merge-backend";
}

}  // namespace

std::string CommandLine::Usage() {
    return "Usage: hangar-merge-backend [options]\n"
           "The development back-end of Hangar Merge: the centre's uploads and heartbeats over HTTP,\n"
           "stored in SQLite, with a status page at / and injectable faults for tests.\n"
           "\n"
           "  --port N          port to listen on (default 8080; 0 picks a free one)\n"
           "  --host ADDR       address to listen on (default 127.0.0.1)\n"
           "  --data-dir DIR    database and settings (default $XDG_DATA_HOME/hangar-merge-backend)\n"
           "  --settings FILE   settings file (default DIR/settings.json, written when missing)\n"
           "  --patches DIR     the hot-update patch set (index.json and files/, made by\n"
           "                    tools/patch/make_patch.py; default DIR/patches)\n"
           "  --fault PATH=KIND[:ARG]\n"
           "                    misbehave on a request path (\"*\": every path); KIND is delay:MS,\n"
           "                    http500, malformed[:BODY], error[:TEXT], reset, truncate or\n"
           "                    oversize:BYTES; repeatable\n"
           "  --control         serve /control/faults and /control/request (set faults, read the\n"
           "                    last request of a path) while running, for tests\n"
           "  --threads N       requests answered at once (default 32)\n"
           "  --quiet           log errors only\n"
           "  --help            this text\n"
           "\n"
           "Once listening it prints \"ready http://HOST:PORT\" on standard output. SIGINT or SIGTERM\n"
           "stops it cleanly (exit 0).\n";
}

CommandLine CommandLine::Parse(const std::vector<std::string>& args) {
    CommandLine out;
    auto fail = [&out](std::string error) {
        out.action = Action::Fail;
        out.error = std::move(error);
        return out;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            out.action = Action::Help;
            return out;
        } else if (a == "--port") {
            if (!value(v) || !ParseInt(v, 0, 65535, out.options.port))
                return fail("--port takes a number from 0 to 65535");
        } else if (a == "--host") {
            if (!value(v) || v.empty()) return fail("--host takes an address");
            out.options.host = v;
        } else if (a == "--data-dir") {
            if (!value(v) || v.empty()) return fail("--data-dir takes a directory");
            out.options.dataDir = v;
        } else if (a == "--patches") {
            if (!value(v) || v.empty()) return fail("--patches takes a folder");
            out.options.patchDir = v;
        } else if (a == "--settings") {
            if (!value(v) || v.empty()) return fail("--settings takes a file");
            out.options.settingsFile = v;
        } else if (a == "--fault") {
            if (!value(v)) return fail("--fault takes PATH=KIND[:ARG]");
            auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) return fail("--fault takes PATH=KIND[:ARG]");
            std::string error;
            auto rule = FaultRule::FromText(std::string_view(v).substr(eq + 1), error);
            if (!rule) return fail("--fault " + v + ": " + error);
            out.options.faults.emplace_back(v.substr(0, eq), *rule);
        } else if (a == "--control") {
            out.options.control = true;
        } else if (a == "--threads") {
            if (!value(v) || !ParseInt(v, 1, 1024, out.options.threads))
                return fail("--threads takes a number from 1 to 1024");
        } else if (a == "--quiet") {
            out.quiet = true;
        } else {
            return fail("unknown option " + a);
        }
    }
    if (out.options.dataDir.empty()) out.options.dataDir = DefaultDataDir();
    return out;
}

}  // namespace backend
