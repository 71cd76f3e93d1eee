#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/BaseModule.h"
#include "framework/json/JToken.h"

namespace client {

enum class IAPProductType { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// One sellable order as the back end or the packaged list describes it.
struct OrbalPayOrder {
    int ID = 0;
    std::string Name;
    framework::JArrayPtr Payload;
    framework::JObjectPtr Info;
    float UsPrice = 0.0f;
    float CnPrice = 0.0f;
    int OrderIndex = 0;
    std::optional<std::string> StoreID;
    bool isOffine = false;

    // Members missing or of another type read as their defaults.
    static OrbalPayOrder FromJson(const framework::JObject& o, bool offline);
    // {"id", "name", "storeID", "uid", "usPrice", "cnPrice"}.
    framework::JObjectPtr ToJson() const;
};

// The back end's order requests ("Order.GetList", "Order.CreateOrder", "Order.GetPayResult"): the
// answer's "P", or null when the request failed. Installed by the back-end centre.
class IAPBackend {
public:
    virtual ~IAPBackend() = default;
    virtual void Request(const std::string& name, framework::JObjectPtr members,
                         std::function<void(framework::JTokenPtr)> done) = 0;
    // The back end's current user id.
    virtual std::string Uid() { return {}; }
};

class IAPModule;

// What the game shows and buys, built from one order.
struct IAPProduct {
    int ID = 0;
    std::string Name, Desc, ImgName;
    IAPProductType Type = IAPProductType::Consumable;
    framework::JArrayPtr Goods;
    float CNPrice = 0.0f, USPrice = 0.0f;
    int OrderIndex = 0;
    std::optional<std::string> StoreID;
    bool IsAvailable = false;
    OrbalPayOrder PayOrder;
    framework::JObjectPtr OtherInfo;

    explicit IAPProduct(const OrbalPayOrder& order);
    // "$" + USPrice ("￥" + CNPrice in simplified Chinese); a configured "IAPPrice" text for the
    // store id wins.
    std::string LocalPrice() const;
};

// In-app purchases (Client::Ins()->IAP). Products come from the packaged "OfflineIAP" list in a
// build without a back end, else from the back end's order list. A purchase is paid by the host;
// back-end purchases are credited only from the results fetched back afterwards, packaged ones on
// the host's answer. Rubies reach the game through the credit function it installs; results that
// arrive before it is installed are kept and credited when it is.
class IAPModule : public BaseModule {
public:
    using GoodsCallback = std::function<void(framework::JArrayPtr)>;
    static constexpr const char* OFFLINE_LIST = "OfflineIAP";
    // Products beyond this many are ignored with one error line.
    static constexpr size_t MAX_PRODUCTS = 256;

    // Listens to "IAP.Update" and "IAP.Result", then calls cb.
    void Init(InitCallback cb) override;
    // Credits pending results, loads the products and tells the host the store ids.
    void Ready() override;
    void Destroy() override;

    void UpdateProducts(std::function<void()> cb);
    // Sorted by OrderIndex.
    std::vector<const IAPProduct*> GetProductList() const;
    const std::map<int, IAPProduct>& Products() const { return _products; }
    void QueryResults(GoodsCallback callback);
    // Adds up the goods (integers; anything else 0) and credits them with the tip "Purchase_Success".
    void UpdateResults(const framework::JArrayPtr& result, bool isRestore);
    // Buys one unit of a product; callback gets the goods, or null on failure.
    void Consumable(const IAPProduct& product, GoodsCallback callback, bool isOnline);

    void SetBackend(std::unique_ptr<IAPBackend> backend) { _backend = std::move(backend); }
    IAPBackend* Backend() const { return _backend.get(); }
    // How the game takes rubies; credits whatever waited for it.
    void SetCreditRubies(std::function<void(int32_t)> credit);
    // Rubies waiting for the credit function.
    int64_t PendingRubies() const { return _pending; }
    // Purchases started and not answered yet (creating the order, at the store, fetching the result).
    int OrdersInFlight() const { return _inFlight; }
    // Rubies purchases handed out this run: goods of answered purchases and credited results.
    int64_t PurchasedRubies() const { return _purchased; }
    // The rubies goods stand for: integers, each capped at 1e9; anything else, or a negative, 0.
    static int64_t RubiesOf(const framework::JArrayPtr& goods);

    // The goods of a pay-result answer: each item's "payload" repeated "count" times (at most
    // MAX_REPEAT times; a count of 0 or less adds nothing).
    static framework::JArrayPtr FlattenResults(const framework::JTokenPtr& answer);
    static constexpr int MAX_REPEAT = 1000;

private:
    void GetOrderList(std::function<void(std::vector<OrbalPayOrder>)> cb);
    void GetPayResult(GoodsCallback cb);
    void Credit(int64_t rubies);
    std::map<int, IAPProduct> _products;
    std::unique_ptr<IAPBackend> _backend;
    std::function<void(int32_t)> _credit;
    int64_t _pending = 0;
    int _inFlight = 0;
    int64_t _purchased = 0;
    int _updateListener = -1, _resultListener = -1;
    // Cleared when the module goes away, so late answers find no module.
    std::shared_ptr<IAPModule*> _self = std::make_shared<IAPModule*>(this);

public:
    ~IAPModule() override { *_self = nullptr; }
};

}  // namespace client
