#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Exception.hpp"
#include "engine/platform/Application.hpp"
#include "engine/render/Font.hpp"

namespace fs = std::filesystem;
using namespace puddle;

namespace {

// Two content folders, as the game has (sources, then baked): app.json in the first names a font
// file that only the second holds.
class ContentFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() / ("puddle-fonts-" + std::to_string(getpid()));
    fs::remove_all(base);
    fs::create_directories(base / "sources");
    fs::create_directories(base / "baked" / "fonts");
    fs::copy_file(fs::path(SLIME_CONTENT_BAKED_DIR) / "fonts" / "NotoSansCJK-Regular.otf",
                  base / "baked" / "fonts" / "Shipped.otf");
  }
  void TearDown() override {
    FontLibrary::Clear();
    fs::remove_all(base);
  }
  void WriteApp(const std::string& text) { std::ofstream(base / "sources" / "app.json") << text; }
  std::vector<fs::path> Roots() const { return {base / "sources", base / "baked"}; }
  fs::path base;
};

}  // namespace

TEST_F(ContentFontsTest, NamedFontsComeFromTheContentFolders) {
  WriteApp(R"({"fonts": {"TestShippedFace": "fonts/Shipped.otf", "TestAbsentFace": "fonts/Absent.otf"}})");
  RegisterContentFonts(Roots());
  EXPECT_EQ(fs::path(FontLibrary::Get("TestShippedFace")->Path()), base / "baked" / "fonts" / "Shipped.otf");
  // A file the content lacks leaves the name unregistered (a warning), so it is not a font.
  EXPECT_THROW(FontLibrary::Get("TestAbsentFace"), FontException);
}

TEST_F(ContentFontsTest, MalformedFontEntriesAreContentErrors) {
  for (const char* app : {R"({"fonts": ["fonts/Shipped.otf"]})", R"({"fonts": {"TestFace": 3}})"}) {
    WriteApp(app);
    EXPECT_THROW(RegisterContentFonts(Roots()), ContentException) << app;
  }
  WriteApp(R"({"firstScene": "Title"})");
  EXPECT_NO_THROW(RegisterContentFonts(Roots()));
}
