# The README's commands. Every target installs what is missing first.
JOBS ?= $(shell nproc)
BUILD := build

.PHONY: all deps samples configure build run test bench clean

all: build

deps:
	@bash scripts/install-deps.sh

samples: deps
	@bash scripts/fetch-samples.sh

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=Release >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

run: build samples
	@bash scripts/demo.sh

test: build samples
	@cd $(BUILD) && ctest --output-on-failure -j $(JOBS) --timeout 900

bench: build samples
	@bash scripts/bench.sh

clean:
	rm -rf $(BUILD)
