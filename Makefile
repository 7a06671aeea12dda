# The two commands of the README: `make run` and `make test`.  Both install
# what is missing first, then build (Release) into build/.
BUILD_DIR ?= build
JOBS ?= 2

.PHONY: all deps configure build run test bench corpus check clean

all: build

deps:
	@scripts/install-deps

configure: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD_DIR) -j $(JOBS)

run: build
	@scripts/run $(BUILD_DIR)

test: build
	@cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench: build
	@$(BUILD_DIR)/bench/brenvik-bench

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
FUZZ_TARGETS = parse format start

check: export ASAN_OPTIONS = detect_leaks=1:check_initialization_order=1:strict_init_order=1
check: export UBSAN_OPTIONS = print_stacktrace=1
check: export LSAN_OPTIONS = suppressions=$(CURDIR)/tests/lsan.supp
check: deps
	@cmake -S . -B $(ASAN_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBRENVIK_SANITIZE=ON -DBRENVIK_BENCH=OFF >/dev/null
	@cmake --build $(ASAN_DIR) -j $(JOBS)
	@cd $(ASAN_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)
	@for t in $(FUZZ_TARGETS); do FUZZ_DIR=$(FUZZ_DIR) JOBS=$(JOBS) scripts/fuzz $$t $(FUZZ_SECONDS) || exit 1; done

clean:
	rm -rf $(BUILD_DIR)
