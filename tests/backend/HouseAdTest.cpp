// The house-ads service: the ad chosen for a device, the reward granted once per ad and device
// (also under concurrent claims), the refusals, and the pictures it serves.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "tests/backend/BackendFixture.h"

namespace backendtest {
namespace {

class HouseAdTest : public BackendFixture {
protected:
    Reply GetAd(const std::string& udid) {
        return Form("/api/Adv/get_adv", {{"app_id", "zapp"}, {"udid", udid}});
    }
    Reply Claim(const std::string& udid, const std::string& adv) {
        return Form("/api/Adv/get_adv_reward", {{"app_id", "zapp"}, {"udid", udid}, {"adv_id", adv}});
    }
    static framework::JTokenPtr Data(const Reply& r) { return r.json ? (*r.json)["data"] : nullptr; }
    std::int64_t Rewards() { return Count("SELECT count(*) FROM house_ad_rewards"); }
};

TEST_F(HouseAdTest, EachDeviceGetsTheFirstAdNotRewardedAndEveryRewardOnce) {
    Reply first = GetAd("d1");
    ASSERT_TRUE(first.json) << first.body;
    EXPECT_EQ((*first.json)["code"]->OptInt(-1), 1);
    auto ad = Data(first);
    EXPECT_EQ((*ad)["id"]->OptInt(0), 1);
    EXPECT_EQ((*ad)["type"]->OptInt(0), 1);
    EXPECT_FALSE((*ad)["url"]->OptString().empty());
    EXPECT_FALSE((*ad)["rewarded"]->OptBool(true));
    const std::string img = (*ad)["img"]->OptString();
    const std::string base = "http://127.0.0.1:" + std::to_string(backend->Port());
    ASSERT_TRUE(img.starts_with(base + "/api/Adv/img/")) << img;

    // The picture is a PNG the game can decode.
    Reply picture = Get(img.substr(base.size()));
    ASSERT_EQ(picture.status, 200);
    SDL_RWops* rw = SDL_RWFromConstMem(picture.body.data(), static_cast<int>(picture.body.size()));
    SDL_Surface* surface = IMG_Load_RW(rw, 1);
    ASSERT_TRUE(surface) << "not a picture";
    EXPECT_EQ(surface->w, 640);
    EXPECT_EQ(surface->h, 360);
    SDL_FreeSurface(surface);
    for (const char* bad : {"/api/Adv/img/none.png", "/api/Adv/img/..%2Fad1.png", "/api/Adv/img/ad1.svg"})
        EXPECT_EQ(Get(bad).status, 404) << bad;

    EXPECT_EQ(Claim("d1", "1").body, R"({"code":1,"data":{"reward":true}})");
    EXPECT_EQ(Claim("d1", "1").body, R"({"code":1,"data":{"reward":false}})") << "once per ad and device";
    EXPECT_EQ(Claim("d2", "1").body, R"({"code":1,"data":{"reward":true}})")
        << "another device claims its own";
    EXPECT_EQ(Rewards(), 2);
    EXPECT_EQ((*Data(GetAd("d1")))["id"]->OptInt(0), 2) << "the next ad not rewarded";

    // Once every ad was rewarded, the first is offered again as rewarded.
    Claim("d1", "2");
    Claim("d1", "3");
    auto again = Data(GetAd("d1"));
    EXPECT_EQ((*again)["id"]->OptInt(0), 1);
    EXPECT_TRUE((*again)["rewarded"]->OptBool(false));
    EXPECT_EQ(Rewards(), 4);
}

TEST_F(HouseAdTest, RefusalsAreCodeZeroWithAMessageAndStoreNothing) {
    struct Case {
        const char* path;
        httplib::Params form;
        const char* msg;
    } cases[] = {
        {"/api/Adv/get_adv", {{"app_id", "zapp"}}, "\"udid\" is missing"},
        {"/api/Adv/get_adv", {{"app_id", std::string(300, 'a')}, {"udid", "d1"}}, "\"app_id\" is too long"},
        {"/api/Adv/get_adv", {{"app_id", "zapp"}, {"udid", std::string(300, 'u')}}, "\"udid\" is too long"},
        {"/api/Adv/get_adv_reward", {{"app_id", "zapp"}, {"udid", "d1"}}, "\"adv_id\" is missing"},
        {"/api/Adv/get_adv_reward",
         {{"app_id", "zapp"}, {"udid", "d1"}, {"adv_id", "-1"}},
         "\"adv_id\" is not an ad id"},
        {"/api/Adv/get_adv_reward",
         {{"app_id", "zapp"}, {"udid", "d1"}, {"adv_id", "1x"}},
         "\"adv_id\" is not an ad id"},
        {"/api/Adv/get_adv_reward",
         {{"app_id", "zapp"}, {"udid", "d1"}, {"adv_id", "99999999999999999999999"}},
         "\"adv_id\" is not an ad id"},
        {"/api/Adv/get_adv_reward", {{"app_id", "zapp"}, {"udid", "d1"}, {"adv_id", "77"}}, "no such ad"},
    };
    for (const Case& c : cases) {
        Reply r = Form(c.path, c.form);
        ASSERT_TRUE(r.json) << c.path << " " << r.body;
        EXPECT_EQ((*r.json)["code"]->OptInt(-1), 0) << r.body;
        EXPECT_EQ((*r.json)["msg"]->OptString(), c.msg) << r.body;
    }
    EXPECT_EQ(Rewards(), 0);
    // A game without an app id is still served.
    Reply anonymous = Form("/api/Adv/get_adv", {{"udid", "d1"}});
    EXPECT_EQ((*anonymous.json)["code"]->OptInt(-1), 1) << anonymous.body;
}

TEST_F(HouseAdTest, ConcurrentClaimsOfOneAdGrantItOnce) {
    std::atomic<int> granted{0}, refused{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            Reply r = Claim("d1", "2");
            if (r.body == R"({"code":1,"data":{"reward":true}})") ++granted;
            if (r.body == R"({"code":1,"data":{"reward":false}})") ++refused;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(refused, 7);
    EXPECT_EQ(Rewards(), 1);
}

}  // namespace
}  // namespace backendtest
