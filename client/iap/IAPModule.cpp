#include "client/iap/IAPModule.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/native/NativeModule.h"
#include "engine/core/Log.h"
#include "engine/resources/Resource.h"
#include "engine/text/NumberFormat.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/resources/UResources.h"
#include "framework/ui/CommonTip.h"

namespace client {

namespace {

int IntOf(const framework::JObject& o, const char* name, int def = 0) {
    framework::JTokenPtr t = o[name];
    return t && t->IsValid() ? t->OptInt(def) : def;
}

float FloatOf(const framework::JObject& o, const char* name) {
    framework::JTokenPtr t = o[name];
    double v = t && t->IsValid() ? t->OptDouble(0.0) : 0.0;
    return std::isfinite(v) && std::fabs(v) <= std::numeric_limits<float>::max() ? static_cast<float>(v)
                                                                                 : 0.0f;
}

std::string StringOf(const framework::JObject& o, const char* name) {
    framework::JTokenPtr t = o[name];
    return t && t->IsString() ? t->OptString() : std::string();
}

std::string Uid(IAPBackend* backend) {
    return backend ? backend->Uid() : std::string();
}

}  // namespace

OrbalPayOrder OrbalPayOrder::FromJson(const framework::JObject& o, bool offline) {
    OrbalPayOrder order;
    order.ID = IntOf(o, "id");
    order.Name = StringOf(o, "name");
    framework::JTokenPtr payload = o["payload"];
    order.Payload =
        payload && payload->IsArray() ? payload->AsArray() : std::make_shared<framework::JArray>();
    framework::JTokenPtr info = o["info"];
    order.Info = info && info->IsObject() ? info->AsObject() : std::make_shared<framework::JObject>();
    order.UsPrice = FloatOf(o, "usPrice");
    order.CnPrice = FloatOf(o, "cnPrice");
    order.OrderIndex = IntOf(o, "order");
    if (framework::JTokenPtr store = o["googlePlayID"]; store && store->IsString())
        order.StoreID = store->OptString();
    order.isOffine = offline;
    return order;
}

framework::JObjectPtr OrbalPayOrder::ToJson() const {
    auto o = std::make_shared<framework::JObject>();
    o->Add("id", static_cast<int64_t>(ID));
    o->Add("name", Name);
    o->Add("storeID", StoreID.value_or(""));
    Client* c = Client::Ins();
    o->Add("uid", Uid(c && c->IAP ? c->IAP->Backend() : nullptr));
    o->Add("usPrice", static_cast<double>(UsPrice));
    o->Add("cnPrice", static_cast<double>(CnPrice));
    return o;
}

IAPProduct::IAPProduct(const OrbalPayOrder& order) : PayOrder(order) {
    ID = order.ID;
    Name = StringOf(*order.Info, "name");
    Desc = StringOf(*order.Info, "desc");
    ImgName = StringOf(*order.Info, "img");
    int type = IntOf(*order.Info, "type");
    Type = type >= 0 && type <= 2 ? IAPProductType(type) : IAPProductType::Consumable;
    Goods = order.Payload;
    CNPrice = order.CnPrice;
    USPrice = order.UsPrice;
    OrderIndex = order.OrderIndex;
    StoreID = order.StoreID;
    OtherInfo = std::make_shared<framework::JObject>();
    OtherInfo->Add("productType", static_cast<int64_t>(Type));
    OtherInfo->Add("desc", Desc);
    Client* c = Client::Ins();
    OtherInfo->Add("payType", c && c->Config ? c->Config->TypeName : std::string());
}

std::string IAPProduct::LocalPrice() const {
    std::string text = framework::Localization::Language() == framework::LanguageEnum::zh
                           ? "￥" + engine::NumberFormat::General(CNPrice)
                           : "$" + engine::NumberFormat::General(USPrice);
    Client* c = Client::Ins();
    if (StoreID && c && c->Config) {
        framework::JTokenPtr prices = (*c->Config)["IAPPrice"];
        framework::JTokenPtr mine = prices && prices->IsObject() ? (*prices)[*StoreID] : nullptr;
        if (mine && mine->IsValid()) text = mine->OptString();
    }
    return text;
}

void IAPModule::Init(InitCallback cb) {
    if (Client* c = Client::Ins(); c && c->Native) {
        std::weak_ptr<IAPModule*> self = _self;
        _updateListener = c->Native->RegisterEvent("IAP.Update", [](NativeAnswer prices) {
            Client* c = Client::Ins();
            if (!c || !c->Config || !prices) return;
            framework::JTokenPtr now = (*c->Config)["IAPPrice"];
            auto merged = now && now->IsObject() ? now->AsObject()->Copy()->AsObject()
                                                 : std::make_shared<framework::JObject>();
            for (const auto& [k, v] : *prices) merged->SetToken(k, v);
            auto layer = std::make_shared<framework::JObject>();
            layer->Add("IAPPrice", merged);
            c->Config->UpdateNativeConfig(layer);
        });
        _resultListener = c->Native->RegisterEvent("IAP.Result", [self](NativeAnswer) {
            auto owner = self.lock();
            if (!owner || !*owner) return;
            IAPModule* m = *owner;
            m->GetPayResult([self](framework::JArrayPtr goods) {
                if (auto o = self.lock(); o && *o) (*o)->UpdateResults(goods, false);
            });
        });
    }
    if (cb) cb();
}

void IAPModule::Destroy() {
    if (Client* c = Client::Ins(); c && c->Native) {
        if (_updateListener >= 0) c->Native->RemoveEvent("IAP.Update", _updateListener);
        if (_resultListener >= 0) c->Native->RemoveEvent("IAP.Result", _resultListener);
    }
    _updateListener = _resultListener = -1;
}

void IAPModule::Ready() {
    std::weak_ptr<IAPModule*> self = _self;
    QueryResults([self](framework::JArrayPtr goods) {
        if (auto o = self.lock(); o && *o) (*o)->UpdateResults(goods, false);
    });
    UpdateProducts([self] {
        auto o = self.lock();
        if (!o || !*o) return;
        auto prices = std::make_shared<framework::JObject>();
        for (const IAPProduct* p : (*o)->GetProductList())
            if (p->StoreID) prices->Add(*p->StoreID, static_cast<int64_t>(p->Type));
        if (Client* c = Client::Ins(); c && c->Native) c->Native->UpdatePrice(*prices);
    });
}

void IAPModule::GetOrderList(std::function<void(std::vector<OrbalPayOrder>)> cb) {
    // Only a build without a back end (no order service installed) sells from the packaged list.
    std::string text;
    if (!_backend) {
        auto res = framework::UResources::Load<engine::TextAsset>(OFFLINE_LIST);
        if (res) text = res->text;
    }
    if (!text.empty()) {
        std::vector<OrbalPayOrder> orders;
        framework::JArrayPtr list;
        try {
            list = framework::JArray::Parse(text);
        } catch (const std::exception&) {
        }
        if (!list)
            engine::Log::Error(std::string("[IAP] the packaged list \"") + OFFLINE_LIST +
                               "\" is not a JSON array");
        for (const auto& item : list ? list->Items() : framework::JArray::ItemList{})
            if (item && item->IsObject()) orders.push_back(OrbalPayOrder::FromJson(*item->AsObject(), true));
        cb(std::move(orders));
        return;
    }
    if (!_backend) {
        cb({});
        return;
    }
    _backend->Request("Order.GetList", nullptr, [cb = std::move(cb)](framework::JTokenPtr answer) {
        std::vector<OrbalPayOrder> orders;
        if (answer && answer->IsArray())
            for (const auto& item : answer->AsArray()->Items())
                if (item && item->IsObject())
                    orders.push_back(OrbalPayOrder::FromJson(*item->AsObject(), false));
        cb(std::move(orders));
    });
}

void IAPModule::UpdateProducts(std::function<void()> cb) {
    std::weak_ptr<IAPModule*> self = _self;
    GetOrderList([self, cb = std::move(cb)](std::vector<OrbalPayOrder> orders) {
        auto o = self.lock();
        if (!o || !*o) return;
        IAPModule* m = *o;
        m->_products.clear();
        for (const OrbalPayOrder& order : orders) {
            if (m->_products.size() == MAX_PRODUCTS) {
                engine::Log::Error("[IAP] more than " + std::to_string(MAX_PRODUCTS) +
                                   " products; the rest is ignored");
                break;
            }
            m->_products.erase(order.ID);
            m->_products.emplace(order.ID, IAPProduct(order));
        }
        if (cb) cb();
    });
}

std::vector<const IAPProduct*> IAPModule::GetProductList() const {
    std::vector<const IAPProduct*> list;
    for (const auto& [id, p] : _products) list.push_back(&p);
    std::stable_sort(list.begin(), list.end(),
                     [](const IAPProduct* a, const IAPProduct* b) { return a->OrderIndex < b->OrderIndex; });
    return list;
}

framework::JArrayPtr IAPModule::FlattenResults(const framework::JTokenPtr& answer) {
    if (!answer || !answer->IsArray()) return nullptr;
    auto out = std::make_shared<framework::JArray>();
    for (const auto& item : answer->AsArray()->Items()) {
        if (!item || !item->IsObject()) continue;
        framework::JTokenPtr payload = (*item)["payload"];
        int count = std::min(IntOf(*item->AsObject(), "count"), MAX_REPEAT);
        if (!payload || !payload->IsArray()) continue;
        for (int i = 0; i < count; ++i)
            for (const auto& g : payload->AsArray()->Items()) out->Add(g);
    }
    return out;
}

void IAPModule::GetPayResult(GoodsCallback cb) {
    if (!_backend) {
        cb(nullptr);
        return;
    }
    _backend->Request("Order.GetPayResult", nullptr,
                      [cb = std::move(cb)](framework::JTokenPtr answer) { cb(FlattenResults(answer)); });
}

void IAPModule::QueryResults(GoodsCallback callback) {
    GetPayResult(std::move(callback));
}

void IAPModule::Credit(int64_t rubies) {
    if (rubies == 0) return;
    if (!_credit) {
        _pending += rubies;
        return;
    }
    // The balance takes 32-bit steps.
    while (rubies != 0) {
        int32_t step = static_cast<int32_t>(std::clamp<int64_t>(rubies, INT32_MIN, INT32_MAX));
        _credit(step);
        rubies -= step;
    }
}

void IAPModule::SetCreditRubies(std::function<void(int32_t)> credit) {
    _credit = std::move(credit);
    int64_t waiting = _pending;
    _pending = 0;
    Credit(waiting);
}

int64_t IAPModule::RubiesOf(const framework::JArrayPtr& goods) {
    int64_t sum = 0;
    // Negative amounts count 0 and each is capped, so a hostile answer neither takes rubies nor
    // overflows the sum.
    if (goods)
        for (const auto& g : goods->Items())
            sum += std::clamp<int64_t>(g ? g->OptInt(0) : 0, 0, 1'000'000'000);
    return sum;
}

void IAPModule::UpdateResults(const framework::JArrayPtr& result, bool) {
    if (!result || result->Count() == 0) return;
    const int64_t sum = RubiesOf(result);
    _purchased += sum;
    Credit(sum);
    framework::CommonTip::Show(framework::LocalizedUtil::t("Purchase_Success"));
}

void IAPModule::Consumable(const IAPProduct& product, GoodsCallback callback, bool isOnline) {
    Client* c = Client::Ins();
    if (!c || !c->Native) {
        callback(nullptr);
        return;
    }
    const OrbalPayOrder order = product.PayOrder;
    const framework::JObjectPtr other = product.OtherInfo;
    std::weak_ptr<IAPModule*> self = _self;
    // Every path below answers once; the answer ends the purchase's flight and counts its goods.
    ++_inFlight;
    callback = [self, callback = std::move(callback)](framework::JArrayPtr goods) {
        if (auto o = self.lock(); o && *o) {
            --(*o)->_inFlight;
            (*o)->_purchased += RubiesOf(goods);
        }
        callback(goods);
    };
    auto pay = [self, order, isOnline, callback](const framework::JObjectPtr& data) {
        Client* c = Client::Ins();
        if (!c || !c->Native) return callback(nullptr);
        c->Native->Order(*data, [self, order, isOnline, callback](NativeAnswer answer) {
            if (!answer) return callback(nullptr);
            if (order.isOffine) return callback(order.Payload);
            if (isOnline) return callback(std::make_shared<framework::JArray>());
            auto o = self.lock();
            if (!o || !*o) return callback(nullptr);
            (*o)->GetPayResult([self, callback](framework::JArrayPtr goods) {
                auto o = self.lock();
                if (!o || !*o || !goods) return callback(goods);
                (*o)->UpdateProducts([callback, goods] { callback(goods); });
            });
        });
    };
    auto data = order.ToJson();
    data->Add("count", static_cast<int64_t>(1));
    data->Add("desc", StringOf(*other, "desc"));
    data->Add("type", static_cast<int64_t>(IntOf(*other, "productType")));
    if (order.isOffine) return pay(data);
    if (!_backend) return callback(nullptr);
    auto members = std::make_shared<framework::JObject>();
    members->Add("id", static_cast<int64_t>(order.ID));
    members->Add("count", static_cast<int64_t>(1));
    members->Add("payType", StringOf(*other, "payType"));
    _backend->Request("Order.CreateOrder", members, [data, pay, callback](framework::JTokenPtr answer) {
        if (!answer || !answer->IsObject()) return callback(nullptr);
        const framework::JObject& a = *answer->AsObject();
        data->Add("usPrice", static_cast<double>(FloatOf(a, "usPrice")));
        data->Add("cnPrice", static_cast<double>(FloatOf(a, "cnPrice")));
        data->Add("orderId", StringOf(a, "orderId"));
        if (framework::JTokenPtr ext = a["ext"]; ext && ext->IsObject()) data->SetToken("ext", ext);
        pay(data);
    });
}

}  // namespace client
