/*
 * Builds scene objects from JSON and checks what arrives in the world: field values, references,
 * call bindings, templates and error messages. BuildText parses literal text and passes it to
 * SceneLoader::Build with the fixture's scene. The result carries ok, error and roots, and a test
 * that needs Awake to have run passes the roots on to ActivateBuilt. Template tests write files
 * into a temporary content folder and instantiate them by name. Probe is the component under test,
 * registered once and shared by the whole group.
 */
#include <unistd.h>

#include "engine/scene/registry.h"
#include "engine/scene/scene_loader.h"
#include "tests/support/temp_content.h"
#include "tests/support/world_fixture.h"

namespace hw {
namespace {

enum class Mode { A = 0, B = 1 };

// Element type of Probe::entries. Its two members are registered with StructCodec in the fixture,
// which is how an object such as {"label":"x","price":5} becomes an Entry.
struct Entry {
  std::string label;
  int price = 0;
};

// Has one member for each kind of value the loader is tested on. The initial values matter:
// UnsetFieldsKeepTheirDefaults expects speed 1.5 and title "none" when the JSON leaves them out.
class Probe : public Component {
 public:
  int count = 3;
  float speed = 1.5f;
  bool flag = false;
  std::string title = "none";
  Vec3 offset{};
  Color tint = Color::White();
  Mode mode = Mode::A;
  std::vector<int> numbers;
  std::vector<Entry> entries;
  Ref<GameObject> target;
  Ref<Probe> other;
  CallList onPress;
  // Neither counter is registered as a field. They change through Awake and the two bound ops, so
  // a test can read them as proof of calls made.
  int awakeCount = 0;
  int hits = 0;
  void Awake() override { ++awakeCount; }
  void Hit() { ++hits; }
  void Add(int n) { hits += n; }
};

class LoaderTest : public test::WorldTest {
 protected:
  LoaderTest() {
    // gtest constructs the fixture anew for each test, while the registrations are made through
    // static calls and outlast it. The flag keeps them from being made a second time.
    static bool registered = false;
    if (!registered) {
      registered = true;
      StructCodec<Entry>::Field("label", &Entry::label);
      StructCodec<Entry>::Field("price", &Entry::price);
      Registry::Register<Probe>("Probe")
          .Field("count", &Probe::count)
          .Field("speed", &Probe::speed)
          .Field("flag", &Probe::flag)
          .Field("title", &Probe::title)
          .Field("offset", &Probe::offset)
          .Field("tint", &Probe::tint)
          .Field("mode", &Probe::mode)
          .Field("numbers", &Probe::numbers)
          .Field("entries", &Probe::entries)
          .Field("target", &Probe::target)
          .Field("other", &Probe::other)
          .Field("onPress", &Probe::onPress)
          .Op("Hit", &Probe::Hit)
          .Op("Add", &Probe::Add);
    }
  }
  // "test.json" is just the label that error messages begin with; the objects come from the text
  // argument.
  BuildResult BuildText(const std::string& text) { return SceneLoader::Build(Json::parse(text), "test.json", scene); }
  test::TempContent content;
};

TEST_F(LoaderTest, FieldsReferencesAndBindingsAreRead) {
  auto r = BuildText(R"({"objects":[
    {"name":"A","tag":"Player","layer":"Obstacle","position":[1,2,3],"components":[
      {"type":"Probe","fields":{"count":7,"speed":2.25,"flag":true,"title":"hi","offset":[1,0,-1],
        "tint":"#FF000080","mode":1,"numbers":[1,2],"entries":[{"label":"x","price":5}],
        "target":{"ref":"B/C"},"other":{"ref":"B/C","component":"Probe"},
        "onPress":[{"target":"B/C","op":"Add","arg":4},{"target":"B/C","op":"Hit"}]}}]},
    {"name":"B","children":[{"name":"C","components":[{"type":"Probe"}]}]}]})");
  ASSERT_TRUE(r.ok) << r.error;
  // Awake has run once on each Probe checked after this call. FindByPath does not depend on it:
  // the defaults test looks up "A" straight after building.
  world->ActivateBuilt(r.roots);
  GameObject* a = world->FindByPath("A");
  auto* p = a->GetComponent<Probe>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->count, 7);
  EXPECT_FLOAT_EQ(p->speed, 2.25f);
  EXPECT_TRUE(p->flag);
  EXPECT_EQ(p->title, "hi");
  EXPECT_EQ(p->offset, Vec3(1, 0, -1));
  // The last two hex digits of "#FF000080" are alpha: 0x80 is 128, and 128/255 is about 0.502.
  EXPECT_NEAR(p->tint.a, 128.0f / 255.0f, 1e-6);
  EXPECT_EQ(p->mode, Mode::B);
  EXPECT_EQ(p->numbers, (std::vector<int>{1, 2}));
  ASSERT_EQ(p->entries.size(), 1u);
  EXPECT_EQ(p->entries[0].price, 5);
  EXPECT_EQ(a->tag(), "Player");
  // The JSON gives the layer by name; "Obstacle" resolves to number 8.
  EXPECT_EQ(a->layer(), 8);
  GameObject* c = world->FindByPath("B/C");
  // "A" is listed before "B", so its references point at objects that come later in the same text.
  // They must still resolve.
  EXPECT_EQ(p->target.Get(), c);
  EXPECT_EQ(p->other.Get(), c->GetComponent<Probe>());
  p->onPress.Invoke();
  // One Invoke runs both bindings on C's Probe: Add with arg 4, then Hit for 1 more, making 5.
  EXPECT_EQ(c->GetComponent<Probe>()->hits, 5);
  EXPECT_EQ(p->awakeCount, 1);
}

TEST_F(LoaderTest, UnsetFieldsKeepTheirDefaults) {
  auto r = BuildText(R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"count":1}}]}]})");
  ASSERT_TRUE(r.ok) << r.error;
  auto* p = world->FindByPath("A")->GetComponent<Probe>();
  EXPECT_FLOAT_EQ(p->speed, 1.5f);
  EXPECT_EQ(p->title, "none");
}

// Each bad file is refused whole; the message names the file, the object path and the field.
TEST_F(LoaderTest, BadFilesAreRefusedWholeWithWhereAndWhat) {
  // Pairs a faulty scene with a piece of the message it must give. The match is by substring, so
  // most cases leave out the leading file name and the first one covers it.
  struct Case {
    const char* text;
    const char* expect;
  } cases[] = {
      {R"({"objects":[{"name":"A","children":[{"name":"B","components":[{"type":"Probe","fields":{"count":"x"}}]}]}]})",
       "test.json: object \"A/B\", field \"Probe.count\": expected a number"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"cuont":1}}]}]})",
       "object \"A\", field \"Probe.cuont\": no such field"},
      {R"({"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "object \"A\": unknown component type \"Nope\""},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"target":{"ref":"Missing"}}}]}]})",
       "object \"A\", field \"Probe.target\": reference \"Missing\" names no object"},
      {R"({"objects":[{"name":"A","components":[{"type":"Probe","fields":{"onPress":[{"target":"A","op":"Fly"}]}}]}]})",
       "field \"Probe.onPress\": no component on \"A\" offers \"Fly\""},
      {R"({"objects":[{"name":"A","layer":"NoSuchLayer"}]})", "object \"A\": field \"layer\""},
      {R"({"objects":[{"name":"A","position":[1,"2",3]}]})", "object \"A\": field \"position\""},
      {R"({"objects":[{"noname":true}]})", "needs a \"name\""},
      {R"({"objects":[{"name":"A","template":"Absent"}]})", "template \"Absent\" not found"},
  };
  for (const auto& c : cases) {
    // Counted anew for each case, so a root object left behind is blamed on the text that left it.
    size_t before = scene->GetRootGameObjects().size();
    auto r = BuildText(c.text);
    EXPECT_FALSE(r.ok) << c.text;
    EXPECT_NE(r.error.find(c.expect), std::string::npos) << r.error;
    EXPECT_EQ(scene->GetRootGameObjects().size(), before) << "half-built objects left by " << c.text;
  }
}

// The entry renames the template's root from "Gate" to "Gate1", yet the template's inner reference
// is written as "Gate/Flag". It has to end at Gate1/Flag, so inner paths follow the template's own
// names and not the name given by the entry.
TEST_F(LoaderTest, TemplatesWithOverridesAndInstantiateRemapsInnerReferences) {
  content.Write("templates/Gate.json", R"({"name":"Gate","children":[
      {"name":"Post","components":[{"type":"Probe","fields":{"count":2,"target":{"ref":"Gate/Flag"}}}]},
      {"name":"Flag"}]})");
  auto r = BuildText(R"({"objects":[{"template":"Gate","name":"Gate1","position":[5,0,0],
      "children":[{"name":"Extra"}]}]})");
  ASSERT_TRUE(r.ok) << r.error;
  world->ActivateBuilt(r.roots);
  GameObject* gate = world->FindByPath("Gate1");
  ASSERT_NE(gate, nullptr);
  EXPECT_EQ(gate->transform()->position(), Vec3(5, 0, 0));
  EXPECT_NE(world->FindByPath("Gate1/Extra"), nullptr);
  auto* post = world->FindByPath("Gate1/Post")->GetComponent<Probe>();
  EXPECT_EQ(post->target.Get(), world->FindByPath("Gate1/Flag"));

  // Copying a live object appends "(Clone)" to its name, whereas InstantiateTemplate below keeps
  // the template's name. The copy is already awake on return, without a call to ActivateBuilt
  // here.
  GameObject* copy = Instantiate(gate, {20, 0, 0}, Quat::Identity());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->name(), "Gate1(Clone)");
  auto* copyPost = copy->transform()->Find("Post")->gameObject()->GetComponent<Probe>();
  EXPECT_EQ(copyPost->count, 2);
  EXPECT_EQ(copyPost->awakeCount, 1);
  // The target must be the copy's own Flag. If it still pointed at Gate1/Flag, the two gates would
  // share an object.
  EXPECT_EQ(copyPost->target.Get(), copy->transform()->Find("Flag")->gameObject());
  EXPECT_EQ(copy->transform()->position(), Vec3(20, 0, 0));

  GameObject* fromTemplate = InstantiateTemplate("Gate");
  ASSERT_NE(fromTemplate, nullptr);
  EXPECT_EQ(fromTemplate->name(), "Gate");
}

TEST_F(LoaderTest, ATemplateComesFromTheContentFolderInForceAndItsFileAsItIsNow) {
  // The child's name is what tells the versions of Gate.json apart, so reading it back shows which
  // file an instance was built from.
  auto childOf = [](const char* name) { return std::string(R"({"name":"Gate","children":[{"name":")") + name + "\"}]}"; };
  // Returns an empty string when there is no instance or it has no child, so a failed load shows
  // up as a mismatch instead of a crash.
  auto firstChild = [] {
    GameObject* g = InstantiateTemplate("Gate");
    return g && g->transform()->childCount() ? g->transform()->GetChild(0)->gameObject()->name() : std::string();
  };
  content.Write("templates/Gate.json", childOf("Old"));
  EXPECT_EQ(firstChild(), "Old");
  {
    // While this object lives, its folder is the one templates come from. When the block ends, the
    // first folder is in force again and "Old" is expected once more.
    test::TempContent other;  // another folder, the same template name
    other.Write("templates/Gate.json", childOf("Other"));
    EXPECT_EQ(firstChild(), "Other");
  }
  EXPECT_EQ(firstChild(), "Old");
  content.Write("templates/Gate.json", childOf("New"));
  namespace fs = std::filesystem;
  // Moves the write time two seconds ahead, so it differs from the first version's even where the
  // file system keeps whole seconds.
  fs::last_write_time(content.Path("templates/Gate.json"), fs::file_time_type::clock::now() + std::chrono::seconds(2));
  EXPECT_EQ(firstChild(), "New");
  // Rewritten within the file system's time resolution (the browser's keeps seconds):
  // the same time, another size.
  const auto written = fs::last_write_time(content.Path("templates/Gate.json"));
  // "Newer" makes the file two bytes longer than "New" did. With the time set back on the next
  // line, size is the difference left to notice.
  content.Write("templates/Gate.json", childOf("Newer"));
  fs::last_write_time(content.Path("templates/Gate.json"), written);
  EXPECT_EQ(firstChild(), "Newer");
}

// Both failures come back in the result with their own message: text that breaks off inside the
// array, and a file that was not written.
TEST_F(LoaderTest, UnreadableOrBrokenJsonFile) {
  content.Write("scenes/Broken.json", "{\"objects\": [");
  auto r = SceneLoader::LoadFileInto(content.Path("scenes/Broken.json"), scene);
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("Broken.json: not valid JSON"), std::string::npos) << r.error;
  r = SceneLoader::LoadFileInto(content.Path("scenes/None.json"), scene);
  EXPECT_NE(r.error.find("cannot be opened"), std::string::npos);
}

}  // namespace
}  // namespace hw
