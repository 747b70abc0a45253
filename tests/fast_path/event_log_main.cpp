// yarx with the run record's event log: yarx_event_log LOG [--grammar-only]
// ARGUMENTS... assembles as yarx does, writes every observer event to the
// file LOG, and turns the statement fast path off with --grammar-only. For
// tests only, which compare the two logs.
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/assembler.hpp"
#include "driver/driver.hpp"
#include "event_log.hpp"

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    int first = 2;
    bool grammar_only = argc > 2 && std::strcmp(argv[2], "--grammar-only") == 0;
    if (grammar_only) ++first;
    auto as = std::make_unique<Assembler>();
    as->fast_path.enabled = !grammar_only;
    EventLog log;
    AssemblyRun run{std::vector<std::string>(argv + first, argv + argc), true, &log, nullptr};
    int status = run_assembly(*as, run);
    std::FILE* out = std::fopen(argv[1], "wb");
    if (!out) return 2;
    std::fprintf(out, "%s\nexit %d\n", log.text.c_str(), status);
    return std::fclose(out) == 0 ? status : 2;
}
