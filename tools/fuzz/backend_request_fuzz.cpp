// libFuzzer target for the development back-end's request decoder. The first byte picks how the
// rest reaches it: as the raw DEFLATE body itself, compressed first (so the JSON inside is
// explored), or as plain JSON text. A decoded request then goes through the upload reader.
// Aborts when a refusal has no reason, a decoded "P" does not survive an encode/decode round
// trip, the upload reader loses count of the log elements, or an error answer does not read back.
#include <cstdint>
#include <string>

#include "backend/Envelope.h"
#include "backend/endpoints/CentreEndpoints.h"
#include "engine/crypto/Crypto.h"
#include "tools/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    fuzz::QuietLog();
    std::string rest(fuzz::Text(data + 1, size - 1));
    backend::DecodedRequest decoded;
    switch (data[0] % 3) {
        case 0:
            decoded = backend::Envelope::Decode(rest, "deflate");
            break;
        case 1:
            decoded = backend::Envelope::Decode(engine::Deflate::Compress(rest), "deflate");
            break;
        default:
            decoded = backend::Envelope::Decode(rest, "");
            break;
    }
    if (!decoded.Ok()) {
        if (decoded.error.empty()) fuzz::Fail();
        auto answer = framework::JObject::OptParse(backend::Envelope::Error(decoded.error), nullptr);
        if (!answer || (*answer)["E"]->OptString() != decoded.error) fuzz::Fail();
        return 0;
    }
    std::string text = decoded.params->ToString();
    auto again = backend::Envelope::Decode(backend::Envelope::EncodeRequest(decoded.params), "deflate");
    if (!again.Ok() || again.params->ToString() != text) fuzz::Fail();

    int skipped = 0;
    std::string error;
    auto batch = backend::ReadUpload(decoded.params, skipped, error);
    auto logs = (*decoded.params)["logs"]->GetArray();
    if (batch) {
        if (!logs || static_cast<int>(batch->entries.size()) + skipped != logs->Count()) fuzz::Fail();
        for (const auto& e : batch->entries)
            if (!framework::JObject::OptParse(e.body, nullptr)) fuzz::Fail();
    } else if (error.empty()) {
        fuzz::Fail();
    }
    return 0;
}
