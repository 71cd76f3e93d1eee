#pragma once
#include <string>
#include <thread>

#include "client/native/NativeHost.h"

namespace client {

// The receiver handed to the host with "setCallback". Calls made on the main thread (the thread
// that made it) reach the client's current bridge delegate at once; calls from any other thread
// are queued and handed over by NativeModule::PumpHostQueue on the main loop.
class AndroidDelegate : public NativeCallback {
public:
    // Asks the host's getV(3) for the name of the callback interface it implements.
    explicit AndroidDelegate(NativeHost& host);

    void onCallback(int id, const std::string& content) override;
    void onEvent(const std::string& evt, const std::string& content) override;
    const std::string& InterfaceName() const override { return _interface; }

private:
    std::string _interface;
    std::thread::id _mainThread;
};

}  // namespace client
