#pragma once
#include <cstdint>
#include <string>
#include <string_view>

namespace framework {

// Appends JSON text token by token: compact (no blanks at all) or indented (a line feed before each
// member, element and closing bracket of a non-empty collection, one tab per level, ": " after names).
// Strings are escaped with \" \\ \b \f \n \r \t, and \uXXXX (upper-case hex of the UTF-16 unit)
// for every other character below 0x20 and every character from 0x7F up.
class JsonWriter {
public:
    explicit JsonWriter(bool indented = false) : _out(_own), _len(0), _indented(indented) {}
    // Appends to `target` instead of a text of its own; `target` holds exactly the text once the
    // writer is gone (or after Text()).
    JsonWriter(std::string& target, bool indented) : _out(target), _len(target.size()), _indented(indented) {}
    ~JsonWriter() { _out.resize(_len); }
    JsonWriter(const JsonWriter&) = delete;
    JsonWriter& operator=(const JsonWriter&) = delete;

    void WriteObjectStart();
    void WriteObjectEnd();
    void WriteArrayStart();
    void WriteArrayEnd();
    // The member name of the next value (inside an object).
    void WritePropertyName(std::string_view name);
    void WriteNull();
    void Write(bool value);
    void Write(std::int32_t value);
    void Write(std::int64_t value);
    // General number text ("0.1", "1E+07"), with ".0" appended when it has neither '.' nor 'E'.
    void Write(float value);
    void Write(double value);
    void Write(std::string_view value);
    // A missing text (null pointer) is written as null.
    void Write(const char* value) {
        if (value) {
            Write(std::string_view(value));
        } else {
            WriteNull();
        }
    }

    const std::string& Text() const { return Exact(); }
    // The text, leaving the writer's text (or target) empty.
    std::string TakeText() {
        std::string text = std::move(Exact());
        _out.clear();
        _len = 0;
        return text;
    }

    // The escaped, double-quoted form of a text.
    static void AppendQuoted(std::string& out, std::string_view text);

private:
    // Longest member name written through the one-append path.
    static constexpr size_t kShortName = 60;
    // Marks the open collection as holding a value and gives the separator to put before it: ','
    // or nothing (0). Indented text gets its separator and line break here and 0 back.
    char Lead();
    void AppendWithLead(std::string_view text);
    void NewLine(size_t depth);
    // Room for `n` more bytes at the end of the text; Commit(end) takes the bytes up to `end`.
    char* Room(size_t n) {
        if (_len + n > _out.size()) Grow(n);
        return _out.data() + _len;
    }
    void Commit(const char* end) { _len = static_cast<size_t>(end - _out.data()); }
    void Grow(size_t n);
    void Append(std::string_view text);
    // A text that needs escapes, after `lead` when that is not 0, quoted through _scratch.
    void AppendEscaped(char lead, std::string_view text);
    void AppendNumberText(const std::string& text);
    // The text without its spare room.
    std::string& Exact() const {
        _out.resize(_len);
        return _out;
    }

    std::string _own;
    // The text is its first _len bytes; the rest is spare room written through Room/Commit, so the
    // many short pieces go in with inline copies instead of string appends.
    std::string& _out;
    size_t _len;
    std::string _scratch;
    // One byte per open collection, 1 once it holds a member or element: a byte string, so the
    // usual shallow nesting lives in its inline buffer without an allocation.
    std::string _open;
    bool _indented;
    bool _afterName = false;
};

}  // namespace framework
