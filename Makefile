# make run   build the release program and run the default scene
# make test  build with sanitizers and run every test (what CI runs)
JOBS ?= $(shell nproc)
RELEASE_DIR := build/release
TEST_DIR := build/test
RUN_ARGS ?=

.PHONY: all deps release run test bench format clean

all: release

deps:
	@scripts/install-deps.sh

$(RELEASE_DIR)/build.ninja: | deps
	cmake -S . -B $(RELEASE_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

$(TEST_DIR)/build.ninja: | deps
	cmake -S . -B $(TEST_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSORTIE_SANITIZE=ON -DSORTIE_WERROR=ON

# The release build first builds and runs an instrumented program (SORTIE_PGO, CMakeLists.txt): that build takes
# the same job count.
release: deps $(RELEASE_DIR)/build.ninja
	CMAKE_BUILD_PARALLEL_LEVEL=$(JOBS) cmake --build $(RELEASE_DIR) -j $(JOBS)

run: release
	$(RELEASE_DIR)/apps/sortie/sortie run $(RUN_ARGS)

test: deps $(TEST_DIR)/build.ninja
	cmake --build $(TEST_DIR) -j $(JOBS)
	cd $(TEST_DIR) && ctest --output-on-failure -j $(JOBS) --timeout 900

bench: release
	@for b in $$(find $(RELEASE_DIR)/bench -maxdepth 1 -name 'bench_*' -type f -executable | sort); do \
		echo "== $$b"; $$b || exit 1; done

format:
	find engine game apps tests bench -name '*.h' -o -name '*.cpp' | xargs clang-format -i

clean:
	rm -rf build
