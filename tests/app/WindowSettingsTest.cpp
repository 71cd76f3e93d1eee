// The window's placement file: a round trip, and anything else reads as no placement.
#include "app/WindowSettings.h"

#include <gtest/gtest.h>

#include "tests/support/TempDir.h"

namespace {

TEST(WindowSettings, RoundTripsAndIgnoresAnythingElse) {
    testsupport::TempDir dir;
    EXPECT_FALSE(app::WindowSettings::Load(dir.Path()));
    ASSERT_TRUE(app::WindowSettings::Save(dir.Path(), {-40, 25, 600, 1000, true}));
    auto p = app::WindowSettings::Load(dir.Path());
    ASSERT_TRUE(p);
    EXPECT_EQ(p->x, -40);
    EXPECT_EQ(p->y, 25);
    EXPECT_EQ(p->width, 600);
    EXPECT_EQ(p->height, 1000);
    EXPECT_TRUE(p->fullscreen);
    EXPECT_FALSE(app::WindowSettings::Save(dir.Path(), {0, 0, 0, 100, false}));
    for (const char* text :
         {"", "not json", "[1]", R"({"x":1,"y":2,"width":3})", R"({"x":1,"y":2,"width":"300","height":400})",
          R"({"x":1,"y":2,"width":1.5,"height":4})", R"({"x":1,"y":2,"width":-3,"height":400})"}) {
        SCOPED_TRACE(text);
        testsupport::WriteFile(dir.Path() / app::WindowSettings::FILE, text);
        EXPECT_FALSE(app::WindowSettings::Load(dir.Path()));
    }
}

}  // namespace
