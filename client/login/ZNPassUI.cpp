#include "client/login/ZNPassUI.h"

#include <ctime>
#include <regex>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/login/ZNPassLogin.h"
#include "client/native/NativeModule.h"
#include "client/native/QRCodeDialog.h"
#include "client/native/QRCodeImage.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/template/Template.h"
#include "engine/text/TextLayout.h"
#include "engine/time/SystemClock.h"
#include "engine/time/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/resources/LResources.h"
#include "framework/ui/CommonTip.h"
#include "framework/ui/UIMod.h"

namespace client {

namespace {

engine::Ref<ZNPassUI> g_current;
engine::Ref<WaitTip> g_wait;

ClientConfig* Config() {
    Client* c = Client::Ins();
    return c && c->Config ? c->Config.get() : nullptr;
}

bool TVMode() {
    ClientConfig* cfg = Config();
    return cfg && cfg->TVMode;
}

// Stores and channels without a store page of their own show neither the agreement tip nor the QR
// find-password route ("base" and "google" builds).
bool OwnStoreBuild() {
    ClientConfig* cfg = Config();
    const std::string type = cfg ? cfg->TypeName : std::string();
    return type.find("base") == std::string::npos && type.find("google") == std::string::npos;
}

void Tip(const std::string& text) {
    framework::CommonTip::Show(text);
}

std::string Field(const engine::Ref<engine::InputField>& f) {
    return f ? f->text() : std::string();
}

void OnClick(const engine::Ref<engine::Button>& b, ZNPassUI* ui, void (ZNPassUI::*action)()) {
    engine::BindClick(b, ui, action);
}

// Chinese ideographs (and compatibility ideographs), the middle dot, and the letter s, 2 to 20 of them.
bool IsCardName(const std::string& name) {
    std::u32string cps = engine::TextLayout::DecodeUtf8(name);
    if (cps.size() < 2 || cps.size() > 20) return false;
    for (char32_t c : cps)
        if (!((c >= 0x4E00 && c <= 0x9FA5) || (c >= 0xF900 && c <= 0xFA2D) || c == 0xB7 || c == U's'))
            return false;
    return true;
}

}  // namespace

ZNPassUI* ZNPassUI::Current() {
    return g_current && !g_current->IsDestroying() ? g_current.Get() : nullptr;
}

void ZNPassUI::Show(const std::string& appID, LoginCallback onLogin, ZNPassUIType type) {
    ZNPassLogin::SetAppID(appID);
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[ZNPass] no menu module to show the account screen on");
        if (onLogin) onLogin(nullptr);
        return;
    }
    menu->Overlay(std::vector<std::string>{RESOURCE},
                  framework::MakeUIArgs(appID, std::move(onLogin), int(type)));
}

std::string ZNPassUI::RegisterProblem(const std::string& name, const std::string& password,
                                      const std::string& repeat) {
    static const std::regex namePattern("^[a-zA-Z0-9_]{6,16}$");
    static const std::regex passwordPattern("^[A-Za-z0-9+=-_.,<>?]{6,16}$");
    if (name.empty()) return "UI_ZNPASSUI_DOLOGIN";
    if (password.empty()) return "UI_ZNPASSUI_DOLOGIN_1";
    if (repeat.empty()) return "UI_ZNPASSUI_DOREGISTER";
    if (!std::regex_match(name, namePattern)) return "UI_ZNPASSUI_DOREGISTER_1";
    if (!std::regex_match(password, passwordPattern)) return "UI_ZNPASSUI_DOREGISTER_2";
    if (repeat != password) return "UI_ZNPASSUI_DOREGISTER_3";
    return {};
}

std::string ZNPassUI::BindProblem(const std::string& name, const std::string& cardID) {
    static const std::regex cardPattern(
        "^[1-9]\\d{5}(18|19|([23]\\d))\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{3}[0-9Xx]$|"
        "^[1-9]\\d{5}\\d{2}((0[1-9])|(10|11|12))(([0-2][1-9])|10|20|30|31)\\d{2}$");
    if (name.empty()) return "请输入姓名";
    if (!IsCardName(name)) return "您输入的姓名不正确";
    if (cardID.empty()) return "请输入身份证号";
    if (!std::regex_match(cardID, cardPattern)) return "您输入的身份证号不正确";
    return {};
}

void ZNPassUI::DeclareFields(engine::FieldBinder& b) {
    static const char* panelNames[] = {"agreementPanel", "loginPanel",    "registerPanel",
                                       "findPanel",      "bindCardPanel", "aboutPanel"};
    for (size_t i = 0; i < panels.size(); ++i) b.Bind(panelNames[i], panels[i]);
    b.Bind("loginName", loginName);
    b.Bind("loginPassword", loginPassword);
    b.Bind("regName", regName);
    b.Bind("regPassword", regPassword);
    b.Bind("regRepeat", regRepeat);
    b.Bind("cardName", cardName);
    b.Bind("cardNumber", cardNumber);
    b.Bind("agreeBtn", agreeBtn);
    b.Bind("disagreeBtn", disagreeBtn);
    b.Bind("loginBtn", loginBtn);
    b.Bind("guestBtn", guestBtn);
    b.Bind("toRegisterBtn", toRegisterBtn);
    b.Bind("findPasswordBtn", findPasswordBtn);
    b.Bind("registerBtn", registerBtn);
    b.Bind("registerBackBtn", registerBackBtn);
    b.Bind("agreementBtn", agreementBtn);
    b.Bind("findBackBtn", findBackBtn);
    b.Bind("bindBtn", bindBtn);
    b.Bind("feedbackBtn", feedbackBtn);
    b.Bind("termsBtn", termsBtn);
    b.Bind("privacyBtn", privacyBtn);
    b.Bind("closeBtn", closeBtn);
    b.Bind("agreementTip", agreementTip);
    b.Bind("tipText", tipText);
    b.Bind("versionText", versionText);
    b.Bind("qrImage", qrImage);
}

void ZNPassUI::Awake() {
    g_current = engine::Ref<ZNPassUI>(this);
    OnClick(agreeBtn, this, &ZNPassUI::Agree);
    OnClick(disagreeBtn, this, &ZNPassUI::Disagree);
    OnClick(loginBtn, this, &ZNPassUI::DoLogin);
    OnClick(guestBtn, this, &ZNPassUI::VisitorLogin);
    OnClick(findPasswordBtn, this, &ZNPassUI::FindPassword);
    OnClick(registerBtn, this, &ZNPassUI::DoRegister);
    OnClick(bindBtn, this, &ZNPassUI::DoBindCard);
    OnClick(closeBtn, this, &ZNPassUI::Close);
    engine::Ref<ZNPassUI> self(this);
    auto panel = [self](ZNPassUIType t) {
        return [self, t] {
            if (ZNPassUI* s = self.Get()) s->ShowPanel(t);
        };
    };
    if (toRegisterBtn) toRegisterBtn->onClick.AddListener(panel(ZNPassUIType::Register));
    if (registerBackBtn) registerBackBtn->onClick.AddListener(panel(ZNPassUIType::Login));
    if (findBackBtn) findBackBtn->onClick.AddListener(panel(ZNPassUIType::Login));
    auto open = [](std::function<std::string()> url) {
        return [url] {
            if (Client* c = Client::Ins(); c && c->Native) c->Native->OpenNativeView(url());
        };
    };
    if (agreementBtn)
        agreementBtn->onClick.AddListener([] {
            if (TVMode())
                QRCodeDialog::Show(ZNPassLogin::UserAgreement());
            else if (Client* c = Client::Ins(); c && c->Native)
                c->Native->OpenNativeView(ZNPassLogin::UserAgreement());
        });
    if (termsBtn) termsBtn->onClick.AddListener(open([] { return ZNPassLogin::UserAgreement(); }));
    if (privacyBtn) privacyBtn->onClick.AddListener(open([] { return ZNPassLogin::Privacy(); }));
    if (feedbackBtn)
        feedbackBtn->onClick.AddListener(open([] {
            ClientConfig* cfg = Config();
            return cfg && cfg->FeedbackURL ? *cfg->FeedbackURL : std::string();
        }));
}

bool ZNPassUI::DeliverShowArgs(const framework::UIArgs& args) {
    return framework::InvokeShowArgs(this, &ZNPassUI::OnUIShowArgs, args);
}

void ZNPassUI::OnUIShowArgs(std::string appID, LoginCallback onLogin, int type) {
    ZNPassLogin::SetAppID(appID);
    _onLogin = std::move(onLogin);
    _loginData = nullptr;
    _uiType = type >= 0 && type <= int(ZNPassUIType::About) ? ZNPassUIType(type) : ZNPassUIType::Login;
    if (findPasswordBtn) {
        ClientConfig* cfg = Config();
        findPasswordBtn->node()->SetActive(cfg && cfg->SupportQRCode && OwnStoreBuild());
    }
    if (tipText) {
        tipText->node()->SetActive(TVMode());
        tipText->text = ZNPassLogin::LoginTip;
    }
    if (loginName) loginName->SetText(ZNPassLogin::Username());
    if (loginPassword) loginPassword->SetText(ZNPassLogin::Password());
    if (versionText) {
        ClientConfig* cfg = Config();
        int year = engine::SystemClock::LocalTime().year;
        versionText->text = "v" + (cfg ? cfg->Version : std::string()) + "\n© " + std::to_string(year) +
                            " Hangar Merge. All rights reserved.";
    }
    ZNPassUIType shown = _uiType;
    if (shown == ZNPassUIType::Login && TVMode() && !ZNPassLogin::UserAgree())
        shown = ZNPassUIType::UserAgreement;
    ShowPanel(shown);
}

void ZNPassUI::ShowPanel(ZNPassUIType type) {
    _uiType = type;
    for (size_t i = 0; i < panels.size(); ++i)
        if (panels[i]) panels[i]->node()->SetActive(int(i) == int(type));
    if (type == ZNPassUIType::Register && agreementTip) agreementTip->node()->SetActive(OwnStoreBuild());
}

void ZNPassUI::Agree() {
    ZNPassLogin::SetUserAgree(true);
    ShowPanel(ZNPassUIType::Login);
}

void ZNPassUI::Disagree() {
    if (Client* c = Client::Ins(); c && c->Native) c->Native->Quit();
}

void ZNPassUI::VisitorLogin() {
    WaitTip::Show();
    engine::Ref<ZNPassUI> self(this);
    ZNPassLogin::QuickLogin([self](framework::JObjectPtr r) {
        if (ZNPassUI* s = self.Get()) s->OnAnswer(r);
    });
}

void ZNPassUI::DoLogin() {
    const std::string name = Field(loginName), pwd = Field(loginPassword);
    if (name.empty()) return Tip(framework::LocalizedUtil::t("UI_ZNPASSUI_DOLOGIN"));
    if (pwd.empty()) return Tip(framework::LocalizedUtil::t("UI_ZNPASSUI_DOLOGIN_1"));
    WaitTip::Show();
    engine::Ref<ZNPassUI> self(this);
    ZNPassLogin::Login(name, pwd, [self](framework::JObjectPtr r) {
        if (ZNPassUI* s = self.Get()) s->OnAnswer(r);
    });
}

void ZNPassUI::DoRegister() {
    const std::string name = Field(regName), pwd = Field(regPassword), repeat = Field(regRepeat);
    if (std::string problem = RegisterProblem(name, pwd, repeat); !problem.empty())
        return Tip(framework::LocalizedUtil::t(problem));
    WaitTip::Show();
    engine::Ref<ZNPassUI> self(this);
    ZNPassLogin::Register(name, pwd, [self](framework::JObjectPtr r) {
        if (ZNPassUI* s = self.Get()) s->OnAnswer(r);
    });
}

void ZNPassUI::FindPassword() {
    if (TVMode()) {
        ShowPanel(ZNPassUIType::FindPassword);
        if (QRCodeImage* q = qrImage.Get()) q->Show(ZNPassLogin::FindPassword());
    } else if (Client* c = Client::Ins(); c && c->Native) {
        c->Native->OpenNativeView(ZNPassLogin::FindPassword());
    }
}

void ZNPassUI::DoBindCard() {
    const std::string name = Field(cardName), id = Field(cardNumber);
    if (std::string problem = BindProblem(name, id); !problem.empty()) return Tip(problem);
    WaitTip::Show();
    engine::Ref<ZNPassUI> self(this);
    ZNPassLogin::BindCard(name, id, [self](bool bound) {
        WaitTip::Hide();
        ZNPassUI* s = self.Get();
        if (!s || !bound) return;
        Tip("实名注册成功");
        s->Close();
    });
}

void ZNPassUI::OnAnswer(framework::JObjectPtr result) {
    WaitTip::Hide();
    if (!result) return;
    _loginData = result;
    if (ZNPassLogin::isBindCard)
        Close();
    else
        ShowPanel(ZNPassUIType::BindCard);
}

void ZNPassUI::Close() {
    if (LoginCallback cb = std::move(_onLogin)) {
        _onLogin = nullptr;
        cb(_loginData);
    }
    if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Back(true);
}

void ZNPassUI::OnDestroy() {
    WaitTip::Hide();
    // Gone without Close (the back key, a new scene): the caller still hears once.
    if (LoginCallback cb = std::move(_onLogin)) {
        _onLogin = nullptr;
        cb(nullptr);
    }
    if (g_current == this) g_current.Reset();
}

WaitTip* WaitTip::Instance() {
    return g_wait && !g_wait->IsDestroying() ? g_wait.Get() : nullptr;
}

void WaitTip::Show() {
    WaitTip* tip = Instance();
    if (!tip) {
        auto res = std::dynamic_pointer_cast<engine::TextAsset>(
            framework::LResources::Load(RESOURCE, engine::ResourceKind::Template));
        engine::TemplatePtr tpl = res ? engine::Template::Parse(RESOURCE, res->text) : nullptr;
        if (!tpl) {
            engine::Log::Error(std::string("[WaitTip] no template \"") + RESOURCE + "\"");
            return;
        }
        engine::Node* n = engine::Instantiate(tpl, engine::Engine::Get().scenes().Find("Canvas"));
        if (!n) return;
        tip = n->GetComponent<WaitTip>();
        if (!tip) tip = n->AddComponent<WaitTip>();
        if (!n->GetComponent<engine::CanvasGroup>()) n->AddComponent<engine::CanvasGroup>();
        g_wait = engine::Ref<WaitTip>(tip);
    }
    tip->_shown = 0.0f;
    tip->node()->SetActive(true);
    tip->node()->SetAsLastSibling();
    if (auto* g = tip->GetComponent<engine::CanvasGroup>()) g->alpha = 0.0f;
}

void WaitTip::Hide() {
    if (WaitTip* tip = Instance()) tip->node()->SetActive(false);
}

float WaitTip::alpha() const {
    auto* g = GetComponent<engine::CanvasGroup>();
    return g ? g->alpha : 1.0f;
}

void WaitTip::Update() {
    _shown += engine::Time::unscaledDeltaTime();
    if (auto* g = GetComponent<engine::CanvasGroup>())
        g->alpha = _shown < DELAY ? 0.0f : std::min(1.0f, (_shown - DELAY) / FADE);
}

void WaitTip::OnDestroy() {
    if (g_wait == this) g_wait.Reset();
}

}  // namespace client
