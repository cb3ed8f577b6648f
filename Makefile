# The README's commands. Every target installs what is missing first.
JOBS ?= $(shell nproc)
BUILD := build
PREFIX ?= /usr/local
RUN_LOG := $(BUILD)/make-run.log
CONFIGURE := cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release

# make test and make bench switch on what they need in any build folder; make run configures a
# new folder with the programs alone and keeps the options of a configured one.
TEST_OPTIONS := -DQORV_TESTS=ON -DQORV_CHECKS=ON -DQORV_LAUNCHER=ON -DQORV_BENCH=ON
RUN_OPTIONS := -DQORV_TESTS=OFF -DQORV_CHECKS=OFF -DQORV_LAUNCHER=OFF -DQORV_BENCH=OFF

.PHONY: all deps samples configure build run run-programs test bench install clean

all: build

deps:
	@bash scripts/install-deps.sh

samples: deps
	@bash scripts/fetch-samples.sh

configure: deps
	@$(CONFIGURE) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

# Only the experiment's result: what comes before it goes to $(RUN_LOG), shown when it fails.
run:
	@mkdir -p $(BUILD)
	@$(MAKE) --no-print-directory run-programs >$(RUN_LOG) 2>&1 || \
	  { cat $(RUN_LOG); echo "make run: preparing the run failed (log in $(RUN_LOG))" >&2; exit 1; }
	@bash scripts/demo.sh

run-programs:
	@bash scripts/install-deps.sh run
	@bash scripts/fetch-samples.sh
	@[ -f $(BUILD)/CMakeCache.txt ] || $(CONFIGURE) $(RUN_OPTIONS)
	@cmake --build $(BUILD) -j $(JOBS) --target programs

test: samples
	@$(CONFIGURE) $(TEST_OPTIONS) >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

bench: samples
	@$(CONFIGURE) -DQORV_BENCH=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@bash scripts/bench.sh

install: build
	@cmake --install $(BUILD) --prefix $(PREFIX)

clean:
	rm -rf $(BUILD)
