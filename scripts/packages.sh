# The Debian packages that building and testing need; sourced by the set-up scripts.
# shellcheck shell=bash
build_packages=(cmake g++ make qt6-base-dev qt6-multimedia-dev libgl-dev fonts-dejavu-core)
test_packages=(libgtest-dev libbenchmark-dev desktop-file-utils libxcb1-dev
               xvfb xdotool pulseaudio pulseaudio-utils sox)
