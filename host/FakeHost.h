#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/native/NativeHost.h"

namespace host {

// A scriptable host for tests: records every call and answers as the test tells it.
class FakeHost : public client::NativeHost {
public:
    // One recorded instance call.
    struct Record {
        std::string method;     // the host's method name that was called
        std::string operation;  // the bridge operation it belongs to ("" when unknown)
        client::HostArgs args;
    };
    // Decides a call's result; may answer callbacks through the host at once.
    using Handler = std::function<client::HostResult(const client::HostArgs&)>;

    FakeHost();

    bool LoadAll(std::string_view activityClass) override;
    std::string GetV(int which) override;
    std::string GetFunc(int operationId) override;
    bool FetchInstance(std::string_view method) override;
    client::HostResult Call(std::string_view method, const client::HostArgs& args) override;

    // Script: the method name the host gives an operation ("" = the host names none).
    void SetMethodName(std::string_view operation, std::string name);
    // Script: what getV answers for which (2: bridge class, 3: callback interface).
    void SetV(int which, std::string value) { _v[which] = std::move(value); }
    // Script: whether the activity class and the bridge instance exist.
    void SetPresent(bool present) { _present = present; }
    // Script: the fixed result of an operation.
    void SetResult(std::string_view operation, client::HostResult result);
    // Script: a handler that computes an operation's result (wins over SetResult).
    void OnCall(std::string_view operation, Handler handler);

    // Every instance call so far, in order.
    const std::vector<Record>& Calls() const { return _calls; }
    // The calls of one operation, in order.
    std::vector<Record> CallsOf(std::string_view operation) const;
    // The last call of an operation, or none.
    std::optional<Record> LastCall(std::string_view operation) const;
    // The activity classes "loadAll" was asked for.
    const std::vector<std::string>& LoadAllCalls() const { return _loadAll; }
    // How many times the bridge instance was fetched.
    int InstanceFetches() const { return _instanceFetches; }
    void ClearCalls() { _calls.clear(); }

    // The receiver from the last "setCallback", or null.
    std::shared_ptr<client::NativeCallback> Callback() const { return _callback; }
    // Answers callback id through the receiver, on the calling thread.
    void Answer(int id, const std::string& content);
    // Raises a host event through the receiver, on the calling thread.
    void Event(const std::string& evt, const std::string& content);
    // Like Answer and Event, but from a freshly started thread that is joined before returning.
    void AnswerFromThread(int id, const std::string& content);
    void EventFromThread(const std::string& evt, const std::string& content);

    // The int argument at index of a call (callback ids), or none.
    static std::optional<int> IntArg(const Record& call, size_t index);
    // The string argument at index of a call, or none.
    static std::optional<std::string> StringArg(const Record& call, size_t index);

private:
    std::map<std::string, std::string, std::less<>> _names;  // operation -> method name
    std::map<std::string, client::HostResult, std::less<>> _results;
    std::map<std::string, Handler, std::less<>> _handlers;
    std::map<int, std::string> _v;
    std::vector<Record> _calls;
    std::vector<std::string> _loadAll;
    std::shared_ptr<client::NativeCallback> _callback;
    int _instanceFetches = 0;
    bool _present = true;
};

}  // namespace host
