# Cross build for 64-bit ARM Linux with Debian's cross compiler and the arm64 multiarch -dev
# packages installed beside the native ones (scripts/cross-test.sh installs them). The arm64
# libraries live in /usr/lib/aarch64-linux-gnu of this same root, so there is no sysroot: only
# the arm64 half of each search is let in. The test programs run under qemu-aarch64 as
# CMAKE_CROSSCOMPILING_EMULATOR, never through the kernel's binfmt, which may be missing.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(VX_CROSS_TRIPLET aarch64-linux-gnu)

set(CMAKE_C_COMPILER ${VX_CROSS_TRIPLET}-gcc)
set(CMAKE_CXX_COMPILER ${VX_CROSS_TRIPLET}-g++)
set(CMAKE_LIBRARY_ARCHITECTURE ${VX_CROSS_TRIPLET})

# pkgconf's cross personality: the arm64 .pc files and the shared ones, never the amd64 ones.
find_program(PKG_CONFIG_EXECUTABLE NAMES ${VX_CROSS_TRIPLET}-pkg-config REQUIRED)

# CMake packages (spdlog, fmt, GTest, benchmark ...) come from the arm64 folder, found through
# CMAKE_LIBRARY_ARCHITECTURE, or from the architecture-free ones (glm, nlohmann_json, CLI11);
# the build machine's own libraries are kept out of every search.
set(CMAKE_IGNORE_PREFIX_PATH /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu)
set(CMAKE_IGNORE_PATH /usr/lib/${CMAKE_HOST_SYSTEM_PROCESSOR}-linux-gnu)

find_program(VX_QEMU NAMES qemu-${CMAKE_SYSTEM_PROCESSOR} qemu-${CMAKE_SYSTEM_PROCESSOR}-static)
if(VX_QEMU)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VX_QEMU})
endif()
