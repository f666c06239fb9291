# Tarvelin: `make run` to start the window, `make test` to run every test.
# Both install the missing Debian packages first.

# Each build has its own folder, so going from one to another rebuilds
# nothing: the program alone (make run), the tests and benchmarks
# (make test, make bench), the same under the sanitizers (make test), the
# fuzz targets (make fuzz, make test).
BUILD      ?= out
TEST_BUILD ?= out-test
ASAN_BUILD ?= out-asan
FUZZ_BUILD ?= out-fuzz
# How long each fuzz target runs: make fuzz, and the short run in make test.
FUZZ_SECONDS       ?= 60
FUZZ_SECONDS_IN_TEST ?= 2
FUZZ_TARGETS := picture jsdreader listfile frameorder offsetlog offsetsline commandline sti stiwrite
JOBS       ?= $(shell nproc 2>/dev/null || echo 2)
# Warnings stop make run's build only when asked; make test always stops.
WERROR     ?= OFF

# What the program needs to build and run: all that make run installs.
PACKAGES := cmake make g++ qt6-base-dev qt6-qpa-plugins fonts-liberation2 libsdl2-dev \
            libsdl2-image-dev qt6-image-formats-plugins qt6-translations-l10n qt6-l10n-tools
# What the tests, the benchmarks and the fuzz targets need besides: make test,
# make bench and make fuzz install both lists.
TEST_PACKAGES := pkg-config xvfb xauth xclip openbox x11-utils xdotool libbenchmark-dev \
            libxcb-damage0-dev libxcb-xtest0-dev clang libclang-rt-14-dev

# What make windows needs besides PACKAGES: the cross compiler, the Debian
# source packages of Qt, SDL2 and SDL2_image and the tools that build them,
# zip and NSIS for the results, Wine to run them here.
WINDOWS_PACKAGES := g++-mingw-w64-x86-64-posix dpkg-dev ninja-build perl qt6-base-dev-tools zip nsis wine wine64
WINDOWS_BUILD ?= out-windows
WINDOWS_TEST_BUILD ?= out-windows-test
# The source packages come from Debian's own archive, as the binary ones do.
DEB_SRC_LIST := /etc/apt/sources.list.d/tarvelin-windows-src.sources

# What make deb needs besides PACKAGES to make the Debian package and check
# it as Debian does; make test-deb adds what tries it as a user would: the
# desktop's file types and xdg-open, on an X server of its own.
DEB_PACKAGES := dpkg-dev lintian desktop-file-utils appstream
DEB_TEST_PACKAGES := shared-mime-info xdg-utils libfile-mimeinfo-perl xvfb xauth xdotool
VERSION := $(shell grep -m1 -o 'Tarvelin VERSION [0-9.]*' CMakeLists.txt | cut -d' ' -f3)
DEB := dist/tarvelin_$(VERSION)_amd64.deb

SUDO := $(shell [ "$$(id -u)" -eq 0 ] || echo sudo)

.PHONY: all deps configure build run translations test test-release test-asan test-fuzz fuzz bench assets clean windows windows-deps test-windows \
        deb deb-deps test-deb test-setup

all: build

# $(1): the packages; those not installed yet are.
define install-missing
@missing=""; \
for p in $(1); do \
    dpkg-query -W -f='$${Status}\n' "$$p" 2>/dev/null | grep -q '^install ok installed$$' || missing="$$missing $$p"; \
done; \
if [ -n "$$missing" ]; then \
    echo "Installing:$$missing"; \
    $(SUDO) apt-get update && \
    DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y --no-install-recommends $$missing; \
fi
endef

.PHONY: test-deps test-build

deps:
	$(call install-missing,$(PACKAGES))

test-deps:
	$(call install-missing,$(PACKAGES) $(TEST_PACKAGES))

configure: deps
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=$(WERROR) \
	    -DTARVELIN_TESTS=OFF -DTARVELIN_BENCH=OFF

build: configure
	cmake --build $(BUILD) -j $(JOBS)

run: build
	@if [ -z "$$DISPLAY$$WAYLAND_DISPLAY" ]; then \
	    echo "make run: no desktop session (neither DISPLAY nor WAYLAND_DISPLAY is set);"; \
	    echo "start it from a terminal inside your desktop, or under Xvfb with DISPLAY set."; \
	    exit 1; \
	fi
	./$(BUILD)/tarvelin

# The texts of the sources into translations/*.ts: new ones to translate,
# those gone dropped.
translations: configure
	cmake --build $(BUILD) --target lupdate

test: test-release test-asan test-fuzz

# The program as make run builds it, with the tests and the benchmarks.
test-build: test-deps
	cmake -S . -B $(TEST_BUILD) -DCMAKE_BUILD_TYPE=Release -DCMAKE_COMPILE_WARNING_AS_ERROR=ON \
	    -DTARVELIN_TESTS=ON -DTARVELIN_BENCH=ON
	cmake --build $(TEST_BUILD) -j $(JOBS)

test-release: test-build
	cd $(TEST_BUILD) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

test-asan: test-deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DTARVELIN_SANITIZE=ON -DTARVELIN_TESTS=ON -DTARVELIN_BENCH=OFF \
	    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	cd $(ASAN_BUILD) && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1 \
	    UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j $(JOBS)

# The fuzz targets built by clang with libFuzzer, ASan and UBSan (at -O1,
# which builds quickest and keeps crash reports readable), each run
# from its seeds, the inputs kept in tests/fuzz/regressions and what earlier
# runs found (FUZZ_BUILD/corpus). An input that breaks a target is left in
# FUZZ_BUILD/crashes: once mended, it goes into tests/fuzz/regressions/TARGET.
# New memory is left as it was, not filled, so that a picture decoded twice
# from memory used differently before shows any pixel no decoder wrote.
fuzz: test-deps
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O1 -gline-tables-only" \
	    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ -DTARVELIN_FUZZ=ON -DTARVELIN_TESTS=ON -DTARVELIN_BENCH=OFF \
	    -DCMAKE_COMPILE_WARNING_AS_ERROR=ON
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzzers
	@for t in $(FUZZ_TARGETS); do \
	    mkdir -p $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/crashes; \
	    kept=tests/fuzz/regressions/$$t; [ -d $$kept ] || kept=; \
	    echo "fuzz_$$t: $(FUZZ_SECONDS) s"; \
	    QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=1:max_malloc_fill_size=0 UBSAN_OPTIONS=print_stacktrace=1 \
	    ./$(FUZZ_BUILD)/tests/fuzz/fuzz_$$t -max_total_time=$(FUZZ_SECONDS) -timeout=25 \
	        -rss_limit_mb=12288 -malloc_limit_mb=4608 -print_final_stats=1 \
	        -artifact_prefix=$(FUZZ_BUILD)/crashes/$$t- \
	        $(FUZZ_BUILD)/corpus/$$t $(FUZZ_BUILD)/tests/fuzz/seeds/$$t $$kept \
	        > $(FUZZ_BUILD)/fuzz_$$t.log 2>&1 || { \
	        tail -40 $(FUZZ_BUILD)/fuzz_$$t.log; \
	        echo "fuzz_$$t broke; the input is in $(FUZZ_BUILD)/crashes"; exit 1; }; \
	    grep -E '^stat::number_of_executed_units' $(FUZZ_BUILD)/fuzz_$$t.log; \
	done

# Where clang and libFuzzer are missing the corpora were still replayed by
# the ctest runs above.
test-fuzz: test-deps
	@if command -v clang++ >/dev/null && [ -f "$$(clang++ -print-file-name=libclang_rt.fuzzer-x86_64.a)" ]; then \
	    $(MAKE) fuzz FUZZ_SECONDS=$(FUZZ_SECONDS_IN_TEST); \
	else \
	    echo "test-fuzz: no clang with libFuzzer; the fuzz corpora were replayed only"; \
	fi

bench: test-build
	./$(TEST_BUILD)/bench/tarvelin-bench

# The Debian sources are fetched and cross-built once, into a cache outside
# the clone (tools/windows/libraries.sh); the Linux build unpacks the shipped
# pictures for the Windows one.
windows-deps:
	$(call install-missing,$(PACKAGES) $(WINDOWS_PACKAGES))
	@if [ -z "$$(apt-cache showsrc qt6-base 2>/dev/null)" ]; then \
	    echo "Adding the deb-src entry for bookworm: $(DEB_SRC_LIST)"; \
	    printf '%s\n' 'Types: deb-src' 'URIs: http://deb.debian.org/debian' 'Suites: bookworm bookworm-updates' \
	        'Components: main' 'Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg' | $(SUDO) tee $(DEB_SRC_LIST) >/dev/null; \
	    $(SUDO) apt-get update; \
	fi

windows: windows-deps build
	JOBS=$(JOBS) tools/windows/crossbuild.sh zip $(BUILD) $(WINDOWS_BUILD)

# The installer tried under Wine in a fresh prefix of its own: installed
# silently, used, an STI opened through its association, uninstalled.
test-setup: windows
	$(call install-missing,xvfb xauth xdotool)
	tools/windows/test-setup.sh dist/tarvelin-setup-x64.exe $(BUILD)/tarvelin $(WINDOWS_BUILD)/setup-test

# The suites that apply on Windows, built for it and run under Wine
# (tests/windows.cmake names the others and why); not part of make test.
test-windows: windows-deps build
	JOBS=$(JOBS) tools/windows/crossbuild.sh test $(BUILD) $(WINDOWS_TEST_BUILD)

# The Debian package of make run's build: dist/tarvelin_VERSION_amd64.deb.
deb-deps:
	$(call install-missing,$(PACKAGES) $(DEB_PACKAGES))

deb: deb-deps build
	cd $(BUILD) && cpack -G DEB
	@echo "deb: $(DEB), $$(du -k $(DEB) | cut -f1) KB"

# lintian, desktop-file-validate and appstreamcli on it, then installed,
# used and removed in a throw-away copy of this machine's root (as root).
test-deb: deb
	$(call install-missing,$(DEB_TEST_PACKAGES))
	$(SUDO) tools/linux/test-deb.sh $(DEB) $(BUILD)/tarvelin

assets: build
	cmake --build $(BUILD) --target assets

clean:
	rm -rf $(BUILD) $(TEST_BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(WINDOWS_BUILD) $(WINDOWS_TEST_BUILD) dist
