#!/usr/bin/env bash
# Builds the Windows toolchain that the windows preset compiles against, from
# Debian's own sources, into a cache folder named after the versions and this
# recipe, and prints that folder on its last line:
#   - Qt 6.4.2 qtbase (Debian source package qt6-base) cross-built with
#     mingw-w64 (posix threads), with Debian's own Qt as the host Qt;
#   - the WebView2 SDK (WebView2.h and WebView2Loader.dll) restored by the
#     NuGet client from a throw-away project.
# A folder that is already complete is reused; a change to the versions, the
# configure options or the cross toolchain file gives a new folder name and so
# a new build (a change to the other steps does not: remove the folder then).
# Debian's source revision is the host Qt's, whatever it is.
#
#   scripts/windows-toolchain.sh           build when missing, print the folder
#   scripts/windows-toolchain.sh --path    print the folder only (nothing built)
#   scripts/windows-toolchain.sh --check   exit 0 when the folder is complete
#
#   KORVEX_TOOLCHAIN_CACHE  where the toolchains live (default ~/.cache/korvex)
#
# Needs root only to add the deb-src entry and to install missing packages.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
qt_version=6.4.2
webview2_version=1.0.2903.40
cross_file=$root/cmake/windows/mingw-w64-qt.cmake

# How qtbase is configured: Core, Gui, Widgets, Network and Test, the windows
# and offscreen platforms, shared, release; what Korvex does not use is off.
qt_options=(
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DQT_QMAKE_TARGET_MKSPEC=win32-g++
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
  -DQT_BUILD_TESTS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_gui=ON -DFEATURE_widgets=ON -DFEATURE_network=ON -DFEATURE_testlib=ON
  -DFEATURE_ssl=OFF -DFEATURE_openssl=OFF -DFEATURE_schannel=OFF
  -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF
  -DFEATURE_xml=OFF -DINPUT_opengl=no -DFEATURE_opengl=OFF -DFEATURE_vulkan=OFF
  # Debian's source lacks the wintab headers; direct2d is what the windows
  # platform plugin links against.
  -DFEATURE_direct2d=ON -DFEATURE_direct2d1_1=OFF -DFEATURE_tabletevent=OFF
  -DFEATURE_zstd=OFF -DFEATURE_icu=OFF -DFEATURE_pkg_config=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF -DFEATURE_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_freetype=ON -DFEATURE_system_harfbuzz=OFF -DFEATURE_harfbuzz=ON
  -DFEATURE_system_pcre2=OFF -DFEATURE_system_doubleconversion=OFF
)

# The recipe: the versions, the options and the cross toolchain file.
recipe=$( (printf '%s\n' "$qt_version" "$webview2_version" "${qt_options[@]}"; cat "$cross_file") | sha256sum | cut -c1-12)
cache=${KORVEX_TOOLCHAIN_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvex}
prefix=$cache/windows-qt$qt_version-webview2-$webview2_version-$recipe

# The whole script is one function, read before it runs: a build takes half
# an hour, and the file may change meanwhile (see the last line too).
main() {
  case "${1:-}" in
    --path) echo "$prefix"; exit 0 ;;
    --check) [ -f "$prefix/complete" ]; exit ;;
  esac

  if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
  fi

  say() { echo "windows-toolchain: $*" >&2; }

  # One build at a time per cache; a second run waits, then finds it done.
  mkdir -p "$cache"
  exec 9>"$cache/.lock"
  if ! flock -n 9; then
    say "another build of the toolchain is running in $cache; waiting for it"
    flock 9
  fi
  if [ -f "$prefix/complete" ]; then
    echo "$prefix"
    exit 0
  fi

  started=$(date +%s)
  say "building Qt $qt_version for Windows and restoring WebView2 $webview2_version into $prefix"
  say "this takes about 35 minutes on two cores, once per machine"

  # Packages: the cross compiler, the host Qt, the source tools. The NuGet
  # client comes with the .NET SDK, which the machine brings.
  if ! command -v dotnet >/dev/null; then
    say "the .NET SDK (dotnet) is missing; it restores the WebView2 SDK"
    exit 1
  fi
  packages=(g++-mingw-w64-x86-64-posix mingw-w64-tools cmake ninja-build dpkg-dev qt6-base-dev qt6-base-dev-tools)
  missing=()
  for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
      say "missing ${missing[*]}; run this as root to install them"
      exit 1
    fi
    export DEBIAN_FRONTEND=noninteractive
    # apt's messages go to stderr: stdout carries only the folder.
    apt-get update -qq -o DPkg::Lock::Timeout=600 >&2
    apt-get install -y -qq -o DPkg::Lock::Timeout=600 "${missing[@]}" >&2
  fi

  # What an interrupted build of any recipe left is thrown away.
  work=$cache/work-$recipe
  rm -rf "$cache"/work-* "$prefix"
  mkdir -p "$work" "$prefix"

  # --- qtbase source, through a deb-src entry for the machine's own suite ----
  bash "$root/scripts/debian-source-entry.sh" qt6-base || exit 1
  # The same Debian revision as the host Qt, whose tools build it.
  host_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
  case "$host_version" in
    "$qt_version"*) ;;
    *) say "the host Qt is $host_version, not $qt_version"; exit 1 ;;
  esac
  (cd "$work" && apt-get -o APT::Sandbox::User=root source --download-only "qt6-base=$host_version" >/dev/null)
  dsc=$(ls "$work"/qt6-base_*.dsc | head -n 1)
  dpkg-source --no-check -x "$dsc" "$work/qtbase" >/dev/null

  # --- the cross toolchain file lives in the prefix (Qt's own toolchain file
  #     chain-loads it by absolute path) -------------------------------------
  cp "$cross_file" "$prefix/mingw-w64-qt.cmake"

  cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$prefix/mingw-w64-qt.cmake" -DCMAKE_INSTALL_PREFIX="$prefix" "${qt_options[@]}" \
    >"$work/configure.log" 2>&1 || { tail -n 40 "$work/configure.log" >&2; exit 1; }
  nice -n 10 cmake --build "$work/build" --parallel "$(nproc)" >"$work/build.log" 2>&1 ||
    { grep -B2 -A12 'FAILED:' "$work/build.log" | head -n 60 >&2; say "the whole log: $work/build.log"; exit 1; }
  cmake --install "$work/build" >"$work/install.log" 2>&1 || { tail -n 20 "$work/install.log" >&2; exit 1; }
  # Qt's licences travel with its DLLs.
  mkdir -p "$prefix/licenses/qt"
  cp "$work/qtbase/LICENSES/"* "$prefix/licenses/qt/"

  # --- the WebView2 SDK through the NuGet client -----------------------------
  mkdir -p "$work/nuget"
  # The project only restores; it targets whatever .NET the SDK brings.
  framework=net$(dotnet --version | cut -d. -f1).0
  cat >"$work/nuget/restore.csproj" <<CSPROJ
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup>
    <TargetFramework>$framework</TargetFramework>
  </PropertyGroup>
  <ItemGroup>
    <PackageDownload Include="Microsoft.Web.WebView2" Version="[$webview2_version]" />
  </ItemGroup>
</Project>
CSPROJ
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 DOTNET_SKIP_FIRST_TIME_EXPERIENCE=1 \
    dotnet restore "$work/nuget/restore.csproj" --packages "$work/nuget/packages" >"$work/nuget.log" 2>&1 ||
    { tail -n 20 "$work/nuget.log" >&2; exit 1; }
  sdk=$work/nuget/packages/microsoft.web.webview2/$webview2_version/build/native
  mkdir -p "$prefix/webview2/include" "$prefix/webview2/bin"
  cp "$sdk"/include/WebView2.h "$sdk"/include/WebView2EnvironmentOptions.h "$prefix/webview2/include/"
  cp "$sdk"/x64/WebView2Loader.dll "$prefix/webview2/bin/"
  mkdir -p "$prefix/licenses/webview2"
  cp "$work/nuget/packages/microsoft.web.webview2/$webview2_version/LICENSE.txt" "$prefix/licenses/webview2/"

  rm -rf "$work"
  elapsed=$(($(date +%s) - started))
  {
    echo "qt $qt_version"
    echo "webview2 $webview2_version"
    echo "recipe $recipe"
    echo "built $(date -u +%Y-%m-%dT%H:%M:%SZ) in ${elapsed}s"
  } >"$prefix/complete"
  say "done in $((elapsed / 60)) min $((elapsed % 60)) s; $(du -sh "$prefix" | cut -f1) in $prefix"
  echo "$prefix"
}

# On one line with the call: bash reads no further once main has run, even
# when this file changed meanwhile.
main "$@"; exit
