/*
 * Brings host callbacks and events to the current NativeDelegate. Calls from the constructing
 * thread go straight through, others are queued as closures, and both ways end in the same two
 * Deliver functions, which drop the call when no client or bridge exists.
 */
#include "client/native/AndroidDelegate.h"

#include "client/Client.h"
#include "client/native/NativeModule.h"

namespace client {

namespace {
NativeDelegate* CurrentDelegate() {
    // Looked up at delivery time, so a queued call reaches the delegate that is current then.
    Client* c = Client::Ins();
    if (c == nullptr || c->Native == nullptr) return nullptr;
    return c->Native->nativeDelegate.get();
}

void DeliverCallback(int id, const std::string& content) {
    if (NativeDelegate* d = CurrentDelegate()) d->OnCallback(id, content);
}

void DeliverEvent(const std::string& evt, const std::string& content) {
    if (NativeDelegate* d = CurrentDelegate()) d->OnEvent(evt, content);
}
}  // namespace

AndroidDelegate::AndroidDelegate(NativeHost& host)
    : _interface(host.GetV(3)), _mainThread(std::this_thread::get_id()) {}

void AndroidDelegate::onCallback(int id, const std::string& content) {
    // The queued closure copies id and content, since the references need not outlive this call.
    if (std::this_thread::get_id() == _mainThread)
        DeliverCallback(id, content);
    else
        NativeModule::QueueFromHost([id, content] { DeliverCallback(id, content); });
}

void AndroidDelegate::onEvent(const std::string& evt, const std::string& content) {
    if (std::this_thread::get_id() == _mainThread)
        DeliverEvent(evt, content);
    else
        NativeModule::QueueFromHost([evt, content] { DeliverEvent(evt, content); });
}

}  // namespace client
