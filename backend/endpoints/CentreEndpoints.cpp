#include "backend/endpoints/CentreEndpoints.h"

#include <memory>

#include "backend/Endpoints.h"

namespace backend {

using framework::JObject;
using framework::JObjectPtr;
using framework::JTokenPtr;

namespace {

std::string Text(const JTokenPtr& token) {
    return token->GetString().value_or(std::string());
}

}  // namespace

std::optional<UploadBatch> ReadUpload(const JObjectPtr& params, int& skipped, std::string& error) {
    auto logs = (*params)["logs"]->GetArray();
    if (!logs) {
        error = "\"logs\" is not an array";
        return std::nullopt;
    }
    if (logs->Count() > kMaxUploadEntries) {
        error = "\"logs\" holds more than " + std::to_string(kMaxUploadEntries) + " entries";
        return std::nullopt;
    }
    UploadBatch batch;
    skipped = 0;
    batch.entries.reserve(static_cast<size_t>(logs->Count()));
    for (const auto& item : *logs) {
        auto entry = item->GetObject();
        if (!entry) {
            ++skipped;
            continue;
        }
        LogEntry e;
        e.body = entry->ToString();
        e.type = Text((*entry)["type"]);
        e.sid = Text((*entry)["sid"]);
        e.uid = Text((*entry)["uid"]);
        e.name = Text((*entry)["name"]);
        e.time = (*entry)["time"]->GetLong().value_or(0);
        batch.entries.push_back(std::move(e));
    }
    batch.clientTime = (*params)["time"]->GetLong().value_or(0);
    batch.appId = Text((*params)["appId"]);
    batch.pkgType = Text((*params)["pkgType"]);
    batch.pkgVersion = Text((*params)["pkgVersion"]);
    batch.udid = Text((*params)["udid"]);
    auto info = (*params)["info"];
    if (info->IsValid()) batch.info = info->IsString() ? info->AsString() : info->ToString();
    return batch;
}

void RegisterCentre(Router& router, Services& services) {
    // Stores the entries not stored yet and answers the heartbeat interval and the configuration.
    // An entry is identified by its own text: the centre never logs two equal entries (one open,
    // close and login each per session, each with its time), so an equal one is a resend.
    router.Api("Report.Upload", [&services](const JObjectPtr& params, const RequestContext& context) {
        int skipped = 0;
        std::string error;
        auto batch = ReadUpload(params, skipped, error);
        if (!batch) return ApiAnswer::Fail(error, 400);
        batch->received = context.now;
        batch->remote = context.remote;
        auto result = services.store.Upload(std::move(*batch));
        // Not stored: a status the client reads as a failed delivery, so it keeps the file and retries.
        if (!result.ok) return ApiAnswer::Fail("Storage failed: " + result.error, 503);
        Settings settings = services.settings.Current(services.faults, services.now());
        auto payload = std::make_shared<JObject>();
        payload->Add("hbTime", settings.hbTime);
        payload->SetToken("config", settings.config->Copy());
        payload->Add("stored", result.stored);
        payload->Add("duplicates", result.duplicates);
        payload->Add("skipped", skipped);
        return ApiAnswer::Ok(payload);
    });
    // A heartbeat: counted on its session.
    router.Api("Report.Alive", [&services](const JObjectPtr& params, const RequestContext& context) {
        auto sid = (*params)["sessionId"]->GetString();
        if (!sid || sid->empty()) return ApiAnswer::Fail("\"sessionId\" is missing", 400);
        if (!services.store.Alive(*sid, context.now)) return ApiAnswer::Fail("Storage failed", 503);
        return ApiAnswer::Ok(std::make_shared<JObject>());
    });
    // The feedback red dot, as the operator set it.
    router.Api("Feedback.RedPoint", [&services](const JObjectPtr&, const RequestContext&) {
        return ApiAnswer::Ok(
            framework::JToken::Create(services.settings.Current(services.faults, services.now()).redPoint));
    });
}

}  // namespace backend
