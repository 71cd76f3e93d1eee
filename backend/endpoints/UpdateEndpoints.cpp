#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "backend/Endpoints.h"

namespace backend {

namespace {

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void Answer(httplib::Response& response, const framework::JObjectPtr& payload,
            const std::string& error = {}) {
    auto answer = std::make_shared<framework::JObject>();
    if (error.empty())
        answer->SetToken("P", payload);
    else
        answer->Add("E", error);
    response.set_content(answer->ToString(), "application/json");
}

// A patch file name as the set stores it: flat, no folder, no dot name.
bool IsPatchName(const std::string& name) {
    return !name.empty() && name.size() <= 255 && name.front() != '.' &&
           name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

}  // namespace

// The hot-update service over the patch folder (index.json and files/, as tools/patch/make_patch.py
// writes them). POST /api/update/check takes a form field "P" = {"version", "patchVersion", ...}
// and answers {"P": {"Type": 2, ...the set}} when the set is newer than the client's patch
// version, {"P": {"Type": 0, ...the set}} when it is current (the client verifies its files
// against it), and {"P": {"Type": 0}} when there is no set for the client's version. The set's
// "URL" points at GET /patches/<name>?v=<version> on the address the client used.
void RegisterUpdate(Router& router, Services& services) {
    router.Post("/api/update/check", [&services](const httplib::Request& request,
                                                 httplib::Response& response) {
        auto params =
            framework::JObject::OptParse(request.has_param("P") ? request.get_param_value("P") : "", nullptr);
        if (!params) return Answer(response, nullptr, "the form field \"P\" is not a JSON object");
        auto version = (*params)["version"]->GetInt();
        auto patchVersion = (*params)["patchVersion"]->GetInt();
        if (!version || !patchVersion)
            return Answer(response, nullptr, "\"version\" and \"patchVersion\" must be integers");
        auto none = std::make_shared<framework::JObject>();
        none->Add("Type", 0);
        auto index = framework::JObject::OptParse(ReadFile(services.patchDir / "index.json"), nullptr);
        if (!index || (*index)["Version"]->GetInt() != version) return Answer(response, none);
        const int setVersion = (*index)["PatchVersion"]->GetInt().value_or(0);
        auto p = std::make_shared<framework::JObject>();
        p->Add("Type", *patchVersion < setVersion ? 2 : 0);
        p->Add("Version", *version);
        p->Add("PatchVersion", setVersion);
        p->Add("Info", (*index)["Info"]->GetString().value_or(""));
        const std::string host = request.get_header_value("Host");
        p->Add("URL", "http://" + (host.empty() ? std::string("127.0.0.1") : host) + "/patches/{0}?v={1}");
        auto patches = (*index)["Patches"]->GetObject();
        p->SetToken("Patches", patches ? patches->Copy() : std::make_shared<framework::JObject>());
        Answer(response, p);
    });
    router.Get(R"(/patches/([^/]+))",
               [&services](const httplib::Request& request, httplib::Response& response) {
                   const std::string name = request.matches[1];
                   std::error_code ec;
                   const std::filesystem::path file = services.patchDir / "files" / name;
                   if (!IsPatchName(name) || !std::filesystem::is_regular_file(file, ec)) {
                       response.status = 404;
                       response.set_content("no such patch file\n", "text/plain");
                       return;
                   }
                   response.set_content(ReadFile(file), "application/octet-stream");
               });
}

}  // namespace backend
