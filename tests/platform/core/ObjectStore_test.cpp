#include "platform/core/ObjectStore.h"

#include <fmt/format.h>

#include <string>
#include <vector>

#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

std::vector<std::string>* updates = nullptr;

class Tick : public Component {
protected:
    void onUpdate() override {
        if (updates) updates->push_back(object().name);
    }
};

/// Names of the objects the scene's lists hold, each list in its own order.
struct Lists {
    std::vector<std::string> byType, found, roots;
};

class ObjectStoreTest : public test::SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        updates = &updated;
    }
    void TearDown() override {
        updates = nullptr;
        SceneFixture::TearDown();
    }
    Ref<SceneObject> make(const std::string& name) {
        SceneObject& o = scene->create(name);
        o.add<Tick>();
        scene->create(fmt::format("{}.child", name), &o).add<Tick>();
        return o.ref();
    }
    Lists lists() const {
        Lists l;
        for (Component* c : scene->all<Tick>()) l.byType.push_back(c->object().name);
        for (Tick* t : scene->findObjectsOfType<Tick>()) l.found.push_back(t->object().name);
        for (SceneObject* o : scene->roots()) l.roots.push_back(o->name);
        return l;
    }
    std::vector<std::string> updated;
};

TEST_F(ObjectStoreTest, SurvivorsKeepTheirCreationOrderInEveryListWhateverIsDestroyed) {
    std::vector<Ref<SceneObject>> items;
    for (int i = 0; i < 5; ++i) items.push_back(make(fmt::format("o{}", i)));
    frames(1);
    // An old one, a recent one and one made and destroyed within the frame go; a new one comes.
    scene->destroy(items[1]);
    scene->destroy(items[3]);
    scene->destroy(make("brief"));
    make("o5");
    frames(1);
    const std::vector<std::string> objects{"o0", "o0.child", "o2", "o2.child", "o4", "o4.child", "o5", "o5.child"};
    Lists now = lists();
    EXPECT_EQ(now.byType, objects);
    EXPECT_EQ(now.found, objects);
    EXPECT_EQ(now.roots, (std::vector<std::string>{"o0", "o2", "o4", "o5"}));
    EXPECT_EQ(scene->objectCount(), 8u);
    updated.clear();
    frames(1);
    EXPECT_EQ(updated, objects);

    // The first one of all goes, then the last: the places the others moved to are kept right.
    scene->destroy(items[0]);
    frames(1);
    scene->destroy(scene->find("o5"));
    make("o6");
    frames(1);
    const std::vector<std::string> rest{"o2", "o2.child", "o4", "o4.child", "o6", "o6.child"};
    now = lists();
    EXPECT_EQ(now.byType, rest);
    EXPECT_EQ(now.roots, (std::vector<std::string>{"o2", "o4", "o6"}));
    updated.clear();
    frames(1);
    EXPECT_EQ(updated, rest);
    EXPECT_FALSE(items[0]);
    EXPECT_TRUE(items[2]);

    // Most of what was ever made is gone now: the lists close up and still read right.
    scene->destroy(items[2]);
    frames(1);
    make("o7");
    frames(1);
    const std::vector<std::string> last{"o4", "o4.child", "o6", "o6.child", "o7", "o7.child"};
    now = lists();
    EXPECT_EQ(now.byType, last);
    EXPECT_EQ(now.found, last);
}

TEST_F(ObjectStoreTest, DestroyingAChildAloneLeavesItsParentAndSiblingsInPlace) {
    SceneObject& parent = scene->create("parent");
    for (int i = 0; i < 3; ++i) scene->create(fmt::format("c{}", i), &parent).add<Tick>();
    frames(1);
    scene->destroy(parent.transform().child(1)->object());
    frames(1);
    ASSERT_EQ(parent.transform().childCount(), 2u);
    EXPECT_EQ(parent.transform().child(1)->object().name, "c2");
    EXPECT_EQ(lists().byType, (std::vector<std::string>{"c0", "c2"}));

    // A child and then its parent in one frame: the child is on the list of the doomed twice and goes once.
    make("kept");
    scene->destroy(parent.transform().child(0)->object());
    scene->destroy(parent);
    frames(1);
    EXPECT_EQ(scene->objectCount(), 2u);
    EXPECT_EQ(lists().byType, (std::vector<std::string>{"kept", "kept.child"}));
    make("next");
    frames(1);
    EXPECT_EQ(lists().roots, (std::vector<std::string>{"kept", "next"}));
    EXPECT_EQ(scene->find("next.child")->name, "next.child");
}

}  // namespace
