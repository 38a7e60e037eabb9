/*
 * Runs the file helpers on real files in a scratch folder: atomic writes, size-limited reads,
 * setting a bad file aside, locks and the ownership check. Tests compare the contents and, where
 * leftovers matter, the complete list of names in the folder, so a stray temporary fails them as
 * surely as wrong bytes do. Failures are provoked through the system itself, with a size limit, a
 * pipe or a missing folder, and are recognised by part of the message and, for reads, by the error
 * kind.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <fstream>
#include <sstream>

#include "FileSizeLimit.h"
#include "platform/FileIo.h"

namespace platform {
namespace {
namespace fs = std::filesystem;

class FileIoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vx-fileio-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    dir = pattern;
  }
  void TearDown() override { fs::remove_all(dir); }

  // Gives an empty string for a missing file as well as for an empty one, so a test for emptiness
  // has to ask for the size instead.
  static std::string Slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
      names.push_back(entry.path().filename().string());
    }
    // A directory iterator gives entries in no particular order; sorting lets the tests compare
    // whole lists.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path dir;
};

TEST_F(FileIoTest, WriteCreatesThenReplacesWithoutLeavingTemporaries) {
  const fs::path target = dir / "skin.png";
  ASSERT_TRUE(WriteFileAtomic(target, "first version").ok());
  EXPECT_EQ(Slurp(target), "first version");

  const std::vector<std::uint8_t> bytes = {0, 1, 2, 255};
  ASSERT_TRUE(WriteFileAtomic(target, bytes).ok());
  // The explicit length is needed because the bytes begin with a zero, at which a plain literal
  // would end.
  EXPECT_EQ(Slurp(target), std::string("\0\1\2\xff", 4));

  // Empty content is a valid write: it has to leave a file of size 0, neither the old bytes nor no
  // file.
  ASSERT_TRUE(WriteFileAtomic(target, "").ok());
  EXPECT_EQ(fs::file_size(target), 0u);
  EXPECT_EQ(Names(), std::vector<std::string>{"skin.png"});
}

// Replacing a file by a newly created one would normally give it default permissions, which could
// open a private file to other users. The old mode has to be carried over.
TEST_F(FileIoTest, WriteKeepsPermissionsOfTheFileItReplaces) {
  const fs::path target = dir / "private.json";
  ASSERT_TRUE(WriteFileAtomic(target, "a").ok());
  fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_TRUE(WriteFileAtomic(target, "b").ok());
  EXPECT_EQ(fs::status(target).permissions(), fs::perms::owner_read | fs::perms::owner_write);
}

TEST_F(FileIoTest, FailedWriteKeepsTheOldContentAndCleansUp) {
  const fs::path target = dir / "settings.json";
  ASSERT_TRUE(WriteFileAtomic(target, "old").ok());

  {
    // The first 1000 of the 4000 bytes fit and the rest fail, so the write breaks off with data
    // already on disk. The block ends the limit before the checks that follow.
    FileSizeLimit limit(1000);
    const engine::Status status = WriteFileAtomic(target, std::string(4000, 'n'));
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(target.string()), std::string::npos) << status.message();
    // This is the system's text for EFBIG, so the cause has to reach the message along with the
    // path.
    EXPECT_NE(status.message().find("File too large"), std::string::npos) << status.message();
  }
  EXPECT_EQ(Slurp(target), "old");
  EXPECT_EQ(Names(), std::vector<std::string>{"settings.json"});
}

TEST_F(FileIoTest, WriteReportsTargetsThatCannotBeFiles) {
  std::ofstream(dir / "plain") << "x";
  fs::create_directories(dir / "folder/inside");
  struct Case {
    fs::path target;
    const char* reason;
  };
  // A path joined with "" ends in a slash and has no file name. The other rows use a file as a
  // folder, a folder as the target, and a parent that does not exist.
  for (const Case& c :
       {Case{dir / "plain/child", "Not a directory"}, Case{dir / "folder", "Is a directory"},
        Case{dir / "", "not a file"}, Case{dir / "missing/x", "No such file or directory"}}) {
    SCOPED_TRACE(c.target);
    const engine::Status status = WriteFileAtomic(c.target, "data");
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
  }
  EXPECT_EQ(Slurp(dir / "plain"), "x");
  EXPECT_TRUE(fs::is_directory(dir / "folder/inside"));
  // No row may leave anything behind, and the missing parent folder must not be created.
  EXPECT_EQ(Names(), (std::vector<std::string>{"folder", "plain"}));
}

TEST_F(FileIoTest, ReadHonoursTheLimitAndLeavesOutputAloneOnFailure) {
  const fs::path file = dir / "data.bin";
  ASSERT_TRUE(WriteFileAtomic(file, "12345").ok());

  // The 9 is a marker: a successful read replaces it, a refused one has to leave it.
  std::vector<std::uint8_t> out = {9};
  ASSERT_TRUE(ReadFile(file, out, 5).ok());
  EXPECT_EQ(out, (std::vector<std::uint8_t>{'1', '2', '3', '4', '5'}));

  out = {9};
  // The limit is inclusive: five bytes pass with a limit of 5 and are refused with 4.
  const engine::Status tooBig = ReadFile(file, out, 4);
  ASSERT_FALSE(tooBig.ok());
  EXPECT_NE(tooBig.message().find("over the limit"), std::string::npos) << tooBig.message();
  EXPECT_EQ(tooBig.kind(), engine::ErrorKind::Invalid);
  EXPECT_EQ(out, std::vector<std::uint8_t>{9});
}

TEST_F(FileIoTest, ReadRefusesWhatIsNotARegularFileWithoutBlocking) {
  // Opening a pipe for reading normally waits for a writer. None ever comes here, so a plain open
  // would hang the test.
  ASSERT_EQ(mkfifo((dir / "pipe").c_str(), 0600), 0);
  struct Case {
    fs::path file;
    const char* reason;
    engine::ErrorKind kind;
  };
  for (const Case& c :
       {Case{dir / "pipe", "not a regular file", engine::ErrorKind::Invalid},
        Case{dir, "not a regular file", engine::ErrorKind::Invalid},
        Case{dir / "absent", "No such file or directory", engine::ErrorKind::NotFound}}) {
    SCOPED_TRACE(c.file);
    std::vector<std::uint8_t> out;
    const engine::Status status = ReadFile(c.file, out, 1024);
    ASSERT_FALSE(status.ok());
    EXPECT_NE(status.message().find(c.reason), std::string::npos) << status.message();
    EXPECT_EQ(status.kind(), c.kind) << engine::ErrorKindName(status.kind());
  }
}

TEST_F(FileIoTest, ReadHoldsTheLimitOnFilesThatReportNoSize) {
  // /proc files claim size 0 and then deliver content: the limit must count what arrives.
  std::vector<std::uint8_t> out;
  EXPECT_TRUE(ReadFile("/proc/self/status", out, 1024 * 1024).ok());
  EXPECT_GT(out.size(), 0u);
  // The same file passed with a limit of one megabyte, so here it is the count of delivered bytes
  // that refuses it.
  const engine::Status status = ReadFile("/proc/self/status", out, 8);
  ASSERT_FALSE(status.ok());
  EXPECT_NE(status.message().find("over the limit"), std::string::npos) << status.message();
}

TEST_F(FileIoTest, KeepAsideRenamesToTheUtcTimeAndNeverOverAnotherKeptFile) {
  constexpr std::time_t kChristmasEve = 1798240740;  // 2026-12-25 23:19:00 UTC
  EXPECT_EQ(UtcStamp(kChristmasEve), "20261225T231900Z");
  const fs::path file = dir / "settings.json";
  // KeepAside moves the file away, so each round creates it anew. With the same time passed in,
  // the second and third names collide and get the suffixes -1 and -2.
  for (const char* content : {"first", "second", "third"}) {
    std::ofstream(file) << content;
    fs::path aside;
    ASSERT_TRUE(KeepAside(file, aside, kChristmasEve).ok());
    EXPECT_EQ(Slurp(aside), content);
  }
  // Three in the same second: none replaced another.
  EXPECT_EQ(Names(), (std::vector<std::string>{"settings.json.bad-20261225T231900Z",
                                               "settings.json.bad-20261225T231900Z-1",
                                               "settings.json.bad-20261225T231900Z-2"}));
  fs::path aside;
  EXPECT_FALSE(KeepAside(file, aside).ok()) << "nothing there to keep";
}

TEST_F(FileIoTest, AFileLockIsHeldByOneHolderAtATime) {
  const fs::path file = dir / "app.lock";
  {
    FileLock first(file);
    ASSERT_EQ(first.outcome(), FileLock::Outcome::Held) << first.reason();
    // Even the same process is refused a second hold. A lock owned by the process as a whole, as
    // with fcntl, would be granted twice.
    FileLock second(file);
    EXPECT_EQ(second.outcome(), FileLock::Outcome::Busy);
    // Another process sees it held too.
    const pid_t child = fork();
    // _exit ends the child without running the destructors and exit handlers it inherited from the
    // test process. Exit code 0 means the child found the lock busy.
    if (child == 0) _exit(FileLock(file).outcome() == FileLock::Outcome::Busy ? 0 : 1);
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  EXPECT_EQ(FileLock(file).outcome(), FileLock::Outcome::Held) << "released with its holder";
  // A lock file that can't be created counts as Failed, not Busy, so a caller can tell a broken
  // path from another running instance.
  const FileLock nowhere(dir / "missing" / "app.lock");
  EXPECT_EQ(nowhere.outcome(), FileLock::Outcome::Failed);
  EXPECT_NE(nowhere.reason().find("missing/app.lock"), std::string::npos) << nowhere.reason();
}

TEST_F(FileIoTest, AnotherUsersFileIsNeitherOursNorRoots) {
  const unsigned me = getuid();
  const unsigned other = me + 4242;
  const fs::path mine = dir / "mine", theirs = dir / "theirs", link = dir / "link";
  fs::create_directory(mine);
  fs::create_directory(theirs);
  fs::create_directory_symlink(theirs, link);
  // Only root can give a file away; elsewhere "theirs" stays ours and its rows are left out.
  const bool given = chown(theirs.c_str(), other, static_cast<gid_t>(-1)) == 0;
  // `self` is the user asking. The third row expects `me != 0` because under root our folder is
  // root's, which never counts as foreign. For the link, the owner of its target decides. If chown
  // was refused, `given` is false and the last two rows expect "not foreign".
  struct Case {
    const char* what;
    fs::path path;
    unsigned self;
    bool foreign;
  } const cases[] = {
      {"our own", mine, me, false},
      {"a missing one", dir / "nothing", me, false},
      {"ours, asked as another user", mine, other + 1, me != 0},
      {"another user's", theirs, me, given},
      {"our link to another user's folder", link, me, given},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(OwnedByAnotherUser(c.path, c.self), c.foreign) << c.what;
  }
  // Needs the right to give files away, since the folder has to belong to root while another user
  // asks.
  if (given) {
    const fs::path roots = dir / "roots";
    fs::create_directory(roots);
    ASSERT_EQ(chown(roots.c_str(), 0, static_cast<gid_t>(-1)), 0);
    EXPECT_FALSE(OwnedByAnotherUser(roots, other)) << "root's folders are trusted";
  }
}

}  // namespace
}  // namespace platform
