#pragma once
#include <map>
#include <vector>

#include "client/BaseModule.h"
#include "client/ClientEvent.h"

namespace client {

// The client's routing table of ClientEvent listeners (Client::Ins()->Event). Main thread only.
class EventModule : public BaseModule {
public:
    // Calls cb at once.
    void Init(InitCallback cb) override;

    // Appends listener to evt's subscriptions, making the entry when there is none.
    void Register(const ClientEvent& evt, EventListener listener);
    // Takes out the last subscription equal to listener; the entry stays, possibly empty.
    void Remove(const ClientEvent& evt, const EventListener& listener);
    // Deletes evt's entry.
    void RemoveAll(const ClientEvent& evt);
    // Clears the whole table.
    void RemoveAll();
    // Calls evt's listeners in subscription order. A listener that throws is logged and ends
    // this trigger; the table is unchanged and the caller sees a normal return.
    void Trigger(ClientEvent& evt, const EventArgs& args);

    // Event identity -> subscriptions in order.
    std::map<int, std::vector<EventListener>> evtMap;
};

}  // namespace client
