// Every shipped template builds as the game builds it: each component type it
// names is registered by its folder's registration (listed in
// game/register_types.cpp), each field is taken, and the file says what the
// object is. A template nothing places yet (a new obstacle before the level
// generator uses it) is checked too.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/file_read.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/scene/scene_loader.h"
#include "game/register_types.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

namespace fs = std::filesystem;

class ShippedTemplates : public test::WorldTest {};

TEST_F(ShippedTemplates, EachBuildsWithEveryTypeKnownAndSaysWhatItIs) {
  RegisterAllTypes();
  Paths::SetContentDir(HW_TEST_CONTENT_DIR);
  Paths::SetGeneratedContentDir(HW_TEST_GENERATED_CONTENT_DIR);
  world->SetActiveScene(scene);
  std::vector<fs::path> files;
  for (const auto& e : fs::directory_iterator(fs::path(HW_TEST_CONTENT_DIR) / "templates"))
    if (e.path().extension() == ".json") files.push_back(e.path());
  ASSERT_FALSE(files.empty());
  for (const fs::path& file : files) {
    const std::string name = file.stem().string();
    SCOPED_TRACE(name);
    Json doc;
    std::string error;
    ASSERT_TRUE(SceneLoader::ReadJsonFile(file.string(), doc, error)) << error;
    ASSERT_TRUE(doc.contains("object") && doc["object"].is_object());
    const Json& object = doc["object"];
    EXPECT_TRUE(object.contains("comment") && object["comment"].is_string() &&
                !object["comment"].get<std::string>().empty())
        << "a template says in its \"comment\" what it is";

    log.Clear();
    GameObject* built = InstantiateTemplate(name);
    ASSERT_NE(built, nullptr) << (log.Lines().empty() ? std::string() : log.Lines().back().text);
    for (const LogLine& line : log.Lines()) EXPECT_NE(line.level, LogLevel::Error) << line.text;
    Destroy(built);
    Step();
  }
}

}  // namespace
}  // namespace hw
