/*
 * Writes the text of Key into the Text on the same node in Awake, so the text tables have to be
 * loaded before then; otherwise the key itself is shown.
 */
#include "framework/localization/TextLocalizedHelper.h"

#include "engine/core/Log.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"

namespace framework {

void TextLocalizedHelper::Awake() {
    if (Platform == LocalTextPlatform::Ios) return;
    auto* text = GetComponent<engine::Text>();
    if (!text) {
        engine::Log::Error("没有找到Text组件");
        return;
    }
    text->text = LocalizedUtil::ToLocalized(Key);
}

}  // namespace framework
