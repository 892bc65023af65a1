// Content is data players and modders edit: every malformed file gets an error
// naming the file and the place, never a crash, a stack overflow or a value
// turned into infinity, and nothing outside the content folder is read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/file_read.h"
#include "engine/core/paths.h"
#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/temp_content.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

// The values 0 to 2 leave 3 and -7 without an enumerator for the tests to use. 4294967297 is 2^32
// + 1 and would pass for Shiny if it were cut to 32 bits before the check.
enum class Look { Plain = 0, Shiny = 1, Matte = 2 };

// Gives the loader one member for each kind of value under test: a signed number, a one-byte
// number, a float, an enum, a list of floats and a list of bound calls. The error messages name
// these members by the strings they are registered under, not by the C++ names.
class Sample : public Component {
 public:
  int count = 3;
  unsigned char level = 1;
  float speed = 1.5f;
  Look look = Look::Plain;
  std::vector<float> weights;
  CallList onPress;
  // Does nothing; it is there so that a bound call has an operation to name.
  void Ping() {}
};

// Reserves the full length at once, as some tests repeat text a million times. n may be 0, which
// gives an empty string, but not negative: the cast would make the size enormous.
std::string Repeat(const std::string& s, int n) {
  std::string out;
  out.reserve(s.size() * static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

// Gives each test its own content folder and an empty template cache. Sample is registered only
// once, because a new fixture is built for each test while the registration lasts for the whole
// process. The cache is emptied on both sides of a test so that a template of the same name from
// another folder is not served from memory.
class HostileContentTest : public test::WorldTest {
 protected:
  HostileContentTest() {
    static bool registered = false;
    if (!registered) {
      registered = true;
      Registry::Register<Sample>("Sample")
          .Field("count", &Sample::count)
          .Field("level", &Sample::level)
          .Field("speed", &Sample::speed)
          .Field("look", &Sample::look)
          .Field("weights", &Sample::weights)
          .Field("onPress", &Sample::onPress)
          .Op("Ping", &Sample::Ping);
    }
    SceneLoader::ClearTemplateCache();
  }
  ~HostileContentTest() override { SceneLoader::ClearTemplateCache(); }

  // Writes the text as a scene file and loads it: the path every scene takes.
  BuildResult LoadText(const std::string& text) {
    // The same file is overwritten by each call, so the messages can be checked for Case.json
    // whatever the text was.
    content.Write("scenes/Case.json", text);
    return SceneLoader::LoadFileInto(content.Path("scenes/Case.json"), scene);
  }
  // Wraps a complete JSON object of field values in a scene with one object, named A, that has a
  // Sample. Tests look for that name in the messages and find the object by it.
  std::string Field(const std::string& fields) {
    return R"({"objects":[{"name":"A","components":[{"type":"Sample","fields":)" + fields + "}]}]}";
  }

  test::TempContent content;
};

TEST_F(HostileContentTest, NumbersOutsideDoubleRangeAreAParseErrorWithTheLine) {
  // A double ends near 1.8e308, so 1e400 cannot be held. The line breaks put it on the third line,
  // which the message has to name.
  const std::string text = "{\"objects\":[\n{\"name\":\"A\",\n\"position\":[1e400,0,0]}]}";
  auto r = LoadText(text);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Case.json: not valid JSON"), std::string::npos) << r.error;
  EXPECT_NE(r.error.find("line 3"), std::string::npos) << r.error;

  // The same number in a template and in the build list.
  content.Write("templates/Big.json", R"({"object":{"name":"Big","position":[0,-1e400,0]}})");
  r = LoadText(R"({"objects":[{"template":"Big"}]})");
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Big.json: not valid JSON"), std::string::npos) << r.error;

  // The parser fails on the number before anyone asks what the key means, so the list is refused
  // although its scene name is fine.
  content.Write("scenes/build.json", R"({"scenes":["Case"],"speed":1e400})");
  std::string error;
  EXPECT_FALSE(SceneManager::LoadBuildList(&error));
  EXPECT_NE(error.find("build.json: not valid JSON"), std::string::npos) << error;
}

TEST_F(HostileContentTest, TemplatesThatContainThemselvesAreRefusedWithTheChain) {
  content.Write("templates/Ring.json", R"({"object":{"name":"Ring","children":[{"template":"Ring","name":"I"}]}})");
  content.Write("templates/Loop.json", R"({"object":{"name":"Loop","children":[{"template":"Hop"}]}})");
  // The way back to Loop passes through X, a plain object. The chain must still be followed
  // through it, while only template names appear in the message.
  content.Write("templates/Hop.json", R"({"object":{"name":"Hop","children":[{"name":"X","children":[{"template":"Loop"}]}]}})");
  struct Case {
    const char* use;
    const char* chain;
  } cases[] = {{"Ring", "Ring -> Ring"}, {"Loop", "Loop -> Hop -> Loop"}, {"Hop", "Hop -> Loop -> Hop"}};
  // The chain starts from the template the scene uses, so the same loop reads differently when
  // entered at Loop and at Hop.
  for (const Case& c : cases) {
    auto r = LoadText(std::string(R"({"objects":[{"template":")") + c.use + "\"}]}");
    ASSERT_FALSE(r.ok) << c.use;
    EXPECT_NE(r.error.find("contains itself"), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.chain), std::string::npos) << r.error;
    // A refused load must not leave objects built before the error was met.
    EXPECT_TRUE(scene->GetRootGameObjects().empty());
  }
  // The same template twice side by side is no cycle.
  content.Write("templates/Post.json", R"({"object":{"name":"Post"}})");
  auto r = LoadText(R"({"objects":[{"template":"Post","name":"P1","children":[{"template":"Post","name":"P2"}]}]})");
  EXPECT_TRUE(r.ok) << r.error;
}

TEST_F(HostileContentTest, DeepNestingIsRefusedBeforeAnythingRecursesOnIt) {
  struct Case {
    std::string name, text, expect;
  };
  // Deep enough to exhaust the stack if the text were handled by one function call per level
  // without a limit.
  const int deep = 100000;
  const Case cases[] = {
      {"array as a position", R"({"objects":[{"name":"A","position":)" + Repeat("[", deep) + Repeat("]", deep) + "}]}",
       "nest deeper than"},
      {"settings", R"({"objects":[],"settings":{"fog":)" + Repeat("{\"a\":", deep) + "1" + Repeat("}", deep) + "}}",
       "nest deeper than"},
      {"children", R"({"objects":[)" + Repeat(R"({"name":"N","children":[)", 20000) + Repeat("]}", 20000) + "]}",
       "nest deeper than"},
  };
  for (const Case& c : cases) {
    auto r = LoadText(c.text);
    ASSERT_FALSE(r.ok) << c.name;
    EXPECT_NE(r.error.find("Case.json"), std::string::npos) << c.name << ": " << r.error;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << c.name << ": " << r.error;
  }
  // Documents built in code skip the parser; the object depth is still bounded.
  Json doc = Json::object({{"name", "Leaf"}});
  // Builds from the inside out: each pass puts the document so far into the children of a new
  // object, ending five objects past the limit even without the leaf.
  for (int i = 0; i < SceneLoader::kMaxObjectDepth + 5; ++i) doc = Json{{"name", "N"}, {"children", Json::array({doc})}};
  auto r = SceneLoader::Build(Json{{"objects", Json::array({doc})}}, "built.json", scene);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("nest deeper than"), std::string::npos) << r.error;
  EXPECT_TRUE(scene->GetRootGameObjects().empty());
  // A template deep inside children counts towards the same limit.
  content.Write("templates/Tall.json", R"({"object":{"name":"Tall","children":[{"name":"T"}]}})");
  Json inner = Json{{"template", "Tall"}};
  // The wrappers make kMaxObjectDepth - 1 objects and Tall itself one more, which reaches the
  // limit. Its child T then goes past it, so the load fails only if the count carries on into the
  // template.
  for (int i = 0; i < SceneLoader::kMaxObjectDepth - 1; ++i) inner = Json{{"name", "N"}, {"children", Json::array({inner})}};
  r = SceneLoader::Build(Json{{"objects", Json::array({inner})}}, "built.json", scene);
  EXPECT_FALSE(r.ok);
  // A reasonable depth still loads.
  r = LoadText(R"({"objects":[)" + Repeat(R"({"name":"N","children":[)", 30) + Repeat("]}", 30) + "]}");
  EXPECT_TRUE(r.ok) << r.error;
}

TEST_F(HostileContentTest, FieldValuesOutsideTheirRangeAreRefused) {
  struct Case {
    std::string fields, expect;
  } cases[] = {
      {R"({"count":5000000000})", "Sample.count\": expected a whole number from -2147483648 to 2147483647"},
      {R"({"count":-2147483649})", "Sample.count\": expected a whole number"},
      {R"({"count":1e300})", "Sample.count\": expected a whole number"},
      {R"({"count":2.5})", "Sample.count\": expected a whole number"},
      {R"({"count":18446744073709551615})", "Sample.count\": expected a whole number"},
      {R"({"level":256})", "Sample.level\": expected a whole number from 0 to 255"},
      {R"({"level":-1})", "Sample.level\": expected a whole number from 0 to 255"},
      {R"({"speed":1e39})", "Sample.speed\": number 1e+39 is out of range"},
      {R"({"speed":-1e39})", "Sample.speed\": number -1e+39 is out of range"},
      {R"({"weights":[1,2,3.5e38]})", "Sample.weights\": [2]: number"},
      {R"({"look":-7})", "Sample.look\": no such value: -7"},
      {R"({"look":3})", "Sample.look\": no such value: 3"},
      {R"({"look":4294967297})", "Sample.look\": no such value"},
  };
  // The expected texts begin in the middle of the message; the check adds the object's name and
  // the opening quote in front. 18446744073709551615, the largest unsigned 64-bit number, is among
  // the values because it would turn into -1 if read as signed.
  for (const Case& c : cases) {
    auto r = LoadText(Field(c.fields));
    ASSERT_FALSE(r.ok) << c.fields;
    EXPECT_NE(r.error.find("object \"A\", field \"" + c.expect), std::string::npos) << c.fields << ": " << r.error;
  }
  // Pose vectors and layers as well.
  struct PoseCase {
    std::string entry, expect;
  } poses[] = {
      {R"("position":[1e39,0,0])", "field \"position\": number 1e+39 is out of range"},
      {R"("scale":[1,1,-4e38])", "field \"scale\": number"},
      {R"("layer":4294967304)", "field \"layer\": unknown layer 4294967304"},
  };
  // These keys belong to the object and not to a component, so the messages name them without a
  // type in front. Layer 4294967304 is 2^32 + 8 and would pass as layer 8 if cut to 32 bits.
  for (const PoseCase& p : poses) {
    auto r = LoadText(R"({"objects":[{"name":"A",)" + p.entry + "}]}");
    ASSERT_FALSE(r.ok) << p.entry;
    EXPECT_NE(r.error.find(p.expect), std::string::npos) << p.entry << ": " << r.error;
  }
  // The ends of each range, and whole numbers written as floats, still load.
  auto r = LoadText(Field(R"({"count":-2147483648,"level":255,"speed":3.4e38,"look":2,"weights":[2.0,-3.4e38]})"));
  ASSERT_TRUE(r.ok) << r.error;
  auto* s = world->FindByPath("A")->GetComponent<Sample>();
  EXPECT_EQ(s->count, -2147483648);
  EXPECT_EQ(s->level, 255);
  EXPECT_FLOAT_EQ(s->speed, 3.4e38f);
  EXPECT_EQ(s->look, Look::Matte);
  // A number with a point is accepted for an int as long as it is whole, in contrast to the 2.5
  // above.
  r = LoadText(Field(R"({"count":2147483647.0})"));
  EXPECT_TRUE(r.ok) << r.error;
}

TEST_F(HostileContentTest, HugeValuesAreCutShortInMessages) {
  // About two megabytes of text for one field. The message may quote only its beginning, or one
  // bad value would flood the log.
  std::string big = "[" + Repeat("1,", 1000000) + "1]";
  auto r = LoadText(R"({"objects":[{"name":"A","position":)" + big + "}]}");
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("field \"position\": expected [x,y,z], got [1,1,1"), std::string::npos) << r.error.substr(0, 200);
  EXPECT_LT(r.error.size(), 300u);
  // A text given for an enum takes a different route to its error than a list for a position, and
  // has to be shortened there too.
  r = LoadText(Field(R"({"look":")" + std::string(100000, 'x') + "\"}"));
  ASSERT_FALSE(r.ok);
  EXPECT_LT(r.error.size(), 300u);
}

TEST_F(HostileContentTest, NothingOutsideTheContentFolderIsRead) {
  namespace fs = std::filesystem;
  // A template file that exists, but outside the content folder.
  const fs::path outside = fs::path(content.Path("scenes")).parent_path().parent_path() / ("hoopwing-outside-" + std::to_string(getpid()));
  fs::create_directories(outside);
  std::ofstream(outside / "Evil.json") << R"({"object":{"name":"Evil"}})";
  // From templates/, the first .. leads to the content folder and the second to its parent, where
  // the outside folder lies. The path therefore leads to a real file, and the refusal cannot come
  // from the file being absent.
  const std::string up = "../../" + outside.filename().string() + "/Evil";
  // Three ways out: climbing from the start, an absolute path, and a climb hidden behind an
  // ordinary folder name.
  for (const std::string& name : {up, (outside / "Evil").string(), std::string("templates/../../x")}) {
    auto r = LoadText(R"({"objects":[{"template":")" + name + "\"}]}");
    ASSERT_FALSE(r.ok) << name;
    EXPECT_NE(r.error.find("must be a name under templates/"), std::string::npos) << r.error;
  }
  // A link inside the content folder that leads out of it is refused; one within it is followed.
  fs::create_symlink(outside / "Evil.json", content.Path("templates/Link.json"));
  // The name Link is acceptable in itself, so this refusal depends on where the link leads. The
  // scene's message says only that the template is not found; the reason goes to the log.
  auto r = LoadText(R"({"objects":[{"template":"Link"}]})");
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("template \"Link\" not found"), std::string::npos) << r.error;
  EXPECT_TRUE(log.ContainsSubstring("leads outside its content folder"));
  EXPECT_EQ(Paths::FindContent("templates/Link.json"), "");
  content.Write("templates/Real.json", R"({"object":{"name":"Real"}})");
  // The target is relative to the link's own folder, so it stays inside templates/.
  fs::create_symlink("Real.json", content.Path("templates/Alias.json"));
  r = LoadText(R"({"objects":[{"template":"Alias"}]})");
  EXPECT_TRUE(r.ok) << r.error;

  // Scene names in the build list.
  for (const std::string& name : {up, std::string("/etc/passwd"), std::string("")}) {
    // The first name is valid, so one bad entry is enough to refuse the whole list. An empty name
    // counts as bad as well.
    content.Write("scenes/build.json", R"({"scenes":["Case",")" + name + "\"]}");
    std::string error;
    EXPECT_FALSE(SceneManager::LoadBuildList(&error)) << name;
    EXPECT_NE(error.find("must be a name under scenes/"), std::string::npos) << error;
  }
  // This folder lies beside the temporary content folder and not in it, so it is removed by hand.
  fs::remove_all(outside);
}

// The folder has a name that ends in .json, so the loader must look at what the path is and not
// only at its name.
TEST_F(HostileContentTest, AFolderIsNotAFile) {
  std::filesystem::create_directories(content.Path("scenes/Dir.json"));
  auto r = SceneLoader::LoadFileInto(content.Path("scenes/Dir.json"), scene);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Dir.json: is a folder"), std::string::npos) << r.error;
}

// Only a whole part equal to .. counts as a step up: a..b is an ordinary name. Such a step is
// refused even where the path as a whole would stay inside, as in a/.. here.
TEST(SafeRelativePaths, TellPlainRelativePathsFromEscapes) {
  struct Case {
    const char* path;
    bool safe;
  } cases[] = {{"scenes/A.json", true}, {"a..b/c", true},  {"./a", true},      {"", false},
               {"/etc/passwd", false},  {"../a", false},   {"a/../../b", false}, {"a/..", false}};
  for (const Case& c : cases) EXPECT_EQ(Paths::IsSafeRelative(c.path), c.safe) << c.path;
}

TEST_F(HostileContentTest, ValuesOfTheWrongTypeEndInAnErrorNamingTheFileAndTheField) {
  // A template whose root name is not a text (21 bytes: {"object":{"name":5}}),
  // and bound calls whose parts are not what they must be.
  struct Case {
    const char* name;
    const char* templateText;  // written as templates/Odd.json when set
    const char* scene;
    const char* file;   // named in the error
    const char* field;  // named in the error
  };
  // NameObjectUsedByName gives the object a good name in the scene, yet the bad one in the
  // template must still be reported and not hidden by the override.
  const Case cases[] = {
      {"NameNumber", R"({"object":{"name":5}})", R"({"objects":[{"template":"Odd"}]})", "Odd.json", "name"},
      {"NameNull", R"({"object":{"name":null}})", R"({"objects":[{"template":"Odd"}]})", "Odd.json", "name"},
      {"NameList", R"({"object":{"name":[]}})", R"({"objects":[{"template":"Odd"}]})", "Odd.json", "name"},
      {"NameTrue", R"({"object":{"name":true}})", R"({"objects":[{"template":"Odd"}]})", "Odd.json", "name"},
      {"NameObjectUsedByName", R"({"object":{"name":{}}})", R"({"objects":[{"template":"Odd","name":"B"}]})",
       "Odd.json", "name"},
      {"CallComponentNumber", nullptr,
       R"({"objects":[{"name":"A","components":[{"type":"Sample","fields":{"onPress":[{"target":"A","op":"Ping","component":5}]}}]}]})",
       "Case.json", "Sample.onPress"},
      {"CallComponentList", nullptr,
       R"({"objects":[{"name":"A","components":[{"type":"Sample","fields":{"onPress":[{"target":"A","op":"Ping","component":["Sample"]}]}}]}]})",
       "Case.json", "Sample.onPress"},
      {"CallArgHuge", nullptr,
       R"({"objects":[{"name":"A","components":[{"type":"Sample","fields":{"onPress":[{"target":"A","op":"Ping","arg":99999999999}]}}]}]})",
       "Case.json", "Sample.onPress"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Odd.json is rewritten with new text from case to case, so a cached copy would make a later
    // case test an earlier text.
    SceneLoader::ClearTemplateCache();
    // Cases without a template text have their fault in the scene itself and do not use Odd.json.
    if (c.templateText) content.Write("templates/Odd.json", c.templateText);
    const BuildResult r = LoadText(c.scene);
    ASSERT_FALSE(r.ok);
    EXPECT_NE(r.error.find(c.file), std::string::npos) << r.error;
    // The opening quote makes sure the field is named as a field and the word is not merely found
    // in the wording of the message.
    EXPECT_NE(r.error.find(std::string("\"") + c.field), std::string::npos) << r.error;
  }
}

TEST_F(HostileContentTest, ContentOverTheSizeOrObjectCapsIsRefused) {
  // Objects: a template of 400 children used 300 times makes 120,000.
  std::string children;
  // The comma goes before each entry but the first, as JSON allows none after the last.
  for (int i = 0; i < 400; ++i) children += std::string(i ? "," : "") + R"({"name":"c"})";
  content.Write("templates/Row.json", R"({"object":{"name":"Row","children":[)" + children + "]}}");
  std::string rows;
  // Each use also adds the Row object itself, so the total is 300 * 401 = 120,300. The scene text
  // stays small, so the limit has to count objects after templates are expanded.
  for (int i = 0; i < 300; ++i) rows += std::string(i ? "," : "") + R"({"template":"Row"})";
  BuildResult r = LoadText(R"({"objects":[)" + rows + "]}");
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("more than " + std::to_string(SceneLoader::kMaxObjects) + " objects"), std::string::npos)
      << r.error;
  EXPECT_TRUE(scene->GetRootGameObjects().empty());

  // Bytes: a file past the read cap is refused before it is parsed.
  {
    std::ofstream big(content.Path("scenes/Case.json"));
    big << R"({"objects":[)";
    const std::string coin = R"({"name":"Coin","position":[1,2,3]},)";
    // Writes one entry more than fits under the cap. An entry is 35 bytes, so a cap of 100 would
    // give three of them, or 105 bytes.
    for (std::size_t n = 0; n * coin.size() <= kMaxReadBytes; ++n) big << coin;
    // A last entry without a comma keeps the text valid JSON, which leaves the size as the only
    // reason to refuse it.
    big << R"({"name":"Last"}]})";
  }
  r = SceneLoader::LoadFileInto(content.Path("scenes/Case.json"), scene);
  ASSERT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Case.json: too large"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace hw
