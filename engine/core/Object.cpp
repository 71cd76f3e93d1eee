#include "engine/core/Object.h"

namespace engine {
namespace {
uint64_t g_nextId = 1;
}

Object::Object() : _token(std::make_shared<detail::LifeToken>()), _id(g_nextId++) {
    _token->object = this;
}

Object::~Object() {
    _token->object = nullptr;
}

void Object::Destroy(Object* object) {
    if (object == nullptr || object->_destroying) return;
    object->MarkDestroying();
    object->RequestDestroy();
}

}  // namespace engine
