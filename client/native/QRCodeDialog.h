#pragma once
#include <string>

#include "engine/core/Object.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class FieldBinder;
}

namespace client {

class QRCodeImage;

// The dialog that shows a web page's address as a QR code (TV mode has no web view). Its close
// button is a MenuBackBtn: one step back closes the backdrop and the dialog together.
class QRCodeDialog : public framework::UIBehaviour {
public:
    static constexpr const char* BACKDROP = "UI/AlphaBg";
    static constexpr const char* RESOURCE = "UI/QRCodeDialog";

    // Opens the backdrop and the dialog together on the menu module's stack with url as the
    // argument; an error line when there is no menu module.
    static void Show(const std::string& url);

    // The picture of the code.
    engine::Ref<QRCodeImage> qrImage;

    // Shows url as the code.
    void OnUIShowArgs(std::string url);
    bool DeliverShowArgs(const framework::UIArgs& args) override;
    void DeclareFields(engine::FieldBinder& b);
};

}  // namespace client
