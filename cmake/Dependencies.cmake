# Every third-party library comes from a Debian package (see scripts/deps.sh).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(SDL2_IMAGE REQUIRED IMPORTED_TARGET SDL2_image)
pkg_check_modules(SDL2_TTF REQUIRED IMPORTED_TARGET SDL2_ttf)
pkg_check_modules(SDL2_MIXER REQUIRED IMPORTED_TARGET SDL2_mixer)
pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
pkg_check_modules(OPENSSL REQUIRED IMPORTED_TARGET openssl)
pkg_check_modules(ZLIB REQUIRED IMPORTED_TARGET zlib)
pkg_check_modules(CURL REQUIRED IMPORTED_TARGET libcurl)
pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
pkg_check_modules(QRENCODE REQUIRED IMPORTED_TARGET libqrencode)
pkg_check_modules(PCRE2 REQUIRED IMPORTED_TARGET libpcre2-8)

add_library(hm_platform_libs INTERFACE)
target_link_libraries(hm_platform_libs INTERFACE
  PkgConfig::SDL2 PkgConfig::SDL2_IMAGE PkgConfig::SDL2_TTF PkgConfig::SDL2_MIXER
  PkgConfig::FONTCONFIG PkgConfig::SQLITE3 PkgConfig::OPENSSL PkgConfig::ZLIB PkgConfig::CURL
  PkgConfig::PUGIXML PkgConfig::QRENCODE PkgConfig::PCRE2 Threads::Threads)
add_library(hm::platform_libs ALIAS hm_platform_libs)

# HTTP server side: the development back-end and the loopback peers of tests and benchmarks. The game
# itself speaks HTTP through libcurl.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
if(HM_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(HM_BENCH)
  find_package(benchmark REQUIRED)
endif()
