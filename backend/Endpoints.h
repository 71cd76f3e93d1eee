#pragma once
#include "backend/Router.h"
#include "backend/Services.h"

namespace backend {

// Registers every endpoint group. A new group (orders, account, house ads, update check) is one file
// under backend/endpoints/ with its Register function, added to this list.
void RegisterEndpoints(Router& router, Services& services);

// The groups.
void RegisterCentre(Router& router, Services& services);
void RegisterStatusPage(Router& router, Services& services);
void RegisterControl(Router& router, Services& services);
void RegisterUpdate(Router& router, Services& services);
void RegisterOrders(Router& router, Services& services);
void RegisterHouseAds(Router& router, Services& services);
void RegisterAccounts(Router& router, Services& services);

}  // namespace backend
