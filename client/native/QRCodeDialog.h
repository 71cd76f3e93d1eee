#pragma once
#include <string>

namespace client {

// The dialog that shows a web page's address as a QR code (TV mode has no web view).
class QRCodeDialog {
public:
    // Opens "UI/AlphaBg" and "UI/QRCodeDialog" on the menu module's stack with url as argument.
    static void Show(const std::string& url);
    // The address last asked to be shown, "" before the first; diagnostics and tests.
    static const std::string& LastUrl();
    static void Reset();
};

}  // namespace client
