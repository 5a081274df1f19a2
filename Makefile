# The two set-up commands: `make play` and `make test`. Both install what the build needs
# (Debian packages), configure, build, and then play or test.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_TARGETS := save_store profile content rich_text sntp
SOAK_RUNS ?= 200
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

DEBIAN_PACKAGES := cmake g++ make pkgconf git libsdl2-dev libsdl2-ttf-dev libbox2d-dev nlohmann-json3-dev \
  libstb-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: play test deps configure build test-sanitize fuzz soak bench bench-startup dist level-check clean web serve-web test-web

# Without a display (a server, a container) the game runs headless with the bot instead.
play: build
	@if [ -n "$$DISPLAY$$WAYLAND_DISPLAY" ]; then ./$(BUILD_DIR)/tidewell $(ARGS); \
	else echo "No display: running the headless game with the bot (set DISPLAY to play in a window)."; \
	  ./$(BUILD_DIR)/tidewell --headless --bot --runs 3 $(ARGS); fi

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

deps:
	@missing=""; for p in $(DEBIAN_PACKAGES); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing Debian packages:$$missing"; \
	  $(SUDO) apt-get update -qq && DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y -qq $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

# The same tests built with AddressSanitizer and UndefinedBehaviorSanitizer.
test-sanitize: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWELL_SANITIZE=ON -DTIDEWELL_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS)
	SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan_suppressions.txt \
	  ctest --test-dir $(SANITIZE_DIR) --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS under libFuzzer with the sanitizers (needs clang); the inputs
# it finds collect in $(FUZZ_DIR)/corpus/<target>, a failing one in $(FUZZ_DIR)/crash-<target>-*.
fuzz: deps
	@command -v clang++ >/dev/null || { echo "make fuzz needs clang (libFuzzer)"; exit 1; }
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWELL_FUZZ=ON \
	  -DTIDEWELL_SANITIZE=ON -DTIDEWELL_TESTS=OFF -DTIDEWELL_BENCH=OFF -DTIDEWELL_WERROR=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS) --target $(addprefix fuzz_,$(FUZZ_TARGETS))
	@for t in $(FUZZ_TARGETS); do \
	  mkdir -p $(FUZZ_DIR)/corpus/$$t; \
	  echo "fuzz: $$t for $(FUZZ_SECONDS) s"; \
	  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan_suppressions.txt \
	    ./$(FUZZ_DIR)/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
	    -artifact_prefix=$(FUZZ_DIR)/crash-$$t- $(FUZZ_DIR)/corpus/$$t fuzz/corpus/$$t \
	    >$(FUZZ_DIR)/fuzz-$$t.log 2>&1 || { tail -40 $(FUZZ_DIR)/fuzz-$$t.log; exit 1; }; \
	  grep -E "stat::number_of_executed_units|Done" $(FUZZ_DIR)/fuzz-$$t.log; \
	done

# SOAK_RUNS bot runs in one sanitizer-built game (ASan's quarantine off): fails on any sanitizer
# report or when resident memory grows more than 1 MB per 100 runs after the first tenth.
soak: deps
	cmake -S . -B $(SANITIZE_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTIDEWELL_SANITIZE=ON -DTIDEWELL_BENCH=OFF
	cmake --build $(SANITIZE_DIR) -j $(JOBS) --target tidewell
	LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan_suppressions.txt \
	  python3 tools/soak.py ./$(SANITIZE_DIR)/tidewell --runs $(SOAK_RUNS)

bench: build
	./$(BUILD_DIR)/bench_frame_cost

# The windowed start beside an empty SDL window: time to the first frame and peak memory.
bench-startup: build
	BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) bench/startup.sh

# A versioned tarball of the installed game: build/tidewell-<version>-linux-<arch>.tar.gz.
dist: build
	cmake --build $(BUILD_DIR) --target dist

# The browser build (WebAssembly): build-web/index.html with tidewell.js, .wasm and .data. The
# libraries are built once from Debian's sources into build-web/deps and reused.
WEB_DIR ?= build-web
WEB_PORT ?= 8765
web:
	JOBS=$(JOBS) tools/web/build.sh $(WEB_DIR)

serve-web: web
	@echo "Serving the game on http://127.0.0.1:$(WEB_PORT)/ (Ctrl+C stops)"
	python3 -m http.server $(WEB_PORT) --bind 127.0.0.1 --directory $(WEB_DIR)

# Minutes, not seconds, so not part of `make test`: the page in headless Chromium (title, a run
# started by mouse and by touch, the save kept over a reload) and the wasm bot against the native one.
test-web: web build
	node --experimental-websocket tools/web/test_web.mjs $(WEB_DIR) $(BUILD_DIR)/tidewell $(WEB_DIR)/test

# Every level template in every version and mirror, played by the precise bot (5 tries a cell).
level-check: build
	./$(BUILD_DIR)/tidewell --headless --level-check --json $(BUILD_DIR)/level-check.json

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(FUZZ_DIR) $(WEB_DIR)
