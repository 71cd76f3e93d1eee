#pragma once
#include <memory>
#include <string>
#include <vector>

#include "client/native/NativeHost.h"

namespace app {

// A host in front of another: forwards every call and keeps a readable record of each instance
// call (method and arguments) for the automation driver's state dump.
class RecordingHost : public client::NativeHost {
public:
    // One instance call: the host's method name and its arguments as short texts.
    struct HostCall {
        std::string method;
        std::vector<std::string> args;
    };

    explicit RecordingHost(std::shared_ptr<client::NativeHost> inner) : _inner(std::move(inner)) {}

    bool LoadAll(std::string_view activityClass) override { return _inner->LoadAll(activityClass); }
    std::string GetV(int which) override { return _inner->GetV(which); }
    std::string GetFunc(int operationId) override { return _inner->GetFunc(operationId); }
    bool FetchInstance(std::string_view method) override { return _inner->FetchInstance(method); }
    // Records, then forwards (so calls the inner host makes while answering come after it).
    client::HostResult Call(std::string_view method, const client::HostArgs& args) override;

    // The calls since the last TakeCalls, oldest first; forgets them.
    std::vector<HostCall> TakeCalls();
    const std::vector<HostCall>& Calls() const { return _calls; }
    client::NativeHost& Inner() { return *_inner; }

    // A short text of one argument: strings as they are, numbers and booleans as JSON, byte
    // arrays and maps by size (a map's entries as key=value), the receiver as "<receiver>".
    static std::string ArgText(const client::HostArg& arg);

private:
    std::shared_ptr<client::NativeHost> _inner;
    std::vector<HostCall> _calls;
};

}  // namespace app
