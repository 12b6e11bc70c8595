# Build and run orbimond over CMake.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)
# The light build: the programs alone, without the test libraries.
PROGRAMS_BUILD ?= build-programs
PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build programs install uninstall test test-sanitize demo bench clean test-deps demo-deps

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIMOND_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# The programs alone: needs only cmake, make and g++.
programs:
	cmake -S . -B $(PROGRAMS_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIMOND_TESTS=OFF -DORBIMOND_BENCH=OFF
	cmake --build $(PROGRAMS_BUILD) -j $(JOBS) --target orbimond tle2kepc orbisky orbimond-refresh orbitrack

# DESTDIR and PREFIX reach scripts/install-tree through the environment,
# never through a recipe's text, whatever characters they hold.
export DESTDIR PREFIX

# The programs, orbimond-refresh and the manual pages under $(DESTDIR)$(PREFIX),
# listed with their checksums in share/orbimond/install-manifest there.
install: programs
	sh scripts/install-tree install $(PROGRAMS_BUILD)

# Remove what the install under $(DESTDIR)$(PREFIX) put there, as its
# manifest lists it (give the same DESTDIR and PREFIX; make clean keeps it).
uninstall:
	sh scripts/install-tree uninstall

# The Debian packages each needs, installed when missing (as root).
test-deps:
	@sh scripts/build-deps test
demo-deps:
	@sh scripts/build-deps demo

# Build everything and run the tests. The build's and ctest's own lines go
# to logs in $(BUILD)/, shown when something fails.
test: test-deps
	@mkdir -p $(BUILD)
	@echo "Building everything in $(BUILD)/ (its lines in $(BUILD)/test-build.log) ..."
	@{ cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIMOND_TESTS=ON && \
	  cmake --build $(BUILD) -j $(JOBS); } >$(BUILD)/test-build.log 2>&1 || \
	  { cat $(BUILD)/test-build.log; echo "test: the build failed (above)"; exit 1; }
	@echo "Running the tests (ctest's lines in $(BUILD)/test.log) ..."
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) >$(BUILD)/test.log 2>&1 || \
	  { grep -v -E '^ +Start |Test +#[0-9]+: .* Passed ' $(BUILD)/test.log; \
	    echo "test: some tests failed (above; all of ctest's lines in $(BUILD)/test.log)"; exit 1; }
	@grep -E 'tests passed|Total Test time' $(BUILD)/test.log
	@echo "The pages' screenshots, to look at: $(BUILD)/screenshots/"

# The tests again with the address and undefined-behaviour sanitizers.
test-sanitize: test-deps
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORBIMOND_SANITIZE=ON -DORBIMOND_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# Build the programs, write a schedule for the bundled example and show it.
# The build's own lines go to a log, shown only when the build fails.
demo: demo-deps
	@mkdir -p $(PROGRAMS_BUILD)
	@echo "Building the programs in $(PROGRAMS_BUILD)/ (its lines in $(PROGRAMS_BUILD)/demo-build.log) ..."
	@{ cmake -S . -B $(PROGRAMS_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIMOND_TESTS=OFF -DORBIMOND_BENCH=OFF && \
	  cmake --build $(PROGRAMS_BUILD) -j $(JOBS) --target orbimond tle2kepc orbisky orbimond-refresh orbitrack demo_epochs; \
	} >$(PROGRAMS_BUILD)/demo-build.log 2>&1 || { cat $(PROGRAMS_BUILD)/demo-build.log; echo "demo: the build failed (above)"; exit 1; }
	@sh examples/run-demo.sh $(PROGRAMS_BUILD)

bench: build
	$(BUILD)/orbimond_bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD) $(PROGRAMS_BUILD) demo
