#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/BaseModule.h"

namespace client {

// The word filter (Client::Ins()->WordFilter): masks listed words in a text, also when their
// letters are spread out with up to filter_deep characters between them. The list is the text
// resource "WordFilter", one entry per CR LF line, loaded in the background by Ready.
class WordFilterModule : public BaseModule {
public:
    static constexpr const char* txtName = "WordFilter";
    // Entries beyond this many are dropped with one error line (the list lives for the whole run).
    static constexpr size_t MAX_WORDS = 100000;

    WordFilterModule();
    ~WordFilterModule() override;

    // Calls cb at once.
    void Init(InitCallback cb) override;
    // Starts loading the list; a Filter before it arrives finds none.
    void Ready() override;

    // Writes content (trimmed when bTrim) with every found word masked into result_str and answers
    // whether a word was found; with check_only answers at the first word found and leaves the
    // text unmasked. Letters compare without case; only the first occurrence of each letter is
    // tried. Characters the filter wrote are never matched again, so it ends on every input and
    // the result is at most content's length times replace_str's.
    bool Filter(std::string_view content, std::string& result_str, int filter_deep = 1,
                bool check_only = false, bool bTrim = false, std::string_view replace_str = "*") const;

    // Splits a loaded list at every "\r\n", keeping empty pieces.
    void SetList(std::string_view text);
    const std::optional<std::vector<std::string>>& filterWords() const { return _filterWords; }

private:
    std::optional<std::vector<std::string>> _filterWords;
    // Cleared when the module goes away, so a late load finds no module.
    std::shared_ptr<WordFilterModule*> _self;
};

}  // namespace client
