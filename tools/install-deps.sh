#!/usr/bin/env bash
# Installs the Debian packages the game needs to build, run and test.
set -euo pipefail
packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  libsdl2-dev libcairo2-dev libpango1.0-dev libfontconfig-dev fonts-noto-core fonts-noto-cjk
  libsodium-dev libcurl4-openssl-dev libssl-dev libpugixml-dev libpng-dev libstb-dev libturbojpeg0-dev
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  libpixman-1-dev desktop-file-utils appstream dpkg-dev file
  xvfb openbox x11-utils
)
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update
"${sudo_cmd[@]}" apt-get install -y --no-install-recommends "${packages[@]}"
