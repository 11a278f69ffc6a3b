#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Ref.h"
#include "platform/core/SceneObject.h"

namespace engine {

class Component;
class Scene;

/// The live components of one exact type, in creation order. Its oldest ones go first as often as not
/// (effects end in the order they began), so a removed front is passed over rather than closed up at
/// once: its room is given back once it is half of the list.
struct TypeList {
    std::vector<Component*> items;  ///< from `head` on
    std::uint32_t head = 0;         ///< places before it are gone

    std::span<Component* const> live() const { return {items.data() + head, items.size() - head}; }
};

/// The scene's objects and components: every one in creation order, the components also by exact type
/// and in the lists of those that may still want each per-frame hook. Destruction is marked at once
/// (references read absent); the memory goes, and the lists shrink, in `sweep` at the end of the frame.
/// Each object and component knows its place in the lists, so a sweep moves only what comes after the
/// first place freed: what comes and goes during a run was made last, behind the long-lived scenery. The
/// lists of all objects and all components keep empty places and are closed up once half of them is empty.
class ObjectStore {
public:
    /// The per-frame hooks, each with a list of the components that may still want it.
    enum class Hook { fixedStep, update, lateUpdate };

    ObjectStore() = default;
    ObjectStore(const ObjectStore&) = delete;
    ObjectStore& operator=(const ObjectStore&) = delete;

    /// A new object (or template) of `scene`, last among `parent`'s children.
    SceneObject& make(Scene& scene, const std::string& name, SceneObject* parent, bool isTemplate,
                      std::size_t room = 0);
    /// Enters a component of a live object in the lists.
    void add(Component& c);
    /// Room for this many more objects and components (a field of copies about to be made).
    void reserve(std::size_t objects, std::size_t components);

    /// Room for destroying this many objects at once (a reload).
    void reserveDestruction(std::size_t objects) { doomed_.reserve(objects); }
    /// Marks an object and its hierarchy destroyed and queues it for removal; false if it already was.
    bool markDestroyed(SceneObject& object, std::vector<SceneObject*>& subtree);
    /// The same in one walk, for a whole scene going at once: the hierarchy is appended to `going` (depth
    /// first, a parent before its children) and the components that ever started a routine to `withRoutines`.
    bool markWholeHierarchy(SceneObject& root, std::vector<SceneObject*>& going, std::vector<Component*>& withRoutines);
    /// The roots queued for removal since the last call (they may have been freed meanwhile: look them up),
    /// swapped into `out`, whose room the queue keeps for the next ones.
    void takePending(std::vector<Handle>& out);
    bool anyPending() const { return !pendingDestroy_.empty(); }
    /// Something was destroyed since the last sweep.
    bool anyDestroyed() const { return anyDestroyed_; }
    /// Frees every destroyed object and drops destroyed components from the lists, keeping their order.
    void sweep();

    /// First active object with this name (templates are never found).
    Ref<SceneObject> find(const std::string& name) const;
    /// Active objects carrying this tag.
    std::vector<Ref<SceneObject>> findWithTag(const std::string& tag) const;
    /// Root objects (no parent), templates included, in creation order.
    std::vector<SceneObject*> roots() const;
    std::size_t objectCount() const;  ///< live objects, templates excluded
    /// Every object in creation order, templates included, with empty places (nullptr) where removed ones were.
    const std::vector<std::unique_ptr<SceneObject>>& objects() const { return objects_; }
    /// Every live component in creation order, with empty places (nullptr) where destroyed ones were.
    const std::vector<Component*>& components() const { return components_; }
    /// Live components of exactly this type (active or not, never templates'), in creation order.
    std::span<Component* const> ofType(const std::type_info& type) const;
    std::vector<Component*>& hookList(Hook hook) { return hookLists_[static_cast<int>(hook)]; }
    /// The lists of each exact type, in no particular order of types.
    const std::unordered_map<std::type_index, TypeList>& typeLists() const { return byType_; }

    /// Room for walking a hierarchy: the objects on the way down and the next child of each.
    using Walk = std::vector<std::pair<SceneObject*, std::size_t>>;
    /// Depth-first list of an object and its descendants (a parent before its children, in sibling order).
    static void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out);
    static void collectSubtree(SceneObject& root, std::vector<SceneObject*>& out, Walk& path);

private:
    /// Frees every destroyed object, walking all the lists once.
    void sweepAll();
    static std::uint32_t& allSlot(Component* c);
    static std::uint32_t& typeSlot(Component* c);
    static std::uint32_t& storeSlot(const std::unique_ptr<SceneObject>& o);
    /// Drops a type's components marked destroyed: `count` of them, the first at `first`, the last at `last`.
    static void sweepType(TypeList& list, std::uint32_t first, std::uint32_t last, std::uint32_t count);
    /// Gives back the room of a type's removed front.
    static void closeUpFront(TypeList& list);

    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<Component*> components_;
    std::size_t componentHoles_ = 0;
    std::size_t objectHoles_ = 0;
    std::vector<Component*> hookLists_[3];
    std::unordered_map<std::type_index, TypeList> byType_;
    /// Room for the types of a sweep's components: where the first and last of each went, and how many.
    struct DoomedType {
        TypeList* list;
        std::uint32_t first, last, count;
    };
    std::vector<DoomedType> doomedTypes_;
    std::vector<Handle> pendingDestroy_;
    std::vector<SceneObject*> doomed_;        ///< every object marked destroyed since the last sweep
    std::vector<std::uint32_t> doomedSlots_;  ///< room for their places in the list of objects
    Walk walk_;                               ///< room for walking a hierarchy, kept: explosions go by the hundred
    bool anyDestroyed_ = false;
    // Builds add long runs of one type (a cloud field): the list is looked up only when the type changes.
    const std::type_info* lastType_ = nullptr;
    TypeList* lastTypeList_ = nullptr;
};

}  // namespace engine
