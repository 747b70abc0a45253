# yarx: build, test and install over CMake and Ninja.
#
#   make / make build   release build in build/release
#   make demo           build yarx alone, assemble examples/hello.z in build/demo
#   make test           unit tests and fixtures, release and sanitizer builds
#   make bench          time yarx (and GNU as for the Z80) on generated programs
#   make deb            a Debian package of yarx and its tools in build/deb
#   make install        install the release build under $(DESTDIR)$(PREFIX)
#   make uninstall      remove what make install installed there
#   make clean          remove build/

PREFIX ?= /usr/local

RELEASE  := build/release
SANITIZE := build/sanitize
DEMO     := build/demo

# Warnings are errors in CI (the CI variable is set there).
WERROR := -DYARX_WERROR=$(if $(CI),ON,OFF)

.PHONY: all build configure release sanitize demo test deb install uninstall clean bison bench hyperfine

all: build

build: release

# $(call need_package,NAME,PURPOSE): installs the missing Debian package
# NAME (also its command's name) when run as root, else says how to.
define need_package
	@if ! command -v $(1) >/dev/null 2>&1; then \
	  if [ "$$(id -u)" = 0 ]; then \
	    echo "$(1) not found: installing it"; \
	    apt-get update && apt-get install -y $(1); \
	  else \
	    echo "$(1) is needed $(2). Install it with:"; \
	    echo "    sudo apt-get install -y $(1)"; \
	    exit 1; \
	  fi; \
	fi
endef

bison:
	$(call need_package,bison,to build yarx)

configure: bison
	cmake -S . -B $(RELEASE) -G Ninja -DCMAKE_BUILD_TYPE=Release $(WERROR)

release: configure
	cmake --build $(RELEASE)

sanitize: bison
	cmake -S . -B $(SANITIZE) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DYARX_SANITIZE=ON $(WERROR)
	cmake --build $(SANITIZE)

# Only yarx itself: the demo needs neither the tools nor the tests.
demo: configure
	cmake --build $(RELEASE) --target yarx
	rm -rf $(DEMO)
	mkdir -p $(DEMO)
	cp examples/hello.z $(DEMO)/
	cd $(DEMO) && ../release/yarx hello.z
	cat $(DEMO)/hello.lst
	@echo "hello.bin: $$(wc -c < $(DEMO)/hello.bin | tr -d ' ') bytes"

# Both test runs always happen; the target fails if either has a failure.
test: release sanitize
	@status=0; \
	echo "== tests: release build"; \
	ctest --test-dir $(RELEASE) --output-on-failure || status=1; \
	echo "== tests: sanitizer build"; \
	ctest --test-dir $(SANITIZE) --output-on-failure || status=1; \
	exit $$status

# Everything make install installs, under /usr; see package/deb.sh.
deb: release
	bash package/deb.sh . $(RELEASE) build/deb

hyperfine:
	$(call need_package,hyperfine,for the benchmark)

# Generated programs of 100k and 1M lines; see bench/run.sh.
bench: release hyperfine
	bash bench/run.sh $(RELEASE)/yarx build/bench

# Each installation keeps the list of the files it installed (CMake's
# install_manifest.txt) under build/, filed by destination, so uninstall
# removes exactly those files from that destination.
INSTALL_ROOT   = $(abspath $(DESTDIR)$(abspath $(PREFIX)))
INSTALL_RECORD = $(RELEASE)/installed$(INSTALL_ROOT)/install_manifest.txt

install: release
	DESTDIR="$(DESTDIR)" cmake --install $(RELEASE) --prefix "$(abspath $(PREFIX))"
	mkdir -p "$(dir $(INSTALL_RECORD))"
	cp $(RELEASE)/install_manifest.txt "$(INSTALL_RECORD)"

uninstall:
	cmake -D "MANIFEST=$(INSTALL_RECORD)" -D "DESTDIR=$(if $(DESTDIR),$(abspath $(DESTDIR)))" \
	      -D "DOCDIR=$(INSTALL_ROOT)/share/doc/yarx" -P cmake/uninstall.cmake

clean:
	rm -rf build
