# Front door of the build. `make demo` builds the programs and compiles the
# bundled sample listings; `make test` builds and runs the whole test suite
# (the format check, a normal build, a sanitizer build and the fuzzers) and
# ends with one verdict line; `make deb` builds the Debian package.

JOBS   ?= $(shell nproc 2>/dev/null || echo 2)
FUZZ_SECONDS ?= 30
RELEASE := build/release
TESTS   := build/test
ASAN    := build/asan
DEMO    := build/demo

.PHONY: all build demo view test test-fast deb deps deps-test deps-deb clean format

all: build

# Each target installs only the Debian packages it needs (tools/ensure-deps).
deps:
	@sh tools/ensure-deps build

deps-test:
	@sh tools/ensure-deps test

deps-deb:
	@sh tools/ensure-deps deb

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

# The format check, the normal build's tests (quick feedback), the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the
# fuzzers; every suite runs, and the last line counts them:
# "N passed, N failed" (tools/test-all).
test: deps-test
	sh tools/test-all $(JOBS) $(FUZZ_SECONDS)

# The normal build's tests only, but those labelled slow (minutes of a
# slow line's real time; `make test` runs them).
test-fast: deps-test
	cmake -S . -B $(TESTS) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(TESTS) -j $(JOBS)
	ctest --test-dir $(TESTS) --output-on-failure -j $(JOBS) --timeout 120 -LE slow

# The Debian package of the programs, man pages and documents, from the
# release build (CPack; its Depends line from dpkg-shlibdeps).
deb: deps-deb build
	cd $(RELEASE) && cpack -G DEB
	@ls $(RELEASE)/*.deb

format:
	clang-format -i $$(git ls-files '*.cpp' '*.h')

clean:
	rm -rf build
