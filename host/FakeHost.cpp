/*
 * Stands in for a phone's host in tests, with every answer scripted. A call's method name is
 * mapped back to its bridge operation, recorded, and then answered from the script. The receiver
 * caught from "setCallback" is the way back: answers and events go through it, and are dropped
 * while there is none.
 */
#include "host/FakeHost.h"

#include <thread>

#include "client/native/NativeFuncTable.h"

namespace host {

using client::HostArgs;
using client::HostResult;
using client::NativeFuncTable;

FakeHost::FakeHost() {
    // By default each operation's method is named after the operation itself, so lookups work
    // without any script.
    for (const auto& [name, id] : NativeFuncTable::Map()) _names[name] = name;
    _v[2] = "host.FakeBridge";
    _v[3] = "host.FakeBridge$Callback";
}

bool FakeHost::LoadAll(std::string_view activityClass) {
    _loadAll.emplace_back(activityClass);
    return _present;
}

std::string FakeHost::GetV(int which) {
    auto it = _v.find(which);
    return it == _v.end() ? std::string() : it->second;
}

std::string FakeHost::GetFunc(int operationId) {
    std::string_view op = NativeFuncTable::NameOf(operationId);
    auto it = _names.find(op);
    return it == _names.end() ? std::string() : it->second;
}

bool FakeHost::FetchInstance(std::string_view) {
    ++_instanceFetches;
    return _present;
}

HostResult FakeHost::Call(std::string_view method, const HostArgs& args) {
    std::string operation;
    // The loop does not stop at a match: if two operations share a method name, the later one in
    // key order is recorded.
    for (const auto& [op, name] : _names)
        if (name == method) operation = op;
    // Recorded before the handler runs, so a handler that asks for the last call sees its own.
    _calls.push_back({std::string(method), operation, args});
    if (operation == "setCallback" && !args.empty())
        if (auto* cb = std::get_if<std::shared_ptr<client::NativeCallback>>(&args[0])) _callback = *cb;
    if (auto h = _handlers.find(operation); h != _handlers.end()) return h->second(args);
    if (auto r = _results.find(operation); r != _results.end()) return r->second;
    return std::monostate{};
}

// Replaces the old name, so a later call by that name is recorded with an empty operation.
void FakeHost::SetMethodName(std::string_view operation, std::string name) {
    _names[std::string(operation)] = std::move(name);
}

void FakeHost::SetResult(std::string_view operation, HostResult result) {
    _results[std::string(operation)] = std::move(result);
}

void FakeHost::OnCall(std::string_view operation, Handler handler) {
    _handlers[std::string(operation)] = std::move(handler);
}

// Returns copies, which stay valid after ClearCalls or further calls.
std::vector<FakeHost::Record> FakeHost::CallsOf(std::string_view operation) const {
    std::vector<Record> out;
    for (const auto& c : _calls)
        if (c.operation == operation) out.push_back(c);
    return out;
}

std::optional<FakeHost::Record> FakeHost::LastCall(std::string_view operation) const {
    for (auto it = _calls.rbegin(); it != _calls.rend(); ++it)
        if (it->operation == operation) return *it;
    return std::nullopt;
}

void FakeHost::Answer(int id, const std::string& content) {
    if (_callback) _callback->onCallback(id, content);
}

void FakeHost::Event(const std::string& evt, const std::string& content) {
    if (_callback) _callback->onEvent(evt, content);
}

void FakeHost::AnswerFromThread(int id, const std::string& content) {
    // The copy keeps the receiver alive for the thread even if a new "setCallback" replaces it
    // meanwhile.
    auto cb = _callback;
    if (!cb) return;
    std::thread t([cb, id, content] { cb->onCallback(id, content); });
    // Joining means the receiver has returned before the test goes on. A receiver that waits for
    // the calling thread would therefore deadlock.
    t.join();
}

void FakeHost::EventFromThread(const std::string& evt, const std::string& content) {
    auto cb = _callback;
    if (!cb) return;
    std::thread t([cb, evt, content] { cb->onEvent(evt, content); });
    t.join();
}

std::optional<int> FakeHost::IntArg(const Record& call, size_t index) {
    if (index >= call.args.size()) return std::nullopt;
    // Only an int32_t counts; another type gives none, like an index past the end.
    if (auto* v = std::get_if<int32_t>(&call.args[index])) return *v;
    return std::nullopt;
}

std::optional<std::string> FakeHost::StringArg(const Record& call, size_t index) {
    if (index >= call.args.size()) return std::nullopt;
    if (auto* v = std::get_if<std::string>(&call.args[index])) return *v;
    return std::nullopt;
}

}  // namespace host
