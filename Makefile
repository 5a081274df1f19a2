# The two set-up commands: `make play` and `make test`. Both install what the build needs
# (Debian packages), configure, build, and then play or test.

BUILD_DIR ?= build
SANITIZE_DIR ?= build-sanitize
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=

DEBIAN_PACKAGES := cmake g++ make pkgconf git libsdl2-dev libsdl2-ttf-dev libbox2d-dev nlohmann-json3-dev \
  libstb-dev libgtest-dev libgmock-dev libbenchmark-dev fonts-dejavu-core xvfb xauth

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

.PHONY: play test deps configure build test-sanitize bench bench-startup dist clean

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

bench: build
	./$(BUILD_DIR)/bench_frame_cost

# The windowed start beside an empty SDL window: time to the first frame and peak memory.
bench-startup: build
	BUILD_DIR=$(BUILD_DIR) JOBS=$(JOBS) bench/startup.sh

# A versioned tarball of the installed game: build/tidewell-<version>-linux-<arch>.tar.gz.
dist: build
	cmake --build $(BUILD_DIR) --target dist

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
