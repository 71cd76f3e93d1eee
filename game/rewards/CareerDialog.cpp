#include "game/rewards/CareerDialog.h"

#include <string>
#include <vector>

#include "client/Client.h"
#include "client/ClientConfig.h"
#include "client/login/ZNPassUI.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/template/FieldBinder.h"
#include "engine/ui/Button.h"
#include "framework/ui/UIMod.h"
#include "game/hangar/HangarSeams.h"
#include "game/hangar/StatsInfo.h"

namespace game {

void CareerDialog::Show() {
    framework::UIModBase* menu = framework::UIModBase::Main();
    if (!menu) {
        engine::Log::Error("[CareerDialog] no menu module to show the dialog on");
        return;
    }
    menu->Overlay(std::vector<std::string>{BACKDROP, RESOURCE});
}

void CareerDialog::DeclareFields(engine::FieldBinder& b) {
    b.Bind("statsInfo", statsInfo);
    b.Bind("tab", tab);
    b.Bind("closeButton", closeButton);
    b.Bind("aboutButton", aboutButton);
}

void CareerDialog::Awake() {
    if (closeButton)
        closeButton->onClick.AddListener([] {
            if (framework::UIModBase* menu = framework::UIModBase::Main()) menu->Back(true);
        });
    engine::BindClick(aboutButton, this, &CareerDialog::OnFeedbackClick);
}

void CareerDialog::OnFeedbackClick() {
    client::Client* c = client::Client::Ins();
    const std::string appID = c && c->Config ? c->Config->ZunoAppID : std::string();
    client::ZNPassUI::Show(appID, nullptr, client::ZNPassUIType::About);
}

void CareerDialog::SelectTab(int index) {
    if (!tab) return;
    for (size_t i = 0; i < tab->childCount(); ++i) tab->GetChild(i)->SetActive(static_cast<int>(i) == index);
}

void CareerDialog::OnUIShow(const framework::UIArgs& args) {
    framework::SingleUiBehaviour<CareerDialog>::OnUIShow(args);
    SelectTab(0);
    if (statsInfo) statsInfo->UpdateInfo();
    HangarSeams::Of(*this).Analytics().Event("打开窗口", {{"类型", "生涯"}});
}

}  // namespace game
