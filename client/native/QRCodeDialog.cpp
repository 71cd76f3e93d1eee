#include "client/native/QRCodeDialog.h"

#include "engine/core/Log.h"

namespace client {

namespace {
std::string& Last() {
    static std::string url;
    return url;
}
}  // namespace

void QRCodeDialog::Show(const std::string& url) {
    Last() = url;
    engine::Log::Info("[QRCodeDialog] " + url);
}

const std::string& QRCodeDialog::LastUrl() { return Last(); }
void QRCodeDialog::Reset() { Last().clear(); }

}  // namespace client
