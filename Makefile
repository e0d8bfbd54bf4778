# The two front doors: `make run` and `make test`. Both install what is missing first.
.PHONY: deps build run test test-main test-asan test-fuzz windows test-windows bench-windows windows-package windows-installer exhaustive bench install uninstall package clean

CMAKE_FLAGS ?= -G Ninja
CTEST_FLAGS ?= --output-on-failure -j2
PREFIX ?= /usr/local
# The 64-bit Windows build: MinGW-w64, no Qt; its tests run under Wine.
WINDOWS_CMAKE_FLAGS ?= -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake -DTOLVANE_BUILD_UI=OFF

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

test: deps test-main test-asan test-fuzz test-windows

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

# The Windows programs and test programs, in build-windows/.
windows: deps
	cmake -S . -B build-windows $(WINDOWS_CMAKE_FLAGS)
	cmake --build build-windows

# The Windows benchmarks (bench/windows/) under Wine, in a prefix of their own.
bench-windows: windows
	cmake --build build-windows --target windows_benchmarks
	bench/windows/run_benchmarks.sh build-windows

# tolvane3-<version>-win64.zip in build-windows/: a folder of that name with
# both programs, the read-me for Windows users and the licence.
windows-package: windows
	cd build-windows && cpack --config CPackConfig.cmake

# tolvane3-<version>-win64.msi in build-windows/: the installer of the same files.
windows-installer: windows
	cmake --build build-windows --target windows-installer

# The core suites and the Windows file layer under Wine; the Windows batch
# program is compared with the native build's.
test-windows: windows
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build --target tolvane3-batch
	ctest --test-dir build-windows $(CTEST_FLAGS)

# Every 32-bit pattern through every float descriptor, against the exact reference (long);
# then K and the concentration for every float, the model's log10 and 10^y against the C library's.
exhaustive: build
	cmake --build build --target format_exhaustive model_exhaustive shortest_float_exhaustive
	build/tests/base/shortest_float_exhaustive
	build/tests/format/format_exhaustive
	build/tests/model/model_exhaustive 2

bench: build
	@for b in build/bench/*_bench; do echo "== $$b"; $$b; done

# The programs, desktop entry, icons, AppStream metadata and manual pages under
# $(PREFIX), staged under $(DESTDIR) when it is given. The list of installed
# files is kept for `make uninstall` (CPack rewrites CMake's own manifest).
install: deps
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build --target installables
	DESTDIR="$(DESTDIR)" cmake --install build --prefix "$(PREFIX)"
	cp build/install_manifest.txt build/installed-files.txt

# Removes the files of the last `make install` (give the same DESTDIR).
uninstall:
	DESTDIR="$(DESTDIR)" cmake -DMANIFEST=build/installed-files.txt -P packaging/uninstall.cmake

# The Debian package build/tolvane3_<version>_<architecture>.deb.
package: deps
	cmake -S . -B build $(CMAKE_FLAGS)
	cmake --build build --target installables
	cd build && cpack -G DEB

clean:
	rm -rf build build-asan build-fuzz build-windows
