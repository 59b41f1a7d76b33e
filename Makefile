# Front door of the build. `make demo` builds the programs and compiles the
# bundled sample listings; `make test` builds and runs the whole test suite
# (a normal build, a sanitizer build and the fuzzers).

JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 30
RELEASE := build/release
TESTS   := build/test
ASAN    := build/asan
DEMO    := build/demo

.PHONY: all build demo view test test-fast deps clean format

all: build

deps:
	@sh tools/ensure-deps

build:
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release -DRUK_BUILD_TESTS=OFF
	cmake --build $(RELEASE) -j $(JOBS)

demo: deps build
	sh samples/demo.sh $(DEMO) $(RELEASE)
	@echo
	@echo "Browse them with:  make view   (or: cd $(DEMO) && $(CURDIR)/$(RELEASE)/viewer/ruk)"

# The viewer on the demo's compiled listings.
view: demo
	cd $(DEMO) && $(CURDIR)/$(RELEASE)/viewer/ruk

# The normal build's tests first (quick feedback), then the same suite under
# AddressSanitizer and UndefinedBehaviorSanitizer, then the fuzzers.
test: deps
	cmake -S . -B $(TESTS) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TESTS) -j $(JOBS)
	ctest --test-dir $(TESTS) --output-on-failure -j $(JOBS) --timeout 120
	cmake -S . -B $(ASAN) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DRUK_SANITIZE=ON
	cmake --build $(ASAN) -j $(JOBS)
	ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
	  ctest --test-dir $(ASAN) --output-on-failure -j $(JOBS) --timeout 300
	sh compilers/fuzz/run.sh $(FUZZ_SECONDS)

# The normal build's tests only.
test-fast: deps
	cmake -S . -B $(TESTS) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TESTS) -j $(JOBS)
	ctest --test-dir $(TESTS) --output-on-failure -j $(JOBS) --timeout 120

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
