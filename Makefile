# The two front doors: `make run` and `make test`. Both install what is missing first.
.PHONY: deps build run test test-main test-asan test-fuzz exhaustive bench clean

CMAKE_FLAGS ?= -G Ninja
CTEST_FLAGS ?= --output-on-failure -j2

deps:
	@tools/install-deps.sh

build: deps
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build

# Checks for a display, installs what is missing, builds just the program and
# starts it in run/ (all in tools/run.sh, so that a missing display is told
# before anything is installed or built).
run:
	@tools/run.sh

test: deps test-main test-asan test-fuzz

test-main:
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build
	ctest --test-dir build $(CTEST_FLAGS)

# The whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
test-asan:
	cmake -S . -B build-asan $(CMAKE_FLAGS) -DTOLVANE_SANITIZE=ON -DTOLVANE_BUILD_BENCH=OFF
	cmake --build build-asan
	ctest --test-dir build-asan $(CTEST_FLAGS)

# Bounded libFuzzer runs (clang, with ASan and UBSan).
test-fuzz:
	cmake -S . -B build-fuzz $(CMAKE_FLAGS) -DCMAKE_CXX_COMPILER=clang++ -DTOLVANE_FUZZ=ON
	cmake --build build-fuzz
	ctest --test-dir build-fuzz $(CTEST_FLAGS)

# Every 32-bit pattern through every float descriptor, against the exact reference (long).
exhaustive: build
	cmake --build build --target format_exhaustive
	build/tests/format/format_exhaustive

bench: build
	@for b in build/bench/*_bench; do echo "== $$b"; $$b; done

clean:
	rm -rf build build-asan build-fuzz
