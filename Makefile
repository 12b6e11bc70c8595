# Build and run orbimond over CMake.
BUILD ?= build
SAN_BUILD ?= build-sanitize
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: all build test test-sanitize demo bench clean

all: build

build:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORBIMOND_TESTS=ON
	cmake --build $(BUILD) -j $(JOBS)

# Build everything and run the tests.
test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

# The tests again with the address and undefined-behaviour sanitizers.
test-sanitize:
	cmake -S . -B $(SAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DORBIMOND_SANITIZE=ON -DORBIMOND_BENCH=OFF
	cmake --build $(SAN_BUILD) -j $(JOBS)
	ASAN_OPTIONS=halt_on_error=1:detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  ctest --test-dir $(SAN_BUILD) --output-on-failure -j $(JOBS)

# Build the program, write a schedule for the bundled example and show it.
demo: build
	sh examples/run-demo.sh $(BUILD)

bench: build
	$(BUILD)/orbimond_bench

clean:
	rm -rf $(BUILD) $(SAN_BUILD) demo
