// Right-to-left screens: widgets move to their mirror place in their parents, the root stays.
#include "game/menus/MenuMirror.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "engine/ui/UIWidget.h"
#include "game/lang/GameDic.h"

#include <gtest/gtest.h>

// Builds a root, a button and an icon nested in it, and checks what mirroring does to their
// anchors and pivot. The same tree goes through a left-to-right language, a right-to-left one and
// a direct second mirroring, so each step starts from the values the step before it left.
TEST(MenuMirror, WidgetsTakeTheirMirrorPlaceOnlyForRightToLeftLanguages) {
    engine::World world;
    engine::GameObject& root = world.CreateObject("Screen");
    auto& rootWidget = root.AddComponent<engine::UIWidget>();
    rootWidget.leftAnchor = {0.1f, 3.0f};
    engine::GameObject& button = world.CreateObject("Button", &root);
    auto& b = button.AddComponent<engine::UIWidget>();
    b.leftAnchor = {0.0f, 10.0f};
    b.rightAnchor = {0.3f, -5.0f};
    b.pivot = {0.2f, 0.4f};
    engine::GameObject& icon = world.CreateObject("Icon", &button);
    auto& i = icon.AddComponent<engine::UIWidget>();
    i.leftAnchor = {0.0f, 8.0f};
    i.rightAnchor = {0.0f, 48.0f};

    GameLang lang;
    // The language is a shared static and is about to point at a local, so the old pointer goes
    // back before the local dies.
    GameLang* previous = GameDic::Lang;
    GameDic::Lang = &lang;
    lang.LangAlign = Alignment::LeftToRight;
    EXPECT_FALSE(MenuMirror::MirrorForLanguage(root));
    EXPECT_FLOAT_EQ(b.leftAnchor.absolute, 10.0f);

    lang.LangAlign = Alignment::RightToLeft;
    EXPECT_TRUE(MenuMirror::MirrorForLanguage(root));
    GameDic::Lang = previous;
    EXPECT_FLOAT_EQ(rootWidget.leftAnchor.relative, 0.1f) << "the root keeps its place";
    // The old right anchor, negated, gives the new left one: 1 - 0.3 = 0.7 and -(-5) = 5.
    EXPECT_FLOAT_EQ(b.leftAnchor.relative, 0.7f);
    EXPECT_FLOAT_EQ(b.leftAnchor.absolute, 5.0f);
    EXPECT_FLOAT_EQ(b.rightAnchor.relative, 1.0f);
    EXPECT_FLOAT_EQ(b.rightAnchor.absolute, -10.0f);
    EXPECT_FLOAT_EQ(b.pivot.x, 0.8f);
    EXPECT_FLOAT_EQ(b.pivot.y, 0.4f);
    // The icon at the left end of its button is now at the right end, 8 px from the edge.
    EXPECT_FLOAT_EQ(i.leftAnchor.relative, 1.0f);
    EXPECT_FLOAT_EQ(i.leftAnchor.absolute, -48.0f);
    EXPECT_FLOAT_EQ(i.rightAnchor.absolute, -8.0f);

    // This call takes no language into account: the earlier language is already restored.
    MenuMirror::MirrorHorizontally(root);
    EXPECT_FLOAT_EQ(b.leftAnchor.relative, 0.0f) << "mirrored twice is the original";
    EXPECT_FLOAT_EQ(b.leftAnchor.absolute, 10.0f);
    EXPECT_FLOAT_EQ(i.rightAnchor.absolute, 48.0f);
}
