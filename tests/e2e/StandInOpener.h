#pragma once
// A stand-in for the desktop's xdg-open, first on PATH for as long as it lives: the app
// inherits the test's environment, so the addresses it opens land in a file of the test's
// (one argument a line) instead of a browser.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>

#include "AppSession.h"

namespace e2e {

class StandInOpener {
 public:
  // Installs the script below `dir`; ok() says whether that worked.
  explicit StandInOpener(const std::filesystem::path& dir) : opened_(dir / "opened.txt") {
    const std::filesystem::path bin = dir / "bin";
    std::filesystem::create_directories(bin);
    const std::filesystem::path script = bin / "xdg-open";
    {
      std::ofstream out(script);
      // Written aside and renamed, so a reader never sees half of it.
      out << "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" << opened_.string() << ".tmp' && mv '"
          << opened_.string() << ".tmp' '" << opened_.string() << "'\n";
    }
    const char* path = std::getenv("PATH");
    hadPath_ = path != nullptr;
    oldPath_ = path ? path : "";
    ok_ = chmod(script.c_str(), 0755) == 0 &&
          setenv("PATH", (bin.string() + ":" + oldPath_).c_str(), 1) == 0;
  }
  ~StandInOpener() {
    if (hadPath_)
      setenv("PATH", oldPath_.c_str(), 1);
    else
      unsetenv("PATH");
  }
  StandInOpener(const StandInOpener&) = delete;
  StandInOpener& operator=(const StandInOpener&) = delete;

  bool ok() const { return ok_; }
  bool AnythingOpened() const { return std::filesystem::exists(opened_); }
  // What the stand-in was given, once it has run (empty after 20 s without).
  std::string WaitForOpened() const {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + testtime::Stretched(20s);
    while (std::chrono::steady_clock::now() < deadline) {
      std::ifstream in(opened_);
      if (in) return std::string(std::istreambuf_iterator<char>(in), {});
      std::this_thread::sleep_for(50ms);
    }
    return "";
  }

 private:
  std::filesystem::path opened_;
  std::string oldPath_;
  bool hadPath_ = false;
  bool ok_ = false;
};

// The fixture of a test that watches what the app opens: an AppTest with the stand-in
// installed for the test's length.
class OpenerAppTest : public AppTest {
 protected:
  using AppTest::AppTest;
  void SetUp() override {
    AppTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    opener_.emplace(dir_);
    ASSERT_TRUE(opener_->ok()) << "the stand-in xdg-open could not be installed";
  }
  void TearDown() override {
    opener_.reset();
    AppTest::TearDown();
  }

  std::optional<StandInOpener> opener_;
};

}  // namespace e2e
