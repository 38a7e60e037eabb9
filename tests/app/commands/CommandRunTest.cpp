// How a command of the table acts, against a context filled in by hand: a gated command waits
// for the gate and then clicks and acts, an ungated one at once and never asks the gate (the
// `gated` column is what decides, whatever the action); a disabled command clicks but does
// not act; a silent one acts without the click; and every run that acted says so once.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/commands/Commands.h"

using app::CommandContext;
using app::CommandId;
using app::CommandInfo;
using app::Commands;

namespace {

// What the runs did, in order: "gate", "click", "act", "told".
std::vector<std::string> events;
bool enabledNow = true;

void Act(CommandContext&) { events.push_back("act"); }
bool IsEnabled(const CommandContext&) { return enabledNow; }

CommandInfo Row(bool gated, bool clicks = true) {
  CommandInfo c{CommandId::Menu, "Test", "buttonTest", "menu", {}, gated};
  c.action = Act;
  c.enabled = IsEnabled;
  c.clicks = clicks;
  return c;
}

struct Fixture {
  Fixture() {
    events.clear();
    enabledNow = true;
    context.gate = [this](std::function<void()> followUp) {
      events.push_back("gate");
      waiting.push_back(std::move(followUp));
    };
    context.click = [] { events.push_back("click"); };
    context.acted = [] { events.push_back("told"); };
  }
  CommandContext context;
  std::vector<std::function<void()>> waiting;
};

using Events = std::vector<std::string>;

}  // namespace

TEST(CommandRun, AGatedCommandWaitsForTheGateAndAnUngatedOneActsAtOnce) {
  {
    Fixture f;
    const CommandInfo gated = Row(true);  // a gated run holds on to its entry
    Commands::Run(gated, f.context);
    EXPECT_EQ(events, Events{"gate"}) << "nothing before the gate lets it through";
    ASSERT_EQ(f.waiting.size(), 1u);
    f.waiting.front()();
    EXPECT_EQ(events, (Events{"gate", "click", "act", "told"}));
  }
  {
    Fixture f;
    Commands::Run(Row(false), f.context);
    EXPECT_EQ(events, (Events{"click", "act", "told"})) << "the gate is not asked";
    EXPECT_TRUE(f.waiting.empty());
  }
  {
    // No gate in the context (a scene without adverts): a gated command acts at once.
    Fixture f;
    f.context.gate = nullptr;
    Commands::Run(Row(true), f.context);
    EXPECT_EQ(events, (Events{"click", "act", "told"}));
  }
}

TEST(CommandRun, EnabledIsReadWhenTheCommandActsAndSilentCommandsDoNotClick) {
  Fixture f;
  enabledNow = false;
  Commands::Run(Row(false), f.context);
  EXPECT_EQ(events, (Events{"click", "told"})) << "a disabled command clicks, does nothing";

  // Disabled when clicked, enabled by the time the advert closes: it acts.
  events.clear();
  const CommandInfo gated = Row(true);
  Commands::Run(gated, f.context);
  enabledNow = true;
  f.waiting.back()();
  EXPECT_EQ(events, (Events{"gate", "click", "act", "told"}));

  events.clear();
  Commands::Run(Row(false, false), f.context);
  EXPECT_EQ(events, (Events{"act", "told"}));
}

TEST(CommandRun, TheTableGatesWhatOpensAScreenOrSelectsAToolAndNothingElse) {
  // The rows as users know them: each gated command opens a screen, selects a tool or
  // switches the clothing layer or the mirror; each at-once one does not.
  using C = CommandId;
  const std::vector<C> gated = {C::Rotate, C::Pencil, C::Bucket, C::Dropper, C::Eraser,
                                C::Shade,  C::Color,  C::Mirror, C::New,     C::Save,
                                C::Body,   C::Clothing, C::Menu};
  for (const CommandInfo& c : Commands::All()) {
    const bool want = std::find(gated.begin(), gated.end(), c.id) != gated.end();
    EXPECT_EQ(c.gated, want) << c.label;
    EXPECT_TRUE((c.tool != nullptr) != (c.action != nullptr)) << c.label << ": a tool or an action";
    EXPECT_EQ(c.tool != nullptr, c.style == app::ButtonStyle::Tool) << c.label;
  }
  // With nothing built behind the context, every command runs without a fault.
  Fixture f;
  for (const CommandInfo& c : Commands::All()) Commands::Run(c, f.context);
  for (auto& followUp : f.waiting) followUp();
  for (const CommandInfo& c : Commands::All()) {
    EXPECT_FALSE(c.Checked(f.context)) << c.label;
  }
}
