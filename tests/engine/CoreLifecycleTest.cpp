// Component lifecycle and frame order: when the World creates, starts and steps components,
// what activity means through a hierarchy, and how run-time copies of templates join in.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "backends/headless/HeadlessBackend.h"
#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Runner.h"
#include "engine/World.h"

namespace engine {
namespace {

using Events = std::vector<std::string>;

// Counts every hook it gets and, when given a journal, writes "<label>.<hook>" to it.
// Hooks can be given behaviour per test.
class Probe : public Component {
  // Opts the kind in to being copied by World::Instantiate. Fixed below has no such line, and its
  // component is absent from the copied object.
  VX_COPYABLE_COMPONENT(Probe)
 public:
  // With no arguments a probe only counts; Note writes nothing while the journal is null.
  explicit Probe(std::string name = "", Events* events = nullptr)
      : label(std::move(name)), journal(events) {}
  // A copy counts its own hooks.
  Probe(const Probe& other)
      : Component(other),
        label(other.label + "'"),
        journal(other.journal),
        onCreate(other.onCreate) {}

  std::string label;
  // Borrowed from the test, and shared by a probe and its copies. The vector must outlive the last
  // hook that writes to it.
  Events* journal;
  // The copy constructor leaves these out, so a copy starts from zero whatever its template has
  // already counted.
  int creates = 0, starts = 0, updates = 0, lates = 0, guis = 0;
  // Only onCreate travels with a copy; a copy's onStart and onUpdate are empty. Each callback
  // receives the probe whose hook ran, so a copied onCreate acts on the copy and not on the
  // template it was written for.
  std::function<void(Probe&)> onCreate, onStart, onUpdate;

 protected:
  // The count and the journal entry come before the callback, so a callback finds its own hook
  // already recorded, and whatever it triggers is journalled after it.
  void OnCreate() override {
    ++creates;
    Note("create");
    if (onCreate) onCreate(*this);
  }
  void OnStart() override {
    ++starts;
    Note("start");
    if (onStart) onStart(*this);
  }
  void OnUpdate() override {
    ++updates;
    Note("update");
    if (onUpdate) onUpdate(*this);
  }
  void OnLateUpdate() override {
    ++lates;
    Note("late");
  }
  void OnGui() override {
    ++guis;
    Note("gui");
  }

 private:
  // Joins label and hook: the copy of a probe labelled "t" writes "t'.create", which tells its
  // entries from the template's.
  void Note(const char* hook) {
    if (journal) journal->push_back(label + "." + hook);
  }
};

// Distinct kinds for frame-order tests.
template <int K>
class KindProbe : public Probe {
 public:
  using Probe::Probe;
};

// A component templates cannot copy.
class Fixed : public Component {};

// A snapshot of all five counters, so one comparison checks that the expected hooks ran and that
// no others did. {1, 0, 0, 0, 0} means created but never started or stepped.
struct Counts {
  int creates, starts, updates, lates, guis;
  friend bool operator==(const Counts&, const Counts&) = default;
};
Counts Of(const Probe& p) { return {p.creates, p.starts, p.updates, p.lates, p.guis}; }
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Counts. Failures then print named counters.
void PrintTo(const Counts& c, std::ostream* os) {
  *os << "{create " << c.creates << ", start " << c.starts << ", update " << c.updates << ", late "
      << c.lates << ", gui " << c.guis << "}";
}

// A missing entry gives -1, which compares as earlier than any real position. Check that both
// entries exist before comparing their order.
std::ptrdiff_t IndexOf(const Events& e, const std::string& what) {
  auto it = std::find(e.begin(), e.end(), what);
  return it == e.end() ? -1 : it - e.begin();
}

TEST(CoreLifecycleTest, CreatesAtLoadAndStepsOnlyWhileEnabledAndActive) {
  World world;
  GameObject& root = world.CreateObject("root");
  Probe& live = root.AddComponent<Probe>();
  GameObject& off = world.CreateObject("off");
  off.SetActive(false);
  Probe& onOff = off.AddComponent<Probe>();
  // The child is never switched off itself; it is held back only by its parent.
  GameObject& child = world.CreateObject("child", &off);
  Probe& underOff = child.AddComponent<Probe>();
  Probe& disabled = root.AddComponent<Probe>();
  disabled.SetEnabled(false);

  // Adding a component does not run OnCreate while the world is still loading; FinishLoading does
  // that for all of them together.
  for (Probe* p : {&live, &onOff, &underOff, &disabled}) EXPECT_EQ(p->creates, 0);
  world.FinishLoading();
  // Creation ignores both switches: the inactive, the inherited inactive and the disabled probe
  // are all created, and none is started yet.
  for (Probe* p : {&live, &onOff, &underOff, &disabled}) EXPECT_EQ(Of(*p), (Counts{1, 0, 0, 0, 0}));

  world.Frame();
  world.Frame();
  // Two frames give one start and two rounds of each pass, so the first update falls in the same
  // frame as the start.
  EXPECT_EQ(Of(live), (Counts{1, 1, 2, 2, 2}));
  for (Probe* p : {&onOff, &underOff, &disabled}) EXPECT_EQ(Of(*p), (Counts{1, 0, 0, 0, 0}));

  // Switching on starts them on the next frame and steps them from then on.
  off.SetActive(true);
  disabled.SetEnabled(true);
  world.Frame();
  for (Probe* p : {&onOff, &underOff, &disabled}) EXPECT_EQ(Of(*p), (Counts{1, 1, 1, 1, 1}));

  // Off again: no steps; back on: steps resume and nothing starts twice.
  off.SetActive(false);
  disabled.SetEnabled(false);
  world.Frame();
  world.Frame();
  for (Probe* p : {&onOff, &underOff, &disabled}) EXPECT_EQ(Of(*p), (Counts{1, 1, 1, 1, 1}));
  off.SetActive(true);
  disabled.SetEnabled(true);
  world.Frame();
  // One round from before the pause plus one from this frame makes 2, and starts stays at 1.
  for (Probe* p : {&onOff, &underOff, &disabled}) EXPECT_EQ(Of(*p), (Counts{1, 1, 2, 2, 2}));
  // The live probe ran through every frame so far: 2 + 1 + 2 + 1 = 6.
  EXPECT_EQ(Of(live), (Counts{1, 1, 6, 6, 6}));
}

TEST(CoreLifecycleTest, StartComesBeforeTheFirstUpdateEvenWhenSwitchedOnMidFrame) {
  World world;
  Events events;
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  Probe& first = a.AddComponent<Probe>("first", &events);
  Probe& later = b.AddComponent<Probe>("later", &events);
  b.SetActive(false);
  // Switched on during the update pass, after its own slot would have run.
  first.onUpdate = [&](Probe&) { b.SetActive(true); };
  world.FinishLoading();
  world.Frame();
  // This frame's start pass was over when b was switched on. The probe has to sit out the frame
  // although it is now active, because stepping it would put an update before its start.
  EXPECT_EQ(later.updates, 0);
  EXPECT_EQ(later.starts, 0);
  world.Frame();
  // One late and one gui after two frames show that the first frame's later passes skipped the
  // unstarted probe as well.
  EXPECT_EQ(Of(later), (Counts{1, 1, 1, 1, 1}));
  EXPECT_LT(IndexOf(events, "later.start"), IndexOf(events, "later.update"));
}

TEST(CoreLifecycleTest, ComponentSwitchedOnByAnotherStartStartsTheSameFrame) {
  World world;
  GameObject& a = world.CreateObject("a");
  GameObject& b = world.CreateObject("b");
  GameObject& c = world.CreateObject("c");
  Probe& switcher = c.AddComponent<Probe>();  // created last, so it starts after the others' slots
  Probe& byEnable = a.AddComponent<Probe>();
  Probe& byActivate = b.AddComponent<Probe>();
  byEnable.SetEnabled(false);
  b.SetActive(false);
  // Covers both ways of becoming eligible during the start pass: the component's own switch and
  // its object's.
  switcher.onStart = [&](Probe&) {
    byEnable.SetEnabled(true);
    b.SetActive(true);
  };
  world.FinishLoading();
  world.Frame();
  // Full counts after a single frame mean the start pass also picks up components that become
  // eligible while it runs, so they join the update of that same frame.
  EXPECT_EQ(Of(byEnable), (Counts{1, 1, 1, 1, 1}));
  EXPECT_EQ(Of(byActivate), (Counts{1, 1, 1, 1, 1}));
}

TEST(CoreLifecycleTest, ActiveInHierarchyNeedsEveryAncestor) {
  World world;
  GameObject& top = world.CreateObject("top");
  GameObject& mid = world.CreateObject("mid", &top);
  GameObject& leaf = world.CreateObject("leaf", &mid);
  GameObject& other = world.CreateObject("other");

  top.SetActive(false);
  for (GameObject* g : {&mid, &leaf}) {
    // Switching a parent off leaves the children's own flags alone; only the answer for the
    // hierarchy changes.
    EXPECT_TRUE(g->activeSelf()) << g->name();
    EXPECT_FALSE(g->activeInHierarchy()) << g->name();
  }
  mid.SetActive(false);
  top.SetActive(true);
  EXPECT_TRUE(top.activeInHierarchy());
  EXPECT_FALSE(mid.activeInHierarchy());
  EXPECT_TRUE(leaf.activeSelf());
  // The top is active again, but one inactive ancestor, mid, is enough to keep the leaf inactive.
  EXPECT_FALSE(leaf.activeInHierarchy());

  // Moving under an active object is enough for the leaf; moving back takes it away again.
  leaf.transform().SetParent(&other.transform());
  EXPECT_TRUE(leaf.activeInHierarchy());
  leaf.transform().SetParent(&mid.transform());
  EXPECT_FALSE(leaf.activeInHierarchy());
  mid.SetActive(true);
  EXPECT_TRUE(leaf.activeInHierarchy());
}

TEST(CoreLifecycleTest, ParentingUnderOwnDescendantIsRefused) {
  // Must exist before the refused calls, so that the errors they log are there to be checked.
  log::Capture capture;
  World world;
  GameObject& top = world.CreateObject("top");
  GameObject& mid = world.CreateObject("mid", &top);
  GameObject& leaf = world.CreateObject("leaf", &mid);
  // The leaf is top's grandchild, so this link would close the loop top, mid, leaf, top. The next
  // call tries the shortest loop, an object under itself.
  top.transform().SetParent(&leaf.transform());
  top.transform().SetParent(&top.transform());
  // A refused call leaves the old links as they were, both upwards and downwards.
  EXPECT_EQ(top.transform().parent(), nullptr);
  EXPECT_EQ(leaf.transform().parent(), &mid.transform());
  ASSERT_EQ(top.transform().children().size(), 1u);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "top"));
  // The hierarchy still works (a cycle would hang these).
  top.SetActive(false);
  EXPECT_FALSE(leaf.activeInHierarchy());
  top.transform().SetLocalPosition({1, 2, 3});
  // Mid and leaf have no offset of their own, so the leaf's height is top's 2.
  EXPECT_NEAR(leaf.transform().position().y, 2.0f, 1e-6f);
}

TEST(CoreLifecycleTest, RunTimeCopiesAreCreatedAtOnceAndStartOnTheNextPass) {
  log::Capture capture;
  World world;
  GameObject& holder = world.CreateObject("templates");
  // An inactive holder is what makes its children templates: they are created at load but never
  // started or stepped.
  holder.SetActive(false);
  GameObject& tmpl = world.CreateObject("cell", &holder);
  tmpl.SetTag("Pixel");
  tmpl.SetLayer(4);
  tmpl.transform().SetLocalPosition({1, 2, 3});
  Probe& tmplProbe = tmpl.AddComponent<Probe>("cell");
  tmpl.AddComponent<Fixed>();
  GameObject& tmplChild = world.CreateObject("edge", &tmpl);
  tmplChild.AddComponent<Probe>("edge");
  // What a component sees of its tree when it is created: a copy must see the whole copy.
  std::vector<std::size_t> probesSeenAtCreate;
  // Set before FinishLoading, so it runs once for the template and, copied along, once more for
  // the copy.
  tmplProbe.onCreate = [&](Probe& p) {
    probesSeenAtCreate.push_back(p.gameObject().GetComponentsInChildren<Probe>(true).size());
  };
  GameObject& board = world.CreateObject("board");
  world.FinishLoading();
  world.Frame();
  EXPECT_EQ(tmplProbe.starts, 0);

  GameObject& copy = world.Instantiate(tmpl, &holder);
  EXPECT_NE(&copy, &tmpl);
  EXPECT_EQ(copy.name(), "cell");
  EXPECT_EQ(copy.tag(), "Pixel");
  EXPECT_EQ(copy.layer(), 4);
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
  ASSERT_EQ(copy.transform().children().size(), 1u);
  GameObject& copyChild = copy.transform().children()[0]->gameObject();
  EXPECT_EQ(copyChild.name(), "edge");
  Probe* copyProbe = copy.GetComponent<Probe>();
  Probe* copyChildProbe = copyChild.GetComponent<Probe>();
  // Stops the test here if either probe is missing, since both are dereferenced below.
  ASSERT_TRUE(copyProbe && copyChildProbe);
  EXPECT_NE(copyProbe, &tmplProbe);
  EXPECT_EQ(copy.GetComponent<Fixed>(), nullptr);
  EXPECT_TRUE(capture.Contains(log::Level::Error, "cell"));
  // The first 2 comes from the template at load, the second from the copy. Had the copy's root
  // been created before its child was in place, the second would be 1. The child's probe has no
  // callback and adds no entry.
  EXPECT_EQ(probesSeenAtCreate, (std::vector<std::size_t>{2, 2}));

  // Created at once, but under the inactive holder: neither active nor started.
  EXPECT_EQ(Of(*copyProbe), (Counts{1, 0, 0, 0, 0}));
  EXPECT_EQ(Of(*copyChildProbe), (Counts{1, 0, 0, 0, 0}));
  EXPECT_TRUE(copy.activeSelf());
  EXPECT_FALSE(copy.activeInHierarchy());
  world.Frame();
  EXPECT_EQ(copyProbe->starts, 0);

  copy.transform().SetParent(&board.transform());
  EXPECT_TRUE(copy.activeInHierarchy());
  EXPECT_TRUE(copyChild.activeInHierarchy());
  // Moving under an active parent makes the copy eligible but runs no hook by itself; the next
  // frame's start pass does.
  EXPECT_EQ(copyProbe->starts, 0);
  world.Frame();
  EXPECT_EQ(Of(*copyProbe), (Counts{1, 1, 1, 1, 1}));
  EXPECT_EQ(Of(*copyChildProbe), (Counts{1, 1, 1, 1, 1}));
  EXPECT_EQ(Of(tmplProbe), (Counts{1, 0, 0, 0, 0}));
}

TEST(CoreLifecycleTest, CopiesMadeDuringUpdateStartOnTheNextFrame) {
  World world;
  Events events;
  GameObject& holder = world.CreateObject("templates");
  holder.SetActive(false);
  GameObject& tmpl = world.CreateObject("t", &holder);
  tmpl.AddComponent<Probe>("t", &events);
  GameObject& spawner = world.CreateObject("spawner");
  Probe& spawn = spawner.AddComponent<Probe>();
  Probe* made = nullptr;
  spawn.onUpdate = [&](Probe&) {
    // The spawner updates every frame, so the check limits it to one copy.
    if (!made) made = world.Instantiate(tmpl, &spawner).GetComponent<Probe>();
  };
  world.FinishLoading();
  world.Frame();
  ASSERT_NE(made, nullptr);
  // OnCreate ran inside Instantiate. The rest of this frame, late update and GUI included, passes
  // the copy by.
  EXPECT_EQ(Of(*made), (Counts{1, 0, 0, 0, 0}));
  world.Frame();
  EXPECT_EQ(Of(*made), (Counts{1, 1, 1, 1, 1}));
  EXPECT_EQ(events,
            (Events{"t.create", "t'.create", "t'.start", "t'.update", "t'.late", "t'.gui"}));
}

// Frame order: kinds ordered by SetFrameOrder (lower first, ties by creation), the same for
// starts and every pass; all updates, then tasks, then timers, then late updates, then GUI.
Task Journal(TaskScheduler& tasks, Events& events, int frames) {
  // The wait comes before the entry, so starting the task writes nothing and each resume writes
  // one "task".
  for (int i = 0; i < frames; ++i) {
    co_await tasks.NextFrame();
    events.push_back("task");
  }
}

TEST(CoreLifecycleTest, FrameOrderRulesStartsAndEveryPass) {
  World world;
  // The third kind is given no order and is expected between -5 and 10.
  world.SetFrameOrder<KindProbe<1>>(10);
  world.SetFrameOrder<KindProbe<2>>(-5);
  Events events;
  auto& o = world.CreateObject("o");
  // The probes are added in an order that differs from the expected one, so creation order alone
  // could not pass the test.
  o.AddComponent<KindProbe<1>>("p1a", &events);
  o.AddComponent<KindProbe<2>>("m5a", &events);
  world.CreateObject("o2").AddComponent<KindProbe<3>>("z", &events);
  world.CreateObject("o3").AddComponent<KindProbe<1>>("p1b", &events);
  world.CreateObject("o4").AddComponent<KindProbe<2>>("m5b", &events);
  const std::vector<std::string> order{"m5a", "m5b", "z", "p1a", "p1b"};

  backends::HeadlessBackend backend({64, 64}, 0.25);
  Runner runner(world, backend);
  world.FinishLoading();
  world.tasks().Start(Journal(world.tasks(), events, 100));
  world.timers().Every(0.0f, 0.0f, 0.25f, [&] { events.push_back("timer"); });
  // Drops the "create" entries written by FinishLoading, leaving only what the frame itself adds.
  events.clear();
  ASSERT_TRUE(runner.Step({}));

  Events want;
  // The hook is the outer loop: all five starts come before the first update, not a start and an
  // update per component.
  for (const char* hook : {"start", "update"})
    for (const auto& o2 : order) want.push_back(o2 + "." + hook);
  want.push_back("task");
  want.push_back("timer");
  for (const char* hook : {"late", "gui"})
    for (const auto& o2 : order) want.push_back(o2 + "." + hook);
  EXPECT_EQ(events, want);

  // Later frames keep the order, without starts.
  events.clear();
  ASSERT_TRUE(runner.Step({}));
  // The first five entries are the starts. Removing them leaves 17 of 22: five each for update,
  // late and gui, plus the task and the timer.
  want.erase(want.begin(), want.begin() + static_cast<std::ptrdiff_t>(order.size()));
  EXPECT_EQ(events, want);
}

}  // namespace
}  // namespace engine
