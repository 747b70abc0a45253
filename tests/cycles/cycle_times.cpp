// cycle_times: the cycle table as a filter, for the timing tests.
//
// Each line of standard input holds an instruction's bytes in hex ("DD3605");
// each line of output gives its times "z80 msx cpc m1", each time as
// taken/not-taken ("13/8"), or "-" when the bytes are not one instruction.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "parser/cycles.hpp"

namespace {

std::string pair_text(Cycles cycles) {
    return std::to_string(cycles.taken) + "/" + std::to_string(cycles.not_taken);
}

}  // namespace

int main() {
    std::string line;
    while (std::getline(std::cin, line)) {
        std::vector<uint8_t> bytes;
        for (size_t i = 0; i + 1 < line.size(); i += 2)
            bytes.push_back(
                static_cast<uint8_t>(std::strtoul(line.substr(i, 2).c_str(), nullptr, 16)));
        auto time = instruction_time(bytes.data(), static_cast<int>(bytes.size()));
        if (!time) {
            std::cout << "-\n";
            continue;
        }
        std::cout << pair_text(time->z80) << ' ' << pair_text(time->msx) << ' '
                  << pair_text(time->cpc) << ' ' << time->m1 << '\n';
    }
    return std::cout.flush() ? 0 : 1;
}
