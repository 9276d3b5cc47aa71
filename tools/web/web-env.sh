# Sourced by the web scripts: where the web build keeps what it reuses between runs, all outside
# the source tree. emscripten builds its own system libraries on first use into EM_CACHE.
SLIME_WEB_CACHE="${SLIME_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/slime-parade-web}"
export SLIME_WEB_CACHE
export EM_CACHE="${EM_CACHE:-$SLIME_WEB_CACHE/emscripten-cache}"
# Debian's configuration freezes the cache it ships (built for its own flags); ours may grow.
export EM_FROZEN_CACHE=""
export EMCC_CORES="${EMCC_CORES:-4}"  # emscripten builds its system libraries with this many jobs
# emscripten's JavaScript tools need Debian's node modules (node-acorn), which a node from outside
# Debian does not look for.
export NODE_PATH="${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs"
