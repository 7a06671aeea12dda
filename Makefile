# The two commands of the README: `make run` and `make test`.  Both install
# what is missing first, then build (Release) into build/.  `make package`
# makes the Debian package there.
BUILD_DIR ?= build
JOBS ?= 2

.PHONY: all deps test-deps configure build run test bench package corpus check clean

all: build

# `make run` needs only what the program needs; the tests and benchmarks
# add GoogleTest, Google Benchmark, Xvfb and the like.
deps:
	@scripts/install-deps

test-deps:
	@scripts/install-deps --tests

configure: test-deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS) --target brenvik brenvik-cli
	@scripts/run $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/bench/brenvik-bench

# The Debian package $(BUILD_DIR)/brenvik_<version>_amd64.deb (CPack).
package: build
	@cd $(BUILD_DIR) && cpack -G DEB

# Rewrites the golden corpus in tests/data from the program as built.  For
# the legacy core a changed corpus is a fault unless a deliberate change of
# the results says otherwise; review `git diff tests/data` before committing.
corpus: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen tests/brenvik-corpus $(CURDIR)/tests/data

# `make check`: the whole test suite built with AddressSanitizer (leaks
# included) and UndefinedBehaviorSanitizer in $(ASAN_DIR), then each fuzz
# target for $(FUZZ_SECONDS) s (clang, libFuzzer) in $(FUZZ_DIR).  Any
# finding fails the target.
ASAN_DIR ?= build-asan
FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 20
FUZZ_TARGETS = parse format start csv vary batch measured

check: export ASAN_OPTIONS = detect_leaks=1:check_initialization_order=1:strict_init_order=1
check: export UBSAN_OPTIONS = print_stacktrace=1
check: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp:print_suppressions=0
check: test-deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIK_SANITIZE=ON -DBRENVIK_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@# The failure tables again, built with clang (the other argument order).
	@[ -f $(FUZZ_DIR)/CMakeCache.txt ] || cmake -S . -B $(FUZZ_DIR) -DCMAKE_CXX_COMPILER=clang++ \
	    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIK_FUZZ=ON -DBRENVIK_BENCH=OFF >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS) --target fault_order_tests
	@$(FUZZ_DIR)/tests/fault_order_tests
	@for t in $(FUZZ_TARGETS); do FUZZ_DIR=$(FUZZ_DIR) JOBS=$(JOBS) scripts/fuzz $$t $(FUZZ_SECONDS) || exit 1; done

clean:
	rm -rf $(BUILD_DIR)
