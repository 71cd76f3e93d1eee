#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "client/native/NativeHost.h"

namespace app {

// A host in front of another: forwards every call and, while recording, keeps a readable record
// of each instance call (method and arguments) for the automation driver's state dump: at most
// MAX_CALLS until taken, later ones counted as dropped.
class RecordingHost : public client::NativeHost {
public:
    // One instance call: the host's method name and its arguments as short texts.
    struct HostCall {
        std::string method;
        std::vector<std::string> args;
    };

    // Calls kept until TakeCalls; later ones are only counted.
    static constexpr size_t MAX_CALLS = 1000;

    // Records from the start unless recording is false.
    explicit RecordingHost(std::shared_ptr<client::NativeHost> inner, bool recording = true)
        : _inner(std::move(inner)), _recording(recording) {}

    bool LoadAll(std::string_view activityClass) override { return _inner->LoadAll(activityClass); }
    std::string GetV(int which) override { return _inner->GetV(which); }
    std::string GetFunc(int operationId) override { return _inner->GetFunc(operationId); }
    bool FetchInstance(std::string_view method) override { return _inner->FetchInstance(method); }
    // Records, then forwards (so calls the inner host makes while answering come after it).
    client::HostResult Call(std::string_view method, const client::HostArgs& args) override;

    // The calls since the last TakeCalls, oldest first; forgets them and the dropped count.
    std::vector<HostCall> TakeCalls();
    // Calls not kept since the last TakeCalls because MAX_CALLS were waiting.
    size_t DroppedCalls() const { return _dropped; }
    const std::vector<HostCall>& Calls() const { return _calls; }
    client::NativeHost& Inner() { return *_inner; }

    // A short text of one argument: strings as they are, numbers and booleans as JSON, byte
    // arrays and maps by size (a map's entries as key=value), the receiver as "<receiver>".
    static std::string ArgText(const client::HostArg& arg);

private:
    std::shared_ptr<client::NativeHost> _inner;
    std::vector<HostCall> _calls;
    size_t _dropped = 0;
    bool _recording;
};

}  // namespace app
