#pragma once
#include <array>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "framework/json/JToken.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class InputField;
class RectTransform;
class Text;
}  // namespace engine

namespace client {

class QRCodeImage;

enum class ZNPassUIType {
    UserAgreement = 0,
    Login = 1,
    Register = 2,
    FindPassword = 3,
    BindCard = 4,
    About = 5
};

// The account screen "UI/ZNPass": agreement, login, registration, find password, real-name binding
// and about, one panel visible at a time. OnLogin is called exactly once per showing: with the
// login result when the screen closes after a login, or absent when it goes any other way.
class ZNPassUI : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/ZNPass";
    using LoginCallback = std::function<void(framework::JObjectPtr)>;

    // Opens the screen over the menu module's stack on the given panel.
    static void Show(const std::string& appID, LoginCallback onLogin, ZNPassUIType type);
    // The showing screen, or null.
    static ZNPassUI* Current();

    // Registration checks in order; the localized key of the first failure, or empty.
    static std::string RegisterProblem(const std::string& name, const std::string& password,
                                       const std::string& repeat);
    // Binding checks in order; the tip of the first failure, or empty.
    static std::string BindProblem(const std::string& cardName, const std::string& cardID);

    std::array<engine::Ref<engine::RectTransform>, 6> panels;
    engine::Ref<engine::InputField> loginName, loginPassword, regName, regPassword, regRepeat, cardName,
        cardNumber;
    engine::Ref<engine::Button> agreeBtn, disagreeBtn, loginBtn, guestBtn, toRegisterBtn, findPasswordBtn,
        registerBtn, registerBackBtn, agreementBtn, findBackBtn, bindBtn, feedbackBtn, termsBtn, privacyBtn,
        closeBtn;
    engine::Ref<engine::RectTransform> agreementTip;
    engine::Ref<engine::Text> tipText, versionText;
    engine::Ref<QRCodeImage> qrImage;

    ZNPassUIType uiType() const { return _uiType; }
    framework::JObjectPtr loginData() const { return _loginData; }

    void OnUIShowArgs(std::string appID, LoginCallback onLogin, int type);
    bool DeliverShowArgs(const framework::UIArgs& args) override;
    void DeclareFields(engine::FieldBinder& b);

    // The panel buttons' actions.
    void ShowPanel(ZNPassUIType type);
    void Agree();
    void Disagree();
    void VisitorLogin();
    void DoLogin();
    void DoRegister();
    void FindPassword();
    void DoBindCard();
    void Close();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void OnAnswer(framework::JObjectPtr result);
    LoginCallback _onLogin;
    framework::JObjectPtr _loginData;
    ZNPassUIType _uiType = ZNPassUIType::Login;
};

// The waiting indicator: a shared overlay shown while an account request runs. Show activates it
// and fades it in after one second of real time; Hide deactivates it at once.
class WaitTip : public engine::Component {
public:
    static constexpr const char* RESOURCE = "UI/WaitTip";
    static constexpr float DELAY = 1.0f;
    static constexpr float FADE = 0.1f;
    static void Show();
    static void Hide();
    static WaitTip* Instance();
    // Its alpha now (0 while waiting out the delay).
    float alpha() const;

protected:
    engine::FrameHook frameHooks() const override { return engine::FrameHook::Update; }
    void Update() override;
    void OnDestroy() override;

private:
    float _shown = 0.0f;
};

}  // namespace client
