#include "backend/endpoints/StatusPage.h"

#include <ctime>
#include <memory>

#include "backend/Endpoints.h"

namespace backend {
namespace {

constexpr int kRecentRows = 20;

std::string Time(std::int64_t seconds) {
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!gmtime_r(&t, &tm)) return std::to_string(seconds);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

std::string Time(const std::optional<std::int64_t>& seconds) {
    return seconds ? Time(*seconds) : "–";
}

std::string Cell(std::string_view text) {
    return "<td>" + HtmlEscape(text) + "</td>";
}
std::string Number(std::int64_t n) {
    return "<td class=\"n\">" + std::to_string(n) + "</td>";
}

}  // namespace

std::string HtmlEscape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&#39;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string StatusHtml(const StoreStatus& s, std::int64_t now) {
    std::string h;
    h += "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n";
    h += "<meta http-equiv=\"refresh\" content=\"5\">\n";
    h += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
    h += "<title>Hangar Merge back-end</title>\n<style>\n"
         "body{font-family:system-ui,sans-serif;margin:2em;color:#1d2733;background:#f4f6f9}\n"
         "h1{font-size:1.4em;margin:0 0 .2em}h2{font-size:1.1em;margin:1.6em 0 .5em}\n"
         ".muted{color:#66707c;font-size:.9em}\n"
         ".cards{display:flex;gap:1em;flex-wrap:wrap;margin-top:1em}\n"
         ".card{background:#fff;border-radius:8px;padding:.8em 1.2em;box-shadow:0 1px 3px rgba(0,0,0,.12);"
         "min-width:9em}\n"
         ".card b{display:block;font-size:1.7em}\n"
         "table{border-collapse:collapse;background:#fff;box-shadow:0 1px 3px "
         "rgba(0,0,0,.12);font-size:.9em}\n"
         "th,td{padding:.35em .8em;text-align:left;border-bottom:1px solid #e3e7ec;white-space:nowrap}\n"
         "th{background:#2b5d8a;color:#fff;font-weight:600}\n"
         "td.n{text-align:right;font-variant-numeric:tabular-nums}\n"
         "code{font-size:.95em}\n.wide{overflow-x:auto;max-width:100%}\n</style>\n</head>\n<body>\n";
    h += "<h1>Hangar Merge development back-end</h1>\n";
    h += "<p class=\"muted\">Read-only status at " + Time(now) + " UTC; refreshes every 5 seconds.</p>\n";
    h += "<div class=\"cards\">\n";
    auto card = [&h](const char* label, std::int64_t n) {
        h += "<div class=\"card\"><b>" + std::to_string(n) + "</b>" + label + "</div>\n";
    };
    card("sessions", s.sessions);
    card("events received", s.entries);
    card("uploads", s.uploads);
    card("heartbeats", s.alives);
    h += "</div>\n";

    h += "<h2>Events by type</h2>\n";
    if (s.entriesByType.empty()) {
        h += "<p class=\"muted\">None yet.</p>\n";
    } else {
        h += "<table>\n<tr><th>type</th><th>count</th></tr>\n";
        for (const auto& [type, count] : s.entriesByType)
            h += "<tr>" + Cell(type.empty() ? "(none)" : type) + Number(count) + "</tr>\n";
        h += "</table>\n";
    }

    h += "<h2>Last uploads</h2>\n";
    if (s.lastUploads.empty()) {
        h += "<p class=\"muted\">None yet.</p>\n";
    } else {
        h += "<table>\n<tr><th>received "
             "(UTC)</th><th>from</th><th>device</th><th>entries</th><th>new</th></tr>\n";
        for (const auto& u : s.lastUploads)
            h += "<tr>" + Cell(Time(u.received)) + Cell(u.remote) + Cell(u.udid) + Number(u.entries) +
                 Number(u.stored) + "</tr>\n";
        h += "</table>\n";
    }

    h += "<h2>Recent sessions</h2>\n";
    if (s.lastSessions.empty()) {
        h += "<p class=\"muted\">None yet.</p>\n";
    } else {
        h += "<div "
             "class=\"wide\"><table>\n<tr><th>session</th><th>device</th><th>user</th><th>name</"
             "th><th>version</th>"
             "<th>opened</th><th>closed</th><th>last heartbeat</th><th>events</th><th>heartbeats</th></tr>\n";
        for (const auto& r : s.lastSessions)
            h += "<tr><td><code>" + HtmlEscape(r.sid) + "</code></td>" + Cell(r.udid) + Cell(r.uid) +
                 Cell(r.name) + Cell(r.pkgVersion) + Cell(Time(r.opened)) + Cell(Time(r.closed)) +
                 Cell(Time(r.lastAlive)) + Number(r.entries) + Number(r.alives) + "</tr>\n";
        h += "</table></div>\n";
    }
    h += "<p class=\"muted\">Machine-readable: <a href=\"/status.json\">/status.json</a></p>\n";
    h += "</body>\n</html>\n";
    return h;
}

std::string FeedbackHtml(std::string_view appId, std::string_view udid, std::string_view uid) {
    std::string h =
        "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
        "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
        "<title>Feedback</title>\n<style>body{font-family:system-ui,sans-serif;margin:2em;"
        "color:#1d2733;background:#f4f6f9}td,th{padding:.3em .8em;text-align:left}</style>\n"
        "</head>\n<body>\n<h1>Feedback</h1>\n"
        "<p>The development back-end keeps no feedback; this page shows who opened it.</p>\n<table>\n";
    h += "<tr><th>app</th><td>" + HtmlEscape(appId) + "</td></tr>\n";
    h += "<tr><th>device</th><td>" + HtmlEscape(udid) + "</td></tr>\n";
    h += "<tr><th>user</th><td>" + HtmlEscape(uid) + "</td></tr>\n";
    h += "</table>\n</body>\n</html>\n";
    return h;
}

void RegisterStatusPage(Router& router, Services& services) {
    // The game's feedback link: /feedback?appId=…&udid=…&uid=…
    router.Get("/feedback", [](const httplib::Request& request, httplib::Response& response) {
        response.set_content(FeedbackHtml(request.get_param_value("appId"), request.get_param_value("udid"),
                                          request.get_param_value("uid")),
                             "text/html; charset=utf-8");
    });
    router.Get("/", [&services](const httplib::Request&, httplib::Response& response) {
        response.set_content(StatusHtml(services.store.Status(kRecentRows), services.now()),
                             "text/html; charset=utf-8");
    });
    router.Get("/status.json", [&services](const httplib::Request&, httplib::Response& response) {
        auto s = services.store.Status(0);
        auto out = std::make_shared<framework::JObject>();
        out->Add("sessions", static_cast<long long>(s.sessions));
        out->Add("entries", static_cast<long long>(s.entries));
        out->Add("uploads", static_cast<long long>(s.uploads));
        out->Add("alives", static_cast<long long>(s.alives));
        auto byType = std::make_shared<framework::JObject>();
        for (const auto& [type, count] : s.entriesByType) byType->Add(type, static_cast<long long>(count));
        out->SetToken("entriesByType", byType);
        out->Add("schemaVersion", Store::SchemaVersion());
        response.set_content(out->ToString(), "application/json");
    });
}

}  // namespace backend
