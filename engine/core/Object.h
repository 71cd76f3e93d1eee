#pragma once
#include <cstdint>
#include <memory>

namespace engine {

class Object;

namespace detail {
// Shared liveness record: `object` is cleared when the object is deleted.
struct LifeToken {
    Object* object = nullptr;
};
}  // namespace detail

// Base of everything in the scene (nodes and components). Not copyable; deleted only by the engine.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Process-unique id, never reused.
    uint64_t InstanceId() const { return _id; }
    // True once Destroy was requested; the object still exists until the end of the frame.
    bool IsDestroying() const { return _destroying; }

    // Requests destruction at the end of the current frame (nodes take their subtree along).
    static void Destroy(Object* object);

    // The shared liveness record that weak handles observe.
    const std::shared_ptr<detail::LifeToken>& Token() const { return _token; }

protected:
    virtual void RequestDestroy() = 0;
    // Marks the object as being destroyed (IsDestroying) without queueing it.
    void MarkDestroying() { _destroying = true; }

private:
    bool _destroying = false;
    std::shared_ptr<detail::LifeToken> _token;
    uint64_t _id;
};

// Shorthand for Object::Destroy.
inline void Destroy(Object* object) {
    Object::Destroy(object);
}

// A weak handle: Get() returns the object while it exists and nullptr once it has been deleted.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}           // NOLINT: implicit on purpose
    Ref(T* object) : _ptr(object) {  // NOLINT: implicit on purpose
        if (object) _token = static_cast<const Object*>(object)->Token();
    }
    template <class U>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}  // NOLINT: upcast

    // The object, or nullptr when it was never set or has been deleted.
    T* Get() const { return (_token && _token->object) ? _ptr : nullptr; }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    // True when the handle refers to the same live object (two empty handles are equal).
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* p) const { return Get() == p; }
    void Reset() {
        _ptr = nullptr;
        _token.reset();
    }

private:
    T* _ptr = nullptr;
    std::shared_ptr<detail::LifeToken> _token;
};

}  // namespace engine
