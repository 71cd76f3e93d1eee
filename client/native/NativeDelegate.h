#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/json/JToken.h"

namespace client {

// A host answer or event content: the parsed JSON object, or null when the content was not the
// text of a JSON object (receivers treat null as a failure).
using NativeAnswer = std::shared_ptr<framework::JObject>;

// Routes host answers to one-shot callbacks and host events to their listeners. Main thread only.
class NativeDelegate {
public:
    // A one-shot answer callback.
    using Callback = std::function<void(NativeAnswer)>;
    // A host event listener.
    using Listener = std::function<void(NativeAnswer)>;
    // Runs a task one frame later (the client's object); tasks run at once when it is empty.
    using Deferrer = std::function<void(std::function<void()>)>;

    explicit NativeDelegate(Deferrer deferrer = nullptr) : _defer(std::move(deferrer)) {}

    // Stores cb under the next id (1 for the first of a run) and returns it; -1 and nothing stored
    // for an empty cb.
    int WrapCallback(Callback cb);
    // Takes the callback of id out (so each id answers once) and calls it one frame later with the
    // parsed content. Unknown or already answered ids are ignored.
    void OnCallback(int id, const std::string& content);
    // Calls the listeners of evt at once, in subscription order, with the parsed content.
    void OnEvent(const std::string& evt, const std::string& content);
    // Adds a listener for a host event; returns its id for RemoveEvent.
    int RegisterEvent(const std::string& evt, Listener cb);
    // Removes one listener of a host event by its id.
    void RemoveEvent(const std::string& evt, int listenerId);

    // Parses content as a JSON object; null when it is not one.
    static NativeAnswer Parse(const std::string& content);

    // Pending callbacks by id.
    std::map<int, Callback> cbList;
    // The last callback id handed out.
    int cbID = 0;

private:
    struct Entry {
        int id;
        Listener fn;
    };
    std::map<std::string, std::vector<Entry>> _evtList;
    int _nextListener = 0;
    Deferrer _defer;
};

}  // namespace client
