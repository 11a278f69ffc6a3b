/*
 * Checks what the keyboard actions do to an open native dialog. Four dialogs with the same three
 * buttons are shown in turn, and their callbacks all write to one list, so the order of its
 * entries tells which button or dismissal answered which dialog. A fifth dialog, which has no
 * buttons, has nothing to press and stays open until it is closed.
 */
#include "platform/services/ServiceOverlays.h"

#include <string>
#include <vector>

#include "platform/services/NativeDialogs.h"
#include "tests/support/ServicesFixture.h"

namespace {

class ServiceOverlaysTest : public test::ServicesFixture {};

// Enter on a dialog: its orange button, which is the rate button of a rate dialog and the first of any other.
TEST_F(ServiceOverlaysTest, EnterPressesTheDialogsPrimaryButtonAndEscClosesIt) {
    std::vector<std::string> answers;
    const auto dialog = [&answers](int rateButton) {
        engine::NativeDialogs::Dialog d;
        d.title = "QUIT?";
        // The title is captured as a pointer by value; it points to a string literal, so it is
        // still good when the button is pressed after this loop.
        for (const char* title : {"KEEP FLYING", "QUIT", "LATER"})
            d.buttons.push_back({title, [&answers, title] { answers.emplace_back(title); }});
        d.onDismiss = [&answers] { answers.emplace_back("dismissed"); };
        d.rateButton = rateButton;
        engine::NativeDialogs::show(std::move(d));
    };
    dialog(-1);
    EXPECT_TRUE(engine::ServiceOverlays::pressPrimary());
    // Buttons count from zero, so 1 presses QUIT, while the -1 above names none and falls back to
    // KEEP FLYING.
    dialog(1);
    EXPECT_TRUE(engine::ServiceOverlays::pressPrimary());
    dialog(7);  // out of range: the first again
    EXPECT_TRUE(engine::ServiceOverlays::pressPrimary());
    dialog(-1);
    EXPECT_TRUE(engine::ServiceOverlays::closeTop());
    frames(1);
    EXPECT_EQ(answers, (std::vector<std::string>{"KEEP FLYING", "QUIT", "KEEP FLYING", "dismissed"}));
    EXPECT_FALSE(engine::ServiceOverlays::pressPrimary()) << "nothing open";

    engine::NativeDialogs::show({"No buttons", "", {}, {}, {}, -1});
    EXPECT_FALSE(engine::ServiceOverlays::pressPrimary());
    EXPECT_EQ(engine::NativeDialogs::open().size(), 1u) << "only Esc closes a dialog without buttons";
    EXPECT_TRUE(engine::ServiceOverlays::closeTop());
}

}  // namespace
