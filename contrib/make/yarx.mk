# yarx.mk: make rules for yarx Z80 sources.  Include it from a Makefile:
#
#     include path/to/yarx.mk
#     all: prog.bin
#
# then `make` assembles prog.z into prog.bin (and the listing prog.lst);
# `make prog.hex` writes Intel hex instead.  Settings, on the command line
# or before the include:
#
#     YARX        the assembler (default: yarx)
#     YARXFLAGS   options for every assembly, e.g. -m or -s
#     YARX_DEPS   the dependency lister (default: yarx-deps)

YARX      ?= yarx
YARXFLAGS ?=
YARX_DEPS ?= yarx-deps

# A failed assembly must not leave its object behind: yarx exits with status
# 1 after an error (and after a fatal error, which may leave an empty or
# partial file), and make would otherwise take that file as up to date next
# time.  This applies to every rule of the including Makefile.
.DELETE_ON_ERROR:

# Dependencies.  When yarx-deps is installed, every assembly also writes
# prog.d next to prog.bin, a rule such as
#     prog.bin prog.lst: prog.z inc/a.z
# naming every file the assembly read (include and read files, rsym symbol
# files), plus an empty rule for each of them (-MP) so that a deleted
# include file does not stop make.  The .d files of earlier builds are read
# below, so a change to an included file assembles its program again.
# Without yarx-deps no .d file is written and each object depends on its
# source alone, through the pattern rules.
yarx_have_deps := $(shell command -v $(YARX_DEPS) 2>/dev/null)
yarx_write_deps = $(if $(yarx_have_deps),$(YARX_DEPS) -o $@ -MP $< > $*.d.tmp \
    && mv $*.d.tmp $*.d || { rm -f $*.d.tmp; exit 1; })

%.bin: %.z
	$(YARX) $(YARXFLAGS) -o $@ $<
	$(yarx_write_deps)

%.hex: %.z
	$(YARX) $(YARXFLAGS) -h -o $@ $<
	$(yarx_write_deps)

# The dependency files to read: by default those in this directory and one
# level below; set YARX_DEPFILES to name them yourself.
# Their rules must not become the default goal: the including Makefile's
# first target (all) stays the one plain `make` builds.
YARX_DEPFILES ?= $(wildcard *.d */*.d)
yarx_default_goal := $(.DEFAULT_GOAL)
-include $(YARX_DEPFILES)
.DEFAULT_GOAL := $(yarx_default_goal)
