#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/template/TemplateValue.h"

namespace engine {

class Node;

// A node-tree template: its name (the resource path it came from, for error lines) and the root
// node's description. Immutable once made; shared by every instance built from it.
class Template {
public:
    // Turns document text into a value tree; false with a message when the text is malformed.
    using Reader = std::function<bool(std::string_view text, TemplateValue& out, std::string& error)>;

    Template(std::string name, TemplateValue root) : _name(std::move(name)), _root(std::move(root)) {}

    const std::string& name() const { return _name; }
    const TemplateValue& root() const { return _root; }

    // A template from document text through the installed reader; null (after an error line
    // naming the template) when there is no reader, the text is malformed or its top is no object.
    static std::shared_ptr<const Template> Parse(std::string name, std::string_view text);
    // The template at a resource path ("UI/SpeedX2Dialog" -> assets/UI/SpeedX2Dialog.json), shared
    // while cached; null (after an error line) when missing or malformed.
    static std::shared_ptr<const Template> Load(std::string_view path);

    // Installs the document reader (the framework installs its JSON reader); null removes it.
    // Process-wide: ProcessState::ResetAll removes it.
    static void SetReader(Reader reader);
    static bool HasReader();
    // Forgets the current engine's cached templates (the reader stays installed).
    static void ClearCache();

private:
    std::string _name;
    TemplateValue _root;
};

using TemplatePtr = std::shared_ptr<const Template>;

// Builds a live tree from a template under parent (a scene root when null); see Templates.
Node* Instantiate(const TemplatePtr& tpl, Node* parent = nullptr);

}  // namespace engine
