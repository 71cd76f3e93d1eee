#pragma once
#include <string>

#include "engine/core/Object.h"
#include "framework/ui/UIBehaviour.h"

namespace engine {
class Button;
class FieldBinder;
class Image;
class Node;
class Text;
}  // namespace engine

namespace game {

class Plane;

// The free-upgrade offer after a purchase or a merge: raises the plane to three levels below the
// highest unlocked one, for a video (or, in the other button layouts, free or for rubies).
class FreeUpgrade : public framework::UIBehaviour {
public:
    static constexpr const char* RESOURCE = "UI/FreeUpgrade";
    static constexpr const char* BACKDROP = "UI/AlphaBG";
    static constexpr const char* MERGE_PLACE = "ADPlace_3";
    static constexpr const char* BUY_PLACE = "ADPlace_6";

    engine::Ref<engine::Image> oldPlane, newPlane;
    engine::Ref<engine::Node> adButton, receiveButton;
    engine::Ref<engine::Text> rubyText, titleText;
    // The buttons on adButton and receiveButton, the ruby group's button and the close control.
    engine::Ref<engine::Button> adBtn, receiveBtn, rubyBtn, closeBtn;

    // Levels an offer for index adds at the current highest level U: U - index - 4 (none when <= 0).
    static int AddLevels(int index);
    // Opens the offer for the plane of that index (merge: after a merge); nothing when it adds no level.
    static void Show(int index, Plane* plane, bool merge);
    void OnUIShowArgs(int index, int addLv, Plane* plane, bool merge);
    bool DeliverShowArgs(const framework::UIArgs& args) override;

    void AdButtonClick();
    void ReceiveClick();
    void RubyClick();
    // Button layouts: video or free; rubies (half the target level's ruby price) or video.
    void SetAdAndReceive(bool show);
    void SetRubyAndAd(bool show);

    const std::string& adPlace() const { return _adPlace; }
    int addLevel() const { return _addLevel; }
    int rubyCost() const { return _rubyCost; }
    Plane* plane() const { return _plane.Get(); }

    void DeclareFields(engine::FieldBinder& b);

protected:
    void Awake() override;

private:
    // Closes the dialog, then raises the plane by _addLevel.
    void Complete();

    engine::Ref<Plane> _plane;
    int _addLevel = 0;
    int _rubyCost = 0;
    std::string _adPlace;
};

}  // namespace game
