#include <memory>

#include "backend/Endpoints.h"
#include "backend/Envelope.h"
#include "engine/crypto/Crypto.h"

namespace backend {

// Test control, served only when the program runs with --control: sets and lists faults.
// POST /control/faults {"path": "/api/report/upload", "kind": ..., "delayMs", "text", "times"}
// (kind "none" clears the path; {"clear": true} clears all); GET /control/faults lists them.
// GET /control/request?path=/api/report/upload: the last request of that path as it arrived,
// {"count", "encoding", "contentType", "body": Base64 of the bytes, "inflated": the raw DEFLATE
// body inflated (null when it is not raw DEFLATE)}; 404 before the first one.
void RegisterControl(Router& router, Services& services) {
    router.Post("/control/faults", [&services](const httplib::Request& request, httplib::Response& response) {
        auto body = framework::JObject::OptParse(request.body, nullptr);
        if (body && (*body)["clear"]->OptBool(false)) {
            services.faults.Clear();
            response.set_content(services.faults.ToJson()->ToString(), "application/json");
            return;
        }
        std::string error;
        auto path = body ? (*body)["path"]->GetString() : std::nullopt;
        auto rule = body ? FaultRule::FromJson(body, error) : std::nullopt;
        if (!body) error = "the body is not a JSON object";
        if (body && (!path || path->empty())) error = "\"path\" is missing";
        if (!rule || !path || path->empty()) {
            response.status = 400;
            auto answer = std::make_shared<framework::JObject>();
            answer->Add("error", error);
            response.set_content(answer->ToString(), "application/json");
            return;
        }
        if (!services.faults.Set(*path, *rule)) {
            response.status = 400;
            auto answer = std::make_shared<framework::JObject>();
            answer->Add("error", "too many faults: clear some first");
            response.set_content(answer->ToString(), "application/json");
            return;
        }
        response.set_content(services.faults.ToJson()->ToString(), "application/json");
    });
    router.Get("/control/request", [&services](const httplib::Request& request, httplib::Response& response) {
        auto last =
            services.requests ? services.requests->Last(request.get_param_value("path")) : std::nullopt;
        auto out = std::make_shared<framework::JObject>();
        if (!last) {
            response.status = 404;
            out->Add("error", "no request of that path yet");
            response.set_content(out->ToString(), "application/json");
            return;
        }
        out->Add("count", static_cast<long long>(last->count));
        out->Add("encoding", last->encoding);
        out->Add("contentType", last->contentType);
        out->Add("body", engine::Base64::Encode(last->body));
        auto inflated = engine::Deflate::Inflate(last->body, Envelope::MaxInflated);
        if (inflated)
            out->Add("inflated", *inflated);
        else
            out->SetToken("inflated", nullptr);
        response.set_content(out->ToString(), "application/json");
    });
    router.Get("/control/faults", [&services](const httplib::Request&, httplib::Response& response) {
        response.set_content(services.faults.ToJson()->ToString(), "application/json");
    });
}

}  // namespace backend
