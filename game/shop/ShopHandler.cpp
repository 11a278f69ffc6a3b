/*
 * Runs the shop's carousel and keeps the owned and chosen planes in the store. At start it
 * resolves the stored choice, sorts the catalogue, takes the middle of the camera's view and lays
 * out the row. After that, each late update reads the drag figures of ScrollHandler and shifts the
 * container; once no glide is left, it pulls the step target or the nearest plane to the middle.
 * ScrollHandler's enabled state, set by Activate() and Deactivate(), decides whether the row
 * responds at all.
 */
#include "game/shop/ShopHandler.h"

#include <algorithm>
#include <cmath>

#include "game/rules/ScoreHandler.h"
#include "game/shop/ScrollHandler.h"
#include "game/shop/ShopCamera.h"
#include "game/shop/ShopItemContainer.h"
#include "platform/core/Log.h"
#include "platform/core/SafeText.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/render/Screen.h"
#include "platform/services/ServiceOverlays.h"

namespace {

/// Bytes of a stored plane's name shown in a log line: a damaged save must not flood it.
constexpr std::size_t kStoredNameShown = 40;

// Returns at least one piece, even for empty text, so back() is valid on the result. "a,b," gives
// "a", "b" and an empty piece.
std::vector<std::string> splitAtCommas(const std::string& text) {
    std::vector<std::string> pieces(1);
    for (char c : text) {
        if (c == ',')
            pieces.emplace_back();
        else
            pieces.back() += c;
    }
    return pieces;
}

}  // namespace

void ShopHandler::onCreate() { instance = this; }

void ShopHandler::onStart() {
    GetShopItemToUseFromPrefs();
    shopItems = GetShopItems();
    // One finger drags the row; a second touch must not be read as a jump of the first.
    engine::Input::setMultiTouchEnabled(false);
    if (ShopCamera::instance && ShopCamera::instance->currentCamera) {
        const engine::Camera& cam = *ShopCamera::instance->currentCamera;
        // The middle of the screen in pixels, such as 540, 960 on a 1080 by 1920 screen, at the
        // depth of the near plane. It is worked out once here and not again when the screen size
        // changes.
        const engine::Vec3 screenMiddle{static_cast<float>(engine::Screen::width()) / 2.0f,
                                        static_cast<float>(engine::Screen::height()) / 2.0f, cam.nearClip};
        centerScreen = cam.screenToWorldPoint(screenMiddle);
        centerScreen.x += ShopCamera::instance->transform().localPosition.x;
    } else {
        engine::Log::warning("shop: no shop camera; the carousel centres on the world origin");
    }
    // Needs the sorted list from above, because the planes are placed in list order.
    SpawnShopItems(shopItems);
    selectedItem = shopItems.empty() ? engine::Ref<ShopItem>{} : shopItems.front();
    if (shopItems.empty()) engine::Log::warning("shop: the catalogue is empty");

    // Report what an older or damaged bought list held that matches no plane (the trailing empty piece is the
    // format's own).
    auto names = GetBoughtItemsNames();
    // Removes just the one empty piece after the closing comma. In "a,,b," the empty piece in the
    // middle stays and is counted as ignored.
    if (!names.empty() && names.back().empty()) names.pop_back();
    int ignored = 0;
    for (const auto& n : names)
        if (!itemNamed(n)) ++ignored;
    if (ignored > 0)
        engine::Log::warning("shop: ignored " + std::to_string(ignored) +
                             " unknown or empty entries of the stored bought list");
}

// Searches the whole scene and not shopItems, so it also works before onStart() has filled that
// list. An empty name finds nothing; of several objects with one name, the first found is
// returned.
engine::Ref<ShopItem> ShopHandler::itemNamed(const std::string& name) const {
    if (name.empty()) return {};
    for (ShopItem* item : scene().findObjectsOfType<ShopItem>())
        if (item->object().name == name) return item;
    return {};
}

// An owned stored plane is taken as it is, and one not owned gives way to the default. A name that
// matches nothing leaves an item set in the scene, or else takes the default. The result is empty
// if the default matches no item either.
void ShopHandler::GetShopItemToUseFromPrefs() {
    std::string defaultName;
    // The default plane is the container's first child, so reordering the children changes what a
    // new player flies.
    if (ShopItemContainer::instance && ShopItemContainer::instance->transform().childCount() > 0)
        defaultName = ShopItemContainer::instance->transform().child(0)->object().name;
    const bool stored = engine::PrefsStore::hasKey(shopItemToUsePrefString);
    const std::string name = engine::PrefsStore::getString(shopItemToUsePrefString, defaultName);

    engine::Ref<ShopItem> found = itemNamed(name);
    if (found && !found->ownedInStore()) {
        // A save that names a plane never bought must not hand it out for free.
        engine::Log::warning("shop: the stored plane " + engine::quoted(name, kStoredNameShown) +
                             " is not owned; flying " + engine::quoted(defaultName, kStoredNameShown) + " instead");
        shopItemToUse = itemNamed(defaultName);
        return;
    }
    if (found) {
        shopItemToUse = found;
        return;
    }
    if (shopItemToUse) return;  // an item set in the scene stands when the stored name matches nothing
    if (stored)
        engine::Log::warning("shop: the stored plane " + engine::quoted(name, kStoredNameShown) +
                             " is not in the catalogue; flying " + engine::quoted(defaultName, kStoredNameShown) +
                             " instead");
    shopItemToUse = itemNamed(defaultName);
}

std::vector<engine::Ref<ShopItem>> ShopHandler::GetShopItems() const {
    std::vector<ShopItem*> found = scene().findObjectsOfType<ShopItem>();
    // isEnd() and stepCarousel() treat the list as the row from one end to the other, so it must
    // follow sibling order and not the order of the search.
    std::stable_sort(found.begin(), found.end(), [](const ShopItem* a, const ShopItem* b) {
        return a->transform().siblingIndex() < b->transform().siblingIndex();
    });
    return {found.begin(), found.end()};
}

void ShopHandler::SpawnShopItems(const std::vector<engine::Ref<ShopItem>>& items) {
    if (!ShopItemContainer::instance) return;
    const engine::Vec3 origin = ShopItemContainer::instance->transform().position();
    float previousX = origin.x;
    float previousHalfWidth = 0.0f;
    bool first = true;
    for (const auto& item : items) {
        if (!item) continue;
        const float halfWidth = item->sprite ? item->sprite->bounds().width * 0.5f : 0.0f;
        // Centres are spaced by both half widths plus a gap of 1. With the first plane at 0 and
        // half widths of 1 and 2, the second stands at 0 + 1 + 2 + 1 = 4. A plane without a sprite
        // counts as having no width.
        const float x = first ? origin.x : previousX + previousHalfWidth + halfWidth + 1.0f;
        item->transform().setPosition({x, origin.y, origin.z});
        previousX = x;
        previousHalfWidth = halfWidth;
        first = false;
    }
}

std::vector<std::string> ShopHandler::GetBoughtItemsNames() const {
    return splitAtCommas(engine::PrefsStore::getString(boughtShopItemsPrefString, ""));
}

void ShopHandler::UnlockShopItem(ShopItem& item) {
    const std::string& name = item.object().name;
    std::string bought = engine::PrefsStore::getString(boughtShopItemsPrefString, "");
    const auto names = splitAtCommas(bought);
    // Compares whole pieces, since a plain text search would find "Jet" inside "JetTwo".
    const bool listed = std::find(names.begin(), names.end(), name) != names.end();
    if (!listed) {
        // A damaged list that lost its closing comma must not glue the new name onto its last one.
        if (!bought.empty() && bought.back() != ',') bought += ',';
        // Each name ends with its own comma: "a,b" first becomes "a,b," and then "a,b,c,".
        bought += name + ",";
    }
    // The bought list and the coins land in one commit: a process that dies in between keeps neither.
    engine::PrefsStore::Transaction purchase;
    if (!listed) engine::PrefsStore::setString(boughtShopItemsPrefString, bought);
    if (betweenPurchaseWrites) betweenPurchaseWrites();
    ScoreHandler::instance->removeSpecialPoints(item.price);
}

void ShopHandler::SetShopItemToUse(ShopItem& item) {
    if (!item.unlocked) {
        engine::Log::warning("shop: '" + item.object().name + "' is not owned and cannot be chosen");
        return;
    }
    // PlaneProperties polls this reference, so the plane changes without a further call. The name
    // stored next brings the choice back at the next start.
    shopItemToUse = &item;
    engine::PrefsStore::setString(shopItemToUsePrefString, item.object().name);
}

void ShopHandler::Activate() {
    onShowShopGUI.invoke();
    if (ShopCamera::instance) ShopCamera::instance->CameraActive(true);
    // Enabling the handler is also what lets onLateUpdate() move the row.
    if (ScrollHandler::instance) ScrollHandler::instance->setEnabled(true);
}

void ShopHandler::Deactivate() {
    if (ShopCamera::instance) ShopCamera::instance->CameraActive(false);
    if (ScrollHandler::instance) ScrollHandler::instance->setEnabled(false);
    onHideShopGUI.invoke();
}

// Resets every plane, not just the selected one, and enlargeSelectedItem() relies on it: a plane
// is enlarged again only from its original scale.
void ShopHandler::resizeAllItems() {
    for (const auto& item : shopItems)
        if (item) item->transform().localScale = item->originalScale;
}

// SpawnShopItems() gives the planes one y and z, so the distances differ only through x. On a tie
// the earlier plane wins. The result is empty for an empty row or when no plane is closer than the
// starting limit.
engine::Ref<ShopItem> ShopHandler::getNearestItem() const {
    engine::Ref<ShopItem> nearest;
    float best = 100000.0f;
    for (const auto& item : shopItems) {
        if (!item) continue;
        const float d = glm::distance(item->transform().position(), centerScreen);
        if (d < best) {
            best = d;
            nearest = item;
        }
    }
    return nearest;
}

void ShopHandler::glideItemsToCenter(const ShopItem& target) {
    const float dx = centerScreen.x - target.transform().position().x;
    // The step is a share of the remaining gap, so the glide slows as it nears the middle. With a
    // gap of 3 and a frame of 1/60 second it is 3 * 10 / 60 = 0.5. In a frame of 0.1 second or
    // longer the limit covers the whole gap, and the target given to moveTowards() ends the move
    // there.
    const float limit = std::fabs(dx) * 10.0f * engine::Time::deltaTime();
    for (const auto& item : shopItems) {
        if (!item) continue;
        const engine::Vec3 p = item->transform().position();
        // Every plane gets the same offset and limit, which keeps the spacing of the row.
        item->transform().setPosition(engine::moveTowards(p, p + engine::Vec3{dx, 0.0f, 0.0f}, limit));
    }
}

void ShopHandler::moveNearestItemToCenter() {
    if (auto nearest = getNearestItem()) glideItemsToCenter(*nearest);
}

void ShopHandler::enlargeSelectedItem() {
    if (!selectedItem) return;
    engine::Transform& t = selectedItem->transform();
    // This runs on each frame at rest. Without the comparison with the original scale, the plane
    // would grow by 3, 9, 27 and so on.
    if (glm::distance(t.localScale, selectedItem->originalScale) < 0.00001f) t.localScale *= 3.0f;
}

// An empty reference is no end, and in a row of one plane that plane is both ends.
bool ShopHandler::isEnd(const engine::Ref<ShopItem>& item) const {
    return item && !shopItems.empty() && (item == shopItems.front() || item == shopItems.back());
}

void ShopHandler::moveContainer(float dx) {
    if (!ShopItemContainer::instance || dx == 0.0f) return;
    ShopItemContainer::instance->transform().localPosition.x += dx;
}

void ShopHandler::stepCarousel(int direction) {
    if (shopItems.empty() || direction == 0) return;
    // Counts on from a step still under way, so quick presses add up: from plane 1, two steps to
    // the right aim at 2 and then at 3, even if plane 1 is still the nearest.
    const engine::Ref<ShopItem> from = stepTarget ? stepTarget : getNearestItem();
    auto it = std::find(shopItems.begin(), shopItems.end(), from);
    if (it == shopItems.end()) return;
    // Signed, so that a step left from the first plane gives -1 and the check below can reject it.
    const auto index = static_cast<long>(it - shopItems.begin()) + (direction > 0 ? 1 : -1);
    // A step past either end changes nothing; the enlarged plane keeps its size.
    if (index < 0 || index >= static_cast<long>(shopItems.size())) return;
    stepTarget = shopItems[static_cast<std::size_t>(index)];
    // Like a touch: the enlarged plane shrinks back and any glide ends.
    resizeAllItems();
    if (ScrollHandler::instance) ScrollHandler::instance->scrollPower = 0.0f;
}

void ShopHandler::readStepKeys() {
    using engine::Input;
    using engine::Key;
    // Inputs of one frame are added up: right and left together cancel out. Two in the same
    // direction give 2, but stepCarousel() uses only the sign and moves one plane.
    int direction = 0;
    if (Input::keyPressedThisFrame(Key::right) || Input::padButtonPressedThisFrame(engine::PadButton::dpadRight))
        ++direction;
    if (Input::keyPressedThisFrame(Key::left) || Input::padButtonPressedThisFrame(engine::PadButton::dpadLeft))
        --direction;
    // Wheel away from the player shows the previous plane, towards the player the next one.
    const float wheel = Input::wheelDelta();
    if (wheel < 0.0f) ++direction;
    if (wheel > 0.0f) --direction;
    if (direction != 0) stepCarousel(direction);
}

void ShopHandler::onLateUpdate() {
    // The row only answers while the shop is open: presses on other screens must not drag it.
    if (!ScrollHandler::instance || !ScrollHandler::instance->isActiveAndEnabled()) return;
    // A dialog or ad in front takes the pointer and the keys; the row waits behind it.
    const bool overlayInFront = overlayInFront_ || engine::ServiceOverlays::anyOpen();
    // Updated only after the old value was read. The frame after an overlay closes is therefore
    // skipped as well, and the press that closed it does not move the row.
    overlayInFront_ = engine::ServiceOverlays::anyOpen();
    if (overlayInFront) return;
    carouselStep();
}

// Expects ScrollHandler::instance to be set, which onLateUpdate() checks before the call.
void ShopHandler::carouselStep() {
    ScrollHandler& scroll = *ScrollHandler::instance;
    // A new press takes over from a key or wheel step and shrinks the enlarged plane before the
    // drag begins.
    if (engine::Input::pointerPressedThisFrame()) {
        resizeAllItems();
        stepTarget = {};
    }
    if (engine::Input::pointerHeld()) {
        // Pixels become world units at 50 to 1, so a drag of 100 pixels in a frame moves the row
        // by 2. While the pointer is held, nothing snaps or grows.
        moveContainer(scroll.positionVariation / 50.0f);
        return;
    }
    readStepKeys();
    const engine::Ref<ShopItem> nearest = getNearestItem();
    // Stops the glide once an end plane is the nearest, so a strong swipe does not carry the row
    // out of view.
    if (isEnd(nearest)) scroll.scrollPower = 0.0f;
    moveContainer(scroll.scrollPower / 50.0f);
    // Snapping waits until the glide has run out; otherwise the two would pull the row against
    // each other.
    if (scroll.scrollPower != 0.0f) return;
    // Steers to the step target only until it is the nearest plane. From then on the ordinary snap
    // below finishes the move and enlarges it.
    if (stepTarget && stepTarget != nearest) {
        glideItemsToCenter(*stepTarget);
        return;
    }
    stepTarget = {};
    if (!nearest) return;  // nothing within reach of the middle: leave the row and the selection as they are
    // Set before enlargeSelectedItem(), which works on this field.
    selectedItem = nearest;
    moveNearestItemToCenter();
    enlargeSelectedItem();
}
