#pragma once
#include <string>

#include "engine/core/Component.h"

namespace framework {

// Platforms a localized text applies to.
enum class LocalTextPlatform { All = 0, Android = 1, Ios = 2 };

// Sets the Text on its node to the localized text of Key when created (All and Android only).
class TextLocalizedHelper : public engine::Component {
public:
    std::string Key;
    LocalTextPlatform Platform = LocalTextPlatform::All;

protected:
    void Awake() override;
};

}  // namespace framework
