#include "client/native/QRCodeDialog.h"

#include <vector>

#include "client/native/QRCodeImage.h"
#include "engine/core/Log.h"
#include "engine/template/FieldBinder.h"
#include "framework/ui/UIArgs.h"
#include "framework/ui/UIMod.h"

namespace client {

void QRCodeDialog::Show(const std::string& url) {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (menu == nullptr) {
        engine::Log::Error("[QRCodeDialog] no menu module to show the code on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE}, framework::MakeUIArgs(url));
}

void QRCodeDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("qrImage", qrImage);
}

bool QRCodeDialog::DeliverShowArgs(const framework::UIArgs& args) {
    return framework::InvokeShowArgs(this, &QRCodeDialog::OnUIShowArgs, args);
}

void QRCodeDialog::OnUIShowArgs(std::string url) {
    // The Ref is empty if the template bound no image; the dialog then stays open without a code.
    if (QRCodeImage* image = qrImage.Get())
        image->Show(url);
    else
        engine::Log::Error("[QRCodeDialog] the dialog has no QR code image");
}

}  // namespace client
