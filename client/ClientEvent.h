#pragma once
#include <any>
#include <functional>
#include <memory>
#include <typeinfo>
#include <vector>

namespace client {

class ClientEvent;

// What a trigger passes to its listeners; possibly empty.
using EventArgs = std::vector<std::any>;

// A subscriber to a ClientEvent: a callable plus the identity (target object and method) by
// which Remove recognises "the same listener" built again later.
class EventListener {
public:
    using Fn = std::function<void(ClientEvent&, const EventArgs&)>;

    // A member function of obj; equal to every listener made from the same object and method
    // (the object is compared as the method's own class, whatever pointer type it was given as).
    template <class T, class C>
    EventListener(T* obj, void (C::*method)(ClientEvent&, const EventArgs&))
        : EventListener(static_cast<C*>(obj), std::make_shared<MethodKey<decltype(method)>>(method),
                        [o = static_cast<C*>(obj), method](ClientEvent& e, const EventArgs& a) {
                            (o->*method)(e, a);
                        }) {}
    template <class T, class C>
    EventListener(T* obj, void (C::*method)(ClientEvent&, const EventArgs&) const)
        : EventListener(static_cast<const C*>(obj), std::make_shared<MethodKey<decltype(method)>>(method),
                        [o = static_cast<const C*>(obj), method](ClientEvent& e, const EventArgs& a) {
                            (o->*method)(e, a);
                        }) {}
    // A free function; equal to every listener of the same function.
    EventListener(void (*fn)(ClientEvent&, const EventArgs&));
    // Any callable whose identity is the pair (target, key), e.g. (this, "score label").
    static EventListener Keyed(const void* target, const void* key, Fn fn);

    // Same target object and same method (or key).
    bool operator==(const EventListener& other) const;
    void operator()(ClientEvent& evt, const EventArgs& args) const { _fn(evt, args); }

private:
    struct Key {
        virtual ~Key() = default;
        virtual bool Equals(const Key& other) const = 0;
    };
    template <class M>
    struct MethodKey : Key {
        explicit MethodKey(M m) : method(m) {}
        bool Equals(const Key& other) const override {
            auto* o = dynamic_cast<const MethodKey*>(&other);
            return o != nullptr && o->method == method;
        }
        M method;
    };
    struct PointerKey : Key {
        explicit PointerKey(const void* p) : ptr(p) {}
        bool Equals(const Key& other) const override {
            auto* o = dynamic_cast<const PointerKey*>(&other);
            return o != nullptr && o->ptr == ptr;
        }
        const void* ptr;
    };
    EventListener(const void* target, std::shared_ptr<const Key> method, Fn fn)
        : _target(target), _method(std::move(method)), _fn(std::move(fn)) {}

    const void* _target = nullptr;
    std::shared_ptr<const Key> _method;
    Fn _fn;
};

// An in-process event with a run-unique identity. Every operation forwards to the client's event
// module and does nothing while no client exists (registrations made then are lost).
class ClientEvent {
public:
    // Takes the next identity: the first event of a run is 1.
    ClientEvent();
    ClientEvent(const ClientEvent&) = delete;
    ClientEvent& operator=(const ClientEvent&) = delete;

    // This event's identity.
    const int ID;
    // The last identity handed out (0 before the first event).
    static int EvtID() { return _evtID; }
    // Starts identities again at 1; tests only.
    static void ResetIds() { _evtID = 0; }

    // Appends a subscription (the same listener may subscribe several times).
    void Register(EventListener listener);
    // Takes out the last subscription equal to listener.
    void Remove(const EventListener& listener);
    // Drops every subscription of this event.
    void RemoveAll();
    // Calls the listeners in subscription order with args.
    void Trigger(const EventArgs& args = {});

private:
    static int _evtID;
};

}  // namespace client
