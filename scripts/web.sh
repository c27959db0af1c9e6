#!/usr/bin/env bash
# Builds the game as a web page into build-web/ (index.html, tervolin.js, tervolin.wasm and
# tervolin.data), or serves that folder on 127.0.0.1:8000 with --serve.
#
# The libraries the game links (SDL2, zlib, libpng, libjpeg-turbo, libogg, libvorbis, libopenmpt)
# are built with Debian's emscripten from Debian's own source packages, once per set of package
# versions, into $XDG_CACHE_HOME/tervolin/web-deps/<versions>/, which clean clones reuse. The
# game's archive and descriptions come from the native build (build/), which this script makes
# first when it is missing.
#
#   scripts/web.sh            build the page (and whatever it needs)
#   scripts/web.sh --deps     build only the libraries' cache
#   scripts/web.sh --serve    serve build-web/ on http://127.0.0.1:8000/
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
web_dir=${WEB_BUILD_DIR:-$root/build-web}
native_dir=${BUILD_DIR:-$root/build}
port=${WEB_PORT:-8000}

if [[ ${1:-} == --serve ]]; then
  [[ -f $web_dir/index.html ]] || "$0"
  echo "Serving $web_dir on http://127.0.0.1:$port/"
  exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$web_dir"
fi

sudo=()
[[ $(id -u) -ne 0 ]] && sudo=(sudo)
log() { echo "web: $*"; }
seconds() { date +%s; }

# The tools: emscripten, the build tools the libraries' builds run, dpkg-source for the source
# packages, and autotools-dev's config.sub, which knows emscripten (the packages' own copies
# predate it).
missing=()
for pkg in emscripten cmake make pkg-config dpkg-dev autotools-dev python3; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
if ((${#missing[@]})); then
  log "installing ${missing[*]}"
  "${sudo[@]}" apt-get update -q
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# Source packages need a deb-src entry for Debian's main archive.
if ! grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  log "adding a deb-src entry for Debian's main archive"
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  "${sudo[@]}" tee /etc/apt/sources.list.d/tervolin-deb-src.sources >/dev/null <<EOF
Types: deb-src
URIs: http://deb.debian.org/debian
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
  "${sudo[@]}" apt-get update -q
fi

# emscripten's JavaScript optimiser needs Debian's acorn, which a node from elsewhere does not find
# by itself.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}

packages=(libsdl2 zlib libpng1.6 libjpeg-turbo libogg libvorbis libopenmpt)
versions=()
for pkg in "${packages[@]}"; do
  version=$(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -V | tail -n 1)
  [[ -n $version ]] || { echo "web: no source package $pkg" >&2; exit 1; }
  versions+=("$pkg=$version")
done
emcc_version=$(emcc -dumpversion)
# The recipe's number changes whenever the way the libraries are built below does.
recipe=2
key=$(printf '%s\n' "recipe=$recipe" "emscripten=$emcc_version" "${versions[@]}" | sha256sum |
  cut -c1-16)
deps=${XDG_CACHE_HOME:-$HOME/.cache}/tervolin/web-deps/$key

work=""
trap 'rm -rf "$work"' EXIT

build_deps() {
  local prefix=$deps.partial started
  started=$(seconds)
  work=$(mktemp -d)
  rm -rf "$prefix"
  mkdir -p "$prefix"
  log "building the libraries into $deps"
  (cd "$work" && for pkg in "${packages[@]}"; do apt-get source -q "$pkg" >/dev/null; done)
  local src
  srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n 1; }
  local cmake_common=(-DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix")
  cm() {  # configure, build and install one CMake project
    local dir=$1
    shift
    emcmake cmake -S "$dir" -B "$dir/web" "${cmake_common[@]}" "$@" >"$dir/web.log" 2>&1 ||
      { tail -n 40 "$dir/web.log"; return 1; }
    cmake --build "$dir/web" -j2 >>"$dir/web.log" 2>&1 || { tail -n 40 "$dir/web.log"; return 1; }
    cmake --install "$dir/web" >>"$dir/web.log" 2>&1
  }

  ac() {  # configure, build and install one autotools project, static only
    local dir=$1
    shift
    find "$dir" -name config.sub -exec cp /usr/share/misc/config.sub {} \;
    find "$dir" -name config.guess -exec cp /usr/share/misc/config.guess {} \;
    (cd "$dir" &&
      EM_PKG_CONFIG_PATH="$prefix/lib/pkgconfig" emconfigure ./configure --prefix="$prefix" \
        --host=wasm32-unknown-emscripten --disable-shared --enable-static "$@" \
        CPPFLAGS="-I$prefix/include" LDFLAGS="-L$prefix/lib" >web.log 2>&1 &&
      emmake make -j2 >>web.log 2>&1 && emmake make install >>web.log 2>&1) ||
      { tail -n 40 "$dir/web.log"; return 1; }
  }

  log "zlib"
  src=$(srcdir zlib)
  (cd "$src" && emconfigure ./configure --static --prefix="$prefix" >web.log 2>&1 &&
    emmake make -j2 libz.a >>web.log 2>&1 && emmake make install >>web.log 2>&1) ||
    { tail -n 40 "$src/web.log"; return 1; }
  local zlib=(-DZLIB_INCLUDE_DIR="$prefix/include" -DZLIB_LIBRARY="$prefix/lib/libz.a")
  log "libpng" && cm "$(srcdir libpng1.6)" -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF "${zlib[@]}"
  # CMake's type-size check misreads a WebAssembly object: the sizes are given.
  log "libjpeg-turbo" && cm "$(srcdir libjpeg-turbo)" -DENABLE_SHARED=OFF -DWITH_SIMD=OFF \
    -DWITH_TURBOJPEG=OFF -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4
  # libogg's and libvorbis's CMake files size their types in the same way: their own
  # configure scripts instead.
  log "libogg" && ac "$(srcdir libogg)"
  log "libvorbis" && ac "$(srcdir libvorbis)" --with-ogg="$prefix" --disable-oggtest \
    --disable-docs --disable-examples
  log "SDL2" && cm "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF \
    -DSDL_TEST=OFF

  # Sized for the download (the largest library); it throws and catches its own errors.
  log "libopenmpt" && ac "$(srcdir libopenmpt)" --disable-openmpt123 --disable-examples \
    --disable-tests --disable-doxygen-doc --without-mpg123 --without-portaudio \
    --without-portaudiocpp --without-pulseaudio --without-sndfile --without-flac --without-sdl2 \
    --with-zlib --with-ogg --with-vorbis --with-vorbisfile CXXFLAGS="-Os -fexceptions"

  printf '%s\n' "recipe=$recipe" "emscripten=$emcc_version" "${versions[@]}" >"$prefix/versions.txt"
  rm -rf "$deps"
  mv "$prefix" "$deps"
  log "libraries built in $(($(seconds) - started)) s"
}

if [[ ! -f $deps/versions.txt ]]; then
  build_deps
else
  log "libraries from the cache $deps"
fi
[[ ${1:-} == --deps ]] && exit 0

# The data: the archive and the plain files beside it, made by the native build's tools.
if [[ ! -f $native_dir/game.zxc ]]; then
  log "building the game's data natively in $native_dir"
  BUILD_DIR=$native_dir BUILD_TARGETS=game-data "$root/scripts/setup.sh"
else
  cmake --build "$native_dir" -j2 --target game-data >/dev/null
fi

started=$(seconds)
log "building the page in $web_dir"
emcmake cmake -S "$root" -B "$web_dir" -DCMAKE_BUILD_TYPE=Release -DTERVOLIN_PLATFORM=web \
  -DTERVOLIN_WEB_DEPS="$deps" -DTERVOLIN_WEB_DATA="$native_dir" >/dev/null
cmake --build "$web_dir" -j2 --target tervolin
log "page built in $(($(seconds) - started)) s: $(du -cb "$web_dir"/tervolin.{js,wasm,data} | tail -n 1 | cut -f1) bytes to download"
