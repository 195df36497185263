# Quillgrove: `make run` starts the game, `make test` runs every test.
# Both install the Debian packages the game needs when they are missing; `make test` also those the
# tests need (TEST_PACKAGES), which `make run` does without.

PACKAGES := qt6-base-dev libpulse0 libpulse-dev qt6-speech-dev qt6-declarative-dev \
            qt6-speech-flite-plugin cmake ninja-build g++ fonts-dejavu-core \
            fonts-noto-color-emoji espeak-ng flite1-dev libjpeg-dev zlib1g-dev
# The tests play on an audio server of their own (a PulseAudio without a device).
TEST_PACKAGES := pulseaudio
BUILD    := build
JOBS     := $(shell nproc 2>/dev/null || echo 2)

.PHONY: run test build configure deps test-deps install-missing

# `make run` builds the game and its Resources alone; `make test` builds everything (tests and benches too).
run: configure
	cmake --build $(BUILD) --parallel $(JOBS) --target quillgrove
	./$(BUILD)/bin/quillgrove

test: test-deps build
	cd $(BUILD) && ctest --output-on-failure --no-tests=error -j $(JOBS)

build: configure
	cmake --build $(BUILD) --parallel $(JOBS)

configure: deps
	cmake -S . -B $(BUILD) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo

deps:
	@$(MAKE) --no-print-directory install-missing WANTED="$(PACKAGES)"

test-deps: deps
	@$(MAKE) --no-print-directory install-missing WANTED="$(TEST_PACKAGES)"

# Installs those of WANTED that are missing, never removing a package to make room (a desktop's
# own sound server stays as it is).
install-missing:
	@missing=""; \
	for p in $(WANTED); do \
	  dpkg -s $$p 2>/dev/null | grep -q '^Status: install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  if [ "$$(id -u)" -ne 0 ]; then \
	    echo "Quillgrove needs these Debian packages, which are not installed:$$missing"; \
	    echo "Install them as root with:"; \
	    echo "  apt-get update && apt-get install --no-install-recommends$$missing"; \
	    exit 1; \
	  fi; \
	  echo "Installing:$$missing"; \
	  apt-get update && DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends --no-remove $$missing; \
	fi
