# Tarvelin: `make run` to start the window, `make test` to run every test.
# Both install the missing Debian packages first.

BUILD      ?= out
ASAN_BUILD ?= out-asan
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# ON where the project checks itself (make test), OFF for a user's make run.
WERROR     ?= OFF

PACKAGES := cmake make g++ pkg-config qt6-base-dev qt6-qpa-plugins fonts-liberation2 \
            xvfb xauth xclip openbox x11-utils libbenchmark-dev libsdl2-dev \
            libsdl2-image-dev qt6-image-formats-plugins qt6-translations-l10n \
            libxcb-damage0-dev libxcb-xtest0-dev

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps configure build run test test-release test-asan bench assets clean

all: build

deps:
	@missing=""; \
	for p in $(PACKAGES); do \
	    dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q '^install ok installed$$' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	    echo "Installing:$$missing"; \
	    $(SUDO) apt-get update && \
	    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
	fi

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=$(WERROR)

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "make run: no desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set);"; \
	    echo "start it from a terminal inside your desktop, or under Xvfb with DISPLAY set."; \
	    exit 1; \
	fi
	./$(BUILD)/tarvelin

test: test-release test-asan

test-release:
	$(MAKE) build WERROR=ON
	cd $(BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARVELIN_SANITIZE=ON -DTARVELIN_BENCH=OFF \
	    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

bench: build
	./$(BUILD)/bench/tarvelin-bench

assets: build
	cmake --build $(BUILD) --target assets

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)
