#include "backend/Endpoints.h"

namespace backend {

void RegisterEndpoints(Router& router, Services& services) {
    RegisterCentre(router, services);
    RegisterStatusPage(router, services);
    RegisterUpdate(router, services);
    RegisterOrders(router, services);
    RegisterHouseAds(router, services);
    RegisterAccounts(router, services);
    if (services.control) RegisterControl(router, services);
}

}  // namespace backend
