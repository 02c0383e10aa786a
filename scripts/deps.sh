#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests, the tools and the program need.
# Runs apt-get only when something is missing.
set -euo pipefail

packages=(
  # build
  cmake ninja-build ccache g++ pkg-config
  # libraries
  qt6-base-dev zlib1g-dev
  libsdl2-dev libsndfile1-dev libmpg123-dev libmp3lame-dev  # sound: output, capture, decoding; LAME makes the demo MP3s
  # tests, benchmarks, fuzzing
  libgtest-dev libgmock-dev libbenchmark-dev libsqlite3-dev clang-14 libclang-rt-14-dev libfuzzer-14-dev
  liblua5.4-dev  # Lua 5.4, the scene scripts' peer in their benchmarks
  fonts-dejavu-core fonts-liberation2 fonts-urw-base35  # free stand-ins for the Windows font families
  fonts-sil-charis fonts-linuxlibertine  # the TrueType sources of contentgen's bitmap fonts
  fonts-roboto-unhinted fonts-open-sans  # with Charis SIL, the program's three families in Data/Fonts
  libcurl4-openssl-dev libcpp-httplib-dev python3  # HTTP; a loopback server for tests and run.sh
  libzip-dev p7zip-full  # zip archives; 7z writes the Deflate64 archives of the zip tests
  libpolyclipping-dev  # Clipper: the union of the tracker's rectangles into one outline
  libespeak-ng-dev espeak-ng wordnet-base  # English speech and pronunciations; the English dictionary's source
  libssl-dev unzip  # SHA-256 and Ed25519 of the updater's signatures; unzip beside its benchmark
  qt6-multimedia-dev gstreamer1.0-plugins-base gstreamer1.0-plugins-good  # the film player (GStreamer backend)
  ffmpeg libass-dev  # the demo film's Motion-JPEG AVI; libass beside the ASS import's benchmark
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
