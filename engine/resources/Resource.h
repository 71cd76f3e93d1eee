#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// What a resource path is loaded as; decides which file extensions answer the path.
enum class ResourceKind { Any, Text, Data, Template, Sprite, Atlas, Font, AudioClip };

// Lower-case name of a kind ("text", "sprite" ...), for log lines.
std::string_view KindName(ResourceKind kind);

// A loaded resource. Kind-specific subclasses carry the content.
class Resource {
public:
    virtual ~Resource() = default;
    // The kind this resource was decoded as (never Any).
    ResourceKind kind = ResourceKind::Text;
    // The resource path it was asked by ("UI/AlphaBG").
    std::string path;
    // The file it was read from (absolute or relative to the working directory).
    std::string file;
};

using ResourcePtr = std::shared_ptr<Resource>;

// Text, data records and templates: the file's UTF-8 text without a leading byte-order mark.
class TextAsset : public Resource {
public:
    static constexpr ResourceKind KIND = ResourceKind::Text;
    std::string text;
};

// A font: a fontconfig family name (".font" file, one line) or a font file of its own (".ttf").
class FontAsset : public Resource {
public:
    static constexpr ResourceKind KIND = ResourceKind::Font;
    // Family name from a ".font" file; empty for a font file.
    std::string family;
    // True when `file` is itself a font file to open.
    bool isFontFile = false;
};

// Raw bytes of a file whose kind has no decoder of its own (sprite, clip until backends decode).
class BinaryAsset : public Resource {
public:
    std::string bytes;
};

}  // namespace engine
